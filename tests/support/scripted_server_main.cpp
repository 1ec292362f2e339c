// A stand-in application server for trying the program by hand: it serves replies from a folder of JSON
// files on 127.0.0.1 (support/ServidorDemo.h names the files it reads).
//
//   scripted_server <folder> [port]
//
// The port defaults to 0 (an ephemeral one, printed at start). The basic-authentication user and
// password it expects are the client's own settings, read the same way (COLETOR_SERVER_USER, "ADMIN"
// when absent, and COLETOR_SERVER_PASSWORD, or the [server] section of the settings file); without a
// password it does not start. Stop the server with Ctrl+C.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/AppSettings.h"
#include "support/ScriptedServer.h"
#include "support/ServidorDemo.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "uso: scripted_server <pasta> [porta]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int port = argc == 3 ? std::atoi(argv[2]) : 0;
    const AppSettings& settings = AppSettings::instance();
    const auto password = settings.value(AppSettings::kServerPassword);
    if (!password) {
        std::cerr << "senha do servidor não configurada (COLETOR_SERVER_PASSWORD)\n";
        return 2;
    }
    const std::string user = settings.value(AppSettings::kServerUser).value_or("ADMIN");

    testsupport::ScriptedServer server(user, *password, port);
    testsupport::ServeDemoFolder(server, folder, &std::cout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "servindo " << folder.string() << " em http://127.0.0.1:" << server.port() << "/Kelm/rest\n"
              << std::flush;
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
