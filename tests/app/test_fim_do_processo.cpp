// The end of the program itself: the built program is started offscreen against the scripted server,
// walked to a state (a request the server holds, a message box, the options sheet, the on-screen
// keyboard), each after an earlier download that the server stalled in the same run, and its window is
// closed. What is measured is the time from the close to the end of the process: what runs after the window
// has gone (the threads of earlier requests, the sound player, the platform's teardown) counts too.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "support/ServerFixture.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

extern char** environ;

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// The program must be gone within this time of its window's close.
constexpr std::chrono::milliseconds kPrazo{2000};

std::int64_t agoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::optional<std::string> le(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The built program, its data and settings in a folder of their own, and the scripted server.
struct Programa {
    TempFolder pasta;
    ScriptedServer server{"ADMIN", testPassword()};
    ReplyGate retido;
    pid_t pid = -1;
    std::optional<int> status;
    std::int64_t fimNs = 0;

    explicit Programa(const std::string& estado)
    {
        scriptLogin(server);
        const ScriptedReply contagens =
            ScriptedReply::rows({{{"DTCONTAGEM", "2024-03-05"}, {"SEQUENCIA", 2}, {"CODEMP", 3},
                                  {"NOMEFANTASIA", "MATRIZ"}, {"CODLOCAL", 101}, {"DESCRLOCAL", "DEPÓSITO"},
                                  {"DISPONIVEL", "S"}, {"CONTAGEMPARCIAL", "N"}}});
        // The first download of the counts stalls mid-reply; the next ones answer, or are held.
        server.onGet("INVENTARIO", std::vector<ScriptedReply>{ScriptedReply::stalled(),
                                                              estado == "pedido" ? contagens.heldBy(retido) : contagens});
        server.onGet("INVENTARIOREC", ScriptedReply::rows());

        std::filesystem::create_directories(pasta / "dados");
        std::filesystem::create_directories(pasta / "tmp");
        std::filesystem::create_directories(pasta / "troca");
        {
            TDMConn db(pasta / "dados", testPassword());
            CertificaBanco(db);
            writeServerConfig(db, server.host(), server.portText(), "", "0", "0A-0B-0C-0D-0E-0F", "TOK");
            db.execute("UPDATE CSERVER SET VALIDADO = 'S', USUARIO = 'COLETOR 07'");
        }
        std::ofstream(pasta / "ColetorKelm.ini") << "[data]\nfolder = " << (pasta / "dados").string()
                                                 << "\n[database]\npassword = " << testPassword()
                                                 << "\n[server]\nuser = ADMIN\npassword = " << testPassword()
                                                 << "\nstallseconds = 1\n";

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v(*e);
            if ((v.rfind("COLETOR_", 0) != 0 || v.rfind("COLETOR_FECHO_LOG=", 0) == 0) && v.rfind("TMPDIR=", 0) != 0 && v.rfind("LD_PRELOAD=", 0) != 0 &&
                v.rfind("ASAN_OPTIONS=", 0) != 0)
                env.push_back(v);
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                      "verify_asan_link_order=0");
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("COLETOR_SETTINGS=" + (pasta / "ColetorKelm.ini").string());
        // A temporary folder of its own: the single-instance guard of another run never meets this one.
        env.push_back("TMPDIR=" + (pasta / "tmp").string());
        env.push_back("LD_PRELOAD=" + std::string(COLETOR_DRIVER));
        env.push_back("COLETOR_FECHO_DIR=" + (pasta / "troca").string());
        env.push_back("COLETOR_FECHO_ESTADO=" + estado);
        std::vector<char*> envp;
        for (std::string& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string programa = COLETOR_PROGRAMA;
        char* argv[] = {programa.data(), nullptr};
        if (posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid = -1;
    }

    ~Programa()
    {
        if (pid > 0 && !status) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        retido.open();
    }

    // Whether the process has ended; notes the moment it was seen to.
    bool terminou()
    {
        if (status)
            return true;
        int s = 0;
        if (::waitpid(pid, &s, WNOHANG) == pid) {
            fimNs = agoraNs();
            status = s;
            return true;
        }
        return false;
    }

    bool pronto() { return std::filesystem::exists(pasta / "troca" / "pronto"); }

    // Asks for the close and waits for the end of the process (polled every millisecond, for at most
    // 20 s); the time from the close to the end, or nothing when it did not end.
    std::optional<std::chrono::milliseconds> fecha()
    {
        std::ofstream(pasta / "troca" / "fecha") << "1";
        std::optional<std::int64_t> fechouNs;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limite) {
            if (!fechouNs)
                if (auto t = le(pasta / "troca" / "fechou"); t && !t->empty())
                    fechouNs = std::stoll(*t);
            if (terminou())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!status || !fechouNs)
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(fimNs - *fechouNs));
    }
};

}  // namespace

TEST(FimDoProcesso, TheProgramEndsWithinTwoSecondsOfItsWindowsCloseFromEveryState)
{
    for (const char* estado : {"pedido", "caixa", "folha", "teclado"}) {
        SCOPED_TRACE(estado);
        Programa p(estado);
        ASSERT_GT(p.pid, 0) << "the program did not start";
        // The walk takes the login, the menu's connection test, the stalled download (1 s of stall
        // limit) and the state's own taps; a busy machine is given a generous minute.
        ASSERT_TRUE(waitUntil([&] { return p.pronto() || p.terminou(); }, 60000)) << "the state was not reached";
        ASSERT_FALSE(p.terminou()) << "the program ended before its window was closed";
        ASSERT_EQ(p.server.requests("INVENTARIO").empty(), false);
        if (std::string(estado) == "pedido") {
            ASSERT_TRUE(waitUntil([&] { return p.retido.holding(); })) << "the refresh did not reach the server";
        }
        const auto tempo = p.fecha();
        ASSERT_TRUE(tempo) << "the program did not end within 20 s of the close";
        std::printf("[ fim ] %s: the process ended %lld ms after the window's close\n", estado,
                    static_cast<long long>(tempo->count()));
        EXPECT_LT(*tempo, kPrazo);
        ASSERT_TRUE(WIFEXITED(*p.status)) << "the program did not exit by itself";
        EXPECT_EQ(WEXITSTATUS(*p.status), 0);
    }
}
