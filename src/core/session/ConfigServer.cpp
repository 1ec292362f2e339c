/*
 * Turns a connection text into five trimmed strings, checks them and replaces the CSERVER row with
 * them. Neither ConfigurarPorTexto nor GravarConfigServer runs ValidarConfigServer, so a caller
 * that wants bad values refused calls it between the two; the write itself turns a port that is no
 * number into 0.
 */
#include "core/session/ConfigServer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "core/db/TextRules.h"
#include "core/server/ServerAddress.h"
#include "platform/AppError.h"

namespace {

// The text as 7-bit ASCII: every byte of a multi-byte character becomes one '?'.
std::string toAscii(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        out += '?';
        // Continuation bytes (10xxxxxx) are skipped, so "ã" (C3 A3) gives one '?' and not two.
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
            ++i;
    }
    return out;
}

std::string memberText(const nlohmann::json& object, const char* name)
{
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return {};
    // dump() would put quotes around a string, so strings are taken directly; a number 8080
    // becomes "8080".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

const char* const kMissing = "Parametros de Conexão Não Informado(";

// A port as the device takes it: a whole number from 1 to 65535; otherwise a text naming the field.
void validarPorta(const std::string& port, const char* campo)
{
    // The empty result is tested before the value is read, so a text that is no number gets the
    // same refusal as one out of range.
    const auto value = WholeNumber(port);
    if (!value || *value < 1 || *value > 65535)
        throw AppError(PortRefusal(campo));
}

// A server's host: a name or an IP address and nothing else (ServerAddress.h).
void validarHost(const std::string& host, const char* campo)
{
    if (!IsServerHost(host))
        throw AppError(HostRefusal(campo));
}

}  // namespace

// "0" and a text that is no number give the same result here; validarPorta uses WholeNumber
// itself, which keeps them apart.
long long WholeNumberOrZero(const std::string& text) { return WholeNumber(text).value_or(0); }

TConfigServer TrimConfig(TConfigServer config)
{
    // The parameter is a copy, so the caller's own values stay untrimmed.
    for (auto* value : {&config.server1, &config.port1, &config.server2, &config.port2, &config.token})
        *value = std::string(TrimBlanks(*value));
    return config;
}

TConfigServer ConfigurarPorTexto(const std::string& text)
{
    const std::string content = std::string(TrimBlanks(text));
    if (content.empty())
        throw AppError("configuração não informada");
    // With exceptions off, a syntax error comes back as a discarded value, tested below. Reducing
    // the text to ASCII first keeps bytes that are not valid UTF-8 from failing the parse.
    nlohmann::json object = nlohmann::json::parse(toAscii(content), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        throw AppError("Configuração informada inválida");
    // The values are matched by position, so their order must stay that of the fields of
    // TConfigServer.
    return TrimConfig({memberText(object, "IPSERVER1"), memberText(object, "PORTA1"), memberText(object, "IPSERVER2"),
                       memberText(object, "PORTA2"), memberText(object, "TOKEN")});
}

void ValidarConfigServer(const TConfigServer& c)
{
    // The secondary port reads "0" (as the device stores it) or blank when there is no secondary server.
    const bool port2Given = !c.port2.empty() && WholeNumber(c.port2) != 0;
    if (c.server1.empty())
        throw AppError(std::string(kMissing) + "SERVIDOR PRINCIPAL)");
    validarHost(c.server1, "Servidor Principal");
    if (!c.server2.empty())
        validarHost(c.server2, "Servidor Secundário");
    if (c.port1.empty())
        throw AppError(std::string(kMissing) + "PORTA PRINCIPAL)");
    validarPorta(c.port1, "Porta Principal");
    // An empty optional is unequal to 0, so a port "abc" counts as given and is refused here
    // instead of passing as "none".
    if (port2Given)
        validarPorta(c.port2, "Porta Secundária");
    // Secondary server and port come together or not at all: a host with port "0" fails, and so
    // does a port without a host.
    if (c.server2.empty() == port2Given)
        throw AppError(std::string(kMissing) + "SERVIDOR SECUNDARIO)");
    if (c.token.empty())
        throw AppError(std::string(kMissing) + "TOKEN)");
}

void GravarConfigServer(TDMConn& db, const TConfigServer& c, const std::string& device)
{
    // Read, delete and insert share one transaction, and the read comes first because the delete
    // takes VERSAOBANCO away with the row. With no row yet it stays 0.
    db.transaction([&] {
        long long versaoBanco = 0;
        {
            SqlQuery q(db, "SELECT VERSAOBANCO FROM CSERVER");
            if (q.next())
                versaoBanco = WholeNumberOrZero(q.asString("VERSAOBANCO"));
        }
        SqlQuery(db, "DELETE FROM CSERVER").exec();
        SqlQuery ins(db, "INSERT INTO CSERVER (SERVER1, PORT1, SERVER2, PORT2, TOKEN, DEVICE, VERSAOBANCO) "
                         "VALUES (:SERVER1, :PORT1, :SERVER2, :PORT2, :TOKEN, :DEVICE, :VERSAOBANCO)");
        // Ports are written as numbers in text form: a blank secondary port is stored as "0",
        // which ValidarConfigServer reads as none.
        ins.bind(":SERVER1", c.server1)
            .bind(":PORT1", std::to_string(WholeNumberOrZero(c.port1)))
            .bind(":SERVER2", c.server2)
            .bind(":PORT2", std::to_string(WholeNumberOrZero(c.port2)))
            .bind(":TOKEN", c.token)
            .bind(":DEVICE", device)
            .bind(":VERSAOBANCO", static_cast<std::int64_t>(versaoBanco));
        ins.exec();
    });
}
