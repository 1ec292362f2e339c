// The end of the program itself: the built program is started against the scripted server, walked to a
// state (the screen idle, a request the server holds, a message box, the options sheet, the on-screen
// keyboard, a count just confirmed), each after an earlier download that the server stalled in the same
// run, and its window is closed. What is measured is the time from the close to the end of the process:
// what runs after the window has gone (the threads of earlier requests, the sound player, the platform's
// teardown) counts too. It runs offscreen, and in a real window of an X display of its own (Xvfb, no window
// manager) closed as a window manager closes it, where Xvfb is installed; there also with no audio device at
// all. The times are printed; bench_fim_do_processo prints them beside the half second the program promises.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "JanelaX.h"
#include "ProgramaFechamento.h"
#include "core/db/TDMConn.h"
#include "support/Wait.h"

using namespace testsupport;
using fimdoprocesso::kSobSanitizador;
using fimdoprocesso::Programa;

namespace {

// Every state, each in a run of its own: the program reaches it, its window is closed, and it ends by
// itself, cleanly. No time is held against it here but the bound that tells a hang (Programa::fecha, a
// minute): how soon it ends is measured by bench_fim_do_processo, beside the half second promised.
void FechaEmCadaEstado(const TelaX* tela,
                       std::initializer_list<const char*> estados = {"pedido", "caixa", "folha", "teclado"},
                       bool semSom = false)
{
    for (const char* estado : estados) {
        SCOPED_TRACE(estado);
        Programa p(estado, tela, semSom);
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
        ASSERT_TRUE(tempo) << "the program did not end within a minute of the close";
        std::printf("[ fim ] %s%s %s: the process ended %lld ms after the window's close%s\n",
                    tela ? "xcb" : "offscreen", semSom ? " sem som" : "", estado,
                    static_cast<long long>(tempo->count()),
                    kSobSanitizador ? " (with the sanitizers' leak check)" : "");
        ASSERT_TRUE(WIFEXITED(*p.status)) << "the program did not exit by itself";
        EXPECT_EQ(WEXITSTATUS(*p.status), 0);
        if (std::string(estado) == "confirmado") {
            TDMConn db(p.pasta / "dados", testPassword());
            EXPECT_EQ(db.rowCount("TBINVENTITE"), 1) << "the count was not confirmed before the close";
        }
    }
}

}  // namespace

TEST(FimDoProcesso, TheProgramEndsByItselfAfterItsWindowsCloseFromEveryState) { FechaEmCadaEstado(nullptr); }

// The same in a real window: the platform's own end (the X connection, its threads, the input and the
// graphics integration) runs here, which offscreen never loads.
TEST(FimDoProcesso, InARealWindowTheProgramEndsByItselfAfterTheWindowManagersClose)
{
    TelaX tela;
    if (!tela.disponivel())
        GTEST_SKIP() << "no X display for a real window: " << tela.motivo();
    FechaEmCadaEstado(&tela);
}

// A real window with no window manager and no audio device: from every state the program ends by itself.
TEST(FimDoProcesso, InARealWindowWithNoWindowManagerAndNoAudioDeviceTheProgramEndsByItself)
{
    TelaX tela;
    if (!tela.disponivel())
        GTEST_SKIP() << "no X display for a real window: " << tela.motivo();
    FechaEmCadaEstado(&tela, {"ocioso", "pedido", "caixa", "folha", "teclado", "confirmado"}, true);
}
