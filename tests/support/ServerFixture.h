#pragma once

#include <memory>
#include <string>

#include "core/server/TConnWS.h"
#include "platform/AppSettings.h"
#include "support/ScriptedServer.h"
#include "support/TempFolder.h"

class TDMConn;

namespace testsupport {

// Settings with the application server's user "ADMIN" and the given password, and any more lines of the
// [server] section, written to an INI file in the folder.
AppSettings serverSettings(const TempFolder& folder, const std::string& password, const std::string& moreLines = {});

// The single CSERVER row; HOSTATUAL is left NULL as the configuration leaves it.
void writeServerConfig(TDMConn& db, const std::string& server1, const std::string& port1, const std::string& server2,
                       const std::string& port2, const std::string& device = "DEV-1",
                       const std::string& token = "TOKEN-1");

// The time-outs of tests: the program's own 10 s for a connection test (a thread starved on a busy
// machine still passes it at the first try), 2 s for other requests.
TConnWS::Timeouts shortTimeouts();

// Scripts the replies a login downloads: the connection test, the user MARIA (operator 12, password
// "0042", company 3, location 101), no parameters and no screen switches, the version 10120 and the
// company MATRIZ.
void scriptLogin(ScriptedServer& server);

// For the tests of the connection test's own time-out, against a server that keeps silent: 100 ms.
TConnWS::Timeouts silentServerTimeouts();

// A database with the whole schema, a scripted application server that passes the connection test and
// is both primary and secondary in CSERVER, and a client whose Execute has chosen it.
struct ConnectedClient {
    ConnectedClient();
    ~ConnectedClient();

    TDMConn& db() { return *database.db; }

    TestDatabase database;
    ScriptedServer server;
    AppSettings settings;
    std::unique_ptr<TConnWS> conn;
};

}  // namespace testsupport
