#pragma once

// The built program started for its end to be measured: its data and settings in a folder of their own,
// the scripted server with the counts it downloads, walked by the close driver it loads to a state (the
// screen idle, a request the server holds, a message box, the options sheet, the on-screen keyboard, a
// count just confirmed), each after an earlier download that the server stalled in the same run. fecha()
// closes its window (offscreen through the driver, in a real window as a window manager closes it) and
// gives the time from the close to the end of the process. Used by the test of the program's end and by
// the benchmark that prints those times.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JanelaX.h"
#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "support/ServerFixture.h"
#include "support/TempFolder.h"

extern char** environ;

namespace fimdoprocesso {

using namespace testsupport;

// A pallet's label of the count, read on the count screen ("confirmado").
inline const char* const kEtiqueta =
    R"({"ORDEMCARGA":500,"NUNOTA":9001,"PALLET":7,"CODPROD":"10","DESCPROD":"FEIJÃO CARIOCA","CONTROLE":"",)"
    R"("QTDE":12.5,"UNIDADE":"UN","QTDEUNDCOMPRA":2,"UNIDADECOMPRA":"CX","CODBARRAS":"789",)"
    R"("DESCRDANFE":"FEIJÃO","VALIDADE":"31/01/2025"})";

// Built with AddressSanitizer (scripts/sanitize): the program's exit then also runs LeakSanitizer's check
// of the whole heap and the symbolizing of what it reports, half a second and more after the program's own
// end, seconds on a busy machine: a time measured there is not the program's own. The leak check stays, since
// this is the one test that runs the whole program to its end.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSobSanitizador = true;
#else
constexpr bool kSobSanitizador = false;
#endif

inline std::int64_t agoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline std::optional<std::string> le(const std::filesystem::path& file)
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

    const TelaX* tela = nullptr;

    // On the platform "offscreen", or "xcb" on the display given; `semSom`: no audio device reachable (the
    // sound server named does not exist).
    Programa(const std::string& estado, const TelaX* telaX, bool semSom = false) : tela(telaX)
    {
        scriptLogin(server);
        const ScriptedReply contagens = ScriptedReply::rows({{{"DTCONTAGEM", "2024-03-05"},
                                                              {"SEQUENCIA", 2},
                                                              {"CODEMP", 3},
                                                              {"NOMEFANTASIA", "MATRIZ"},
                                                              {"CODLOCAL", 101},
                                                              {"DESCRLOCAL", "DEPÓSITO"},
                                                              {"DISPONIVEL", "S"},
                                                              {"CONTAGEMPARCIAL", "N"}}});
        // The first download of the counts stalls mid-reply; the next ones answer, or are held.
        server.onGet("INVENTARIO",
                     std::vector<ScriptedReply>{ScriptedReply::stalled(),
                                                estado == "pedido" ? contagens.heldBy(retido) : contagens});
        server.onGet("INVENTARIOREC", ScriptedReply::rows({{{"DTCONTAGEM", "2024-03-05"},
                                                            {"SEQUENCIA", 2},
                                                            {"CODEMP", 3},
                                                            {"CODLOCAL", 101},
                                                            {"CODPROD", 10},
                                                            {"DESCRPROD", "FEIJÃO CARIOCA"},
                                                            {"CONTROLE", ""},
                                                            {"LOCALIZACAO", "RUA A"},
                                                            {"TIPCONTEST", "N"},
                                                            {"RECONTAR", "S"}}}));
        server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows({{{"CODPROD", 10},
                                                                  {"DESCRPROD", "FEIJÃO CARIOCA"},
                                                                  {"CODVOLPADRAO", "UN"},
                                                                  {"DESCRVOLPADRAO", "UNIDADE"},
                                                                  {"ATIVOPRO", "S"},
                                                                  {"USALOCAL", "N"},
                                                                  {"TIPCONTEST", "N"},
                                                                  {"USALOTEDTVAL", "S"},
                                                                  {"CODPRODMATRIZ", 10},
                                                                  {"CONTROLE", ""},
                                                                  {"CODVOL", "CX"},
                                                                  {"DESCRVOLVOA", "CAIXA"},
                                                                  {"DIVIDEMULTIPLICA", "M"},
                                                                  {"QUANTIDADE", 12},
                                                                  {"CODBARRA", "789"},
                                                                  {"ATIVOVOA", "S"},
                                                                  {"FORADELINHA", "N"},
                                                                  {"CODEMP", 3},
                                                                  {"ESTOQUE", "10"},
                                                                  {"LASTRO", 1},
                                                                  {"CAMADAS", 1},
                                                                  {"IDETQ", ""},
                                                                  {"QTDEETQVOA", 0},
                                                                  {"QTDEETQ", 0},
                                                                  {"DTVAL", "31/01/2025"},
                                                                  {"QTDUNPALLET", 0}}}));

        std::filesystem::create_directories(pasta / "dados");
        std::filesystem::create_directories(pasta / "tmp");
        std::filesystem::create_directories(pasta / "troca");
        {
            TDMConn db(pasta / "dados", testPassword());
            CertificaBanco(db);
            writeServerConfig(db, server.host(), server.portText(), "", "0", "0A-0B-0C-0D-0E-0F", "TOK");
            db.execute("UPDATE CSERVER SET VALIDADO = 'S', USUARIO = 'COLETOR 07'");
        }
        std::ofstream(pasta / "ColetorKelm.ini")
            << "[data]\nfolder = " << (pasta / "dados").string() << "\n[database]\npassword = " << testPassword()
            << "\n[server]\nuser = ADMIN\npassword = " << testPassword() << "\nstallseconds = 1\n";

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v(*e);
            if (v.rfind("COLETOR_", 0) != 0 && v.rfind("TMPDIR=", 0) != 0 && v.rfind("LD_PRELOAD=", 0) != 0 &&
                v.rfind("ASAN_OPTIONS=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
                v.rfind("DISPLAY=", 0) != 0 && (!semSom || v.rfind("PULSE_SERVER=", 0) != 0))
                env.push_back(v);
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Under the sanitizers: the driver comes in by LD_PRELOAD. In a real window, xkbcommon's X11 part
        // copies each name of the keyboard's map with strndup from a reply where names are counted, not
        // ended by a zero: a legal use that strict string checks take for a read past the name.
        env.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                      "verify_asan_link_order=0" + (tela ? ":strict_string_checks=0" : ""));
        if (tela) {
            env.push_back("QT_QPA_PLATFORM=xcb");
            env.push_back("DISPLAY=" + tela->display());
        } else {
            env.push_back("QT_QPA_PLATFORM=offscreen");
        }
        env.push_back("COLETOR_SETTINGS=" + (pasta / "ColetorKelm.ini").string());
        // A temporary folder of its own: the single-instance guard of another run never meets this one.
        env.push_back("TMPDIR=" + (pasta / "tmp").string());
        env.push_back("LD_PRELOAD=" + std::string(COLETOR_DRIVER));
        env.push_back("COLETOR_FECHO_DIR=" + (pasta / "troca").string());
        env.push_back("COLETOR_FECHO_ESTADO=" + estado);
        env.push_back(std::string("COLETOR_FECHO_ETIQUETA=") + kEtiqueta);
        // No sound server: the sound player finds no audio device.
        if (semSom)
            env.push_back("PULSE_SERVER=unix:" + (pasta / "sem-som").string());
        // The walk's steps on the standard error: shown when the test fails.
        env.push_back("COLETOR_FECHO_LOG=1");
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

    // Asks for the close (offscreen through the driver, in a real window as its window manager would)
    // and waits for the end of the process (polled every millisecond, for at most `prazo`: the bound that
    // tells a hang, on a busy machine too); the time from the close to the end, or nothing when it did not
    // end.
    std::optional<std::chrono::milliseconds> fecha(std::chrono::seconds prazo = std::chrono::seconds(60))
    {
        std::optional<std::int64_t> fechouNs;
        if (tela) {
            const auto janela = le(pasta / "troca" / "janela");
            if (!janela || janela->empty())
                return std::nullopt;
            fechouNs = agoraNs();
            if (!tela->fechaJanela(std::stoul(*janela)))
                return std::nullopt;
        } else {
            std::ofstream(pasta / "troca" / "fecha") << "1";
        }
        const auto limite = std::chrono::steady_clock::now() + prazo;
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

}  // namespace fimdoprocesso
