// A lasting guard over every registered screen: closing the main window while the screen's worker waits
// on the server (a request the server holds, or the connection test while it retries) breaks the wait
// off, and the window goes before a 2 s deadline, every worker ended, the local database consistent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "TelasDoPrograma.h"
#include "shell/FormWorker.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/Wait.h"

using namespace testsupport;

namespace {

// The deadline within which the window must be gone once its close was asked for.
constexpr int kPrazoFechamentoMs = 2000;

// How the server keeps the screen's worker waiting.
enum class Espera {
    PedidoRetido,        // the connection test answers; every data request is held mid-reply
    TesteDeConexao,      // the connection test fails twice, then is held: the worker is inside its retries
};

const char* nome(Espera e)
{
    return e == Espera::PedidoRetido ? "pedido retido" : "testes de conexão";
}

struct Caso {
    MenuEntry entrada;
    Espera espera;
};

std::string nomeDaEntrada(MenuEntry e)
{
    static const char* const nomes[] = {"Recebimento", "Armazenagem",       "Separacao",
                                        "Expedicao",   "Embarque",          "Inventario",
                                        "TransfereLocal", "TransfereEmpresas", "AtendeRequisicao",
                                        "DownloadAtualizacao"};
    return nomes[static_cast<int>(e)];
}

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << nomeDaEntrada(c.entrada) << ", " << nome(c.espera);
}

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

// Opens the screen with the server holding its work, then closes the window.
void fechaDuranteAEspera(const Caso& caso)
{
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
    if (caso.espera == Espera::PedidoRetido) {
        for (const std::string& method : MetodosDemo())
            if (method != TConnWS::kConnectionTest)
                shell.server.onGet(method, ScriptedReply::stalled());
    } else {
        shell.server.onGet(TConnWS::kConnectionTest, std::vector<ScriptedReply>{ScriptedReply::withStatus(500),
                                                                                ScriptedReply::withStatus(500),
                                                                                ScriptedReply::stalled()});
    }

    shell.form->AbrirEntrada(caso.entrada);
    TTelaOperacao* tela = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tela = shell.form->TelaAtiva()) != nullptr || FormWorker::AlgumRodando(); }));
    auto retido = [&] {
        if (!FormWorker::AlgumRodando())
            return false;
        if (caso.espera == Espera::PedidoRetido)
            return dataRequestSeen(shell.server);
        return shell.server.requests(TConnWS::kConnectionTest).size() >= 3;
    };
    bool held = waitUntil(retido);
    if (!held && caso.espera == Espera::PedidoRetido && tela) {
        // A screen whose opening asks no data (the transfers): a new document and a scan, as the
        // operator types it, make the request the server holds.
        auto* novo = tela->findChild<QPushButton*>(QStringLiteral("BtNovoPedido"));
        auto* codigo = tela->findChild<QLineEdit*>(QStringLiteral("EdCodBarras"));
        if (novo && codigo) {
            novo->click();
            waitUntil([&] { return !FormWorker::AlgumRodando() && codigo->isVisible(); });
            codigo->setFocus();
            QTest::keyClicks(codigo, QStringLiteral("7891000100103"));
            QTest::keyClick(codigo, Qt::Key_Return);
            held = waitUntil(retido);
        }
    }
    if (!held) {
        // A screen whose opening asks the server for nothing but the connection test (transfers): that
        // wait is the other case's.
        ASSERT_EQ(caso.espera, Espera::PedidoRetido) << "the connection test was never retried";
        GTEST_SKIP() << (tela ? qPrintable(tela->objectName()) : "?") << " asks no data when it opens";
    }
    const QString onde = QStringLiteral("%1 (%2)").arg(tela ? tela->objectName() : QStringLiteral("menu"),
                                                       QString::fromLatin1(nome(caso.espera)));
    std::printf("fechando %s\n", qPrintable(onde));

    shell.form->close();
    EXPECT_TRUE(waitUntil([&] { return !shell.form->isVisible() && !FormWorker::AlgumRodando(); }, kPrazoFechamentoMs))
        << qPrintable(onde) << ": the window is still open or a worker still runs 2 s after the close";
    // Whatever is left ends now, or the test's end hangs and shows it.
    ASSERT_TRUE(waitUntil([&] { return !FormWorker::AlgumRodando(); }, 60000)) << qPrintable(onde);

    // Nothing half written and no transaction left open.
    EXPECT_EQ(integrity(shell.db()), "ok") << qPrintable(onde);
    EXPECT_NO_THROW(shell.db().transaction([&] { shell.db().execute("CREATE TABLE FECHAMENTO_OK (A INTEGER)"); }))
        << qPrintable(onde);
}

}  // namespace

class CloseGuard : public ::testing::TestWithParam<Caso> {};

TEST_P(CloseGuard, ClosingTheWindowBreaksOffTheScreensWaitAndEndsBeforeTheDeadline)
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
        for (Espera espera : {Espera::PedidoRetido, Espera::TesteDeConexao})
            casos.push_back({e, espera});
    return casos;
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso>& info)
{
    return nomeDaEntrada(info.param.entrada) +
           (info.param.espera == Espera::PedidoRetido ? "_PedidoRetido" : "_TesteDeConexao");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(TodasAsTelas, CloseGuard, ::testing::ValuesIn(todosOsCasos()), nomeDoCaso);
