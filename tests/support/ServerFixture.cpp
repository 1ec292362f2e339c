/*
 * Builds what a client test needs to talk to a ScriptedServer: an ini file with the credentials, a
 * CSERVER row with the addresses, time-outs and scripted login replies. ConnectedClient chains the
 * first three and runs the connection test, so a constructed one has already reached its server.
 * The password in the ini file must equal the one given to the server, which otherwise answers
 * 401.
 */
#include "support/ServerFixture.h"

#include <fstream>
#include <stdexcept>

#include "core/db/TDMConn.h"

namespace testsupport {

AppSettings serverSettings(const TempFolder& folder, const std::string& password, const std::string& moreLines)
{
    const auto file = folder / "ColetorKelm.ini";
    std::ofstream out(file);
    out << "[server]\nuser = ADMIN\npassword = " << password << "\n" << moreLines;
    // Closing flushes the buffered text to disk before AppSettings is given the path. Text in
    // moreLines continues the [server] section unless it opens another.
    out.close();
    return AppSettings(file);
}

void writeServerConfig(TDMConn& db, const std::string& server1, const std::string& port1, const std::string& server2,
                       const std::string& port2, const std::string& device, const std::string& token)
{
    db.transaction([&] {
        // Emptying the table first leaves one row however often a test calls this.
        SqlQuery(db, "DELETE FROM CSERVER").exec();
        SqlQuery q(db, "INSERT INTO CSERVER (SERVER1, PORT1, SERVER2, PORT2, USUARIO, TOKEN, DEVICE, VALIDADO) "
                       "VALUES (:SERVER1, :PORT1, :SERVER2, :PORT2, 'COLETOR 1', :TOKEN, :DEVICE, 'S')");
        q.bind("SERVER1", server1).bind("PORT1", port1).bind("SERVER2", server2).bind("PORT2", port2);
        q.bind("TOKEN", token).bind("DEVICE", device);
        q.exec();
    });
}

TConnWS::Timeouts shortTimeouts()
{
    TConnWS::Timeouts t;
    t.connectionTest = 10000;
    t.request = 2000;
    t.postConnect = 2000;
    return t;
}

void scriptLogin(ScriptedServer& server)
{
    server.onGet("TESTECONECTION", ScriptedReply::rows());
    // The nested braces make an array holding one object, so the reply is one data row followed by
    // the status record.
    server.onGet("USUARIO", ScriptedReply::rows({{{"CODOPERADOR", 12},
                                                  {"CODUSU", 12},
                                                  {"CODGRUPO", 1},
                                                  {"NOMEUSU", "MARIA"},
                                                  {"SENHA", "0042"},
                                                  {"ATIVO", "S"},
                                                  {"CODEMPPREFERENCIAL", 3},
                                                  {"CODLOCALPADRAO", 101}}}));
    server.onGet("PARAMETERS", ScriptedReply::rows());
    server.onGet("CFGTEL", ScriptedReply::rows());
    server.onGet("VERSAO", ScriptedReply::rows({{{"VERSAOCOLETOR", 10120}}}));
    server.onGet("EMPRESAS", ScriptedReply::rows({{{"CODEMP", 3}, {"NOMEFANTASIA", "MATRIZ"}, {"LOGO", ""}}}));
}

TConnWS::Timeouts silentServerTimeouts()
{
    TConnWS::Timeouts t = shortTimeouts();
    t.connectionTest = 100;
    return t;
}

// settings is built from database.folder, so database must be declared before it.
ConnectedClient::ConnectedClient()
    : server("ADMIN", testPassword()), settings(serverSettings(database.folder, testPassword()))
{
    // Must be scripted before Execute, since an unscripted request gets 404.
    server.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
    writeServerConfig(db(), server.host(), server.portText(), server.host(), server.portText());
    conn = std::make_unique<TConnWS>(settings, shortTimeouts());
    if (!conn->Execute(db()))
        throw std::runtime_error("scripted server did not answer the connection test");
}

ConnectedClient::~ConnectedClient() = default;

}  // namespace testsupport
