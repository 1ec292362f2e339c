// Renders the receiving screen offscreen at 480 x 800 into PNG files for review:
//   receiving_screenshots <folder>
// the work list, the work list with the keyboard open, the pallets page, its sheet, the counted items, the
// product search by name, the compose-lot panel (also with the keyboard open on its validity) and its unit
// lookup,
// the comparison (both sections, a corrected badge), the occurrence grid and the occurrence editor.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <cstdio>

#include "ConferenciaFixture.h"
#include "TelaEntradaFixture.h"
#include "receiving/ConferenciaItens.h"
#include "receiving/ListaNotasEntradas.h"
#include "support/Screenshots.h"
#include "support/Touch.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "shell/FormWorker.h"

using namespace receivingtest;

namespace {

using testsupport::settle;

// A product counted on a pallet, recorded as the compose-lot panel records it: its unit, the quantity typed in
// it (lastro times camadas where they were typed) and its validity.
struct Contagem {
    const char* codprod;
    const char* descr;
    const char* codvol;
    const char* descrvol;
    double fator;
    double lastro, camadas, quantidade;
    const char* validade;  // "yyyy-mm-dd", or empty
};

void conta(TDMConn& db, const ChaveDocumento& carga, int pallet, const Contagem& c)
{
    receiving::TProdutoContado item;
    item.NovoItem();
    receiving::TProduto produto;
    produto.FCodprod = c.codprod;
    produto.FDescrprod = c.descr;
    produto.FCodVolPadrao = "UN";
    produto.FDescrVolPadrao = "UNIDADE";
    produto.FTipContEst = "N";
    item.Produto = produto;
    item.Unidade = receiving::TUnidade{{}, c.codvol, c.descrvol, c.fator, "M"};
    item.FLastroTela = c.lastro;
    item.FCamadasTela = c.camadas;
    item.FQtdContadaTela = c.quantidade;
    item.FDtValidade = c.validade;
    receiving::Gravar(db, item, carga, pallet);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);

    TelaEntrada t;
    t.start();
    pallet(t.db(), kCarga500, 1, "F");
    pallet(t.db(), kCarga500, 2, "A");
    t.server.onGet("ENTRADASREC", testsupport::ScriptedReply::rows(json::array({{{"CODEMP", 3},
                                                                                 {"ORDEMCARGA", 500},
                                                                                 {"NUNOTA", 0},
                                                                                 {"SEQUENCIACOL", 2},
                                                                                 {"PALLET", 1},
                                                                                 {"CODPROD", 10},
                                                                                 {"CONTROLE", ""}}})));
    // The open pallet 2 holds four products counted on it, each in its own unit.
    for (const Contagem& c : {Contagem{"10", "ARROZ TIPO 1 5KG", "FD", "FARDO", 6, 8, 5, 40, "2027-03-31"},
                              Contagem{"11", "ÓLEO DE SOJA 900ML", "CX", "CAIXA", 20, 4, 3, 12, "2027-01-15"},
                              Contagem{"12", "AÇÚCAR CRISTAL 2KG", "UN", "UNIDADE", 1, 0, 0, 30, ""},
                              Contagem{"20", "FEIJÃO CARIOCA 1KG", "FD", "FARDO", 10, 5, 5, 25, "2027-06-30"}})
        conta(t.db(), kCarga500, 2, c);
    // The items of the note 9001 as the load's opening downloads them, for its comparison.
    const auto itemDaNota = [](int codprod, const char* descr, const char* controle, int qtd) {
        return json{{"CODEMP", 3},          {"ORDEMCARGA", 500},  {"NUNOTA", 9001},
                    {"SEQUENCIACOL", 2},    {"CODPROD", codprod}, {"DESCRPROD", descr},
                    {"CONTROLE", controle}, {"CODVOLPRO", "UN"},  {"CODBARRASPRO", "789" + std::to_string(codprod)},
                    {"QTDNEG", qtd}};
    };
    t.server.onGet("ENTRADASITE",
                   testsupport::ScriptedReply::rows(json::array({itemDaNota(10, "ARROZ TIPO 1 5KG", "", 12),
                                                                 itemDaNota(11, "ÓLEO DE SOJA 900ML", "L0724", 6),
                                                                 itemDaNota(12, "AÇÚCAR CRISTAL 2KG", "", 24)})));
    if (!t.abre()) {
        std::fprintf(stderr, "the screen did not open\n");
        return 1;
    }
    settle(4500);  // the menu's toasts have gone
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_lista");
    testsupport::tap(t.child("BtTecladoPedidosOC"));
    testsupport::digita(t.child<QLineEdit>("EdBuscaOCPedidoDisponivel"), "500");
    settle(400);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_lista_teclado");
    FecharTeclado(t.tela()->teclado);
    testsupport::digita(t.child<QLineEdit>("EdBuscaOCPedidoDisponivel"), QString());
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

    // The product search by name, with what the server found.
    t.server.onGet("ENTRADASPESQUISAPROD",
                   testsupport::ScriptedReply::json(json::array({{{"CODPROD", 10}, {"DESCRPROD", "ARROZ TIPO 1 5KG"}},
                                                                 {{"CODPROD", 11}, {"DESCRPROD", "ARROZ INTEGRAL 1KG"}},
                                                                 {{"STATUS", "OK"}, {"CODSTATUS", "100"}}})));
    t.toca("BtPesquisaProdCodBarras");
    testsupport::digita(t.child<QLineEdit>("EdPesquisaConvenio"), "ARROZ");
    QTest::keyClick(t.child<QLineEdit>("EdPesquisaConvenio"), Qt::Key_Return);
    t.espera();
    FecharTeclado(t.tela()->teclado);
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_pesquisa");
    t.toca("BtPesquisaProdutosVoltar");
    settle(300);

    // A scan of a product with a lot and two units: the compose-lot panel, then its unit lookup.
    auto volume = [](const char* codvol, const char* descr, int quantidade) {
        return json{{"CODPROD", 4105},
                    {"DESCRPROD", "LEITE UHT INTEGRAL 1L"},
                    {"CODVOLPADRAO", "UN"},
                    {"ATIVOPRO", "S"},
                    {"USALOCAL", "N"},
                    {"TIPCONTEST", "L"},
                    {"USALOTEDTVAL", "S"},
                    {"CODPRODMATRIZ", "0"},
                    {"CONTROLE", "L2024-031"},
                    {"CODVOL", codvol},
                    {"DIVIDEMULTIPLICA", "M"},
                    {"QUANTIDADE", quantidade},
                    {"CODBARRA", "7891000004105"},
                    {"DESCRVOLPADRAO", "UNIDADE"},
                    {"DESCRVOLVOA", descr},
                    {"LASTRO", 8},
                    {"CAMADAS", 5},
                    {"IDPALLET", "0"},
                    {"QTD", 0},
                    {"QTDVOA", 0},
                    {"DTVAL", ""},
                    {"FLGSOLICITADO", "S"}};
    };
    t.server.onGet("ENTRADASCODBARRAS", testsupport::ScriptedReply::rows(
                                            json::array({volume("CX", "CAIXA", 12), volume("UN", "UNIDADE", 1)})));
    testsupport::digita(t.child<QLineEdit>("EdCodBarras"), "7891000004105");
    settle(600);
    t.espera();
    testsupport::digita(t.child<QLineEdit>("EdLastro"), "8");
    testsupport::digita(t.child<QLineEdit>("EdCamadas"), "5");
    FecharTeclado(t.tela()->teclado);
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_compoe_lote");
    // The validity typed on its keys: the date layout.
    for (QWidget* validade : t.form->findChildren<QWidget*>(QStringLiteral("EdDtVcto")))
        if (validade->isVisible())
            testsupport::tap(validade);
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_compoe_lote_teclado_validade");
    FecharTeclado(t.tela()->teclado);
    settle(100);
    testsupport::tap(t.child("EdUnidade"));
    settle(400);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_compoe_lote_unidades");
    // The comparison of a note: one item as counted, one short with a shortage occurrence (a corrected
    // badge), one never counted, and a product counted without being ordered.
    conferido(t.db(), kNota9001, 1, 10, 10);
    conferido(t.db(), kNota9001, 1, 11, 6, "", "L0724");
    conferido(t.db(), kNota9001, 1, 20, 3);
    ocorrencia(t.db(), kNota9001, "250301101010ap121", 10, 2, "F");
    t.db().execute("INSERT INTO TBCFTEL (NOMETELA, OBJETO, OBJETIVO, ATIVO) VALUES ('CONFEREENTRADA', "
                   "'BTFINALIZARCOMPARATIVO', 'GERA OCORRÊNCIA DE NÃO SOLICITADO', 'S')");
    t.tela()->EstadoEntrada().GCarga->SetID(3, 500, 9001, 2, "C");
    t.tela()->ComparativoConferencia(3, 500, 2, 9001);
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_comparativo");

    t.server.onGet("ENTRADASCODBARRAS",
                   testsupport::ScriptedReply::rows(json::array({{{"CODPROD", "10"},
                                                                  {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                                                                  {"CODVOLPADRAO", "UN"},
                                                                  {"DESCRVOLPADRAO", "UNIDADE"},
                                                                  {"TIPCONTEST", "N"},
                                                                  {"CODVOL", "FD"},
                                                                  {"DESCRVOLVOA", "FARDO COM 6"},
                                                                  {"DIVIDEMULTIPLICA", "M"},
                                                                  {"QUANTIDADE", 6},
                                                                  {"CODPRODMATRIZ", 0}}})));
    t.tela()->InformarOcorrencia(
        {{"CODEMP", 3}, {"ORDEMCARGA", 500}, {"NUNOTA", 9001}, {"CODPROD", 10}, {"CONTROLE", ""}});
    t.espera();
    settle(300);
    t.espera();
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_ocorrencias");
    testsupport::tap(t.child("BtAddOcorrencia"));
    testsupport::digita(t.child<QLineEdit>("EdQtdeOcorrenciaUnidade"), "2");
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "entrada_ocorrencia_edicao");
    return 0;
}
