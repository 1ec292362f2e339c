// Renders two lookup frames offscreen into PNG files for review:
//   lookups_screenshots <folder>
// the location frame (styled, with its search row) and the partner frame (its search button).
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "shell/ContextoTela.h"
#include "shell/lookups/Buscas.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "shell/FormWorker.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);

    testsupport::TestDatabase database;
    TDMConn& db = *database.db;
    db.execute("INSERT INTO TBLOC (CODLOCAL, DESCRLOCAL) VALUES (1, 'DEPOSITO CENTRAL'), (12, 'LOJA'),"
               " (13, 'LOJA NOVA - AREA DE EXPEDICAO E CONFERENCIA DE CARGAS'), (20, 'AVARIAS');"
               "INSERT INTO TBPARC (CODPARC, NOMEPARC, ATIVO) VALUES ('1', 'JOSE DA SILVA', 'S'),"
               " ('2', 'MARIA APARECIDA DOS SANTOS', 'S'), ('3', 'TRANSPORTES RAPIDO LTDA', 'S')");

    QWidget screen;
    screen.resize(480, 800);
    auto* target = new QLineEdit(&screen);
    auto* area = new QWidget(&screen);
    area->setGeometry(screen.rect());
    screen.show();

    TContextoTela contexto(
        screen, db, [] { return std::make_unique<TConnWS>(); }, nullptr, nullptr);
    const TBuscaAmbiente ambiente(contexto, nullptr);
    TFBuscaLocal::ShowListaMaster(area, target, ambiente);
    testsupport::saveScreenshot(&screen, folder, "busca_local");
    TFBuscaParceiros::ShowListaParceiros(area, target, "C", false, ambiente);
    testsupport::saveScreenshot(&screen, folder, "busca_parceiros");
    return 0;
}
