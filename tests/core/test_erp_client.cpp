/*
 * Tests the login and invoicing calls to the ERP, which share an HTTP client with the application
 * server but not its credentials. A login returns the session as a value, the caller keeps it and
 * passes it to the invoicing call, and the fixture's sessao plays that caller. The ERP address is
 * read from TBPARAMETROS, and the same scripted server answers for both systems, so the tests can
 * see which headers went where. Requests are compared down to the exact body text, and failures by
 * their message.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/server/ErpClient.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

const char* const kLoginPath = "/mge/service.sbr";
const char* const kInvoicePath = "/mgecom/service.sbr";

// The session is wrapped in an object under "$", as in the request bodies; the extra callID must
// not disturb the reading.
json loginReply(const std::string& session)
{
    return {{"serviceName", "MobileLoginSP.login"},
            {"status", "1"},
            {"responseBody", {{"callID", {{"$", "x"}}}, {"jsessionid", {{"$", session}}}}}};
}

// The scripted server plays the ERP too, at the address of IPWEBSERVICEERP.
struct Erp : ::testing::Test {
    ConnectedClient c;

    void SetUp() override
    {
        SqlQuery q(c.db(), "INSERT INTO TBPARAMETROS (CHAVE, TIPO, TEXTO) VALUES ('IPWEBSERVICEERP', 'T', :TEXTO)");
        // The address is stored as host and port, without a scheme.
        q.bind("TEXTO", c.server.host() + ":" + c.server.portText());
        q.exec();
        // Requests made while the client was connecting are dropped, so the tests count only their
        // own.
        c.server.clearRequests();
    }

    // The caller's ERP session: a login that fails leaves it as it was.
    std::string sessao = "ANTERIOR";

    std::vector<RecordedRequest> erpRequests()
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : c.server.requests())
            if (r.serverMethod.empty())
                out.push_back(r);
        return out;
    }
};

}  // namespace

TEST_F(Erp, LoginIsAGetWithTheCredentialsInItsBodyAndNoServerCredentials)
{
    c.server.onRoute("GET", kLoginPath, ScriptedReply::json(loginReply("SESSAO-1")));
    // The quotes in the password must arrive escaped in the JSON, or the body would be broken.
    sessao = TLoginERP::Execute(c.db(), *c.conn, "ana", "s3nh@ \"x\"");

    const auto sent = erpRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].verb, "GET");
    EXPECT_EQ(sent[0].target, "/mge/service.sbr?serviceName=MobileLoginSP.login&outputType=json");
    // Compared as text, so the order of the members counts as well as their values.
    EXPECT_EQ(sent[0].body, R"({"serviceName":"MobileLoginSP.login","requestBody":{"NOMUSU":{"$":"ana"},)"
                            R"("INTERNO":{"$":"s3nh@ \"x\""},"KEEPCONNECTED":{"$":"S"}}})");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_EQ(sessao, "SESSAO-1");
}

TEST_F(Erp, InvoiceIsAPostInTheKeptSession)
{
    c.server.onRoute(
        "POST", kInvoicePath,
        ScriptedReply::json(
            {{"serviceName", "SelecaoDocumentoSP.faturar"}, {"status", "0"}, {"statusMessage", "Nota já faturada"}}));
    sessao = "SESSAO-1";
    // The body holds today's date. It is read before and after the call, and either is accepted
    // below, so a run that crosses midnight does not fail.
    const std::string before = DataDeHojeBR();
    TFaturarERP::Execute(c.db(), *c.conn, sessao, "123456", 1101);  // the ERP's own error status is accepted
    const std::string after = DataDeHojeBR();

    sessao = std::string();
    TFaturarERP::Execute(c.db(), *c.conn, sessao, "7", 5);
    // These characters would split or cut the query if sent raw; they must arrive as %26, %3D and
    // %23.
    sessao = "a&b=c#d";
    TFaturarERP::Execute(c.db(), *c.conn, sessao, "7", 5);

    const auto sent = erpRequests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].verb, "POST");
    EXPECT_EQ(sent[0].target,
              "/mgecom/service.sbr?serviceName=SelecaoDocumentoSP.faturar&mgeSession=SESSAO-1&outputType=json");
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    // The document number is passed as text but sent as a JSON number, 123456 without quotes, so
    // it has to be converted first.
    const auto body = [](const std::string& date) {
        return R"({"serviceName":"SelecaoDocumentoSP.faturar","requestBody":{"notas":{"codTipOper":1101,)"
               R"("dtFaturamento":")" +
               date +
               R"(","tipoFaturamento":"FaturamentoDireto","dataValidada":true,"serie":"1","notasComMoeda":{},)"
               R"("nota":[{"$":123456}],"faturarTodosItens":true}}})";
    };
    EXPECT_TRUE(sent[0].body == body(before) || sent[0].body == body(after)) << sent[0].body;
    EXPECT_EQ(sent[1].target, "/mgecom/service.sbr?serviceName=SelecaoDocumentoSP.faturar&mgeSession=&outputType=json")
        << "before any login the session is empty";
    EXPECT_EQ(sent[2].target,
              "/mgecom/service.sbr?serviceName=SelecaoDocumentoSP.faturar&mgeSession=a%26b%3Dc%23d&outputType=json")
        << "the session stays one query value";
}

TEST_F(Erp, WithoutTheErpAddressNothingIsSent)
{
    // The statements run in turn: the first removes the parameter, the second puts back one
    // holding only blanks, which must count as not configured too.
    for (const char* sql : {"DELETE FROM TBPARAMETROS", "INSERT INTO TBPARAMETROS (CHAVE, TIPO, TEXTO) VALUES "
                                                        "('IPWEBSERVICEERP', 'T', '  ')"}) {
        c.db().execute(sql);
        EXPECT_EQ(errorOf([&] { sessao = TLoginERP::Execute(c.db(), *c.conn, "ana", "x"); }),
                  "IP DO WEBSERVICE ERP NÃO CONFIGURADO");
        EXPECT_EQ(errorOf([&] { TFaturarERP::Execute(c.db(), *c.conn, sessao, "1", 1); }),
                  "IP DO WEBSERVICE ERP NÃO CONFIGURADO");
    }
    EXPECT_TRUE(c.server.requests().empty());
    EXPECT_EQ(sessao, "ANTERIOR");
}

TEST_F(Erp, AFailedLoginKeepsThePreviousSession)
{
    struct Case {
        ScriptedReply reply;
        std::string text;
    };
    // The message depends on how far the reply can be read. An empty object, an array or text that
    // is no JSON gives the general message; an object with members but no jsessionid holding a "$"
    // gives the one about responseBody. A bare "S2" is therefore refused, and so is {"id": "S2"}.
    // HTTP statuses 204 and 401 have texts of their own.
    const Case cases[] = {
        {ScriptedReply::json(json::object()), "Nenhum dado encontrado."},
        {ScriptedReply::json(json::array({1})), "Nenhum dado encontrado."},
        {ScriptedReply::text("não é json"), "Nenhum dado encontrado."},
        {ScriptedReply::json({{"status", "0"}}), "Nenhum dado encontrado no responseBody"},
        {ScriptedReply::json({{"responseBody", {{"callID", 1}}}}), "Nenhum dado encontrado no responseBody"},
        {ScriptedReply::json({{"responseBody", {{"jsessionid", "S2"}}}}), "Nenhum dado encontrado no responseBody"},
        {ScriptedReply::json({{"responseBody", {{"jsessionid", {{"id", "S2"}}}}}}),
         "Nenhum dado encontrado no responseBody"},
        {ScriptedReply::withStatus(204), "Não possui dadodos()"},
        {ScriptedReply::withStatus(401, "Usuário/Senha inválido"), "StatusCode 401 Usuário/Senha inválido"},
    };
    for (const auto& k : cases) {
        // Setting the route again replaces the reply of the previous case.
        c.server.onRoute("GET", kLoginPath, k.reply);
        EXPECT_EQ(errorOf([&] { sessao = TLoginERP::Execute(c.db(), *c.conn, "ana", "x"); }), k.text);
        EXPECT_EQ(sessao, "ANTERIOR") << k.text;
    }
}

TEST_F(Erp, RefusedInvoices)
{
    struct Case {
        ScriptedReply reply;
        std::string text;
    };
    // An HTTP error shows the server's text alone, without the "StatusCode" prefix a failed login
    // has. A reply that is no JSON object is a refusal, and an empty object means no data.
    const Case cases[] = {
        {ScriptedReply::withStatus(500, "Erro interno"), "Erro interno"},
        {ScriptedReply::text("<html>"), "Requisição recusada."},
        {ScriptedReply::json(json::array({1})), "Requisição recusada."},
        {ScriptedReply::json(json::object()), "Nenhum dado encontrado."},
    };
    for (const auto& k : cases) {
        c.server.onRoute("POST", kInvoicePath, k.reply);
        EXPECT_EQ(errorOf([&] { TFaturarERP::Execute(c.db(), *c.conn, sessao, "1", 1); }), k.text);
    }
    // The route still answers with the empty object of the last case, yet the error is about the
    // number: the text is converted before any reply is judged.
    EXPECT_EQ(errorOf([&] { TFaturarERP::Execute(c.db(), *c.conn, sessao, "12a", 1); }),
              "'12a' não é um valor inteiro válido");
}

TEST_F(Erp, TheSettingsGiveTheErpCredentials)
{
    c.server.onRoute("GET", kLoginPath, ScriptedReply::json(loginReply("SESSAO-2")));
    const auto file = c.database.folder / "erp.ini";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // AppSettings reads it.
    std::ofstream(file) << "[erp]\nuser = ana\n";
    EXPECT_EQ(errorOf([&] { sessao = TLoginERP::Execute(c.db(), *c.conn, AppSettings(file)); }),
              "Senha do ERP não configurada (chave \"erp/password\" em ColetorKelm.ini).");
    // The missing password is found before anything is sent.
    EXPECT_TRUE(erpRequests().empty());

    // Opening the file again empties it, so these lines replace the earlier ones.
    std::ofstream(file) << "[erp]\nuser = ana\npassword = pw\n";
    sessao = TLoginERP::Execute(c.db(), *c.conn, AppSettings(file));
    ASSERT_EQ(erpRequests().size(), 1u);
    EXPECT_NE(erpRequests()[0].body.find(R"("NOMUSU":{"$":"ana"},"INTERNO":{"$":"pw"})"), std::string::npos);
    EXPECT_EQ(sessao, "SESSAO-2");
}

// An ERP address that begins with the application server's own (the same host and port, under its
// "/Kelm/rest") gets no application-server credentials either: they go only with the application-server
// methods, never by the look of an address.
TEST_F(Erp, AnErpAddressUnderTheApplicationServersGetsNoServerCredentials)
{
    // The stored address is extended in place and becomes host:port/Kelm/rest.
    c.db().execute("UPDATE TBPARAMETROS SET TEXTO = TEXTO || '/Kelm/rest' WHERE CHAVE = 'IPWEBSERVICEERP'");
    c.server.clearRequests();
    try {
        sessao = TLoginERP::Execute(c.db(), *c.conn, "ana", "senha");
    } catch (const AppError&) {
        // The scripted server refuses a request under /Kelm/rest without credentials: that is the point.
    }
    // Set by hand because the login above may have thrown, and the invoice call needs a session to
    // send.
    sessao = "SESSAO-1";
    try {
        TFaturarERP::Execute(c.db(), *c.conn, sessao, "7", 5);
    } catch (const AppError&) {
    }

    // All requests are taken here rather than those of erpRequests(), since the filter on
    // serverMethod could hide calls made under this path.
    const auto sent = c.server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // A search limited to position 0 that returns 0 means the target starts with this text.
    EXPECT_EQ(sent[0].target.rfind("/Kelm/rest/mge/service.sbr?", 0), 0u) << sent[0].target;
    EXPECT_EQ(sent[1].target.rfind("/Kelm/rest/mgecom/service.sbr?", 0), 0u) << sent[1].target;
    for (const auto& r : sent)
        EXPECT_FALSE(r.hasHeader("Authorization")) << r.target;

    // The application-server methods of the same client still carry them.
    c.server.onGet("CFGTEL", ScriptedReply::rows());
    c.conn->GetServer(TConnWS::kServerClass, "CFGTEL");
    // This shows that the client does have credentials to send, so their absence above is not just
    // an unconfigured client.
    EXPECT_TRUE(c.server.requests().back().hasHeader("Authorization"));
}
