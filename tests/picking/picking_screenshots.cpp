// Renders the picking and requisition screens offscreen at 480 x 800 into PNG files for review:
//   picking_screenshots <folder>
// the picking work list (also with the keyboard open), the orders of a load, the product list with its
// badges, the stored pallets of a product, the cut sheet, the compose-lot panel without and with the
// address row and in cut mode, the dock list, the product search, and the requisition list, its products
// and its suggested addresses.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include "LeituraFixture.h"
#include "TelaFinalizaFixture.h"
#include "support/Screenshots.h"
#include "support/Touch.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "shell/FormWorker.h"

using namespace pickingtest;
using namespace picking;
using testsupport::ScriptedReply;

namespace {

using testsupport::settle;

// Writes the addressing mode straight into the local parameter row, with no new download. It is an
// UPDATE, so the row must already exist: without it nothing would change.
void modo(TelaSeparacao& t, int inteiro)
{
    SqlQuery q(t.db(), "UPDATE TBPARAMETROS SET INTEIRO = :I WHERE CHAVE = 'UTILIZAENDERECAMENTO'");
    q.bind("I", inteiro);
    q.exec();
}

// The address button.
void listaEnderecos(TelaSeparacao& t)
{
    testsupport::tap(t.child("BtBuscarEndereços"));
    QTest::qWait(200);
    t.espera();
    settle(300);
}

// Feeds a code into the barcode field and returns once the lookup has ended and the screen has
// settled. The lookup's reply has to be scripted before the call.
void escaneia(TelaSeparacao& t, const char* code)
{
    auto* edit = t.child<QLineEdit>("EdCodBarras");
    testsupport::leNoCampo(edit, QString::fromLatin1(code));
    // espera() also succeeds while nothing has started yet, so this pause gives the read time to
    // start its work. Without it the wait could return at once and the picture would show the page
    // before the lookup.
    QTest::qWait(600);
    t.espera();
    settle(300);
}

}  // namespace

// Walks one running form through its pages, and each picture depends on the page the previous
// steps left open. A step that is added or moved has to return to the page the next one expects.
int main(int argc, char** argv)
{
    // Must be set before the application object is built, since the platform is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    // Set before any widget exists, so that numbers and dates formatted with the default locale
    // come out in the Brazilian style, such as 7,5.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString folder = testsupport::screenshotFolder(argc, argv);

    // Mode 2 is the grouped one. The constructor has already scripted replies for these names; the
    // ones below are set before start() so that no download sees the shorter lists.
    TelaSeparacao t(2);
    t.server.onGet(
        "SEPARACAOCAB",
        ScriptedReply::rows(
            {cabSeparacao(500, 9001, "2", {{"SEQCARGA", 2}, {"NOMEPARC", "SUPERMERCADO BOM PREÇO LTDA"}}),
             cabSeparacao(500, 9002, "2", {{"SEQCARGA", 1}, {"NOMEPARC", "MERCEARIA SÃO JOSÉ"}}),
             cabSeparacao(500, 9004, "2",
                          {{"SEQCARGA", 3}, {"NOMEPARC", "DISTRIBUIDORA DE ALIMENTOS NOSSA SENHORA APARECIDA"}}),
             cabSeparacao(600, 0, "1", {{"DHENVIO", "2024-05-02 11:40:00"}}),
             cabSeparacao(0, 7002, "1", {{"NOMEPARC", "PADARIA PÃO DOURADO"}}),
             cabSeparacao(0, 7003, "1", {{"NOMEPARC", "EMPÓRIO SUL"}, {"DHENVIO", "2024-05-01 17:20:00"}})}));
    // Four products of order 9001, chosen to give different rows: a plain one, one with a pallet
    // quantity, one that will be fully picked, and one with a lot, a mixture and an origin order.
    t.server.onGet("SEPARACAOITE",
                   ScriptedReply::rows(
                       {item(kSeparacao, 500, 9001, 10, "ARROZ AGULHINHA TIPO 1 5KG", 10),
                        item(kSeparacao, 500, 9001, 20, "BISCOITO RECHEADO CHOCOLATE 140G", 200, {{"QTDPALLET", 48}}),
                        item(kSeparacao, 500, 9001, 30, "CAFÉ TORRADO E MOÍDO 500G", 5),
                        item(kSeparacao, 500, 9001, 40, "ÓLEO DE SOJA 900ML", 24,
                             {{"CONTROLE", "L2407"}, {"QTDMISTURA", 2}, {"NUNOTAORIG", 8800}, {"SEQUENCIAORIG", 3}})}));
    // Product 10 lies on two pallets and product 30 on one, while 20 and 40 have none, so the list
    // holds products both with and without stored stock.
    t.server.onGet("ARMAZENAGEMENDXPALLET", ScriptedReply::rows({enderecoPallet(10, "", "P000123", "A1", 60, 9001),
                                                                 enderecoPallet(10, "", "P000124", "A2", 7.5, 9001),
                                                                 enderecoPallet(30, "", "P000200", "C4", 12, 9001)}));
    // Set against the items above, product 10 has 4 picked and 2 as an occurrence out of 10,
    // product 20 has 48 + 48 + 10 = 106 out of 200, product 30 has its full 5, and product 40 has
    // nothing.
    t.server.onGet("SEPARACAOITENSSEPARADOS",
                   ScriptedReply::rows({separado(500, 9001, 10, 4, "u1", {}),
                                        separado(500, 9001, 10, 2, "u2", {{"OCORRENCIA", "S"}}),
                                        separado(500, 9001, 20, 48, "u3"), separado(500, 9001, 20, 48, "u4"),
                                        separado(500, 9001, 20, 10, "u5"), separado(500, 9001, 30, 5, "u6")}));
    t.server.onGet(
        "ATENDEREQUISICAOCAB",
        ScriptedReply::rows({cabRequisicao(41, "1"), cabRequisicao(42, "2", {{"NOMEPARC", "ALMOXARIFADO CENTRAL"}})}));
    t.server.onGet("ATENDEREQUISICAOITE",
                   ScriptedReply::rows({item(kRequisicao, 0, 41, 2001, "LUVA NITRÍLICA TAM. M", 50),
                                        item(kRequisicao, 0, 41, 2002, "FITA ADESIVA 48MM X 50M", 12)}));
    t.start();
    if (!t.abre(MenuEntry::Separacao)) {
        std::fprintf(stderr, "the screen did not open\n");
        return 1;
    }
    settle(4500);  // the menu's toasts have gone
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_lista");
    testsupport::tap(t.child("BtTecladoPedidosOC"));
    settle(400);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_lista_teclado");
    // The keyboard is closed before the next tap, as it could cover the row to be tapped.
    FecharTeclado(t.tela()->teclado);
    settle(100);

    // The row is found by its load number, so the step does not depend on how the screen sorts the
    // list. linhaCom() gives -1 when no row matches.
    t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "ORDEMCARGA", 500));
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_pedidos");

    t.tocaLinha("lvSeparaPed", t.linhaCom("lvSeparaPed", "NUNOTA", 9001));
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_produtos");

    // Measured while the product list is shown and used again for the cut panel further down.
    const int largura = t.lista("lvSeparaProdutos")->viewport()->width();
    // The point matters: 30 pixels from the right edge and 25 from the top opens the action sheet,
    // whereas the tap at {60, 75} further down leads to the stored pallets.
    t.tocaLinha("lvSeparaProdutos", 0, {largura - 30, 25});
    settle(500);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_produtos_corte");
    // The sheet has to be gone before a badge below it can be tapped, hence the pause for it to
    // close.
    t.tela()->MenuSheet()->HideMenu();
    settle(500);

    // The picks and the cuts of a product.
    tocaSelo(t, t.linhaCom("lvSeparaProdutos", "CODPROD", 10), &RegioesProduto::separados);
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_itens_separados");
    // tocaSelo() taps the product list, so the page of picks must be left before the second badge.
    t.toca("BtVoltarItensSeparados");
    tocaSelo(t, t.linhaCom("lvSeparaProdutos", "CODPROD", 10), &RegioesProduto::corte);
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_itens_cortes");
    t.tocaLinha("lvSeparaItensSeparados", 0);
    settle(500);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_itens_cortes_excluir");
    t.tela()->MenuSheet()->HideMenu();
    settle(500);
    t.toca("BtVoltarItensSeparados");

    t.tocaLinha("lvSeparaProdutos", 0, {60, 75});
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_armazenados");
    t.toca("BtVoltarItensArmazenados");

    // The compose-lot panel without and with the address row, in cut mode, the dock list and the product search.
    t.server.onGet("SEPARACAOCODBARRAS",
                   ScriptedReply::rows(json::array({coletando(
                       10, "ARROZ AGULHINHA TIPO 1 5KG",
                       {{"CODVOL", "FD"}, {"DESCRVOLVOA", "FARDO"}, {"QUANTIDADEVOA", 6}, {"NUNOTA", "9001"}})})));
    // "NÃO UTILIZA" and "UTILIZA" show the same panel, without the address row (they differ at the
    // confirmation and the finalisation); the grouped mode adds the row.
    struct Modo {
        // The value written to INTEIRO, which is the zero-based line of the parameter's text.
        int linha;
        const char* nome;
    };
    for (const Modo& m : {Modo{0, "separacao_painel"}, Modo{2, "separacao_painel_agrupado"}}) {
        // Written before the scan so that the panel opens in this mode.
        modo(t, m.linha);
        escaneia(t, "17891000100103");
        testsupport::digita(t.child<QLineEdit>("EdQtde"), "3");
        settle(200);
        testsupport::saveScreenshot(t.form.get(), folder, m.nome);
        // Only the first pass goes back to the products, ready for the next scan. The grouped
        // panel stays open, because the keyboard and dock pictures below are taken from it.
        if (m.linha < 2)
            t.toca("BtVoltarCompoeLote");
    }
    testsupport::tap(t.child("EdQtde"));
    settle(400);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_painel_teclado");
    FecharTeclado(t.tela()->teclado);
    settle(100);
    // The docks come as plain array elements followed by one that carries the status, not as the
    // data rows that ScriptedReply::rows() wraps.
    t.server.onGet("SEPARAPESQUISADOCAS", ScriptedReply::json(json::array(
                                              {{{"DESCRENDRESUMIDA", "DOCA 05 - EXPEDIÇÃO"}, {"CODBARRAS", "DOC-05"}},
                                               {{"DESCRENDRESUMIDA", "DOCA 06 - EXPEDIÇÃO"}, {"CODBARRAS", "DOC-06"}},
                                               {{"DESCRENDRESUMIDA", "BOX 01 - RETIRA"}, {"CODBARRAS", "BOX-01"}},
                                               {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
    listaEnderecos(t);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_docas");
    // Two steps back: from the dock list to the panel, then from the panel to the products, where
    // the next tap is made.
    t.toca("BtVoltarProdxEnd");
    t.toca("BtVoltarCompoeLote");
    t.tocaLinha("lvSeparaProdutos", 0, {largura - 30, 25});
    settle(500);
    // The entry is found by its text, so its place in the sheet does not matter. Hidden labels are
    // found too, hence the visibility test, and the tap goes to the parent, which is the whole
    // entry.
    for (QLabel* l : t.form->findChildren<QLabel*>("lblItemTexto"))
        if (l->text() == "Informar Corte" && l->isVisible())
            testsupport::tap(l->parentWidget());
    // As after a scan, the pause lets the chosen action start before espera() looks for an idle
    // screen.
    QTest::qWait(300);
    t.espera();
    settle(500);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_painel_corte");
    t.toca("BtVoltarCompoeLote");
    t.server.onGet("SEPARAPESQUISAPROD",
                   ScriptedReply::json(json::array({{{"CODPROD", 10}, {"DESCRPROD", "ARROZ AGULHINHA TIPO 1 5KG"}},
                                                    {{"CODPROD", 11}, {"DESCRPROD", "ARROZ PARBOILIZADO TIPO 1 5KG"}},
                                                    {{"CODPROD", 12}, {"DESCRPROD", "ARROZ INTEGRAL 1KG"}},
                                                    {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
    t.toca("BtPesquisaProdCodBarras");
    testsupport::digita(t.child<QLineEdit>("EdPesquisaConvenio"), "ARROZ");
    // Return starts the search; typing the text is followed by no wait of its own.
    QTest::keyClick(t.child<QLineEdit>("EdPesquisaConvenio"), Qt::Key_Return);
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "separacao_pesquisa");
    // Leaves the pages in the reverse order of opening, from search to products, orders and work
    // list. Each toca() waits for the screen to be idle, so the next button is there when it is
    // tapped.
    t.toca("BtPesquisaProdutosVoltar");
    t.toca("BtVoltarProdutos");
    t.toca("BtVoltarPedidos");
    t.toca("BtVoltarContagensDisponiveis");
    settle(200);

    if (!t.abre(MenuEntry::AtendeRequisicao)) {
        std::fprintf(stderr, "the requisition screen did not open\n");
        return 1;
    }
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "requisicao_lista");
    t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 41));
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "requisicao_produtos");

    // The suggested addresses of a requisition's product.
    t.server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows(json::array({coletando(2001, "LUVA NITRÍLICA TAM. M")})));
    t.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", ScriptedReply::rows({enderecoPallet(2001, "", "P000300", "D1", 120),
                                                                      enderecoPallet(2001, "", "P000301", "D2", 35)}));
    // INTEIRO is still 2 from the last pass of the panel loop, so this panel opens in the grouped
    // mode, with the address row that the next step uses.
    escaneia(t, "7891000200103");
    listaEnderecos(t);
    testsupport::saveScreenshot(t.form.get(), folder, "requisicao_enderecos");
    t.toca("BtVoltarProdxEnd");
    t.toca("BtVoltarCompoeLote");

    // Finalising in the mode "UTILIZA": the dock panel, a dock chosen and looked up.
    journal(t.db(), kRequisicao, 0, 41, 2001, 50, 50, "S");
    journal(t.db(), kRequisicao, 0, 41, 2002, 12, 12, "S");
    t.db().execute("UPDATE TBPARAMETROS SET INTEIRO = 1 WHERE CHAVE = 'UTILIZAENDERECAMENTO'");
    t.server.onGet("SEPARAPESQUISADOCAS", ScriptedReply::json(json::array(
                                              {{{"CODBARRAS", "DC05"}, {"DESCRENDRESUMIDA", "DOCA 05 - EXPEDIÇÃO"}},
                                               {{"CODBARRAS", "DC07"}, {"DESCRENDRESUMIDA", "DOCA 07 - EXPEDIÇÃO"}},
                                               {{"CODBARRAS", "BX12"}, {"DESCRENDRESUMIDA", "BOX 12 - RETIRA"}},
                                               {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
    // Answers the lookup of the dock chosen below, so its barcode has to be that of the second
    // dock in the list above, DC07.
    t.server.onGet(
        "ENDERECOARMAZEM",
        ScriptedReply::rows(json::array(
            {{{"CODEND", 31}, {"DESCRENDRESUMIDA", "DOCA 07 - EXPEDIÇÃO"}, {"CODBARRAS", "DC07"}, {"CODEMP", 3}}})));
    t.toca("BtMenu");
    settle(500);
    testsupport::saveScreenshot(t.form.get(), folder, "requisicao_menu_finalizar");
    // Taps the first visible entry of the sheet, so the sheet must be open already and finalising
    // must be its first entry.
    tocaItemDoMenu(t);
    settle(500);
    // Rows count from zero, so row 1 is DC07. Return in the address field then starts the lookup
    // answered above.
    t.tocaLinha("LvBuscaDocas", 1);
    QTest::keyClick(t.child<QLineEdit>("EdEndFinaliza"), Qt::Key_Return);
    t.espera();
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, "requisicao_finalizar_doca");
    return 0;
}
