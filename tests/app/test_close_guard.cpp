// A lasting guard over every registered screen: closing the main window while the screen's worker waits
// on the server (a request the server holds or never answers, the connection test while it retries or
// while a server that accepts and never answers keeps it) breaks the wait off, and the window goes, every
// worker ended, the local database consistent; the whole end of the program, screens, workers and database
// closed, too. The same from whatever stands over the window: each kind of message box, the options sheet,
// the on-screen keyboard: the program's event loop ends. Only a hang fails a test here (kSemTravarMs); the
// times are printed, and bench_fim_do_processo measures the program's end against its promise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "TelasDoPrograma.h"
#include "platform/AppError.h"
#include "shell/FormWorker.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/FrozenServer.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmShowMessage.h"
#include "shell/RotaLeitura.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Teclado.h"

using namespace testsupport;

namespace {

// The bound that tells a hang from a slow end on a busy machine: no time is held against the close here
// (the times are printed; bench_fim_do_processo prints the program's end beside the half second promised).
constexpr int kSemTravarMs = 60000;

// How the server keeps the screen's worker waiting.
enum class Espera {
    PedidoRetido,       // the connection test answers; every data request is held mid-reply
    TesteDeConexao,     // the connection test fails twice, then is held: the worker is inside its retries
    PedidoSemResposta,  // the connection test answers; every data request is taken and never answered
    ServidorParado,     // a server that accepts every connection and never answers: the connection test waits
};

const char* nome(Espera e)
{
    switch (e) {
    case Espera::PedidoRetido:
        return "pedido retido";
    case Espera::TesteDeConexao:
        return "testes de conexão";
    case Espera::PedidoSemResposta:
        return "pedido sem resposta";
    case Espera::ServidorParado:
        return "servidor parado";
    }
    return "?";
}

// Whether the wait is on a data request (not on the connection test).
bool esperaUmPedido(Espera e) { return e == Espera::PedidoRetido || e == Espera::PedidoSemResposta; }

struct Caso {
    MenuEntry entrada;
    Espera espera;
};

std::string nomeDaEntrada(MenuEntry e)
{
    static const char* const nomes[] = {"Recebimento",      "Armazenagem",        "Separacao",      "Expedicao",
                                        "Embarque",         "Inventario",         "TransfereLocal", "TransfereEmpresas",
                                        "AtendeRequisicao", "DownloadAtualizacao"};
    return nomes[static_cast<int>(e)];
}

void PrintTo(const Caso& c, std::ostream* os) { *os << nomeDaEntrada(c.entrada) << ", " << nome(c.espera); }

bool dataRequestSeen(const ScriptedServer& server)
{
    for (const RecordedRequest& r : server.requests())
        if (!r.serverMethod.empty() && r.serverMethod != TConnWS::kConnectionTest)
            return true;
    return false;
}

std::string integrity(TDMConn& db)
{
    SqlQuery q(db, "PRAGMA integrity_check");
    return q.next() ? q.asString(0) : std::string();
}

// A screen whose opening asks no data (the transfers): a new document and a scan, as the operator types
// it, make the request the server holds. Whether `retido` then holds; false on a screen without them.
bool pedeNoNovoDocumento(TTelaOperacao* tela, const std::function<bool()>& retido)
{
    auto* novo = tela->findChild<QPushButton*>(QStringLiteral("BtNovoPedido"));
    auto* codigo = tela->findChild<QLineEdit*>(QStringLiteral("EdCodBarras"));
    if (!novo || !codigo)
        return false;
    novo->click();
    // The new document may itself wait on the server that never answers.
    waitUntil([&] { return retido() || (!FormWorker::AlgumRodando() && codigo->isVisible()); });
    if (retido())
        return true;
    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("7891000100103"));
    QTest::keyClick(codigo, Qt::Key_Return);
    return waitUntil(retido);
}

// Opens the screen with the server holding its work, then closes the window.
void fechaDuranteAEspera(const Caso& caso)
{
    // Outlives the shell: its connections stay open until every worker has ended.
    FrozenServer parado;
    Shell shell;
    serveDemoData(shell.server);
    shell.enrol();
    shell.start();
    shell.login("MARIA", "0042");
    ASSERT_EQ(shell.page(), "TbMenu");

    // Time-outs as long as the program's own: only the cancel can end the wait in time.
    shell.timeouts.request = 600000;
    shell.timeouts.postConnect = 600000;
    shell.timeouts.stall = 600000;
    shell.timeouts.connectionTest = 10000;
    shell.server.clearRequests();
    if (esperaUmPedido(caso.espera)) {
        // Far longer than the test: only the server's end would answer it.
        const ScriptedReply semResposta = ScriptedReply::rows().after(std::chrono::minutes(10));
        for (const std::string& method : MetodosDemo())
            if (method != TConnWS::kConnectionTest)
                shell.server.onGet(method,
                                   caso.espera == Espera::PedidoRetido ? ScriptedReply::stalled() : semResposta);
    } else if (caso.espera == Espera::ServidorParado) {
        // Both servers of the device are the one that never answers.
        SqlQuery u(shell.db(), "UPDATE CSERVER SET SERVER1 = :S, PORT1 = :P, SERVER2 = :S, PORT2 = :P");
        u.bind("S", parado.host());
        u.bind("P", parado.portText());
        u.exec();
    } else {
        shell.server.onGet(TConnWS::kConnectionTest,
                           std::vector<ScriptedReply>{ScriptedReply::withStatus(500), ScriptedReply::withStatus(500),
                                                      ScriptedReply::stalled()});
    }

    shell.form->AbrirEntrada(caso.entrada);
    TTelaOperacao* tela = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tela = shell.form->TelaAtiva()) != nullptr || FormWorker::AlgumRodando(); }));
    auto retido = [&] {
        if (!FormWorker::AlgumRodando())
            return false;
        if (esperaUmPedido(caso.espera))
            return dataRequestSeen(shell.server);
        if (caso.espera == Espera::ServidorParado)
            return parado.accepted() >= 1;
        return shell.server.requests(TConnWS::kConnectionTest).size() >= 3;
    };
    // Held, or (a data request's wait) the screen opened without asking anything.
    waitUntil([&] {
        return retido() || (esperaUmPedido(caso.espera) && shell.form->TelaAtiva() && !FormWorker::AlgumRodando());
    });
    tela = shell.form->TelaAtiva() ? shell.form->TelaAtiva() : tela;
    bool held = retido();
    if (!held && caso.espera != Espera::TesteDeConexao && tela)
        held = pedeNoNovoDocumento(tela, retido);
    if (!held) {
        // A screen whose opening asks the server for nothing but the connection test (transfers): that
        // wait is the other case's.
        ASSERT_TRUE(esperaUmPedido(caso.espera)) << "the connection test was never retried or never reached the server";
        GTEST_SKIP() << (tela ? qPrintable(tela->objectName()) : "?") << " asks no data when it opens";
    }
    const QString onde = QStringLiteral("%1 (%2)").arg(tela ? tela->objectName() : QStringLiteral("menu"),
                                                       QString::fromLatin1(nome(caso.espera)));
    std::printf("fechando %s\n", qPrintable(onde));

    QElapsedTimer relogio;
    relogio.start();
    shell.form->close();
    EXPECT_TRUE(waitUntil([&] { return !shell.form->isVisible() && !FormWorker::AlgumRodando(); }, kSemTravarMs))
        << qPrintable(onde) << ": the window is still open or a worker still runs a minute after the close";
    std::printf("fechada em %lld ms\n", static_cast<long long>(relogio.elapsed()));
    // Whatever is left ends now, or the test's end hangs and shows it.
    ASSERT_TRUE(waitUntil([&] { return !FormWorker::AlgumRodando(); }, 60000)) << qPrintable(onde);

    // Nothing half written and no transaction left open.
    EXPECT_EQ(integrity(shell.db()), "ok") << qPrintable(onde);
    EXPECT_NO_THROW(shell.db().transaction([&] { shell.db().execute("CREATE TABLE FECHAMENTO_OK (A INTEGER)"); }))
        << qPrintable(onde);
}

}  // namespace

class CloseGuard : public ::testing::TestWithParam<Caso> {};

TEST_P(CloseGuard, ClosingTheWindowBreaksOffTheScreensWaitAndEnds)
{
    RegistraTodasAsTelas();
    if (!TMenuScreens::Find(GetParam().entrada))
        GTEST_SKIP() << "screen not registered";
    fechaDuranteAEspera(GetParam());
}

namespace {

std::vector<Caso> todosOsCasos()
{
    std::vector<Caso> casos;
    for (MenuEntry e : EntradasDasTelas())
        for (Espera espera :
             {Espera::PedidoRetido, Espera::TesteDeConexao, Espera::PedidoSemResposta, Espera::ServidorParado})
            casos.push_back({e, espera});
    return casos;
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso>& info)
{
    static const char* const sufixos[] = {"_PedidoRetido", "_TesteDeConexao", "_PedidoSemResposta", "_ServidorParado"};
    return nomeDaEntrada(info.param.entrada) + sufixos[static_cast<int>(info.param.espera)];
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(TodasAsTelas, CloseGuard, ::testing::ValuesIn(todosOsCasos()), nomeDoCaso);

namespace {

// What stands over the window when it is closed.
struct Sobreposicao {
    const char* nome;
    // Brings it up over the logged-in menu (or a screen it opens); true once it shows. What it makes is
    // kept in `guarda` for the test's length.
    std::function<bool(Shell&, std::shared_ptr<void>& guarda)> mostra;
};

void PrintTo(const Sobreposicao& s, std::ostream* os) { *os << s.nome; }

bool algumaCaixa(QWidget* janela)
{
    for (QWidget* w : janela->findChildren<QWidget*>(QStringLiteral("KELMSHOWPCXMSG")))
        if (testsupport::reachable(w))
            return true;
    return false;
}

// Some toolkit sheet is up: its options card stands where a finger reaches it.
// Inventory open with the on-screen keyboard up on its first scan field; the screen, or null.
TTelaOperacao* tecladoNoInventario(Shell& shell)
{
    TTelaOperacao* tela = AbreTela(shell, MenuEntry::Inventario);
    if (!tela || tela->Leitura().Registrados().empty())
        return nullptr;
    QLineEdit* campo = tela->Leitura().Registrados().front().campo.data();
    if (!campo)
        return nullptr;
    AbrirTeclado(tela->teclado, tela->HostTeclado(), campo, ttInteger, QStringLiteral("Código"), 0);
    return waitUntil([&] { return tela->TecladoVisivel(); }, 20000) ? tela : nullptr;
}

bool algumaFolha(QWidget* janela)
{
    for (QWidget* w : janela->findChildren<QWidget*>(QStringLiteral("rectMenu")))
        if (w->isVisible())
            return true;
    return false;
}

// The form's own worker fails as the menu's entries do when no server answers their connection test.
void falhaDeConexao(Shell& shell)
{
    shell.form->Worker().start(QStringLiteral("Aguarde..."),
                               [] { throw AppError("Não foi possível realizar conexão"); });
}

const Sobreposicao kSobreposicoes[] = {
    {"MensagemSimplesDeFalhaDeConexao",
     [](Shell& shell, std::shared_ptr<void>&) {
         falhaDeConexao(shell);
         return waitUntil(
             [&] {
                 return !shell.form->Worker().running() &&
                        testsupport::messageText(testsupport::plainMessages(shell.form.get()).value(0)) ==
                            QStringLiteral("Não foi possível realizar conexão") &&
                        algumaCaixa(shell.form.get());
             },
             20000);
     }},
    {"CaixaValidacaoDoWorker",
     [](Shell& shell, std::shared_ptr<void>&) {
         shell.form->Worker().setFailureDisplay(FalhaWorker::Validacao);
         falhaDeConexao(shell);
         return waitUntil([&] { return shell.form->Worker().caixaValidacao() && algumaCaixa(shell.form.get()); },
                          20000);
     }},
    {"PerguntaDaTela",
     [](Shell& shell, std::shared_ptr<void>&) {
         TTelaOperacao* tela = AbreTela(shell, MenuEntry::Inventario);
         if (!tela)
             return false;
         tela->Contexto().NovaMensagem().KelmShowmsg(
             tela->window(), QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
             {mbNo, mbYes}, {QStringLiteral("Não"), QStringLiteral("Sim")}, {nullptr, nullptr});
         return waitUntil([&] { return algumaCaixa(shell.form.get()); }, 20000);
     }},
    {"PerguntaDeSair",
     [](Shell& shell, std::shared_ptr<void>&) {
         QWidget* btMenu = shell.form->findChild<QWidget*>(QStringLiteral("BtMenu"));
         if (!btMenu || !tap(btMenu))
             return false;
         auto* lista = shell.form->findChild<QListWidget*>(QStringLiteral("MvMenuPrincipalLista"));
         if (!lista || !waitUntil([&] { return reachable(lista); }, 20000))
             return false;
         const QRect sair = lista->visualItemRect(lista->item(2));
         tapAt(shell.form.get(), lista->viewport()->mapTo(shell.form.get(), sair.center()));
         return waitUntil(
             [&] {
                 auto* caixa = shell.form->findChild<TKelmShowMessage*>(QStringLiteral("ConfirmaSair"));
                 return caixa && caixa->FVisible() && algumaCaixa(shell.form.get());
             },
             20000);
     }},
    {"FolhaDeOpcoes",
     [](Shell& shell, std::shared_ptr<void>& guarda) {
         auto folha = std::make_shared<TActionSheet>(shell.form.get());
         guarda = folha;
         folha->AddItem(QStringLiteral("Alterar quantidade"), nullptr, 0xFF14483B, 17);
         folha->ShowMenu();
         return waitUntil([&] { return algumaFolha(shell.form.get()); }, 20000);
     }},
    {"TecladoNaTela", [](Shell& shell, std::shared_ptr<void>&) { return tecladoNoInventario(shell) != nullptr; }},
    {"CaixaSobreOTeclado",
     [](Shell& shell, std::shared_ptr<void>&) {
         TTelaOperacao* tela = tecladoNoInventario(shell);
         if (!tela)
             return false;
         MostraMensagemSimples(tela, QStringLiteral("Bipagem não localizada!"));
         return waitUntil([&] { return algumaCaixa(shell.form.get()); }, 20000);
     }},
};

// Runs the application's event loop, as main() does, from the close of the window until the loop ends
// by itself, then what the program does after it (`depoisDoLaco`); the time all that took, or -1 when the
// loop still ran after the watchdog's time.
qint64 fechaEMedeOFimDoLaco(TFPrincipal& form, const std::function<void()>& depoisDoLaco = {})
{
    bool vencido = false;
    QElapsedTimer relogio;
    QTimer vigia;
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        vencido = true;
        QCoreApplication::exit(1);
    });
    QTimer::singleShot(0, &form, [&] {
        relogio.start();
        vigia.start(kSemTravarMs);
        form.close();
    });
    QApplication::exec();
    vigia.stop();
    if (vencido)
        return -1;
    if (depoisDoLaco)
        depoisDoLaco();
    return relogio.elapsed();
}

}  // namespace

class CloseGuardSobreposto : public ::testing::TestWithParam<Sobreposicao> {};

TEST_P(CloseGuardSobreposto, ClosingTheWindowWithABoxSheetOrKeyboardUpEndsTheEventLoop)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    std::shared_ptr<void> guarda;
    ASSERT_TRUE(GetParam().mostra(shell, guarda)) << GetParam().nome << " never showed";
    settle();
    // It stands inside the main window: no window of its own that the close of the main one would not
    // reach (a dialog window blocks the close of the window under it).
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == shell.form.get() || !w->isVisible()) << GetParam().nome << ": " << w->metaObject()->className()
                                                              << " " << qPrintable(w->objectName()) << " is a window";

    const qint64 ms = fechaEMedeOFimDoLaco(*shell.form);
    ASSERT_GE(ms, 0) << GetParam().nome << ": the event loop still ran a minute after the close";
    std::printf("%s: o laço terminou %lld ms após o fechamento\n", GetParam().nome, static_cast<long long>(ms));
    EXPECT_FALSE(shell.form->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << GetParam().nome << ": " << qPrintable(w->objectName()) << " still shows";
    ASSERT_TRUE(waitUntil([&] { return !FormWorker::AlgumRodando(); }, 60000));

    EXPECT_EQ(integrity(shell.db()), "ok");
    EXPECT_NO_THROW(shell.db().transaction([&] { shell.db().execute("CREATE TABLE FECHAMENTO_OK (A INTEGER)"); }));
}

INSTANTIATE_TEST_SUITE_P(Sobreposicoes, CloseGuardSobreposto, ::testing::ValuesIn(kSobreposicoes),
                         [](const auto& info) { return std::string(info.param.nome); });

namespace {

// Opens the screen with a server that takes its data request and never answers, then does what the
// program does from the close of its window to its end: the event loop ends, the main form goes (every
// screen and worker with it) and the local database is closed. The time all that took, or -1 when the
// event loop still ran after the watchdog's time; `aberta` names the screen that waited.
qint64 fechaAteOFim(Shell& shell, MenuEntry entrada, QString& aberta)
{
    shell.timeouts.request = 600000;
    shell.timeouts.postConnect = 600000;
    shell.timeouts.stall = 600000;
    shell.server.clearRequests();
    const ScriptedReply semResposta = ScriptedReply::rows().after(std::chrono::minutes(10));
    for (const std::string& method : MetodosDemo())
        if (method != TConnWS::kConnectionTest)
            shell.server.onGet(method, semResposta);
    shell.form->AbrirEntrada(entrada);
    auto retido = [&] { return FormWorker::AlgumRodando() && dataRequestSeen(shell.server); };
    // Held, or opened without asking anything.
    waitUntil([&] { return retido() || (shell.form->TelaAtiva() && !FormWorker::AlgumRodando()); });
    if (!retido() && !(shell.form->TelaAtiva() && pedeNoNovoDocumento(shell.form->TelaAtiva(), retido)))
        return -2;
    aberta = shell.form->TelaAtiva() ? shell.form->TelaAtiva()->objectName() : QStringLiteral("menu");
    return fechaEMedeOFimDoLaco(*shell.form, [&] {
        shell.form.reset();
        shell.database.db.reset();
    });
}

}  // namespace

class CloseGuardAteOFim : public ::testing::TestWithParam<MenuEntry> {};

// The whole end of the program, not just its window: the screens, their workers and the database close
// while a request is held, and the file opens again whole.
TEST_P(CloseGuardAteOFim, FromTheCloseToTheDatabaseClosedWithARequestHeldNothingHangs)
{
    RegistraTodasAsTelas();
    if (!TMenuScreens::Find(GetParam()))
        GTEST_SKIP() << "screen not registered";
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    QString aberta;
    const qint64 ms = fechaAteOFim(shell, GetParam(), aberta);
    if (ms == -2)
        GTEST_SKIP() << nomeDaEntrada(GetParam()) << " asks no data when it opens nor at a new document";
    ASSERT_GE(ms, 0) << qPrintable(aberta) << ": the event loop still ran a minute after the close";
    std::printf("%s: do fechamento ao banco fechado em %lld ms\n", qPrintable(aberta), static_cast<long long>(ms));
    EXPECT_FALSE(FormWorker::AlgumRodando());

    // The file the program closed opens again, whole.
    TDMConn reaberto(shell.database.folder.path(), testPassword());
    EXPECT_EQ(integrity(reaberto), "ok") << qPrintable(aberta);
}

INSTANTIATE_TEST_SUITE_P(TodasAsTelas, CloseGuardAteOFim, ::testing::ValuesIn(EntradasDasTelas()),
                         [](const auto& info) { return nomeDaEntrada(info.param); });
