// Renders the receiving screen offscreen at 480 x 800 into PNG files for review:
//   receiving_screenshots <folder>
// the work list, the work list with the keyboard open, the pallets page, its sheet and the counted items.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <cstdio>

#include "TelaEntradaFixture.h"
#include "receiving/ListaNotasEntradas.h"
#include "support/Screenshots.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"

using namespace receivingtest;

namespace {

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QTest::qWait(20);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);

    TelaEntrada t;
    t.start();
    pallet(t.db(), kCarga500, 1, "F");
    pallet(t.db(), kCarga500, 2, "A");
    t.server.onGet("ENTRADASREC", testsupport::ScriptedReply::rows(json::array(
                                      {{{"CODEMP", 3}, {"ORDEMCARGA", 500}, {"NUNOTA", 0}, {"SEQUENCIACOL", 2},
                                        {"PALLET", 1}, {"CODPROD", 10}, {"CONTROLE", ""}}})));
    for (int i = 1; i <= 6; ++i)
        contado(t.db(), kCarga500, 2, i, i % 2 ? "2024-03-31" : "");
    if (!t.abre()) {
        std::fprintf(stderr, "the screen did not open\n");
        return 1;
    }
    settle(4500);  // the menu's toasts have gone
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_lista");
    testsupport::tap(t.child("BtTecladoPedidosOC"));
    t.child<QLineEdit>("EdBuscaOCPedidoDisponivel")->setText("500");
    settle(400);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_lista_teclado");
    FecharTeclado(t.tela()->teclado);
    t.child<QLineEdit>("EdBuscaOCPedidoDisponivel")->clear();
    settle(100);

    int row = -1;
    for (int r = 0; r < t.lista("lvCargaNota")->model()->rowCount(); ++r)
        if (receiving::ChaveDaLinha(t.tagString("lvCargaNota", r)) == kCarga500)
            row = r;
    t.tocaLinha("lvCargaNota", row);
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_pallets");

    testsupport::tap(t.child("BtMenuPALLET"));
    t.opcao(QStringLiteral("+ NOVO PALLET"));
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_pallets_menu");
    t.tela()->MenuSheet()->HideMenu();
    settle(400);

    t.tocaLinha("lvPallets", 0);
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_produtos");
    return 0;
}
