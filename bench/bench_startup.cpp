// The start-up of an enrolled device, offscreen, on an up-to-date database: from the start of main()
// (before the database is opened) until the login page is shown filled with the last operator's name and
// its wait overlay is gone (the 0.7 s logo animation and the second upkeep included). Prints the figures;
// asserts nothing about time, but ends with 1 when the login page was not reached.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>

#include <cstdio>
#include <memory>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "shell/TFPrincipal.h"
#include "support/TempFolder.h"

int main(int argc, char** argv)
{
    QElapsedTimer timer;
    timer.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // The file as a device has it after a first start: made before the clock matters, then closed.
    testsupport::TempFolder folder;
    {
        TDMConn setup(folder.path(), testsupport::testPassword());
        CertificaBanco(setup);
        setup.execute("INSERT INTO CSERVER (SERVER1, PORT1, TOKEN, DEVICE, VALIDADO, USUARIO) "
                      "VALUES ('127.0.0.1', '1', 'T', 'D', 'S', 'COLETOR')");
        setup.execute("INSERT INTO TB_ULTIMOLOGIN (NOME) VALUES ('MARIA')");
    }
    const double prepared = timer.nsecsElapsed() / 1e6;

    timer.restart();
    QApplication app(argc, argv);
    TDMConn db(folder.path(), testsupport::testPassword());
    const double opened = timer.nsecsElapsed() / 1e6;
    TFPrincipal form(db, [] { return std::make_unique<TConnWS>(); });
    QSignalSpy started(&form, &TFPrincipal::inicioConcluido);
    form.show();
    const bool done = started.wait(10000);
    QApplication::processEvents();
    auto* pages = form.findChild<QStackedWidget*>("TbCPrincipal");
    auto* login = form.findChild<QLineEdit*>("EdLogin");
    const bool ready = done && pages->currentWidget()->objectName() == QLatin1String("TbLogin") &&
                       login->text() == QLatin1String("MARIA") && !form.FAguarde.FVisible();
    const double finished = timer.nsecsElapsed() / 1e6;

    std::printf("(file prepared outside the measure:       %7.1f ms)\n", prepared);
    std::printf("application and database opened:         %7.1f ms\n", opened);
    std::printf("login page filled, overlay gone:          %7.1f ms   (0.7 s logo animation included)%s\n", finished,
                ready ? "" : "  [login page NOT reached]");
    return ready ? 0 : 1;
}
