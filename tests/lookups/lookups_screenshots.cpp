// Renders two lookup frames offscreen into PNG files for review:
//   lookups_screenshots <folder>
// the location frame (styled, with its search row) and the partner frame (its search button).
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

#include "core/TDMConn.h"
#include "core/lookups/Buscas.h"
#include "support/TempFolder.h"

namespace {

// Lets the frame just opened settle, grabs the widget with all its children as they stand, and
// prints the path written. An existing file of that name is replaced.
void save(QWidget* screen, const QString& folder, const char* name)
{
    // The wait runs the event loop, so pending layout and paint events are handled before the
    // grab. Without it the picture could show a half-built frame.
    QTest::qWait(50);
    const QString file = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    screen->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    testsupport::TestDatabase database;
    TDMConn& db = *database.db;
    db.execute("INSERT INTO TBLOC (CODLOCAL, DESCRLOCAL) VALUES (1, 'DEPOSITO CENTRAL'), (12, 'LOJA'),"
               " (13, 'LOJA NOVA - AREA DE EXPEDICAO E CONFERENCIA DE CARGAS'), (20, 'AVARIAS');"
               "INSERT INTO TBPARC (CODPARC, NOMEPARC, ATIVO) VALUES ('1', 'JOSE DA SILVA', 'S'),"
               " ('2', 'MARIA APARECIDA DOS SANTOS', 'S'), ('3', 'TRANSPORTES RAPIDO LTDA', 'S')");

    QWidget screen;
    screen.resize(360, 640);
    auto* target = new QLineEdit(&screen);
    auto* area = new QWidget(&screen);
    // Taken after the resize, so the area fills the whole 360 x 640 screen and, being created
    // later, lies above the edit.
    area->setGeometry(screen.rect());
    screen.show();

    TBuscaAmbiente ambiente;
    ambiente.db = &db;
    TFBuscaLocal::ShowListaMaster(area, target, ambiente);
    save(&screen, folder, "busca_local");
    TFBuscaParceiros::ShowListaParceiros(area, target, "C", false, ambiente);
    save(&screen, folder, "busca_parceiros");
    return 0;
}
