// Renders the put-away screen offscreen, with the demo data set, into PNG files for review:
//   putaway_screenshots <folder>
// the main page with today's productivity and the pending tasks, the scan bar's keyboard, the compose
// panel with a suggested address (also with the keyboard open on its address), the address browser with a
// pallet's suggestions and with every warehouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "putaway/TFrmArmazenagem.h"
#include "shell/ShellFixture.h"
#include "support/Screenshots.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "shell/FormWorker.h"
#include "toolkit/Funcoes.h"

using namespace testsupport;

namespace {

void serveDemo(ScriptedServer& server)
{
    const QDir demo(QStringLiteral(COLETOR_DEMO_DIR));
    for (const QString& file : demo.entryList({"*.json"}, QDir::Files)) {
        QFile f(demo.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const std::string text = f.readAll().toStdString();
        if (file.endsWith(".post.json"))
            server.onPost(file.chopped(10).toStdString(), ScriptedReply::text(text));
        else if (file != "RegistraDevice.json" && file != "VERSAO.json")
            server.onGet(file.chopped(5).toStdString(), ScriptedReply::text(text));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    const QString folder = screenshotFolder(argc, argv);
    RegistraTelasArmazenagem();

    Shell shell;
    serveDemo(shell.server);
    shell.enrol();
    shell.start();
    shell.form->resize(480, 800);
    shell.login("OPERADOR", "1234");
    shell.form->AbrirEntrada(MenuEntry::Armazenagem);
    auto* tela = qobject_cast<TFrmArmazenagem*>(shell.form->TelaAtiva());
    if (!tela) {
        std::fprintf(stderr, "a tela de armazenagem não abriu (página %s)\n", qPrintable(shell.page()));
        return 1;
    }
    const auto idle = [&] {
        waitUntil([&] { return !tela->Worker().running(); });
        QTest::qWait(300);
    };
    idle();
    QTest::qWait(4500);  // the toasts of the login have gone
    saveScreenshot(shell.form.get(), folder, "armazenagem_principal");

    auto* tarefas = tela->findChild<QTimer*>("TimerTarefas");
    tarefas->setInterval(50);
    tarefas->start();
    waitUntil([&] { return tela->findChild<QWidget*>("Rectarefas")->isVisible(); });
    tarefas->setInterval(10000);
    tarefas->start();
    idle();
    saveScreenshot(shell.form.get(), folder, "armazenagem_tarefas");

    // The scan bar's keyboard: the code layout.
    tap(tela->findChild<QWidget*>("BtTecladoCodBarras"));
    QTest::qWait(300);
    saveScreenshot(shell.form.get(), folder, "armazenagem_teclado");
    FecharTeclado(tela->teclado);
    QTest::qWait(100);

    auto* ed = tela->findChild<QLineEdit*>("EdCodBarras");
    leNoCampo(ed, "5501");
    waitUntil([&] { return tela->findChild<QWidget*>("LayCompoeLote")->isVisible(); });
    idle();
    saveScreenshot(shell.form.get(), folder, "armazenagem_compoe_lote");
    // The address typed on the letter keys, CONFIRMAR still in reach above them.
    tap(tela->findChild<QWidget*>("EdEnderecamento"));
    QTest::qWait(300);
    saveScreenshot(shell.form.get(), folder, "armazenagem_compoe_lote_teclado");
    FecharTeclado(tela->teclado);
    QTest::qWait(100);

    tela->findChild<QPushButton*>(QString::fromUtf8("BtBuscarEndereços"))->click();
    idle();
    saveScreenshot(shell.form.get(), folder, "armazenagem_enderecos");
    tela->findChild<QPushButton*>("Button3")->click();
    idle();
    if (auto* armazem = tela->findChild<QPushButton*>("BtArm1"))
        armazem->click();
    idle();
    saveScreenshot(shell.form.get(), folder, "armazenagem_armazens");
    return 0;
}
