// Renders the inventory screen offscreen at 480 x 800 into PNG files for review:
//   inventory_screenshots <folder>
// the counts list, the counted products with their badges, the entry panel of a label, the scans and the
// search by name.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include "TelaInventarioFixture.h"
#include "support/Screenshots.h"
#include "shell/FormWorker.h"

using namespace inventariotest;

namespace {

using testsupport::settle;

}  // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so this must come
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    const QString folder = screenshotFolder(argc, argv);

    // Declared after the application: widgets need one to exist, and reverse destruction order
    // takes the form down before it.
    Tela t;
    // Takes the place of the single count scripted by the constructor. The second count differs in
    // date, sequence and location and is a partial one, so the two rows look different.
    t.server.onGet("INVENTARIO", ScriptedReply::rows(json::array({{{"DTCONTAGEM", "2024-03-05"},
                                                                   {"SEQUENCIA", 2},
                                                                   {"CODEMP", 3},
                                                                   {"NOMEFANTASIA", "MATRIZ"},
                                                                   {"CODLOCAL", 101},
                                                                   {"DESCRLOCAL", "DEPÓSITO"},
                                                                   {"DISPONIVEL", "S"},
                                                                   {"CONTAGEMPARCIAL", "N"}},
                                                                  {{"DTCONTAGEM", "2024-03-04"},
                                                                   {"SEQUENCIA", 1},
                                                                   {"CODEMP", 3},
                                                                   {"NOMEFANTASIA", "MATRIZ"},
                                                                   {"CODLOCAL", 102},
                                                                   {"DESCRLOCAL", "PICKING LOJA"},
                                                                   {"DISPONIVEL", "S"},
                                                                   {"CONTAGEMPARCIAL", "S"}}})));
    // All four products carry the keys of the first count, the one opened below.
    json rec = json::array();
    const std::pair<int, const char*> produtos[] = {
        {10, "FEIJÃO CARIOCA"}, {20, "ARROZ AGULHINHA 5KG"}, {30, "AÇÚCAR REFINADO 1KG"}, {40, "ÓLEO DE SOJA 900ML"}};
    // Product 10 alone is in RUA A and product 20 alone has RECONTAR "P", which gives the location
    // filter two places to list and the product rows differing recount values.
    for (const auto& [cod, descr] : produtos)
        rec.push_back({{"DTCONTAGEM", "2024-03-05"},
                       {"SEQUENCIA", 2},
                       {"CODEMP", 3},
                       {"CODLOCAL", 101},
                       {"CODPROD", cod},
                       {"DESCRPROD", descr},
                       {"CONTROLE", ""},
                       {"LOCALIZACAO", cod == 10 ? "RUA A" : "RUA B"},
                       {"TIPCONTEST", "N"},
                       {"RECONTAR", cod == 20 ? "P" : "S"}});
    // Scripted before abre(), whose opening downloads both the counts and their products.
    t.server.onGet("INVENTARIOREC", ScriptedReply::rows(rec));
    t.start();
    if (!t.abre()) {
        std::fprintf(stderr, "the screen did not open\n");
        return 1;
    }
    settle(4500);
    saveScreenshot(t.form.get(), folder, "inventario_contagens");
    t.tocaLinha("lvCTEDisponivel", 0);
    // A line already sent, beside the pending one the label adds: 4 units and 48 in standard
    // units, so 12 each. CODUSU is 12, the logged-in user, because the product list sums only the
    // operator's own lines.
    t.db().execute(
        "INSERT INTO TBINVENTITE (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, DESCRPROD, CODVOLPADRAO, "
        "DESCRVOLPADRAO, QTD, QTDVOA, CODUSU, IDMOBILE, ENVIADO, SEQUENCIABIPE, CONTROLE) VALUES "
        "('2024-03-05', 2, 3, 101, 30, 'AÇÚCAR REFINADO 1KG', 'UN', 'UNIDADE', 48, 4, 12, 'x1', 'S', 1, '')");
    // The label only opens the entry panel; its line is written by the tap on BtConfirmarLote
    // further down, after the picture of the panel.
    t.bipa(QString::fromUtf8(kEtiqueta));
    settle(300);
    saveScreenshot(t.form.get(), folder, "inventario_painel_etiqueta");
    t.toca("BtConfirmarLote");
    settle(3500);
    saveScreenshot(t.form.get(), folder, "inventario_produtos");
    t.toca("BtFiltrarLOCALIZACAO");
    settle(300);
    saveScreenshot(t.form.get(), folder, "inventario_filtro_localizacao");
    // The location panel closes by a tap on the layer behind it. The panel rests at the bottom, so
    // a point 20 pixels from the top and halfway across is background: x = 240 for a layer 480
    // wide.
    QWidget* fundo = t.child("LayProdFiltrarLocalizacao");
    tapAt(t.form.get(), fundo->mapTo(t.form.get(), QPoint(fundo->width() / 2, 20)));
    // The panel slides down before its layer hides; a tap made earlier would land on the layer and
    // not on the product row.
    t.espera();
    t.tocaLinha("lvCTEIteSint", 0);
    settle(300);
    saveScreenshot(t.form.get(), folder, "inventario_bipagens");
    // Back to the products layer, where the scans' panel no longer lies over the list.
    t.toca("BtVoltarBipagens");
    settle(300);
    // The search of the counted products by name.
    t.toca("SpeedButton2");
    settle(300);
    saveScreenshot(t.form.get(), folder, "inventario_pesquisa");
    return 0;
}
