// Renders the main form's pages offscreen into PNG files for review:
//   shell_screenshots <folder>
// configuration (first tab and the connection text), login, menu, the internal-movement sub-menu and
// the update offer.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cstdio>

#include "core/db/LocalSchema.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "shell/TFPrincipal.h"
#include "support/Screenshots.h"
#include "support/Touch.h"
#include "support/TempFolder.h"
#include "toolkit/Funcoes.h"

namespace {

using testsupport::settle;

// A finger on the widget's centre.
void tapCentre(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);

    testsupport::TestDatabase database;
    TDMConn& db = *database.db;
    TFPrincipal form(db, [] { return std::make_unique<TConnWS>(); });
    form.resize(480, 800);
    QSignalSpy started(&form, &TFPrincipal::inicioConcluido);
    form.show();
    started.wait(10000);
    settle(4500);  // the toast has gone
    testsupport::saveScreenshot(&form, folder, "principal_config");
    form.findChild<QPushButton*>("BtConfigTextConn")->click();
    form.findChild<QPlainTextEdit*>("MemConfigCon")->setPlainText(
        R"({"IPSERVER1":"10.0.0.5","PORTA1":"8080","IPSERVER2":"","PORTA2":"","TOKEN":"..."})");
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_config_texto");
    // The manual tab with the letter keyboard open on the primary server.
    form.findChild<QStackedWidget*>("TbCConfig")->setCurrentWidget(form.findChild<QWidget*>("TabItemConfigManual"));
    settle(100);
    tapCentre(form.findChild<QWidget*>("EdIpServer1Config"));
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_config_manual_teclado");

    auto* pages = form.findChild<QStackedWidget*>("TbCPrincipal");
    form.Contexto().DefineNomeColetor("COLETOR 07");
    pages->setCurrentWidget(form.findChild<QWidget*>("TbLogin"));
    form.findChild<QLabel*>("LbNomeColetor")->setText("COLETOR 07");
    testsupport::digita(form.findChild<QLineEdit*>("EdLogin"), "MARIA");
    testsupport::digita(form.findChild<QLineEdit*>("EdSenha"), "1234");
    form.findChild<QLineEdit*>("EdSenha")->setFocus();
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_login");
    tapCentre(form.findChild<QWidget*>("EdSenha"));
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_login_teclado");
    FecharTeclado(form.teclado);

    pages->setCurrentWidget(form.findChild<QWidget*>("TbMenu"));
    form.findChild<QLabel*>("LbOperador1")->setText("MARIA");
    settle(1800);
    testsupport::saveScreenshot(&form, folder, "principal_menu");
    form.findChild<QPushButton*>("BtMovInterna")->click();
    settle(600);
    testsupport::saveScreenshot(&form, folder, "principal_menu_movinterna");
    form.findChild<QPushButton*>("x")->click();
    form.findChild<QPushButton*>("BtMenu")->click();
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_menu_lateral");
    form.findChild<QPushButton*>("BtMenu")->click();
    form.MostrarAtualizacao(10121);
    settle(3000);
    testsupport::saveScreenshot(&form, folder, "principal_atualizacao");
    return 0;
}
