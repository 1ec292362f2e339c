#include <gtest/gtest.h>

#include <curl/curl.h>
#include <pthread.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/server/EnvioPendentes.h"
#include "core/server/CurlFailure.h"
#include "core/server/EnvironmentProxy.h"
#include "core/server/MasterData.h"
#include "core/server/ReplyMemory.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "support/ErrorText.h"
#include "support/FrozenServer.h"
#include "support/LoopbackProxy.h"
#include "support/ServerFixture.h"
#include "support/Wait.h"

using namespace testsupport;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

std::string basicAuth(const std::string& user, const std::string& password)
{
    return "Basic " + Base64Encode(user + ":" + password);
}

// Settings of the application server with more lines of the [server] section.
AppSettings settingsWith(const TempFolder& folder, const std::string& lines)
{
    const auto file = folder / "stall.ini";
    std::ofstream out(file);
    out << "[server]\nuser = ADMIN\npassword = " << testPassword() << "\n" << lines;
    out.close();
    return AppSettings(file);
}

// Waits until the server has received n requests of the method.
bool waitForRequests(const ScriptedServer& server, const std::string& method, std::size_t n)
{
    return waitUntil([&] { return server.requests(method).size() >= n; });
}

// Runs the work on a thread of its own with a stack of the given size, and waits for it; false when the
// thread could not be made.
bool runOnStack(std::size_t stackBytes, std::function<void()> work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    const auto entry = [](void* w) -> void* {
        (*static_cast<std::function<void()>*>(w))();
        return nullptr;
    };
    const int made = pthread_create(&thread, &attributes, entry, &work);
    pthread_attr_destroy(&attributes);
    if (made != 0)
        return false;
    pthread_join(thread, nullptr);
    return true;
}

std::int64_t storedHost(TDMConn& db)
{
    SqlQuery q(db, "SELECT COALESCE(HOSTATUAL, -1) AS H FROM CSERVER");
    q.next();
    return q.asInt("H");
}

}  // namespace

TEST(TConnWS, GetCarriesTheAddressHeadersAndCredentials)
{
    ConnectedClient c;
    c.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array({{{"CODEND", 1}}})));
    c.server.clearRequests();

    c.conn->GetServer(TConnWS::kServerClass, "ENDERECOARMAZEM", {7, "A1", ""});

    const auto sent = c.server.requests();
    ASSERT_EQ(sent.size(), 1u);
    const auto& r = sent[0];
    EXPECT_EQ(r.verb, "GET");
    EXPECT_EQ(r.target, "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/7/A1/");
    EXPECT_EQ(r.header("Host"), "127.0.0.1:" + c.server.portText());
    EXPECT_EQ(r.header("Accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(r.header("Accept-Charset"), "UTF-8, *;q=0.8");
    EXPECT_EQ(r.header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(r.header("Authorization"), basicAuth("ADMIN", testPassword()));
    EXPECT_FALSE(r.hasHeader("Content-Type"));
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(json::parse(c.conn->response())[0]["CODEND"], 1);
}

TEST(TConnWS, GetWithoutPathLeavesTheTrailingSlash)
{
    ConnectedClient c;
    c.server.onGet("PARAMETERS", ScriptedReply::rows());
    c.server.clearRequests();
    c.conn->GetServer(TConnWS::kServerClass, "PARAMETERS");
    EXPECT_EQ(c.server.requests().at(0).target, "/Kelm/rest/TSMCOLETORKELM/PARAMETERS/");
}

TEST(TConnWS, PostCarriesTheArrayAsJsonInItsKeyOrder)
{
    ConnectedClient c;
    c.server.onPost("ENDERECAETQNADOCA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
    c.server.clearRequests();
    const json body = json::array({{{"IDPALLET", "P1"}, {"DOCA", "D 2"}, {"CODEMP", "1"}}});

    const json reply = c.conn->PostServer(TConnWS::kServerClass, "ENDERECAETQNADOCA", body);

    const auto r = c.server.requests().at(0);
    EXPECT_EQ(r.verb, "POST");
    EXPECT_EQ(r.target, "/Kelm/rest/TSMCOLETORKELM/ENDERECAETQNADOCA");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(r.header("Accept-Charset"), "UTF-8, *;q=0.8");
    EXPECT_EQ(r.header("Authorization"), basicAuth("ADMIN", testPassword()));
    EXPECT_EQ(r.body, R"([{"IDPALLET":"P1","DOCA":"D 2","CODEMP":"1"}])");
    EXPECT_EQ(reply["CODSTATUS"], 100);
}

TEST(TConnWS, PathSegmentsArePercentEncodedAndStayOneSegment)
{
    ConnectedClient c;
    c.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows());
    c.server.clearRequests();

    c.conn->GetServer(TConnWS::kServerClass, "ENTRADASCODBARRAS", {"/ ?#%", "..", "AÇ+1", "", "x"});

    EXPECT_EQ(c.server.requests().at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/ENTRADASCODBARRAS/%2F%20%3F%23%25/%2E%2E/A%C3%87%2B1//x");
    EXPECT_EQ(c.server.requests().at(0).serverMethod, "ENTRADASCODBARRAS");
}

TEST(TConnWS, RawRequestsToAnotherAddressCarryNoCredentials)
{
    ConnectedClient c;
    c.server.onRoute("GET", "/mge/service.sbr",
                     ScriptedReply::json({{"responseBody", {{"jsessionid", {{"$", "S1"}}}}}}));
    c.server.onRoute("POST", "/mgecom/service.sbr", ScriptedReply::json({{"status", "1"}}));
    c.server.clearRequests();
    const std::string base = "http://127.0.0.1:" + c.server.portText();
    const json login = {{"serviceName", "MobileLoginSP.login"}, {"requestBody", {{"NOMUSU", {{"$", "U"}}}}}};

    c.conn->GetUrl(base + "/mge/service.sbr?serviceName=MobileLoginSP.login&outputType=json", &login);
    const json invoice = {{"serviceName", "SelecaoDocumentoSP.faturar"}};
    c.conn->PostServer(base + "/", "mgecom", "service.sbr?serviceName=SelecaoDocumentoSP.faturar&outputType=json",
                       &invoice, nullptr);

    const auto sent = c.server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].verb, "GET");
    EXPECT_EQ(sent[0].target, "/mge/service.sbr?serviceName=MobileLoginSP.login&outputType=json");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].body, login.dump());
    EXPECT_EQ(sent[0].header("Accept-Charset"), "UTF-8, *;q=0.8");
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_EQ(sent[1].verb, "POST");
    EXPECT_EQ(sent[1].target, "/mgecom/service.sbr?serviceName=SelecaoDocumentoSP.faturar&outputType=json");
    EXPECT_EQ(sent[1].body, invoice.dump());
    EXPECT_FALSE(sent[1].hasHeader("Authorization"));
}

// The server refuses the client's user or password (a wrong password, which the scripted server answers
// 401, or a 403): the connection test asks once and neither server again, and the operator reads that the
// credentials were refused; a lookup or a send refused so reads the same, each one request.
TEST(TConnWS, RefusedCredentialsAreToldAtOnceWithoutAskingAgain)
{
    struct Case {
        const char* name;
        std::string password;
        int status;  // scripted; 0: none, the password decides
    };
    const Case cases[] = {
        {"a wrong password", testPassword() + "x", 0},
        {"403", testPassword(), 403},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConnectedClient c;
        c.server.onGet("PARAMETERS", ScriptedReply::rows());
        c.server.onPost("INVENTARIO", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
        if (k.status != 0) {
            for (const char* method : {TConnWS::kConnectionTest, "PARAMETERS"})
                c.server.onGet(method, ScriptedReply::withStatus(k.status, "Proibido"));
            c.server.onPost("INVENTARIO", ScriptedReply::withStatus(k.status, "Proibido"));
        }
        TempFolder other;
        TConnWS client(serverSettings(other, k.password), shortTimeouts());
        c.server.clearRequests();
        try {
            ConectaServidor(client, c.db());
            ADD_FAILURE() << "no failure";
        } catch (const AppError& e) {
            EXPECT_STREQ(e.what(), TConnWS::kCredentialsRefused);
            EXPECT_EQ(e.detail().rfind("HTTP " + std::to_string(k.status ? k.status : 401) + ": ", 0), 0u)
                << e.detail();
        }
        EXPECT_EQ(c.server.requests().size(), 1u) << "asked once";
        EXPECT_EQ(storedHost(c.db()), -1);
        c.server.clearRequests();
        EXPECT_EQ(errorOf([&] { client.GetServer(TConnWS::kServerClass, "PARAMETERS"); }),
                  TConnWS::kCredentialsRefused);
        EXPECT_EQ(errorOf([&] { client.PostServer(TConnWS::kServerClass, "INVENTARIO", json::array()); }),
                  TConnWS::kCredentialsRefused);
        EXPECT_EQ(c.server.requests().size(), 2u);
    }
}

TEST(TConnWS, MissingPasswordIsAClearErrorAndSendsNothing)
{
    ConnectedClient c;
    TempFolder other;
    TConnWS noPassword(AppSettings(other / "none.ini"), shortTimeouts());
    c.server.clearRequests();
    if (AppSettings(other / "none.ini").value(AppSettings::kServerPassword))
        GTEST_SKIP() << "a server password is set in the environment";
    EXPECT_EQ(errorOf([&] { noPassword.Execute(c.db()); }),
              "Senha do servidor de aplicação não configurada (chave \"server/password\" em ColetorKelm.ini).");
    EXPECT_TRUE(c.server.requests().empty());
}

TEST(TConnWS, ExecuteWithoutConfigurationFails)
{
    TestDatabase database;
    TConnWS conn(serverSettings(database.folder, testPassword()), shortTimeouts());
    EXPECT_EQ(errorOf([&] { conn.Execute(*database.db); }), "Definições de Conexão não Informada!");
}

TEST(TConnWS, FailsOverFromASilentPrimaryAndStartsThereNextTime)
{
    TestDatabase database;
    ScriptedServer primary("ADMIN", testPassword());
    ScriptedServer secondary("ADMIN", testPassword());
    primary.onGet(TConnWS::kConnectionTest, ScriptedReply::rows().after(1500ms));
    secondary.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
    // Blanks around host and port are not part of them.
    writeServerConfig(*database.db, " 127.0.0.1 ", " " + primary.portText() + " ", "127.0.0.1 ",
                      secondary.portText() + "\t");
    const AppSettings settings = serverSettings(database.folder, testPassword());

    TConnWS first(settings, silentServerTimeouts());
    ASSERT_TRUE(first.Execute(*database.db));
    EXPECT_EQ(first.hostAtual(), 2);
    EXPECT_EQ(first.servidor(), "127.0.0.1");
    EXPECT_EQ(first.porta(), secondary.portText());
    EXPECT_EQ(storedHost(*database.db), 2);
    EXPECT_EQ(first.device(), "DEV-1");
    EXPECT_EQ(first.token(), "TOKEN-1");
    EXPECT_EQ(first.usuario(), "COLETOR 1");

    // Both answer now; the next client starts with the stored server.
    primary.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
    TConnWS next(settings, shortTimeouts());
    ASSERT_TRUE(next.Execute(*database.db));
    EXPECT_EQ(next.porta(), secondary.portText());
    EXPECT_EQ(next.hostAtual(), 2);
}

TEST(TConnWS, NoServerAnsweringGivesFalseAfterFifteenTriesOnEach)
{
    TestDatabase database;
    ScriptedServer primary("ADMIN", testPassword());
    ScriptedServer secondary("ADMIN", testPassword());
    primary.onGet(TConnWS::kConnectionTest, ScriptedReply::withStatus(500, "fora"));
    // A reply whose first element is no "OK" status fails the test too.
    secondary.onGet(TConnWS::kConnectionTest,
                    ScriptedReply::json(json::array({{{"STATUS", "X"}, {"CODSTATUS", "0"}}})));
    writeServerConfig(*database.db, "127.0.0.1", primary.portText(), "127.0.0.1", secondary.portText());

    TConnWS conn(serverSettings(database.folder, testPassword()), shortTimeouts());
    EXPECT_FALSE(conn.Execute(*database.db));
    EXPECT_EQ(primary.requests(TConnWS::kConnectionTest).size(), 15u);
    EXPECT_EQ(secondary.requests(TConnWS::kConnectionTest).size(), 15u);
    EXPECT_EQ(storedHost(*database.db), -1);  // still NULL
    EXPECT_EQ(conn.porta(), secondary.portText());
}

TEST(TConnWS, AFailedUpdateOfTheStoredServerCountsAsAFailedTry)
{
    TestDatabase database;
    ScriptedServer primary("ADMIN", testPassword());
    ScriptedServer secondary("ADMIN", testPassword());
    primary.onGet(TConnWS::kConnectionTest, ScriptedReply::withStatus(503));
    secondary.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
    writeServerConfig(*database.db, "127.0.0.1", primary.portText(), "127.0.0.1", secondary.portText());
    database.db->execute("CREATE TRIGGER NOHOST BEFORE UPDATE ON CSERVER BEGIN SELECT RAISE(ABORT, 'travado'); END");

    TConnWS conn(serverSettings(database.folder, testPassword()), shortTimeouts());
    EXPECT_FALSE(conn.Execute(*database.db));
    EXPECT_EQ(secondary.requests(TConnWS::kConnectionTest).size(), 15u);
    EXPECT_EQ(storedHost(*database.db), -1);
}

TEST(TConnWS, GetFailureTexts)
{
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::string error;
    };
    const Case cases[] = {
        {"204", ScriptedReply::withStatus(204), "Não possui dadodos(CFGTEL)"},
        {"500", ScriptedReply::withStatus(500, "falha interna"), "O servidor respondeu com o erro 500."},
        {"404", ScriptedReply::withStatus(404, "não há"), "O servidor respondeu com o erro 404."},
        {"not an array", ScriptedReply::json({{"STATUS", "OK"}}), GetReply::kUnreadableReply},
        {"not JSON", ScriptedReply::text("OK"), GetReply::kUnreadableReply},
        {"blank", ScriptedReply::text(" "), "Nenhum dado encontrado."},
        {"empty array", ScriptedReply::json(json::array()), "Nenhum dado encontrado."},
        {"status refused", ScriptedReply::json(json::array({{{"A", 1}}, {{"STATUS", "Sem acesso"}, {"CODSTATUS", 5}}})),
         "Sem acesso"},
        {"status without members", ScriptedReply::json(json::array({json::object()})), GetReply::kNoStatusReply},
        {"status record no object", ScriptedReply::json(json::array({1})), GetReply::kUnreadableReply},
        {"code 0.5 refused", ScriptedReply::json(json::array({{{"STATUS", "Meio"}, {"CODSTATUS", "0.5"}}})), "Meio"},
        {"not UTF-8", ScriptedReply::text("[{\"A\":\"\xE7\"},{\"STATUS\":\"OK\"}]"), GetReply::kNotUtf8Reply},
    };
    ConnectedClient c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.server.onGet("CFGTEL", k.reply);
        EXPECT_EQ(errorOf([&] { c.conn->GetServer(TConnWS::kServerClass, "CFGTEL"); }), k.error);
    }
}

TEST(TConnWS, GetAcceptedStatusRecords)
{
    struct Case {
        const char* name;
        json reply;
        std::size_t rows;
    };
    const Case cases[] = {
        {"only OK", json::array({{{"STATUS", "OK"}}}), 0},
        {"code 0 as number", json::array({{{"A", 1}}, {{"STATUS", "qualquer"}, {"CODSTATUS", 0}}}), 1},
        {"code 0 as text", json::array({{{"A", 1}}, {{"A", 2}}, {{"CODSTATUS", "0"}}}), 2},
        {"OK with another code", json::array({{{"STATUS", "OK"}, {"CODSTATUS", "9"}}}), 0},
        {"code 0.0 as number", json::array({{{"A", 1}}, {{"STATUS", "qualquer"}, {"CODSTATUS", 0.0}}}), 1},
        {"code 0.0 as text", json::array({{{"A", 1}}, {{"STATUS", "qualquer"}, {"CODSTATUS", "0.0"}}}), 1},
    };
    ConnectedClient c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.server.onGet("CFGTEL", ScriptedReply::json(k.reply));
        c.conn->GetServer(TConnWS::kServerClass, "CFGTEL");
        EXPECT_EQ(c.conn->reply().rowCount(), k.rows);
        EXPECT_EQ(c.conn->response(), k.reply.dump());
    }
}

TEST(TConnWS, PostReplies)
{
    ConnectedClient c;
    const json body = json::array({{{"A", "1"}}});
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::string error;  // empty: accepted, with the result below
        json result;
    };
    const Case cases[] = {
        {"500", ScriptedReply::withStatus(500, "erro no servidor"), "O servidor respondeu com o erro 500.", {}},
        {"not JSON", ScriptedReply::text("OK"), GetReply::kUnreadableReply, {}},
        {"not an object", ScriptedReply::json(json::array({1, 2})), GetReply::kUnreadableReply, {}},
        {"not UTF-8", ScriptedReply::text("{\"CODSTATUS\":100,\"STATUS\":\"\xE7\"}"), GetReply::kNotUtf8Reply, {}},
        {"blank", ScriptedReply::text(" "), "Nenhum dado encontrado.", {}},
        // Read as an object without members: each send tells it as it tells any reply that lacks what it reads.
        {"empty object", ScriptedReply::json(json::object()), "", json::object()},
        {"empty array", ScriptedReply::json(json::array()), "", json::object()},
        {"nested deeper than the reader takes",
         ScriptedReply::nested(GetReply::kMaxDepth - 2, true),
         GetReply::kUnreadableReply,
         {}},
        {"nested as deep as the reader takes", ScriptedReply::nested(GetReply::kMaxDepth - 3, true), "",
         json::parse(ScriptedReply::nested(GetReply::kMaxDepth - 3, true).body)["result"][0]},
        {"result unwrapped",
         ScriptedReply::json({{"result", json::array({{{"CODSTATUS", 100}}})}}),
         "",
         {{"CODSTATUS", 100}}},
        {"plain object",
         ScriptedReply::json({{"CODSTATUS", 100}, {"STATUS", "OK"}}),
         "",
         {{"CODSTATUS", 100}, {"STATUS", "OK"}}},
        {"result of arrays kept whole",
         ScriptedReply::json({{"result", json::array({json::array({1})})}}),
         "",
         {{"result", json::array({json::array({1})})}}},
        {"a number beyond 64 bits keeps its digits",
         ScriptedReply::text(R"({"result":[{"ETIQUETA":123456789012345678901234567890,"CODSTATUS":100}]})"),
         "",
         {{"ETIQUETA", "123456789012345678901234567890"}, {"CODSTATUS", 100}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.server.onPost("INVENTARIO", k.reply);
        if (k.error.empty())
            EXPECT_EQ(c.conn->PostServer(TConnWS::kServerClass, "INVENTARIO", body), k.result);
        else
            EXPECT_EQ(errorOf([&] { c.conn->PostServer(TConnWS::kServerClass, "INVENTARIO", body); }), k.error);
    }
}

TEST(TConnWS, PostServerMasterAndPostServerArray)
{
    ConnectedClient c;
    const json body = json::array({{{"IDKELM", "u1"}}});
    json result;

    c.server.onPost("TRANSFEREEMPINSERIR",
                    ScriptedReply::json({{"result", json::array({json::array({{{"IDMOBILE", "u1"}}})})}}));
    EXPECT_EQ(c.conn->PostServerArray(TConnWS::kServerClass, "TRANSFEREEMPINSERIR", body),
              json::array({{{"IDMOBILE", "u1"}}}));
    EXPECT_EQ(c.server.requests("TRANSFEREEMPINSERIR").at(0).target, "/Kelm/rest/TSMCOLETORKELM/TRANSFEREEMPINSERIR");

    c.server.onPost("TRANSFEREEMPINSERIR", ScriptedReply::json({{"result", json::array({json::object({{"A", 1}})})}}));
    EXPECT_EQ(errorOf([&] { c.conn->PostServerArray(TConnWS::kServerClass, "TRANSFEREEMPINSERIR", body); }),
              GetReply::kIncompleteReply);

    c.server.onPost("TRANSFEREEMPINSERIR", ScriptedReply::json(json::array({1})));
    EXPECT_EQ(errorOf([&] { c.conn->PostServerMaster(TConnWS::kServerClass, "TRANSFEREEMPINSERIR", body, result); }),
              GetReply::kUnreadableReply);
    EXPECT_TRUE(result.empty());

    c.server.onPost("TRANSFEREEMPINSERIR", ScriptedReply::text("erro"));
    EXPECT_EQ(errorOf([&] { c.conn->PostServerMaster(TConnWS::kServerClass, "TRANSFEREEMPINSERIR", body, result); }),
              GetReply::kUnreadableReply);
}

// A transfer that fails reads as the Portuguese text of its libcurl code, on a lookup and on a send;
// libcurl's own words go only to the detail (the log), and the address (a path may carry a password)
// nowhere.
TEST(TConnWS, TransportFailuresAreToldInPortugueseAndNeverTheAddress)
{
    ConnectedClient c;
    TConnWS::Timeouts quick = shortTimeouts();
    quick.request = 200;
    TConnWS conn(c.settings, quick);
    ASSERT_TRUE(conn.Execute(c.db()));
    const std::string self = "http://127.0.0.1:" + c.server.portText() + "/Kelm/rest/TSMCOLETORKELM/USUARIO/";
    struct Case {
        const char* name;
        ScriptedReply reply;
        CURLcode code;
        const char* libraryWords;  // a piece of what libcurl says of it, kept in the detail
    };
    const Case cases[] = {
        {"time-out", ScriptedReply::rows().after(2000ms), CURLE_OPERATION_TIMEDOUT, "timed out"},
        {"reply cut before its length", ScriptedReply::dropped(), CURLE_PARTIAL_FILE, "remaining to read"},
        {"no reply at all", ScriptedReply::hungUp(), CURLE_GOT_NOTHING, "Empty reply"},
        {"a compressed reply that is not",
         [] {
             ScriptedReply r = ScriptedReply::rows();
             r.headers.emplace_back("Content-Encoding", "gzip");
             return r;
         }(),
         CURLE_BAD_CONTENT_ENCODING, ""},
        {"redirects without end", ScriptedReply::redirect(302, self), CURLE_TOO_MANY_REDIRECTS, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.server.onGet("USUARIO", k.reply);
        c.server.onPost("USUARIO", k.reply);
        for (bool send : {false, true}) {
            try {
                if (send)
                    conn.PostServer(TConnWS::kServerClass, "USUARIO", json::array({"SEGREDO"}));
                else
                    conn.GetServer(TConnWS::kServerClass, "USUARIO", {"JOSE", "SEGREDO"});
                ADD_FAILURE() << "no failure";
            } catch (const AppError& e) {
                // A send never follows a redirect, so it never meets too many of them.
                if (send && k.code == CURLE_TOO_MANY_REDIRECTS)
                    EXPECT_EQ(std::string(e.what()), "O servidor redirecionou o envio para http://127.0.0.1:" +
                                                         c.server.portText() + "; nada foi enviado.");
                else
                    EXPECT_EQ(e.what(), CurlFailureText(k.code)) << (send ? "send" : "lookup");
                EXPECT_NE(e.detail().find(k.libraryWords), std::string::npos) << e.detail();
                EXPECT_EQ(e.detail().find("SEGREDO"), std::string::npos) << e.detail();
            }
        }
    }
    EXPECT_EQ(c.server.requests("USUARIO").size(), 2u * std::size(cases) + 10u)
        << "a lookup follows 10 redirects to its own server, then gives up";

    // A port where nothing listens.
    EXPECT_EQ(
        errorOf([&] { conn.GetServer("http://127.0.0.1:" + FrozenServer::RefusedPort(), "X", "Y", {}, nullptr); }),
        CurlFailureText(CURLE_COULDNT_CONNECT));
}

// Every code libcurl can end a transfer with has a text of ours, and none is libcurl's own.
TEST(TConnWS, EveryLibcurlFailureHasATextOfOurs)
{
    for (int code = 1; code < CURL_LAST; ++code) {
        const auto rc = static_cast<CURLcode>(code);
        const std::string text = CurlFailureText(rc);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text, curl_easy_strerror(rc)) << code;
    }
    const AppError e = CurlFailure(CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: servidor");
    EXPECT_STREQ(e.what(), "O nome do servidor não foi encontrado.");
    EXPECT_NE(e.detail().find("Could not resolve host: servidor"), std::string::npos);
}

// A reply nested far deeper than the reader takes is refused with the reader's text on every kind of
// request, on a thread with a small stack (a handheld's thread may have no more than this), and never
// ends the program.
TEST(TConnWS, ADeeplyNestedReplyIsRefusedOnASmallStack)
{
    ConnectedClient c;
    constexpr std::size_t kLevels = 200000;
    c.server.onGet("CFGTEL", ScriptedReply::nested(kLevels, false));
    c.server.onPost("INVENTARIO", ScriptedReply::nested(kLevels, true));
    c.server.onPost("FALHA", [] {
        ScriptedReply r = ScriptedReply::nested(kLevels, true);
        r.status = 500;
        return r;
    }());
    c.server.onRoute("POST", "/erp/fatura", ScriptedReply::nested(kLevels, true));
    const std::string base = "http://127.0.0.1:" + c.server.portText() + "/";
    const json body = json::array({{{"A", 1}}});

    std::vector<std::string> texts;
    json result = {{"antes", 1}};
    const bool ran = runOnStack(512 * 1024, [&] {
        const auto text = [&](const std::function<void()>& f) {
            try {
                f();
                texts.push_back("aceito");
            } catch (const std::exception& e) {
                texts.push_back(e.what());
            }
        };
        text([&] { c.conn->GetServer(TConnWS::kServerClass, "CFGTEL"); });
        text([&] { c.conn->PostServer(TConnWS::kServerClass, "INVENTARIO", body); });
        text([&] { c.conn->PostServerMaster(TConnWS::kServerClass, "INVENTARIO", body, result); });
        text([&] { c.conn->PostServerArray(TConnWS::kServerClass, "INVENTARIO", body); });
        text([&] { c.conn->PostServer(TConnWS::kServerClass, "FALHA", body); });
        text([&] { c.conn->PostServer(base, "erp", "fatura", nullptr, &body); });
    });
    ASSERT_TRUE(ran);
    const std::string unreadable = GetReply::kUnreadableReply;
    EXPECT_EQ(texts, (std::vector<std::string>{unreadable, unreadable, unreadable, unreadable,
                                               "O servidor respondeu com o erro 500.", "Requisição recusada."}));
    EXPECT_TRUE(result.empty());
}

TEST(TConnWS, StatusCodesReadAsWholeNumbers)
{
    EXPECT_EQ(StatusCodeOf(json{{"CODSTATUS", 100}}), 100);
    EXPECT_EQ(StatusCodeOf(json{{"CODSTATUS", 100.0}}), 100);
    EXPECT_EQ(StatusCodeOf(json{{"CODSTATUS", "100"}}), 100);
    EXPECT_EQ(StatusCodeOf(json{{"CODSTATUS", "100.0"}}), 100);
    EXPECT_EQ(StatusCodeOf(json{{"CODSTATUS", "-3.000"}}), -3);
    EXPECT_EQ(StatusCodeOf(json{{"CODSTATUS", "100."}}), 100);
    EXPECT_EQ(StatusCodeOf(json{{"CODSTATUS", ""}}), 0);
    EXPECT_EQ(StatusCodeOf(json{{"STATUS", "OK"}}), 0);
    EXPECT_EQ(StatusCodeOf(json::array({1})), 0);
    // A code that is no whole number refuses the reply: nothing is marked from it.
    EXPECT_EQ(errorOf([] {
                  StatusCodeOf(json{{"CODSTATUS", 100.5}});
              }),
              "'100.5' não é um valor inteiro válido (CODSTATUS)");
    EXPECT_EQ(errorOf([] {
                  StatusCodeOf(json{{"CODSTATUS", "cem"}});
              }),
              "'cem' não é um valor inteiro válido (CODSTATUS)");
    EXPECT_EQ(errorOf([] {
                  StatusCodeOf(json{{"CODSTATUS", true}});
              }),
              "'true' não é um valor inteiro válido (CODSTATUS)");
    EXPECT_EQ(errorOf([] {
                  StatusCodeOf(json{{"CODSTATUS", 1e300}});
              }),
              "'1e+300' não é um valor inteiro válido (CODSTATUS)");
}

// A server that sends the headers and half the reply, then nothing: the request ends once nothing has
// moved for the stall time, with a clear text, although the request's own time-out is far longer. The
// setting "server/stallseconds" shortens the 60 s.
TEST(TConnWS, AServerThatStallsMidReplyEndsWithAClearText)
{
    ConnectedClient c;
    TConnWS::Timeouts timeouts = shortTimeouts();
    timeouts.request = 30000;  // far beyond the stall time; the program's own is 900000000
    TConnWS conn(settingsWith(c.database.folder, "stallseconds = 1\n"), timeouts);
    EXPECT_EQ(conn.timeouts().stall, 1000);
    ASSERT_TRUE(conn.Execute(c.db()));

    c.server.onGet("ENTRADASCAB", ScriptedReply::stalled());
    EXPECT_EQ(errorOf([&] { conn.GetServer(TConnWS::kServerClass, "ENTRADASCAB", {7}); }),
              "Sem resposta do servidor há 1 s: a comunicação foi interrompida.");

    // The same for a POST whose reply stalls.
    c.server.onPost("ENDERECAMENTOPALLET", ScriptedReply::stalled());
    EXPECT_EQ(errorOf([&] { conn.PostServer(TConnWS::kServerClass, "ENDERECAMENTOPALLET", json::array()); }),
              "Sem resposta do servidor há 1 s: a comunicação foi interrompida.");

    // A reply that keeps moving is never cut, however long it takes in all (here 8 x 400 ms > 1 s).
    c.server.onGet("ENTRADASCAB",
                   ScriptedReply::rows(json::array({{{"CODIGO", std::string(4000, 'x')}}})).trickled(400ms));
    conn.GetServer(TConnWS::kServerClass, "ENTRADASCAB", {7});
    EXPECT_EQ(conn.reply().rowCount(), 1u);
}

TEST(TConnWS, TheStallTimeIsSixtySecondsUnlessASettingGivesAnother)
{
    TempFolder folder;
    EXPECT_EQ(TConnWS(settingsWith(folder, "")).timeouts().stall, 60000);
    EXPECT_EQ(TConnWS(settingsWith(folder, "stallseconds = 5\n")).timeouts().stall, 5000);
    EXPECT_EQ(TConnWS(settingsWith(folder, "stallseconds = 0\n")).timeouts().stall, 60000)
        << "no time at all is no setting";
    EXPECT_EQ(TConnWS(settingsWith(folder, "stallseconds = dez\n")).timeouts().stall, 60000);
}

TEST(TConnWS, TheBoundOfAReplyIs512MegabytesUnlessASettingGivesAnother)
{
    TempFolder folder;
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 512},
        {"maxreplymb = 8\n", 8},
        {"maxreplymb = 2048\n", 2048},
        {"maxreplymb = 0\n", 512},
        {"maxreplymb = -5\n", 512},
        {"maxreplymb = muito\n", 512},
    };
    for (const auto& [lines, megabytes] : cases)
        EXPECT_EQ(TConnWS(settingsWith(folder, lines)).replyMeter().limit(), megabytes << 20) << lines;
}

// Cancel, from another thread, ends the request that is waiting on a silent server at once; the client
// then refuses every request until ResetCancel.
TEST(TConnWS, CancelEndsTheRunningRequestFromAnotherThread)
{
    ConnectedClient c;
    TConnWS::Timeouts timeouts = shortTimeouts();
    timeouts.request = 60000;
    TConnWS conn(c.settings, timeouts);
    ASSERT_TRUE(conn.Execute(c.db()));
    c.server.onGet("ENTRADASCAB", ScriptedReply::stalled());
    c.server.clearRequests();

    auto running = std::async(std::launch::async, [&] {
        return errorOf([&] { conn.GetServer(TConnWS::kServerClass, "ENTRADASCAB", {7}); });
    });
    // Received: the worker is inside the request, waiting for the rest.
    ASSERT_TRUE(waitForRequests(c.server, "ENTRADASCAB", 1));
    const auto cancelledAt = std::chrono::steady_clock::now();
    conn.Cancel();
    ASSERT_EQ(running.wait_for(20s), std::future_status::ready) << "the request did not end";
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelledAt);
    EXPECT_EQ(running.get(), TConnWS::kCancelled);
    std::cout << "[ figure ] a cancelled request ended " << took.count() << " ms after Cancel\n";

    // Later requests fail at once and send nothing; Execute too.
    c.server.onGet("CFGTEL", ScriptedReply::rows());
    c.server.clearRequests();
    EXPECT_TRUE(conn.cancelled());
    EXPECT_EQ(errorOf([&] { conn.GetServer(TConnWS::kServerClass, "CFGTEL"); }), TConnWS::kCancelled);
    EXPECT_EQ(errorOf([&] { conn.PostServer(TConnWS::kServerClass, "CFGTEL", json::array()); }), TConnWS::kCancelled);
    EXPECT_EQ(errorOf([&] { conn.Execute(c.db()); }), TConnWS::kCancelled);
    EXPECT_TRUE(c.server.requests().empty());

    conn.ResetCancel();
    conn.GetServer(TConnWS::kServerClass, "CFGTEL");
    EXPECT_EQ(conn.reply().rowCount(), 0u);
}

// An HTTP failure with a large page shows only the status; the whole page goes to the failure's detail
// (the log) and stays in the client.
TEST(TConnWS, AnHttpFailureShowsNoneOfALargeBodyAndLogsItWhole)
{
    ConnectedClient c;
    const std::string page = std::string(298, 'a') + "çãõ" + std::string(200000, 'x');
    const auto failure = [](auto&& request) -> AppError {
        try {
            request();
        } catch (const AppError& e) {
            return e;
        }
        ADD_FAILURE() << "no AppError thrown";
        return AppError("");
    };
    c.server.onGet("CFGTEL", ScriptedReply::withStatus(500, page));
    AppError get = failure([&] { c.conn->GetServer(TConnWS::kServerClass, "CFGTEL"); });
    EXPECT_STREQ(get.what(), "O servidor respondeu com o erro 500.");
    EXPECT_EQ(get.detail(), "HTTP 500: " + page);
    EXPECT_EQ(c.conn->response(), page) << "the whole reply stays in the client";
    c.server.onPost("INVENTARIO", ScriptedReply::withStatus(502, page));
    AppError post = failure([&] { c.conn->PostServer(TConnWS::kServerClass, "INVENTARIO", json::array()); });
    EXPECT_STREQ(post.what(), "O servidor respondeu com o erro 502.");
    EXPECT_EQ(post.detail(), "HTTP 502: " + page);
}

// A reply with an HTTP error status reads the same on a lookup, a download and a send: the status in
// Portuguese with at most the page's plain title, never its markup; a refusal the server states in its
// own JSON keeps its STATUS text.
TEST(TConnWS, AnErrorPageReadsTheSameOnALookupADownloadAndASend)
{
    const std::string stack =
        "<html><head><title>500</title></head><body><h1>Internal Server Error</h1><p>java.lang.NullPointerException "
        "em <b>ServletCOLETOR</b>.doGet(ServletCOLETOR.java:88)</p></body></html>";
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::string shown;
    };
    const Case cases[] = {
        {"a page titled with its status", ScriptedReply::text(stack, 500), "O servidor respondeu com o erro 500."},
        {"a page with a title",
         ScriptedReply::text("<HTML><HEAD><TITLE>\n  Erro &amp; <i>falha</i>\n</TITLE></HEAD><BODY>x</BODY></HTML>",
                             503),
         "O servidor respondeu com o erro 503. Erro & falha"},
        {"a title that is no UTF-8", ScriptedReply::text("<title>Erro \xE7</title>", 500),
         "O servidor respondeu com o erro 500."},
        {"a plain text", ScriptedReply::withStatus(500, "falha <interna>"), "O servidor respondeu com o erro 500."},
        {"an empty body", ScriptedReply::withStatus(502), "O servidor respondeu com o erro 502."},
        {"the server's own refusal",
         ScriptedReply::json(json::array({{{"STATUS", "Operador bloqueado"}, {"CODSTATUS", "9"}}}), 500),
         "Operador bloqueado"},
        {"the server's own refusal in an object", ScriptedReply::json({{"STATUS", "Operador bloqueado"}}, 500),
         "Operador bloqueado"},
    };
    const std::pair<const char*, std::function<void(ConnectedClient&)>> requests[] = {
        {"lookup", [](ConnectedClient& c) { c.conn->GetServer(TConnWS::kServerClass, "USUARIO", {"ANA"}); }},
        {"download", [](ConnectedClient& c) { TCfgTel::Execute(c.db(), *c.conn); }},
        {"send",
         [](ConnectedClient& c) {
             envio::RegraEnvio regra;
             regra.metodo = "INVENTARIO";
             bool posted = false;
             envio::PassosEnvio passos;
             passos.proximo = [&posted]() -> std::optional<envio::Pendente> {
                 if (std::exchange(posted, true))
                     return std::nullopt;
                 return envio::Pendente{{{"ID", 1}}, json::array({{{"ID", 1}}}), "1"};
             };
             passos.marca = [](const envio::Pendente&, bool, const std::string&) { return true; };
             envio::EnviaPendentes(*c.conn, regra, passos);
         }},
    };
    ConnectedClient c;
    for (const Case& k : cases) {
        c.server.onGet("USUARIO", k.reply);
        c.server.onGet("CFGTEL", k.reply);
        c.server.onPost("INVENTARIO", k.reply);
        // Named, not bound: the lambda below captures the request (clang 14 captures no structured binding).
        for (const auto& entry : requests) {
            const char* request = entry.first;
            const auto& run = entry.second;
            SCOPED_TRACE(std::string(k.name) + " on a " + request);
            const std::string shown = errorOf([&] { run(c); });
            EXPECT_EQ(shown, k.shown);
            EXPECT_EQ(shown.find('<'), std::string::npos);
        }
    }
}

// A malformed reply, or one that is no UTF-8, reads the same whether it answers a lookup or a send.
TEST(TConnWS, AMalformedReplyReadsTheSameOnALookupAndASend)
{
    const std::pair<ScriptedReply, std::string> cases[] = {
        {ScriptedReply::text("<html><body>OK</body></html>"), GetReply::kUnreadableReply},
        {ScriptedReply::text("{\"CODSTATUS\":"), GetReply::kUnreadableReply},
        {ScriptedReply::text("[{\"STATUS\":\"\xE7\"}]"), GetReply::kNotUtf8Reply},
    };
    ConnectedClient c;
    for (const auto& [reply, text] : cases) {
        SCOPED_TRACE(reply.body);
        c.server.onGet("USUARIO", reply);
        c.server.onPost("INVENTARIO", reply);
        EXPECT_EQ(errorOf([&] { c.conn->GetServer(TConnWS::kServerClass, "USUARIO"); }), text);
        EXPECT_EQ(errorOf([&] { c.conn->PostServer(TConnWS::kServerClass, "INVENTARIO", json::array()); }), text);
    }
}

// A server that accepts the connection and never answers is given up within the stall time, and not
// after 15 tries of the connection test's own time-out on each server; the other server is still tried.
TEST(TConnWS, AServerThatAcceptsAndNeverAnswersIsGivenUpWithinTheStallTime)
{
    TestDatabase database;
    FrozenServer primary;
    FrozenServer secondary;
    writeServerConfig(*database.db, primary.host(), primary.portText(), secondary.host(), secondary.portText());
    TConnWS::Timeouts timeouts;  // the program's: 10 s for each connection test
    TConnWS conn(settingsWith(database.folder, "stallseconds = 2\n"), timeouts);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf([&] { ConectaServidor(conn, *database.db); }), "Não foi possível realizar conexão");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 2s + 5s);
    EXPECT_GE(primary.accepted(), 1);
    EXPECT_LT(primary.accepted(), 15);
    EXPECT_GE(secondary.accepted(), 1) << "the other server is tried within the same time";
    EXPECT_EQ(storedHost(*database.db), -1);
}

// Connections that fail at once still get every try on each server, whatever the stall time.
TEST(TConnWS, ConnectionsThatFailAtOnceStillGetFifteenTriesOnEachServer)
{
    {
        TestDatabase database;
        FrozenServer primary(true);  // takes each connection and closes it
        ScriptedServer secondary("ADMIN", testPassword());
        std::vector<ScriptedReply> replies(14, ScriptedReply::withStatus(503));
        replies.push_back(ScriptedReply::rows());
        secondary.onGet(TConnWS::kConnectionTest, replies);
        writeServerConfig(*database.db, primary.host(), primary.portText(), "127.0.0.1", secondary.portText());
        TConnWS conn(settingsWith(database.folder, "stallseconds = 30\n"), shortTimeouts());
        ASSERT_TRUE(conn.Execute(*database.db));
        EXPECT_EQ(primary.accepted(), 15);
        EXPECT_EQ(secondary.requests(TConnWS::kConnectionTest).size(), 15u);
        EXPECT_EQ(storedHost(*database.db), 2);
    }
    {
        // A port where nothing listens: refused at once, tried and passed over for the other server.
        TestDatabase database;
        ScriptedServer secondary("ADMIN", testPassword());
        secondary.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
        writeServerConfig(*database.db, "127.0.0.1", FrozenServer::RefusedPort(), "127.0.0.1", secondary.portText());
        TConnWS conn(settingsWith(database.folder, "stallseconds = 30\n"), shortTimeouts());
        ASSERT_TRUE(conn.Execute(*database.db));
        EXPECT_EQ(conn.hostAtual(), 2);
    }
}

// A client's reply memory goes back to the program's pool when the client ends: the next client reads
// into it and sees none of the last reply; a set grown past the pool's limit goes back to the system.
TEST(TConnWS, ANewClientReadsIntoTheLastClientsReplyMemoryEmptied)
{
    ConnectedClient c;
    json rows = json::array();
    for (int i = 0; i < 2000; ++i)
        rows.push_back({{"CODEND", i}, {"DESCR", std::string(40, 'x')}});
    c.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(rows));
    c.conn->GetServer(TConnWS::kServerClass, "ENDERECOARMAZEM", {});
    const std::size_t lida = c.conn->response().size();
    ASSERT_EQ(c.conn->reply().rowCount(), 2000u);
    c.conn.reset();

    TConnWS next(c.settings);
    EXPECT_GE(next.reply().capacity(), lida) << "the reader's memory was made again";
    EXPECT_EQ(next.reply().rowCount(), 0u);
    EXPECT_TRUE(next.response().empty());

    // Past the limit: not kept.
    auto grande = ReplyMemory::Take();
    grande->text.assign(ReplyMemory::kKeptBytes + 1, ' ');
    ReplyMemory::GiveBack(std::move(grande));
    for (std::size_t i = 0; i <= ReplyMemory::kKeptSets; ++i)
        EXPECT_LE(ReplyMemory::Take()->text.capacity(), ReplyMemory::kKeptBytes);
}

// Against a server that keeps connections alive, a client's connection test and the requests after it
// (lookups, sends, a refusal, an error page) go over the one connection the client opened; another client
// opens its own. A server that closes each connection still gets every request.
TEST(TConnWS, AClientsConnectionTestAndRequestsShareOneConnection)
{
    ConnectedClient c;
    c.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array({{{"CODEND", 1}}})));
    c.server.onGet("PARAMETERS", ScriptedReply::withStatus(500, "<html><title>Falha</title></html>"));
    c.server.onPost("ENDERECAETQNADOCA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
    const auto conversa = [&](TConnWS& client) {
        ConectaServidor(client, c.db());
        client.GetServer(TConnWS::kServerClass, "ENDERECOARMAZEM", {7});
        EXPECT_EQ(errorOf([&] { client.GetServer(TConnWS::kServerClass, "PARAMETERS"); }),
                  "O servidor respondeu com o erro 500. Falha");
        client.PostServer(TConnWS::kServerClass, "ENDERECAETQNADOCA", json::array({{{"IDPALLET", "P1"}}}));
        client.GetServer(TConnWS::kServerClass, "ENDERECOARMAZEM", {8});
    };
    for (const bool mantem : {true, false}) {
        SCOPED_TRACE(mantem ? "kept alive" : "closed after each reply");
        c.server.keepConnectionsAlive(mantem);
        c.server.clearRequests();
        const int antes = c.server.connectionsAccepted();
        {
            TConnWS primeiro(c.settings, shortTimeouts());
            conversa(primeiro);
            TConnWS segundo(c.settings, shortTimeouts());
            conversa(segundo);
        }
        EXPECT_EQ(c.server.requests().size(), 10u);
        EXPECT_EQ(c.server.connectionsAccepted() - antes, mantem ? 2 : 10);
    }
}

// When no server answers, the operator reads why where it is worth telling: a server that refused the
// connection, named with its address (each one once); a row's server that is no host or port alone,
// named by its field and never asked (no address is built from it: nothing reaches the port it names).
TEST(TConnWS, WhenNoServerAnswersTheCauseIsTold)
{
    const std::string refused1 = FrozenServer::RefusedPort();
    std::string refused2 = FrozenServer::RefusedPort();
    for (int i = 0; i < 50 && refused2 == refused1; ++i)
        refused2 = FrozenServer::RefusedPort();
    ASSERT_NE(refused1, refused2);
    ScriptedServer server("ADMIN", testPassword());
    server.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
    const std::string hostRefused1 =
        "O servidor 127.0.0.1:" + refused1 + " recusou a conexão ou não pôde ser alcançado.";
    const std::string hostRefused2 =
        "O servidor 127.0.0.1:" + refused2 + " recusou a conexão ou não pôde ser alcançado.";
    const std::string primary = "Servidor Principal inválido: informe somente o nome ou o endereço IP.";
    const std::string secondary = "Servidor Secundário inválido: informe somente o nome ou o endereço IP.";
    const std::string base = "Não foi possível realizar conexão";
    struct Case {
        const char* name;
        std::string server1, port1, server2, port2;
        std::string text;  // empty: connected
    };
    const std::string port = server.portText();
    const Case cases[] = {
        {"both refuse", "127.0.0.1", refused1, "127.0.0.1", refused2, base + ". " + hostRefused1 + " " + hostRefused2},
        {"one refuses, twice", "127.0.0.1", refused1, "127.0.0.1", refused1, base + ". " + hostRefused1},
        {"a primary with a port and a path", "127.0.0.1:" + port + "/x?", "9", "", "0", base + ". " + primary},
        {"both with a scheme", "http://127.0.0.1", port, "http://127.0.0.1", port,
         base + ". " + primary + " " + secondary},
        {"a port that is more", "127.0.0.1", port + "/x", "", "0",
         base + ". Porta Principal inválida: informe um número inteiro de 1 a 65535."},
        {"a primary with a scheme, the secondary answers", "http://127.0.0.1", port, "127.0.0.1", port, ""},
        {"a secondary with a user, the primary answers", "127.0.0.1", port, "ADMIN@127.0.0.1", port, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDatabase database;
        writeServerConfig(*database.db, k.server1, k.port1, k.server2, k.port2);
        TConnWS conn(serverSettings(database.folder, testPassword()), shortTimeouts());
        server.clearRequests();
        if (k.text.empty()) {
            EXPECT_NO_THROW(ConectaServidor(conn, *database.db));
            EXPECT_EQ(server.requests().size(), 1u);
            EXPECT_EQ(server.requests().at(0).header("Host"), "127.0.0.1:" + port);
        } else {
            EXPECT_EQ(errorOf([&] { ConectaServidor(conn, *database.db); }), k.text);
            EXPECT_TRUE(server.requests().empty());
        }
    }
}

// A proxy the environment names carries the requests to the server; one that refuses the connection or
// takes it and closes it at once, at the start, is told as the proxy with its address (never its user or
// password), and nothing reaches the server; one that goes down after the first requests is told so on
// the next lookup and send. A host that no_proxy names is asked directly.
TEST(TConnWS, AProxyThatFailsIsToldAsTheProxyWithItsAddress)
{
    ConnectedClient c;
    c.server.onGet("PARAMETERS", ScriptedReply::rows());
    c.server.onPost("INVENTARIO", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
    ProxyEnvironment environment;
    {
        LoopbackProxy proxy;
        environment.set("http_proxy", proxy.address());
        TConnWS conn(c.settings, shortTimeouts());
        c.server.clearRequests();
        ConectaServidor(conn, c.db());
        conn.GetServer(TConnWS::kServerClass, "PARAMETERS");
        EXPECT_EQ(proxy.relayed(), 2);
        EXPECT_EQ(c.server.requests().size(), 2u);
        proxy.Stop();
        const std::string down = "O proxy " + proxy.address() + " recusou a conexão ou não pôde ser alcançado.";
        EXPECT_EQ(errorOf([&] { conn.GetServer(TConnWS::kServerClass, "PARAMETERS"); }), down);
        EXPECT_EQ(errorOf([&] { conn.PostServer(TConnWS::kServerClass, "INVENTARIO", json::array()); }), down);
        EXPECT_EQ(c.server.requests().size(), 2u);
    }
    FrozenServer closes(true);
    const std::pair<std::string, std::string> proxies[] = {
        {FrozenServer::RefusedPort(), "recusou a conexão ou não pôde ser alcançado."},
        {closes.portText(), "fechou a conexão sem responder."},
    };
    for (const auto& [proxyPort, said] : proxies) {
        SCOPED_TRACE(said);
        environment.set("no_proxy", "");
        environment.set("http_proxy", "http://usuario:segredo@127.0.0.1:" + proxyPort);
        TConnWS conn(c.settings, shortTimeouts());
        c.server.clearRequests();
        try {
            ConectaServidor(conn, c.db());
            ADD_FAILURE() << "no failure";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Não foi possível realizar conexão. O proxy http://127.0.0.1:" + proxyPort + " " + said);
            EXPECT_EQ(std::string(e.what() + e.detail()).find("segredo"), std::string::npos) << e.detail();
        }
        EXPECT_TRUE(c.server.requests().empty());
        environment.set("no_proxy", "localhost, 127.0.0.1");
        EXPECT_NO_THROW(ConectaServidor(conn, c.db()));
        EXPECT_EQ(c.server.requests().size(), 1u);
    }
}

// The proxy of a request as the environment names it: the variable of the address's scheme, or
// all_proxy; none for a host that no_proxy names; shown without its user and password, with the port a
// proxy has when none is given.
TEST(TConnWS, TheProxyOfARequestIsTheOneTheEnvironmentNames)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> variables;
        const char* scheme;
        const char* host;
        const char* shown;  // null: none
    };
    const Case cases[] = {
        {"none", {}, "http", "10.0.0.1", nullptr},
        {"http_proxy", {{"http_proxy", "http://proxy:3128"}}, "http", "10.0.0.1", "http://proxy:3128"},
        {"HTTP_PROXY is never read", {{"HTTP_PROXY", "http://proxy:3128"}}, "http", "10.0.0.1", nullptr},
        {"https_proxy for https",
         {{"https_proxy", "proxy:8443"}, {"http_proxy", "outro:1"}},
         "https",
         "h",
         "http://proxy:8443"},
        {"HTTPS_PROXY", {{"HTTPS_PROXY", "http://proxy:8443"}}, "https", "h", "http://proxy:8443"},
        {"all_proxy", {{"all_proxy", "socks5h://proxy"}}, "http", "h", "socks5h://proxy:1080"},
        {"ALL_PROXY", {{"ALL_PROXY", "proxy"}}, "http", "h", "http://proxy:1080"},
        {"an empty variable counts as none",
         {{"http_proxy", ""}, {"all_proxy", "http://p:2"}},
         "http",
         "h",
         "http://p:2"},
        {"user and password never shown",
         {{"http_proxy", "http://ana:senha@Proxy.Local:3128/"}},
         "http",
         "h",
         "http://proxy.local:3128"},
        {"no_proxy names the host",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "servidor.local"}},
         "http",
         "servidor.local",
         nullptr},
        {"NO_PROXY names the host", {{"http_proxy", "http://p:1"}, {"NO_PROXY", "*"}}, "http", "h", nullptr},
        {"no_proxy names another", {{"http_proxy", "http://p:1"}, {"no_proxy", "outro"}}, "http", "h", "http://p:1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ProxyEnvironment environment;
        for (const auto& [name, value] : k.variables)
            environment.set(name, value);
        const auto proxy = ProxyFor(k.scheme, k.host);
        EXPECT_EQ(proxy ? proxy->shown : std::string("none"), k.shown ? k.shown : "none");
    }

    struct Names {
        const char* list;
        const char* host;
        bool names;
    };
    const Names names[] = {
        {"*", "servidor", true},
        {"", "servidor", false},
        {"example.com", "example.com", true},
        {"example.com", "www.example.com", true},
        {".example.com", "www.example.com", true},
        {"example.com", "nonexample.com", false},
        {"EXAMPLE.com.", "www.example.COM", true},
        {"a, b ,c", "c", true},
        {"a b", "b", true},
        {"a,b", "ab", false},
        {"10.0.0.0/8", "10.1.2.3", true},
        {"10.0.0.0/8", "11.1.2.3", false},
        {"192.168.1.0/25", "192.168.1.200", false},
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"localhost", "127.0.0.1", false},
        {"::1", "[::1]", true},
        {"fe80::/10", "fe80::1", true},
        {"fe80::/10", "2001:db8::1", false},
    };
    for (const Names& n : names)
        EXPECT_EQ(NoProxyNames(n.list, n.host), n.names) << n.list << " / " << n.host;
}
