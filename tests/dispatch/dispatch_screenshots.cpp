// Renders the dispatch screen offscreen at 480 x 800 into PNG files for review:
//   dispatch_screenshots <folder>
// the work list, the orders of a load, the product page, the product search, a product's checked items, the cut page
// and its panel, the compose-lot panel, a volume, the product page with volumes, the comparison, the label previews, a
// label page as printed (rendered by pdftoppm) and the loading screen.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include <gtest/gtest.h>

#include "PaginasPdf.h"
#include "TelaEmbarqueFixture.h"
#include "TelaExpedicaoFixture.h"
#include "dispatch/ConferenciaExpedicao.h"
#include "dispatch/TPDFPrint.h"
#include "support/Screenshots.h"
#include "toolkit/ActionSheet.h"
#include "shell/FormWorker.h"

using namespace dispatchtest;
using testsupport::ScriptedReply;

namespace {

using testsupport::settle;

// An item conferred on the order 345 as the screen records a scan: its code or pallet label, the time it was
// read, its unit and quantity, in the volume given (0: outside any volume).
// A requested item of the order 345 with its own product.
json itemDoPedido(int codprod, const char* descr, double qtd)
{
    json item = itemPedido(kPedido345, codprod, qtd);
    item["DESCRPROD"] = descr;
    item["CODBARRASPRO"] = "789100" + std::to_string(codprod);
    return item;
}

void confere(TDMConn& db, const char* idmobile, int volume, const char* codprod, const char* descr, double qtd,
             const char* codbarra, const char* idpallet = "")
{
    dispatch::ItemExpedicao item;
    item.CODPROD = codprod;
    item.DESCRPROD = descr;
    item.TIPCONTEST = "N";
    item.CODBARRA = codbarra;
    item.IDPALLET = idpallet;
    item.CODVOL = "UN";
    item.DESCRVOL = "UNIDADE";
    item.QUANTIDADE = 1;
    item.QTDNEG = qtd;
    item.QTDNEGVOA = qtd;
    item.IDMOBILE = idmobile;
    item.CODPARC = "501";
    item.RAZAOSOCIAL = "ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS";
    item.NUNOTA = kPedido345.NUNOTA;
    item.NUNOTAORIG = 300;
    item.SEQUENCIAORIG = 2;
    item.origem = dispatch::kOrigemProduto;
    dispatch::GravaItemExpedido(db, kPedido345, item, volume);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);

    {
        TelaExpedicao t;
        t.server.onGet(
            "EXPEDICAOCAB",
            ScriptedReply::rows(json::array(
                {cabecalho(1, 0, 345,
                           {{"NOMEPARC", "ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS"},
                            {"CODENDDOCA", "31"},
                            {"DESCRENDRESUMIDA", "DOCA 03"}}),
                 // A load comes as the rows of its orders, each with its order number and partner (the
                 // work list shows the load once).
                 cabecalho(1, 77, 4001,
                           {{"CODPARC", 501},
                            {"NOMEPARC", "ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS"},
                            {"SEQCARGA", 1},
                            {"CODSTATUSCOL", 6},
                            {"PLACA", "RTA4F21"},
                            {"MARCAMODELO", "VOLVO FH 540"},
                            {"DHENVIO", "2026-12-15 09:10:00"}}),
                 cabecalho(1, 77, 4002,
                           {{"CODPARC", 502},
                            {"NOMEPARC", "MERCEARIA SÃO JORGE"},
                            {"SEQCARGA", 2},
                            {"CODSTATUSCOL", 6},
                            {"PLACA", "RTA4F21"},
                            {"MARCAMODELO", "VOLVO FH 540"},
                            {"DHENVIO", "2026-12-15 09:10:00"}}),
                 cabecalho(1, 0, 346, {{"NOMEPARC", "MERCEARIA SÃO JORGE"}, {"DHENVIO", "2026-12-14 16:05:30"}})})));
        t.server.onGet("EXPEDICAOITE",
                       ScriptedReply::rows(
                           json::array({itemPedido(kPedido345, 10, 5000), itemDoPedido(20, "FEIJÃO CARIOCA 1KG", 24),
                                        itemDoPedido(30, "MACARRÃO ESPAGUETE 500G", 12)})));
        if (!t.abre()) {
            std::fprintf(stderr, "the screen did not open\n");
            return 1;
        }
        settle(4500);  // the menu's toasts have gone
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_lista");

        // The orders of a load.
        t.tela()->CriaListaPedidos(77);
        t.espera();
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_pedidos");
        t.toca("Button1");
        t.espera();
        settle(300);

        // Two pallets of rice read by their labels and a box of beans by its code, outside any volume, and a
        // closed volume with six packs of pasta.
        confere(t.db(), "a1", 0, "10", "ARROZ 5KG", 240, "7891000100103", "P1");
        confere(t.db(), "a2", 0, "10", "ARROZ 5KG", 240, "7891000100103", "P2");
        confere(t.db(), "b1", 0, "20", "FEIJÃO CARIOCA 1KG", 12, "7891000200209");
        volume(t.db(), kPedido345, 1, "F");
        confere(t.db(), "v1", 1, "30", "MACARRÃO ESPAGUETE 500G", 6, "7891000300305");
        t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 345));
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_produtos");

        // The product search by name.
        t.toca("BtPesquisaProdCodBarras");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_pesquisa");
        t.toca("BtPesquisaProdutosVoltar");
        settle(300);
        // The items checked of a product.
        t.tocaLinha("lvSeparaProdutos", t.linhaCom("lvSeparaProdutos", "CODPROD", 20));
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_itens_separados");
        t.toca("BtItensSeparadosVoltar");
        settle(300);
        // A cut: its page, then its panel for a scanned product.
        t.toca("BtMenuProdutos");
        t.tocaOpcao("INFORMAR CORTE");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_corte");
        t.server.onGet("SEPARACAOCODBARRASITENSSEPARADOS",
                       ScriptedReply::rows(
                           json::array({linhaCodBarras(10, 6, {{"IDPALLET", "555"}, {"QTDE", 1}, {"QTDEVOA", 30}})})));
        t.escaneia("EdCodBarrasCorte", "555");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_painel_corte");
        t.toca("BtVoltarCompoeLoteCorte");
        t.toca("BtVoltarCorte");
        settle(300);

        t.escaneia("EdCodBarras", "7891000");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_painel");
        t.toca("BtVoltarCompoeLote");

        t.toca("BtMenuProdutos");
        settle(400);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_menu");
        t.tocaOpcao("+ NOVO VOLUME");
        t.escaneia("EdCodBarrasVOLUME", "7891000");
        t.toca("BtConfirmarLote");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_volume");
        t.toca("BtVoltarVolume");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_produtos_volumes");

        t.toca("BtMenuProdutos");
        t.tocaOpcao("COMPARATIVO");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_comparativo");
        t.toca("BtVoltarComparativo");
    }

    // The labels of an order conferred in two closed volumes: the order label counts them, one label each.
    {
        TelaExpedicao t;
        t.server.onGet("EXPEDICAOCAB",
                       ScriptedReply::rows(json::array({cabecalho(
                           1, 0, 345, {{"CODPARC", 501}, {"NOMEPARC", "ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS"}})})));
        volume(t.db(), kPedido345, 1, "F");
        confere(t.db(), "v1", 1, "10", "ARROZ 5KG", 240, "7891000100103", "P1");
        volume(t.db(), kPedido345, 2, "F");
        confere(t.db(), "v2", 2, "10", "ARROZ 5KG", 240, "7891000100103", "P2");
        if (!t.abrePedido345()) {
            std::fprintf(stderr, "the order of the labels did not open\n");
            return 1;
        }
        settle(4500);  // the menu's toasts have gone
        t.toca("BtMenuProdutos");
        t.tocaOpcao("ETIQUETA DO PEDIDO");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_etiqueta_pedido");
        // A device without a PDF viewer: the operator is told where the label file is.
        TPDFPrint::DefineVisualizador([](const QUrl&) { return false; });
        t.toca("Rectangle10");
        settle(300);
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_etiqueta_sem_visualizador");
        t.tocaBotaoMensagem(0);
        TPDFPrint::DefineVisualizador([](const QUrl&) { return true; });
        // The label page as a printer gets it.
        const auto pdf = t.db().file().parent_path() / "Expedicao.pdf";
        saidaDe(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                 caminho(pdf), folder + QStringLiteral("/expedicao_etiqueta_pagina")});
        std::printf("%s/expedicao_etiqueta_pagina.png\n", qPrintable(folder));
        // A printed page: no control on it; its line names the text printed on its first page.
        const std::vector<QString> paginas = textoDasPaginas(pdf);
        testsupport::addCaptionsLine(folder, QStringLiteral("expedicao_etiqueta_pagina"),
                                     paginas.empty() ? QStringList{} : QStringList{paginas.front()});
        t.toca("Image22");
        settle(4500);  // the confirmation's toast has gone

        t.toca("BtMenuProdutos");
        t.tocaOpcao("ETIQUETA DE VOLUME");
        settle(300);
        // One label for each of the two volumes.
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_etiquetas_volume");
        t.toca("Image22");
    }

    // An order whose label is asked for and confirmed, opened again: the scan row has gone, FINALIZAR shows.
    {
        TelaExpedicao t;
        t.switchLigado("BTFINALIZAR", "IMPRIME ETIQUETA");
        confere(t.db(), "e1", 0, "10", "ARROZ 5KG", 40, "7891000100103");
        if (!t.abrePedido345() || !t.toca("BtMenuProdutos") || !t.tocaOpcao("ETIQUETA DO PEDIDO") ||
            !t.toca("Rectangle10") || !t.toca("Image22") || !t.toca("BtVoltarProdutos") ||
            !t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 345))) {
            std::fprintf(stderr, "the order label was not confirmed\n");
            return 1;
        }
        settle(4500);  // the confirmation's toast has gone
        testsupport::saveScreenshot(t.form.get(), folder, "expedicao_produtos_etiquetado");
    }

    // Loading: a load with two labels scanned.
    {
        TelaEmbarque e;
        if (!e.abre()) {
            std::fprintf(stderr, "the loading screen did not open\n");
            return 1;
        }
        settle(4500);
        testsupport::saveScreenshot(e.form.get(), folder, "embarque_lista");
        e.tocaLinha("lvOCPedidoDisponivel", 0);
        e.escaneia("2000088");
        e.server.onGet("EMBARQUECODBARRAS",
                       ScriptedReply::rows(json::array({item("2000089", "MACARRÃO ESPAGUETE 500G", "3")})));
        e.escaneia("2000089");
        settle(300);
        testsupport::saveScreenshot(e.form.get(), folder, "embarque_produtos");
        e.escaneia("2000089");
        settle(300);
        testsupport::holdToast(e.form.get());
        testsupport::saveScreenshot(e.form.get(), folder, "embarque_etiqueta_repetida");
    }
    return 0;
}
