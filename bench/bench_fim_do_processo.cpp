// Times the program's end: the built program is started against the scripted server and walked to each
// state (the screen idle, a request the server holds, a message box, the options sheet, the on-screen
// keyboard, a count just confirmed), its window is closed, and the time from the close to the end of the
// process is printed beside the half second the program promises. Offscreen always; in a real window of an
// X display of its own (Xvfb, no window manager), with no audio device, where Xvfb is installed. Run it from
// the build folder on a machine at rest. Asserts nothing.
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "JanelaX.h"
#include "ProgramaFechamento.h"
#include "support/Wait.h"

using testsupport::TelaX;

namespace {

constexpr long long kPromessaMs = 500;

// One line per state: the time, or why there is none.
void medeCadaEstado(const TelaX* tela, bool semSom)
{
    for (const char* estado : {"ocioso", "pedido", "caixa", "folha", "teclado", "confirmado"}) {
        fimdoprocesso::Programa p(estado, tela, semSom);
        const char* onde = tela ? (semSom ? "xcb sem som" : "xcb") : "offscreen";
        if (p.pid <= 0) {
            std::printf("%-12s %-10s  the program did not start\n", onde, estado);
            continue;
        }
        if (!testsupport::waitUntil([&] { return p.pronto() || p.terminou(); }, 60000) || p.terminou()) {
            std::printf("%-12s %-10s  the state was not reached\n", onde, estado);
            continue;
        }
        if (std::string(estado) == "pedido")
            testsupport::waitUntil([&] { return p.retido.holding(); });
        const auto tempo = p.fecha();
        if (!tempo) {
            std::printf("%-12s %-10s  did not end within a minute of the close\n", onde, estado);
            continue;
        }
        std::printf("%-12s %-10s  %6lld ms from the window's close to the process's end (promised: %lld ms)%s\n", onde,
                    estado, static_cast<long long>(tempo->count()), kPromessaMs,
                    fimdoprocesso::kSobSanitizador ? " [sanitizer build: not the program's own time]" : "");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    medeCadaEstado(nullptr, false);
    TelaX tela;
    if (!tela.disponivel()) {
        std::printf("no real window: %s\n", tela.motivo().c_str());
        return 0;
    }
    medeCadaEstado(&tela, true);
    return 0;
}
