// Builds the main form offscreen on an up-to-date database of an enrolled device and measures how long
// it takes until the login page is active and shown, then until the start-up has finished (the logo
// animation of 0.7 s and the second upkeep included). Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStackedWidget>

#include <cstdio>

#include "core/db/LocalSchema.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "shell/TFPrincipal.h"
#include "support/TempFolder.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestDatabase database;  // the whole schema: the upkeeps find nothing to do
    database.db->execute("INSERT INTO CSERVER (SERVER1, PORT1, TOKEN, DEVICE, VALIDADO, USUARIO) "
                         "VALUES ('127.0.0.1', '1', 'T', 'D', 'S', 'COLETOR')");

    QElapsedTimer timer;
    timer.start();
    TFPrincipal form(*database.db, [] { return std::make_unique<TConnWS>(); });
    const double created = timer.nsecsElapsed() / 1e6;
    QSignalSpy started(&form, &TFPrincipal::inicioConcluido);
    form.show();
    QApplication::processEvents();
    auto* pages = form.findChild<QStackedWidget*>("TbCPrincipal");
    const bool loginActive = pages->currentWidget()->objectName() == QLatin1String("TbLogin");
    const double shown = timer.nsecsElapsed() / 1e6;
    started.wait(10000);
    const double finished = timer.nsecsElapsed() / 1e6;

    std::printf("main form created:                      %7.1f ms\n", created);
    std::printf("shown, first upkeep done, login active: %7.1f ms   (target < 500 ms)%s\n", shown,
                loginActive ? "" : "  [login page not active]");
    std::printf("start-up finished (0.7 s logo included): %6.1f ms\n", finished);
    return 0;
}
