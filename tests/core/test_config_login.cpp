/*
 * Checks how a device is configured, logged in and enrolled, from the connection text to the
 * registration reply. The text is parsed into a TConfigServer, validated, saved in the CSERVER row
 * and then used by the client to build its addresses, so several tests follow one value through
 * more than one of these steps. Login and enrolment work on a test database, and a scripted server
 * stands in wherever requests are made. Failures are compared by their exact text, because that
 * text is how the code tells one refusal from another.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "core/server/ServerAddress.h"
#include "core/server/TConnWS.h"
#include "core/session/ConfigServer.h"
#include "core/session/RealizaLogin.h"
#include "core/session/RegistraDevice.h"
#include "support/ServerFixture.h"
#include "core/db/TDMConn.h"
#include "core/db/TextRules.h"
#include "platform/AppError.h"
#include "support/TempFolder.h"

namespace {

// Turns a thrown AppError into its text so that outcomes can be compared as strings. An empty
// result means nothing was thrown; an exception of another type passes through and fails the test.
std::string errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const AppError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ConfigServer, ConnectionTextIsReadMemberByMember)
{
    // The blanks around the address are trimmed, and the member EXTRA is ignored rather than
    // refused.
    auto c = ConfigurarPorTexto(R"(  {"IPSERVER1":" 10.0.0.1 ","PORTA1":8080,"TOKEN":"abc","EXTRA":1} )");
    EXPECT_EQ(c.server1, "10.0.0.1");
    EXPECT_EQ(c.port1, "8080") << "a number reads as its text";
    EXPECT_EQ(c.server2, "");
    EXPECT_EQ(c.port2, "");
    EXPECT_EQ(c.token, "abc");
    // With server2 and port2 both empty the configuration is still valid: the secondary server is
    // optional.
    EXPECT_NO_THROW(ValidarConfigServer(c));

    // The two UTF-8 bytes of "ç" become a single "?". The host test below refuses "servidor-?", so
    // a name altered this way does not get through validation.
    EXPECT_EQ(ConfigurarPorTexto(R"({"IPSERVER1":"servidor-ç","PORTA1":"1"})").server1, "servidor-?")
        << "the text is read as 7-bit ASCII";
    // Blank text has its own message; text that is no JSON and JSON that is no object share the
    // other one.
    EXPECT_EQ(errorOf([] { ConfigurarPorTexto("   "); }), "configuração não informada");
    EXPECT_EQ(errorOf([] { ConfigurarPorTexto("{nao e json"); }), "Configuração informada inválida");
    EXPECT_EQ(errorOf([] { ConfigurarPorTexto("[1,2]"); }), "Configuração informada inválida");
}

TEST(ConfigServer, ValidationNamesTheFirstMissingValueOrBadPort)
{
    struct Case {
        TConfigServer config;
        std::string error;
    };
    const std::string missing = "Parametros de Conexão Não Informado(";
    const std::string port1 = "Porta Principal inválida: informe um número inteiro de 1 a 65535.";
    const std::string port2 = "Porta Secundária inválida: informe um número inteiro de 1 a 65535.";
    // The values stand in the order server1, port1, server2, port2, token. The secondary pair must
    // be given whole or not at all, and "0" counts as no port: "b" with "0" reports the secondary
    // server as missing, while an empty server with "0" passes. The token is looked at after the
    // servers.
    std::vector<Case> cases = {
        {{"", "80", "", "", "t"}, missing + "SERVIDOR PRINCIPAL)"},
        {{"a", "", "", "", "t"}, missing + "PORTA PRINCIPAL)"},
        {{"a", "80", "", "81", "t"}, missing + "SERVIDOR SECUNDARIO)"},
        {{"a", "80", "b", "", "t"}, missing + "SERVIDOR SECUNDARIO)"},
        {{"a", "80", "b", "0", "t"}, missing + "SERVIDOR SECUNDARIO)"},
        {{"a", "80", "", "0", ""}, missing + "TOKEN)"},
        {{"a", "80", "b", "81", "t"}, ""},
        {{"a", "80", "", "0", "t"}, ""},
        {{"a", "1", "b", "65535", "t"}, ""},
    };
    // A port that is no whole number from 1 to 65535, primary or secondary (with or without its server).
    for (const char* bad : {"0", "65536", "99999", "-80", "80a"}) {
        cases.push_back({{"a", bad, "", "", "t"}, port1});
        cases.push_back({{"a", bad, "b", "81", "t"}, port1});
        // "0" is left out for the secondary port because there it means that none is set; the
        // table above already covers it with and without a server.
        if (std::string(bad) != "0") {
            cases.push_back({{"a", "80", "b", bad, "t"}, port2});
            cases.push_back({{"a", "80", "", bad, "t"}, port2});
        }
    }
    for (const auto& c : cases) {
        const std::string got = errorOf([&] { ValidarConfigServer(c.config); });
        EXPECT_EQ(got, c.error) << c.config.server1 << "/" << c.config.port1 << "/" << c.config.server2 << "/"
                                << c.config.port2;
    }
}

// A server is a host name or an IP address and nothing else: a text with more (a port, a path, a scheme, a
// query, a user, a fragment, a blank) is refused with its field's name, primary or secondary. An accepted
// host makes the address the client connects to: what libcurl reads back from it is that host and the port,
// and the client's path, nothing more; a client configured with a loopback one reaches the server there.
TEST(ConfigServer, AServerIsAHostNameOrAnIpAddressAlone)
{
    struct Case {
        const char* host;
        const char* parsed;  // the host libcurl reads back; null: refused
    };
    const Case cases[] = {
        {"127.0.0.1:18661/x?", nullptr},
        {"10.0.0.5:8080", nullptr},
        {"servidor/kelm", nullptr},
        {"http://192.168.0.10", nullptr},
        {"servidor?porta=1", nullptr},
        {"admin:senha@servidor", nullptr},
        {"servidor#inicio", nullptr},
        {"servidor kelm", nullptr},
        {"servidor\tkelm", nullptr},
        {"[::1]:8080", nullptr},
        {"fe80::1%eth0", nullptr},
        {"010.0.0.1", nullptr},
        {"0x7f.0.0.1", nullptr},
        {"1234", nullptr},
        {"256.1.1.1", nullptr},
        {"10.0.0", nullptr},
        {"-servidor", nullptr},
        {"servidor..local", nullptr},
        {"servidor-?", nullptr},
        {"servidor-kelm", "servidor-kelm"},
        {"Matriz.Deposito.local", "Matriz.Deposito.local"},
        {"srv_wms01", "srv_wms01"},
        {"10.0.0.5", "10.0.0.5"},
        {"127.0.0.1", "127.0.0.1"},
        {"localhost", "localhost"},
        {"::1", "[::1]"},
        {"[::1]", "[::1]"},
        {"2001:DB8:0:0::1", "[2001:db8::1]"},
    };
    const auto parsed = [](const std::string& url, CURLUPart which) {
        // The handle is owned here, so each of the returns below releases it.
        std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
        // Flags 0 give libcurl no leave to guess a scheme, so the address must carry its own.
        if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
            return std::string("(unreadable)");
        char* value = nullptr;
        // A part that is absent from the address also ends here, which is what the checks for
        // user, password, query and fragment rely on.
        if (curl_url_get(u.get(), which, &value, 0) != CURLUE_OK)
            return std::string("(none)");
        // The text belongs to libcurl and has to go back through curl_free, so it is copied first.
        std::string text(value);
        curl_free(value);
        return text;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.host);
        const bool accepted = k.parsed != nullptr;
        // IsServerHost, ValidarConfigServer and ServerOrigin are asked about the same host and
        // must agree; if one were looser, a saved host could fail later or a refused one could
        // still form an address.
        EXPECT_EQ(IsServerHost(k.host), accepted);
        EXPECT_EQ(errorOf([&] {
                      ValidarConfigServer({k.host, "8080", "", "", "t"});
                  }),
                  accepted ? "" : "Servidor Principal inválido: informe somente o nome ou o endereço IP.");
        EXPECT_EQ(errorOf([&] {
                      // The primary server is valid here, so an error can come only from the
                      // secondary field.
                      ValidarConfigServer({"servidor", "8080", k.host, "8081", "t"});
                  }),
                  accepted ? "" : "Servidor Secundário inválido: informe somente o nome ou o endereço IP.");
        const std::string origin = ServerOrigin(k.host, "8080");
        if (!accepted) {
            EXPECT_EQ(origin, "");
            continue;
        }
        const std::string url = origin + "/Kelm/rest/TSMCOLETORKELM/TESTECONECTION/";
        EXPECT_EQ(parsed(url, CURLUPART_SCHEME), "http");
        // The comparison is with the host as libcurl reports it: "::1" comes back in brackets, and
        // "2001:DB8:0:0::1" comes back shortened and in lower case.
        EXPECT_EQ(parsed(url, CURLUPART_HOST), k.parsed);
        EXPECT_EQ(parsed(url, CURLUPART_PORT), "8080");
        EXPECT_EQ(parsed(url, CURLUPART_PATH), "/Kelm/rest/TSMCOLETORKELM/TESTECONECTION/");
        for (CURLUPart none : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_QUERY, CURLUPART_FRAGMENT})
            EXPECT_EQ(parsed(url, none), "(none)");
    }
    // The port is checked along with the host, and a bad one also gives an empty origin instead of
    // an exception.
    EXPECT_EQ(ServerOrigin("servidor", "0"), "");
    EXPECT_EQ(ServerOrigin("servidor", "65536"), "");
    EXPECT_EQ(ServerOrigin("servidor", "80/x"), "");

    // The client connects to the loopback ones as configured.
    testsupport::ScriptedServer server("ADMIN", testsupport::testPassword());
    server.onGet(TConnWS::kConnectionTest, testsupport::ScriptedReply::rows());
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        testsupport::TestDatabase t;
        testsupport::writeServerConfig(*t.db, host, server.portText(), "", "0");
        TConnWS client(testsupport::serverSettings(t.folder, testsupport::testPassword()),
                       testsupport::shortTimeouts());
        // Requests are cleared just before the call, so the single one counted below is the
        // connection test.
        server.clearRequests();
        ASSERT_TRUE(client.Execute(*t.db));
        ASSERT_EQ(server.requests().size(), 1u);
        // The Host header shows that the configured name was used as written: "localhost" is not
        // replaced by its address.
        EXPECT_EQ(server.requests()[0].header("Host"), std::string(host) + ":" + server.portText());
        EXPECT_EQ(server.requests()[0].target, "/Kelm/rest/TSMCOLETORKELM/TESTECONECTION/");
    }
}

TEST(ConfigServer, SavingReplacesTheRowAndKeepsVersaoBanco)
{
    testsupport::TestDatabase t;
    TDMConn& db = *t.db;
    // The old row has values in the columns that must be reset as well as in VERSAOBANCO, so a
    // save that merely updated the connection columns would be caught.
    db.execute(
        "INSERT INTO CSERVER (SERVER1, USUARIO, VALIDADO, HOSTATUAL, VERSAOBANCO) VALUES ('old', 'COL1', 'S', 2, 7)");
    GravarConfigServer(db, {"srv", "8080", "", "", "tok"}, "0A-1B-2C-3D-4E-5F");

    SqlQuery q(db, "SELECT * FROM CSERVER");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("SERVER1"), "srv");
    EXPECT_EQ(q.asString("PORT1"), "8080");
    EXPECT_EQ(q.asString("SERVER2"), "");
    // An empty secondary port is stored as "0", which validation also takes as no port.
    EXPECT_EQ(q.asString("PORT2"), "0");
    EXPECT_EQ(q.asString("TOKEN"), "tok");
    EXPECT_EQ(q.asString("DEVICE"), "0A-1B-2C-3D-4E-5F");
    EXPECT_EQ(q.asInt("VERSAOBANCO"), 7);
    // User, validation and current host belonged to the previous server, so they return to null on
    // saving.
    EXPECT_TRUE(q.isNull("USUARIO"));
    EXPECT_TRUE(q.isNull("VALIDADO"));
    EXPECT_TRUE(q.isNull("HOSTATUAL"));
    EXPECT_FALSE(q.next());
}

TEST(RealizaLogin, ChecksNameCaseInsensitivelyAndRefusesInactiveUsers)
{
    testsupport::TestDatabase t;
    TDMConn& db = *t.db;
    // The three users cover ATIVO as 'S', 'N' and NULL.
    db.execute("INSERT INTO TBLOGIN (CODOPERADOR, NOMEUSU, SENHA, ATIVO, CODLOCALPADRAO, CODEMPPREFERENCIAL) VALUES "
               "(5, 'joão', '0123', 'S', 101, 3), (6, 'PEDRO', '99', 'N', 1, 1), (7, 'ANA', '1', NULL, 2, 2)");
    // The password comparison is handed in, with the typed text first and the stored one second;
    // here it is plain equality.
    auto plain = [](const std::string& typed, const std::string& stored) { return typed == stored; };
    TRealizaLogin login(db, plain);

    // The name is typed in capitals but comes back as stored, "joão", and that spelling is also
    // what the last login keeps.
    const TOperador operador = login.Execute("JOÃO", "0123");
    EXPECT_EQ(operador.CodOperador, 5);
    EXPECT_EQ(operador.NomeUsuario, "joão");
    EXPECT_EQ(operador.CodLocalPadrao, 101);
    EXPECT_EQ(operador.CodEmpPreferencial, 3);
    // It takes no argument and relies on the successful Execute before it on the same object.
    login.GravaUltimoLogin();
    EXPECT_EQ(TRealizaLogin::CarregarUltimoLogin(db), "joão");
    {
        SqlQuery q(db, "SELECT COUNT(*), MAX(SENHA) FROM TB_ULTIMOLOGIN");
        q.next();
        // MAX skips nulls, so a null result proves that no row holds a password.
        EXPECT_EQ(q.asInt(0), 1);
        EXPECT_TRUE(q.isNull(1)) << "the password is never kept";
    }

    // Passwords are compared as text: "0123" and "123" differ. An inactive user gets the same
    // message as a wrong password.
    EXPECT_EQ(errorOf([&] { login.Execute("JOÃO", "123"); }), "Usuário/Senha Inválido!");
    EXPECT_EQ(errorOf([&] { login.Execute("PEDRO", "99"); }), "Usuário/Senha Inválido!") << "ATIVO 'N'";
    EXPECT_EQ(errorOf([&] { login.Execute("ANA", "1"); }), "") << "any other ATIVO logs in";
}

// "÷" sits among the lower-case letters of Latin-1; simply subtracting 0x20 from the code would
// turn it into "×".
TEST(TextRules, UpperCaseOfAccentedText) { EXPECT_EQ(UpperText("joão çé ü ÷ x9"), "JOÃO ÇÉ Ü ÷ X9"); }

TEST(TextRules, UpperCaseBeyondLatin1AndOfMalformedText)
{
    // Unicode's simple mapping: beyond Latin-1 too; a letter whose capital is two characters stays.
    EXPECT_EQ(UpperText("ÿ ő ł ž ı ǆ"), "Ÿ Ő Ł Ž I Ǆ");
    // Both "σ" and the final "ς" have the capital "Σ", so upper-casing cannot be undone.
    EXPECT_EQ(UpperText("αβγ ς жёя ﬁ ß"), "ΑΒΓ Σ ЖЁЯ ﬁ ß");
    EXPECT_EQ(UpperText("ⓐ ａ 𐐨"), "Ⓐ Ａ 𐐀");
    EXPECT_EQ(UpperText("PEÇA 12 ÷ ×"), "PEÇA 12 ÷ ×") << "capitals and signs stay";
    // Bytes that are no well-formed UTF-8 are kept as they are, and the text around them is upper-cased.
    EXPECT_EQ(UpperText("a\xC3"
                        "b\xE7\xFFz\xC3"),
              "A\xC3"
              "B\xE7\xFFZ\xC3");
    EXPECT_EQ(UpperText("\xC0\xA1x\xED\xA0\x80y"), "\xC0\xA1X\xED\xA0\x80Y") << "overlong, surrogate";
}

TEST(RegistraDevice, AcceptedRefusedAndWithoutIdentifier)
{
    testsupport::ConnectedClient c;
    // Accepted: the name is stored with the enrolment state.
    c.server.onGet("RegistraDevice", testsupport::ScriptedReply::rows({{{"STATUS", "OK"}, {"DESCCOL", "COLETOR 3"}}}));
    EXPECT_EQ(TRegistraDevice::Execute(*c.conn, c.db()), "COLETOR 3");
    std::string nomeColetor;
    // This check gets only the database: it reads the state that Execute stored.
    EXPECT_TRUE(TRegistraDevice::VerificaDeviceValidadoLocal(c.db(), nomeColetor));
    EXPECT_EQ(nomeColetor, "COLETOR 3");
    EXPECT_EQ(c.server.requests("RegistraDevice").back().target,
              "/Kelm/rest/TSMCOLETORKELM/RegistraDevice/TOKEN-1/DEV-1");

    // Refused in the first element while the status record passes.
    c.server.onGet("RegistraDevice", testsupport::ScriptedReply::json({{{"STATUS", "NEGADO"}, {"CODSTATUS", "0"}}}));
    EXPECT_EQ(errorOf([&] { TRegistraDevice::Execute(*c.conn, c.db()); }), "NEGADO");
    // A refusal also withdraws the acceptance stored earlier, so the device does not stay valid
    // locally.
    EXPECT_FALSE(TRegistraDevice::VerificaDeviceValidadoLocal(c.db()));

    // No identifier: nothing is registered.
    c.db().execute("UPDATE CSERVER SET DEVICE = ''");
    // The client is run again after the row was edited, and the requests are cleared after that,
    // so that only the registration attempt is counted.
    ASSERT_TRUE(c.conn->Execute(c.db()));
    c.server.clearRequests();
    EXPECT_NE(errorOf([&] { TRegistraDevice::Execute(*c.conn, c.db()); }).find("Identificador do dispositivo"),
              std::string::npos);
    EXPECT_TRUE(c.server.requests("RegistraDevice").empty());
}
