/*
 * Drives the sending of pending rows against a scripted server, with a small in-memory journal in
 * place of a database table. EnviaPendentes asks the journal for the next pending row, posts it,
 * judges the reply by a RegraEnvio and has the row marked when the rule says so. The tests compare
 * the rows posted, the state left in the journal, the refusals noted and the error text, since a
 * mistake in one of these can lose a row or send it twice. The order matters: a row is marked only
 * after its reply, and the next row is asked for after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/server/EnvioPendentes.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// A journal of three rows kept in memory: the send state of each ("" pending, "S", or "N:<reason>").
struct Diario {
    std::vector<std::string> ids{"A", "B", "C"};
    std::vector<std::string> estados{"", "", ""};
    bool marcacaoFalha = false;  // the marking does not take (as a key that matches no row)
    // The rows are walked once, from a cursor, as a caller does whose refused rows stay pending.
    bool porCursor = false;
    // Index just after the last row handed out; it is read only when porCursor is set.
    std::size_t seguinte = 0;

    // The steps capture this object by pointer, so the journal must outlive them and stay where it
    // is.
    envio::PassosEnvio passos()
    {
        envio::PassosEnvio p;
        p.proximo = [this]() -> std::optional<envio::Pendente> {
            // Without the cursor each call searches from the start, so a row left unmarked is
            // handed out again. With it, each row is offered at most once.
            for (std::size_t i = porCursor ? seguinte : 0; i < ids.size(); ++i)
                if (estados[i].empty()) {
                    seguinte = i + 1;
                    envio::Pendente pendente;
                    pendente.linha = {{"ID", ids[i]}};
                    // The body is an array of one row, which is why idsPostados reads element 0.
                    pendente.corpo = json::array({pendente.linha});
                    pendente.chave = ids[i];
                    return pendente;
                }
            return std::nullopt;
        };
        p.marca = [this](const envio::Pendente& pendente, bool aceito, const std::string& motivo) {
            // It reports success although nothing changed, so the sender can notice the problem
            // only when the same row comes back.
            if (marcacaoFalha)
                return true;
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (ids[i] == pendente.chave)
                    estados[i] = aceito ? "S" : "N:" + motivo;
            return true;
        };
        return p;
    }
};

// The reply carries no ID. That is enough for the rules that do not check the row, but not for
// anotaESegue, which sets campoDaLinha.
json ok() { return {{"STATUS", "OK"}, {"CODSTATUS", "100"}}; }
json recusa(const std::string& texto, const std::string& codigo = "200")
{
    return {{"STATUS", texto}, {"CODSTATUS", codigo}};
}

// The three policies of the callers.
envio::RegraEnvio paraEMarca()  // a refusal marks the row and stops
{
    envio::RegraEnvio r;
    r.metodo = "ENVIO";
    r.recusa = {.marca = true, .para = true, .textoPadrao = envio::kNaoEnviado};
    // A reply without a usable status is handled exactly like a refusal.
    r.semStatus = r.recusa;
    return r;
}
envio::RegraEnvio paraSemMarcar()  // a refusal stops and leaves the row pending; no status marks and goes on
{
    envio::RegraEnvio r;
    r.metodo = "ENVIO";
    r.recusa = {.marca = false, .para = true, .textoPadrao = envio::kNaoEnviado};
    r.semStatus = {.marca = true, .para = false, .textoPadrao = envio::kNaoEnviado};
    return r;
}
envio::RegraEnvio anotaESegue()  // a refusal is noted, the row stays pending and the send goes on
{
    envio::RegraEnvio r;
    r.metodo = "ENVIO";
    // Code 100 is accepted only together with the text "OK", while code 4 is accepted with any
    // text: the case below with STATUS "X" and code 4 counts as sent.
    r.aceites = {{100, std::string("OK")}, {4, {}}};
    r.recusa = {.marca = false, .para = false, .textoPadrao = "recusado"};
    r.semStatus = {.marca = false, .para = false, .textoPadrao = "sem resposta"};
    // A missing STATUS is treated as no status, even when the code is 100.
    r.exigeStatus = true;
    // An unreadable code becomes a noted refusal; under paraSemMarcar, which leaves this unset,
    // the same kind of code stops the send with an error.
    r.codigoInvalidoRecusa = true;
    // The reply must repeat the ID of the row posted. Without an ID it counts as no status, and
    // with another row's ID it is noted as outraLinha.
    r.campoDaLinha = "ID";
    r.outraLinha = "outra linha";
    return r;
}

struct Caso {
    const char* nome;
    envio::RegraEnvio regra;
    // Given in order, the last one repeating when there are more posts: the first case has one
    // reply for three rows.
    std::vector<ScriptedReply> respostas;
    std::vector<std::string> postadas;  // the IDs posted, in order
    std::vector<std::string> estados;   // the journal after the send
    std::string erro;                   // the text the send stops with; empty: it ends normally
    std::vector<std::string> anotadas;  // "<ID>:<reason>" of the refusals noted
};

std::vector<std::string> idsPostados(const ScriptedServer& server)
{
    std::vector<std::string> ids;
    for (const RecordedRequest& r : server.requests("ENVIO"))
        ids.push_back(json::parse(r.body).at(0).at("ID").get<std::string>());
    return ids;
}

}  // namespace

TEST(EnvioPendentes, EveryPolicyOverAcceptedRefusedAndUnreadableReplies)
{
    // STATUS says "OK", but without a CODSTATUS the reply still counts as having no status.
    json semCodigo = {{"STATUS", "OK"}};
    json outraLinha = ok();
    outraLinha["ID"] = "Z";
    json daLinha = ok();
    daLinha["ID"] = "A";
    // In the case "no status marks and goes on", A is accepted, B gets a reply without a code and
    // is marked "N:Não Enviado", and C is still posted. The send ends normally with two rows sent
    // and B among the refusals.
    const std::vector<Caso> casos = {
        {"all accepted", paraEMarca(), {ScriptedReply::json(ok())}, {"A", "B", "C"}, {"S", "S", "S"}, "", {}},
        {"refusal marks and stops",
         paraEMarca(),
         {ScriptedReply::json(ok()), ScriptedReply::json(recusa("SALDO INSUFICIENTE"))},
         {"A", "B"},
         {"S", "N:SALDO INSUFICIENTE", ""},
         "SALDO INSUFICIENTE",
         {}},
        {"refusal without text marks the default",
         paraEMarca(),
         {ScriptedReply::json(recusa("  "))},
         {"A"},
         {"N:Não Enviado", "", ""},
         "Não Enviado",
         {}},
        {"no status marks and stops",
         paraEMarca(),
         {ScriptedReply::json(semCodigo)},
         {"A"},
         {"N:Não Enviado", "", ""},
         "Não Enviado",
         {}},
        {"refusal stops without marking",
         paraSemMarcar(),
         {ScriptedReply::json(ok()), ScriptedReply::json(recusa("BLOQUEADO"))},
         {"A", "B"},
         {"S", "", ""},
         "BLOQUEADO",
         {}},
        {"no status marks and goes on",
         paraSemMarcar(),
         {ScriptedReply::json(ok()), ScriptedReply::json(semCodigo), ScriptedReply::json(ok())},
         {"A", "B", "C"},
         {"S", "N:Não Enviado", "S"},
         "",
         {"B:Não Enviado"}},
        {"an unreadable code stops unmarked",
         paraSemMarcar(),
         {ScriptedReply::json(ok()), ScriptedReply::json(recusa("OK", "abc"))},
         {"A", "B"},
         {"S", "", ""},
         "'abc' não é um valor inteiro válido (CODSTATUS)",
         {}},
        {"refusals noted, the send goes on",
         anotaESegue(),
         {ScriptedReply::json(daLinha), ScriptedReply::json({{"STATUS", "NÃO"}, {"CODSTATUS", "100"}, {"ID", "B"}}),
          ScriptedReply::json({{"STATUS", "X"}, {"CODSTATUS", "4"}, {"ID", "C"}})},
         {"A", "B", "C"},
         {"S", "", "S"},
         "",
         {"B:NÃO"}},
        {"a code that needs its status text",
         anotaESegue(),
         {ScriptedReply::json({{"STATUS", "PENDENTE"}, {"CODSTATUS", "100"}, {"ID", "A"}}),
          ScriptedReply::json({{"CODSTATUS", "100"}, {"ID", "B"}}),
          ScriptedReply::json({{"STATUS", ""}, {"CODSTATUS", "7"}, {"ID", "C"}})},
         {"A", "B", "C"},
         {"", "", ""},
         "",
         {"A:PENDENTE", "B:sem resposta", "C:recusado"}},
        {"a reply that does not name its row does not say",
         anotaESegue(),
         {ScriptedReply::json(ok()), ScriptedReply::json(daLinha)},
         {"A", "B", "C"},
         {"", "", ""},
         "",
         {"A:sem resposta", "B:outra linha", "C:outra linha"}},
        {"an unreadable code noted",
         anotaESegue(),
         {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "1x"}, {"ID", "A"}}), ScriptedReply::json(outraLinha)},
         {"A", "B", "C"},
         {"", "", ""},
         "",
         {"A:CODSTATUS inválido (1x)", "B:outra linha", "C:outra linha"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ConnectedClient c;
        c.server.onPost("ENVIO", caso.respostas);
        Diario diario;
        // True only for the rule that neither marks nor stops. Its refused rows stay pending, so a
        // search from the start would offer the first of them again and the send would be
        // interrupted.
        diario.porCursor = !caso.regra.recusa.marca && !caso.regra.recusa.para;
        std::string erro;
        // Stays at its initial value when the send throws, so the cases that end in an error
        // expect no noted refusals, even where a row was marked.
        envio::ResultadoEnvio r;
        try {
            r = envio::EnviaPendentes(*c.conn, caso.regra, diario.passos());
        } catch (const AppError& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, caso.erro);
        EXPECT_EQ(idsPostados(c.server), caso.postadas);
        EXPECT_EQ(diario.estados, caso.estados);
        std::vector<std::string> anotadas;
        for (const auto& a : r.recusadas)
            anotadas.push_back(a.pendente.chave + ":" + a.texto);
        EXPECT_EQ(anotadas, caso.anotadas);
        if (caso.erro.empty()) {
            // Marked refusals are not counted as sent: only rows whose state is exactly "S" match.
            EXPECT_EQ(r.enviadas, static_cast<int>(std::count(caso.estados.begin(), caso.estados.end(), "S")));
        }
    }
}

// A post that fails in the middle of the send leaves that row and the rest pending and the rows before it
// sent; the next send posts exactly the rows still pending, none of them twice.
TEST(EnvioPendentes, ANetworkFailureMidwayLosesNothingAndSendsNothingTwice)
{
    const std::vector<std::pair<const char*, ScriptedReply>> falhas = {
        {"connection dropped", ScriptedReply::dropped()},
        {"HTTP error", ScriptedReply::withStatus(500, "falha interna")},
        {"no JSON", ScriptedReply::text("<html>erro</html>")},
    };
    for (const auto& [nome, falha] : falhas) {
        SCOPED_TRACE(nome);
        ConnectedClient c;
        // The replies are used up across both sends: the first takes the acceptance and the
        // failure, the second takes the last one for B and again for C.
        c.server.onPost("ENVIO",
                        std::vector<ScriptedReply>{ScriptedReply::json(ok()), falha, ScriptedReply::json(ok())});
        Diario diario;
        EXPECT_THROW(envio::EnviaPendentes(*c.conn, paraEMarca(), diario.passos()), AppError);
        // B did reach the server, but no readable acceptance came back, so it stays pending and is
        // the first row of the next send.
        EXPECT_EQ(idsPostados(c.server), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(diario.estados, (std::vector<std::string>{"S", "", ""}));

        c.server.clearRequests();
        const envio::ResultadoEnvio r = envio::EnviaPendentes(*c.conn, paraEMarca(), diario.passos());
        EXPECT_EQ(r.enviadas, 2);
        EXPECT_EQ(idsPostados(c.server), (std::vector<std::string>{"B", "C"}));
        EXPECT_EQ(diario.estados, (std::vector<std::string>{"S", "S", "S"}));
    }
}

// A row whose marking does not take comes back as pending: the send stops instead of posting it again.
TEST(EnvioPendentes, ARowThatStaysPendingAfterItsPostIsNotPostedAgain)
{
    // Named, not bound: the lambda below captures the rule (clang 14 captures no structured binding).
    for (const auto& caso : {std::pair{"accepted", paraEMarca()}, std::pair{"noted", anotaESegue()}}) {
        const char* nome = caso.first;
        const auto& regra = caso.second;
        SCOPED_TRACE(nome);
        ConnectedClient c;
        c.server.onPost("ENVIO", ScriptedReply::json(ok()));
        Diario diario;
        diario.marcacaoFalha = true;
        EXPECT_EQ(errorOf([&] { envio::EnviaPendentes(*c.conn, regra, diario.passos()); }),
                  "Envio interrompido: um item enviado continua pendente no coletor.");
        EXPECT_EQ(idsPostados(c.server), (std::vector<std::string>{"A"}));
    }
}
