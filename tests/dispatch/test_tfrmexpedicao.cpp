// The dispatch screen through the main form: the operator's taps and scans on the real widgets, what
// they see, what reached the local tables and the scripted server.
#include <gtest/gtest.h>

#include "TelaExpedicaoFixture.h"
#include <QPointer>

#include "core/db/TDMConn.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/KelmShowMessage.h"

using namespace dispatchtest;
using testsupport::ReplyGate;
using testsupport::ScriptedReply;
using testsupport::firstColumn;

namespace {

// Takes the method from the request itself and cuts by length without comparing the text, so it is
// meant for targets under the usual service path. A target shorter than the prefix makes substr
// throw.
std::string caminho(const testsupport::RecordedRequest& r)
{
    const std::string prefix = "/Kelm/rest/TSMCOLETORKELM/" + r.serverMethod + "/";
    return r.target.substr(prefix.size());
}

// The sub-page the product page's header shows: the scan row ("TbiProduto") or the cut's ("TbiCorte").
QString subPagina(TelaExpedicao& t)
{
    return t.w<QStackedWidget>("TabControlExpDisponivel")->currentWidget()->objectName();
}

// The options of the product page: "+ NOVO VOLUME", "INFORMAR CORTE".
bool novoVolume(TelaExpedicao& t) { return t.toca("BtMenuProdutos") && t.tocaOpcao("+ NOVO VOLUME"); }
// The menu has to be open before an option can be tapped, and the && keeps that order. A failed
// first tap gives false at once, which the caller's assertion reports.
bool abreCorte(TelaExpedicao& t) { return t.toca("BtMenuProdutos") && t.tocaOpcao("INFORMAR CORTE"); }

}  // namespace

// Opening an order downloads its requested items and shows its product page, empty as long as
// nothing is conferred. The row is found by its NUNOTA and not by position, so the sorting of the
// list does not matter here.
TEST(TFrmExpedicao, OpeningListsTheWorkAndAnOrderOpensItsProductPage)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abre());
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
    ASSERT_EQ(t.linhas("lvOCPedidoDisponivel").size(), 2u);
    EXPECT_FALSE(t.w("LbOCPedidoNaoLocalizado")->isVisible());
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 345)));
    EXPECT_EQ(t.pagina(), "TbProduto");
    EXPECT_EQ(t.w<QLabel>("LbIdePEDIDOouOC")->text(), "Pedido: 345");
    EXPECT_EQ(t.w<QLabel>("LbIdeParceiro")->text(), "MERCADO BOA VISTA");
    ASSERT_EQ(t.server.requests("EXPEDICAOITE").size(), 1u);
    EXPECT_EQ(caminho(t.server.requests("EXPEDICAOITE")[0]), "12/1/0/345");
    EXPECT_TRUE(t.w("LbProdutoNaoLocalizado")->isVisible());
    EXPECT_TRUE(t.w("EdCodBarras")->hasFocus() || t.w("EdCodBarras")->isVisible());

    // Leaving a loose order goes back to the work list, downloaded again.
    ASSERT_TRUE(t.toca("BtVoltarProdutos"));
    EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
    // One download on opening the screen and one on coming back from the order.
    EXPECT_EQ(t.server.requests("EXPEDICAOCAB").size(), 2u);
}

// The full round of a scan: lookup, panel, confirmation, journal row, start mark, reloaded list.
// The second round shows what must differ, namely that the quantities add up and no second start
// mark is posted.
TEST(TFrmExpedicao, ScanConfirmAndRecordThenTheSecondItemPostsNoStartMark)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.escaneia("EdCodBarras", " A/B 1 "));
    ASSERT_EQ(t.server.requests("EXPEDICAOCODBARRAS").size(), 1u);
    // The field's blanks are trimmed and the inner slash and space are escaped, so the code stays
    // one segment of the path.
    EXPECT_EQ(caminho(t.server.requests("EXPEDICAOCODBARRAS")[0]), "12/A%2FB%201/0/345/%20/%20/0/0/");
    ASSERT_TRUE(t.w("LayCompoeLote")->isVisible());
    EXPECT_EQ(t.w<QLineEdit>("EdProduto")->text(), "ARROZ 5KG");
    EXPECT_EQ(t.w<QLineEdit>("EdUnidade")->text(), "CAIXA x 12 UNIDADE");
    EXPECT_EQ(t.w<QLineEdit>("EdCodBarras")->text(), "");
    // The quantity is typed on the on-screen keyboard, which leaves CONFIRMAR in reach.
    ASSERT_TRUE(testsupport::tap(t.w("EdQtde")));
    // The keyboard appears after the tap has been processed, so the test waits for it before
    // asking whether it covers the button.
    ASSERT_TRUE(testsupport::waitUntil([&] { return t.tela()->teclado != nullptr; }));
    EXPECT_TRUE(testsupport::reachable(t.w("BtConfirmarLote")));

    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
    // Opening the keyboard without typing leaves the quantity at one box, stored as 12.0 base
    // units. The final 1 is the result of LIKE, true for the expected start of the identifier.
    EXPECT_EQ(firstColumn(t.db(),
                          "SELECT CODEMP || '/' || ORDEMCARGA || '/' || NUNOTA || '/' || SEQUENCIACOL || ' ' || "
                          "CODPROD || ' ' || QTDNEG || ' ' || CODVOLPADRAO || ' ' || OCORRENCIA || ' ' || "
                          "IDVOLUMECX || ' ' || (IDMOBILE LIKE 'p10cu12dh%') FROM TBEXPEDEITENSEXPEDIDOS"),
              (std::vector<std::string>{"1/0/345/1 10 12.0 CX N 0 1"}));
    ASSERT_EQ(t.server.requests("EXPEDICAOSETDHINICIO").size(), 1u);
    EXPECT_EQ(
        json::parse(t.server.requests("EXPEDICAOSETDHINICIO")[0].body),
        json::parse(R"([{"CODEMP":"1","NUNOTA":"345","ORDEMCARGA":"0","CODOPERADOR":"12","POSSUIPRODUTO":"S"}])"));
    // The product page was reloaded: one line with the box of 12.
    EXPECT_EQ(t.linhas("lvSeparaProdutos"), (std::vector<QString>{"ARROZ 5KG\nMERCADO BOA VISTA\n345/2\n12"}));

    ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.db().rowCount("TBEXPEDEITENSEXPEDIDOS"), 2);
    EXPECT_EQ(t.server.requests("EXPEDICAOSETDHINICIO").size(), 1u);
    // The last line of the entry is the quantity: 12 + 12 from two scans of the same product,
    // merged into one line.
    EXPECT_EQ(t.linhas("lvSeparaProdutos").at(0).section('\n', -1), "24");
}

// The counterpart of the order case: for a whole load both the item download and the scan carry 77
// as the load and 0 as the order.
TEST(TFrmExpedicao, AWholeLoadIsScannedWithItsLoadInThePath)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "ORDEMCARGA", 77)));
    EXPECT_EQ(t.w<QLabel>("LbIdePEDIDOouOC")->text(), "Ordem de Carga: 77");
    EXPECT_EQ(caminho(t.server.requests("EXPEDICAOITE").at(0)), "12/1/77/0");
    ASSERT_TRUE(t.escaneia("EdCodBarras", "A/B 1"));
    EXPECT_EQ(caminho(t.server.requests("EXPEDICAOCODBARRAS").at(0)), "12/A%2FB%201/77/0/%20/%20/0/0/");
}

// A refused scan must leave no panel behind, or the operator could confirm an item that was turned
// down. Two refusals come from settings checked on the device after the lookup, one from the
// server's own reply.
TEST(TFrmExpedicao, RefusalsOfTheServerAndOfTheSwitchesKeepThePanelClosedAndTheScreenOpen)
{
    // Each case pairs a setting with a row that violates it: product 11 is not in the order, and
    // product 10 with factor 1 is a single unit where only volumes are accepted.
    struct Caso {
        const char* objeto;
        const char* objetivo;
        json linha;
        std::string validacao;
    } casos[] = {
        {"BIPE", "BLOQUEIA PRODUTO NÃO SOLICITADO", linhaCodBarras(11, 12), "PRODUTO NÃO SOLICITADO NA CONTAGEM"},
        {"EDCODBARRAS", "SOMENTE VOLUME", linhaCodBarras(10, 1), "Não é possível BIPAR Unidade"},
    };
    for (const Caso& caso : casos) {
        TelaExpedicao t;
        // The setting is switched on before the screen opens, so it is in place whenever the
        // screen reads it.
        t.switchLigado(caso.objeto, caso.objetivo);
        t.server.onGet("EXPEDICAOCODBARRAS", ScriptedReply::rows(json::array({caso.linha})));
        ASSERT_TRUE(t.abrePedido345());
        ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
        EXPECT_EQ(t.textoMensagem().toStdString(), caso.validacao);
        EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
        // The message is closed within each case, before its screen goes away.
        ASSERT_TRUE(t.tocaBotaoMensagem(0));
    }
    TelaExpedicao t;
    t.server.onGet("EXPEDICAOCODBARRAS",
                   ScriptedReply::rows(json::array({{{"STATUS", "Código não encontrado"}, {"CODSTATUS", 2}}})));
    ASSERT_TRUE(t.abrePedido345());
    // Replaces the reply set above before any scan asks for it. The status code is text here, "2",
    // and must still be recognised as a refusal.
    t.server.onGet("EXPEDICAOCODBARRAS",
                   ScriptedReply::json(json::array({{{"STATUS", "Código não encontrado"}, {"CODSTATUS", "2"}}})));
    ASSERT_TRUE(t.escaneia("EdCodBarras", "999"));
    EXPECT_EQ(t.takeMessage(), "Código não encontrado");
    EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
    EXPECT_EQ(t.pagina(), "TbProduto");
}

// A divergence is a question and not an error. Button 0 cancels and drops the item along with its
// panel; button 1 stores it.
TEST(TFrmExpedicao, ADivergenceAsksAndCancelRecordsNothing)
{
    TelaExpedicao t;
    t.server.onGet("EXPEDICAOCODBARRAS", ScriptedReply::rows(json::array({linhaCodBarras(11, 12)})));
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.textoMensagem(), " Produto não solicitado na conferência");
    ASSERT_TRUE(t.tocaBotaoMensagem(0));
    EXPECT_EQ(t.db().rowCount("TBEXPEDEITENSEXPEDIDOS"), 0);
    EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());

    // "Armazenar" records the item as an occurrence and sends it at once.
    t.server.onPost("EXPEDEETQDADOCA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}));
    // The cancelled read left no trace, so the same code can be scanned again and goes through the
    // same question.
    ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.takeMessage(), "");
    // Both flags are S: the item is marked as an occurrence and, after the accepted post, as sent.
    EXPECT_EQ(firstColumn(t.db(), "SELECT CODPROD || ' ' || OCORRENCIA || ' ' || ENVIADO FROM TBEXPEDEITENSEXPEDIDOS"),
              (std::vector<std::string>{"11 S S"}));
    ASSERT_EQ(t.server.requests("EXPEDEETQDADOCA").size(), 1u);
    // Sending this one item must not finish the whole conference.
    EXPECT_TRUE(t.server.requests("EXPEDICAOFINALIZA").empty());
    EXPECT_EQ(t.pagina(), "TbProduto");
}

// The length is measured after trimming: " CAIX " has six characters with its blanks but only four
// that count, so it is refused on the device without a request.
TEST(TFrmExpedicao, TheProductSearchWantsFiveCharactersAndScansTheChosenProduct)
{
    TelaExpedicao t;
    t.server.onGet("SEPARAPESQUISAPROD",
                   ScriptedReply::rows(json::array({{{"CODPROD", 10}, {"DESCRPROD", "ARROZ 5KG"}}})));
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.toca("BtPesquisaProdCodBarras"));
    ASSERT_TRUE(t.w("LayPesquisaProdutos")->isVisible());
    ASSERT_TRUE(t.escaneia("EdPesquisaConvenio", " CAIX "));
    EXPECT_EQ(t.toast(), "Nome do produto muito curto");
    EXPECT_TRUE(t.server.requests("SEPARAPESQUISAPROD").empty());
    ASSERT_TRUE(t.escaneia("EdPesquisaConvenio", "CAIXA DE"));
    EXPECT_EQ(caminho(t.server.requests("SEPARAPESQUISAPROD").at(0)), "CAIXA%20DE/0/345/");
    ASSERT_EQ(t.linhas("LvBuscaProduto").size(), 1u);
    ASSERT_TRUE(t.tocaLinha("LvBuscaProduto", 0));
    // Choosing a product runs the normal scan with an empty code. The second segment is therefore
    // empty and the product number 10 stands at the end instead.
    EXPECT_EQ(caminho(t.server.requests("EXPEDICAOCODBARRAS").at(0)), "12//0/345/%20/%20/0/10/");
    EXPECT_FALSE(t.w("LayPesquisaProdutos")->isVisible());
    EXPECT_TRUE(t.w("LayCompoeLote")->isVisible());
}

// Every refresh prunes the journal to the work still offered. Order 345 is offered each time, so
// its unsent item has to survive both downloads.
TEST(TFrmExpedicao, ARefreshOfTheWorkKeepsAnUnsentItem)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    ASSERT_TRUE(t.toca("BtVoltarProdutos"));
    ASSERT_TRUE(t.toca("BtAtualizarInventDisponivel"));
    // Opening, returning from the order and the refresh button make three.
    EXPECT_EQ(t.server.requests("EXPEDICAOCAB").size(), 3u);
    EXPECT_EQ(t.db().rowCount("TBEXPEDEITENSEXPEDIDOS"), 1);
}

// While a volume page is open its own edit takes the scans, and what is confirmed there is stored
// with that volume's number. The item then appears on the volume's page and not as a product line.
TEST(TFrmExpedicao, ANewVolumeTakesTheScansOfItsPageAndClosing)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(novoVolume(t));
    EXPECT_EQ(t.pagina(), "tbVolumeCaixa");
    EXPECT_EQ(t.w<QLabel>("LbVOLUMEIdePEDIDOouOC")->text(), "Pedido: 345 | VOLUME 1");
    EXPECT_EQ(t.w<QLabel>("LbVolumeStatus")->text(), "ABERTO");
    EXPECT_TRUE(t.w("BtFecharVolume")->isVisible());
    EXPECT_FALSE(t.w("BtAbrirVolume")->isVisible());

    ASSERT_TRUE(t.escaneia("EdCodBarrasVOLUME", "7891000"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    // Confirming returns to the volume, not to the product page, so the next item can be scanned
    // into it.
    EXPECT_EQ(t.pagina(), "tbVolumeCaixa");
    EXPECT_EQ(firstColumn(t.db(), "SELECT IDVOLUMECX FROM TBEXPEDEITENSEXPEDIDOS"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(t.linhas("lvVolume"), (std::vector<QString>{"ARROZ 5KG\n12"}));

    ASSERT_TRUE(t.toca("BtFecharVolume"));
    EXPECT_EQ(t.pagina(), "TbProduto");
    // The product page shows only the volume with its one item. The 12 units of rice get no line
    // of their own, because they would be listed twice.
    EXPECT_EQ(t.linhas("lvSeparaProdutos"), (std::vector<QString>{"VOLUME 1\n1\nFechado"}));
    EXPECT_EQ(t.w<QLabel>("LbQtdItensVolume")->text(), "1");
}

// While a lookup is running, a second read must be thrown away and not queued. Otherwise it would
// fire when the worker ends, over the panel the first read opens.
TEST(TFrmExpedicao, AVolumeScanIsDroppedWhileAWorkerRuns)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(novoVolume(t));
    ReplyGate lookup;
    // The gate holds the reply back, which keeps the worker busy for as long as the test needs.
    t.server.onGet("EXPEDICAOCODBARRAS", ScriptedReply::rows(json::array({linhaCodBarras(10, 12)})).heldBy(lookup));
    auto* edit = t.w<QLineEdit>("EdCodBarrasVOLUME");
    testsupport::digita(edit, "7891000");
    // The click is invoked directly so that the test carries on while the reply is still held.
    QMetaObject::invokeMethod(t.w<QPushButton>("BtEnviarCodBarrasVOLUMECX"), "click");
    ASSERT_TRUE(t.tela()->Worker().running());
    testsupport::leNoCampo(edit, "7891000");
    EXPECT_EQ(edit->text(), "");
    // An empty field alone is not enough: with the timer still running, a scan could be triggered
    // later.
    EXPECT_FALSE(t.w<QTimer>("TimerCodBarrasVOLUME")->isActive());
    // The gate must open before the wait below, since the worker cannot end without its reply.
    lookup.open();
    ASSERT_TRUE(t.espera());
    // Counted after the worker has ended, so a delayed second lookup would show up here.
    EXPECT_EQ(t.server.requests("EXPEDICAOCODBARRAS").size(), 1u);
}

// Deleting goes from the product line to its scans, then through the option sheet and a question.
// Only the confirming button removes the row.
TEST(TFrmExpedicao, AnUnsentConferredItemIsDeletedFromItsProductView)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    ASSERT_TRUE(t.tocaLinha("lvSeparaProdutos", 0));
    EXPECT_EQ(t.pagina(), "TbItensSeparados");
    EXPECT_EQ(t.w<QLabel>("LbIdePRODItensBipados")->text(), "10 ARROZ 5KG");
    ASSERT_EQ(t.linhas("lvSeparaItensSeparados").size(), 1u);
    ASSERT_TRUE(t.tocaLinha("lvSeparaItensSeparados", 0));
    ASSERT_TRUE(t.tocaOpcao("Excluir Conferência(Item)"));
    // Only the beginning is compared; whatever follows the quantity is left open.
    EXPECT_TRUE(t.textoMensagem().startsWith("Deseja excluir a bipagem selecionada?\nARROZ 5KG\n1 CX"));
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.db().rowCount("TBEXPEDEITENSEXPEDIDOS"), 0);
    EXPECT_TRUE(t.w("LbProdutosSeparadosNaoLocalizado")->isVisible());

    // A sent item offers nothing.
    conferido(t.db(), kPedido345, "enviado", 0, "S");
    // The sent row was written straight to the database, so the list has to be entered again for
    // it to appear.
    ASSERT_TRUE(t.toca("BtItensSeparadosVoltar"));
    ASSERT_TRUE(t.tocaLinha("lvSeparaProdutos", 0));
    ASSERT_TRUE(t.tocaLinha("lvSeparaItensSeparados", 0));
    // Having no sheet at all and having a hidden one both count as nothing offered.
    EXPECT_FALSE(t.tela()->MenuSheet() && t.tela()->MenuSheet()->visible());
}

// What a panel records is the quantity its field shows when it is confirmed: typed on the pad in the panel
// of a read or of a cut (a read that lands in the field is refused there and changes nothing), or a label's
// own, locked. A cut records its item as an occurrence, and its label, once cut, is refused.
TEST(TFrmExpedicao, EachPanelRecordsTheQuantityItsFieldShows)
{
    // The expected rows follow from the factor. On the read's panel 2 boxes of 12 give 24.0. On
    // the cut's panel 5 of 6 give 30.0. The label of the last case brings its own numbers: it
    // shows 30 base units but is recorded as 1 unit, so 30.0 and 1.0.
    struct Caso {
        const char* nome;
        bool corte;  // composed by a label read on the cut's sub-page, else by a read on the product page
        json etiqueta;
        const char* painel;
        const char* campo;
        const char* digitado;  // typed on the pad; none: the field is locked
        const char* mostrado;
        const char* confirmar;
        const char* consulta;
        std::string gravado;
        const char* outraVez;  // what the same label read again is told; none: not read again
    } casos[] = {
        {"the read's panel, typed", false, json(), "LayCompoeLote", "EdQtde", "2", "2", "BtConfirmarLote",
         "SELECT QTDNEG || ' ' || QTDNEGVOA FROM TBEXPEDEITENSEXPEDIDOS", "24.0 2.0", nullptr},
        {"the cut's panel, typed", true, linhaCodBarras(10, 6), "LayCompoeLoteCorte", "EdQtdeCorte", "5", "5",
         "BtConfirmarLoteCorte", "SELECT QTDNEG || ' ' || QTDNEGVOA || ' ' || OCORRENCIA FROM TBEXPEDEITENSEXPEDIDOS",
         "30.0 5.0 S", nullptr},
        {"the cut's panel, the label's own", true,
         linhaCodBarras(10, 6, {{"IDPALLET", "555"}, {"QTDE", 1}, {"QTDEVOA", 30}}), "LayCompoeLoteCorte",
         "EdQtdeCorte", nullptr, "30", "BtConfirmarLoteCorte",
         "SELECT QTDNEG || ' ' || QTDNEGVOA || ' ' || OCORRENCIA || ' ' || IDPALLET FROM TBEXPEDEITENSEXPEDIDOS",
         "30.0 1.0 S 555", "Etiqueta já está separada!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TelaExpedicao t;
        // Only the cut uses this route. The first case relies on the screen's usual scan reply.
        if (caso.corte)
            t.server.onGet("SEPARACAOCODBARRASITENSSEPARADOS", ScriptedReply::rows(json::array({caso.etiqueta})));
        ASSERT_TRUE(t.abrePedido345());
        if (caso.corte) {
            ASSERT_TRUE(abreCorte(t));
            EXPECT_EQ(subPagina(t), "TbiCorte");
            ASSERT_TRUE(t.escaneia("EdCodBarrasCorte", "555"));
            EXPECT_EQ(caminho(t.server.requests("SEPARACAOCODBARRASITENSSEPARADOS").at(0)), "12/555/1/0/345//");
        } else {
            ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
        }
        ASSERT_TRUE(t.w(caso.painel)->isVisible());
        auto* campo = t.w<QLineEdit>(caso.campo);
        // The field is locked exactly when the case has nothing to type, that is, when the label
        // fixes the quantity.
        ASSERT_EQ(campo->isEnabled(), caso.digitado != nullptr);
        if (caso.digitado) {
            ASSERT_TRUE(testsupport::digitaNaTela(campo, caso.digitado));
            EXPECT_EQ(campo->text(), caso.mostrado);
            // The field must really hold the focus before the read arrives. Otherwise the digits
            // would go elsewhere and the refusal would not be tested.
            campo->setFocus();
            ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == campo; }));
            // Created before the read, so that it also catches a toast that appears at once.
            testsupport::ToastLog toasts;
            testsupport::leNaJanela(t.tela()->window(), QStringLiteral("7891000100700"));
            ASSERT_TRUE(testsupport::waitUntil([&] { return !toasts.shown.isEmpty(); }));
            EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
        }
        // The 13 digits of the refused read must not have changed the quantity, neither appended
        // nor replacing it.
        EXPECT_EQ(campo->text(), caso.mostrado);
        ASSERT_TRUE(t.toca(caso.confirmar));
        EXPECT_EQ(t.takeMessage(), "");
        EXPECT_EQ(firstColumn(t.db(), caso.consulta), (std::vector<std::string>{caso.gravado}));
        if (caso.outraVez) {
            // The first cut stored the label's IDPALLET 555 in the journal, and that is what the
            // second read is refused for.
            ASSERT_TRUE(t.escaneia("EdCodBarrasCorte", "555"));
            EXPECT_EQ(t.takeMessage(), caso.outraVez);
        }
    }
}

// Closing discards the screen object with all its state, so a cut panel left open cannot come
// back. The next opening builds a new screen, which downloads the work again and starts on the
// scan row.
TEST(TFrmExpedicao, ClosingAndOpeningAgainStartsFromANewScreenOnTheScanRow)
{
    TelaExpedicao t;
    t.server.onGet("SEPARACAOCODBARRASITENSSEPARADOS", ScriptedReply::rows(json::array({linhaCodBarras(10, 6)})));
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(abreCorte(t));
    ASSERT_TRUE(t.escaneia("EdCodBarrasCorte", "555"));
    ASSERT_TRUE(t.w("LayCompoeLoteCorte")->isVisible());
    // A QPointer becomes null when its object is destroyed, which lets the test observe the
    // deletion without touching freed memory.
    QPointer<TFrmExpedicao> antes = t.tela();
    t.tela()->Fechar();
    EXPECT_EQ(t.tela(), nullptr);
    // Deletion is deferred to the event loop, which this test does not return to here, so the
    // pending delete events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(antes.isNull());
    ASSERT_TRUE(t.abre());
    EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
    EXPECT_EQ(t.server.requests("EXPEDICAOCAB").size(), 2u);
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 345)));
    EXPECT_EQ(subPagina(t), "TbiProduto");
    EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
    EXPECT_FALSE(t.w("LayCompoeLoteCorte")->isVisible());
}

// A read that reaches the window and not a field must go to the scan edit of the sub-page now
// shown. After the cut's sub-page is left, that is the product edit again, and the request on the
// product route proves it.
TEST(TFrmExpedicao, AfterLeavingTheCutPageAReadTypedAtTheWindowIsScanned)
{
    TelaExpedicao t;
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(abreCorte(t));
    ASSERT_EQ(subPagina(t), "TbiCorte");
    ASSERT_TRUE(t.toca("BtVoltarCorte"));
    ASSERT_EQ(subPagina(t), "TbiProduto");
    // Sent to the main form on purpose: no field is tapped first, just as when a reader types
    // while the operator touches nothing.
    testsupport::leNaJanela(t.form.get(), "7891000");
    ASSERT_TRUE(t.espera());
    ASSERT_EQ(t.server.requests("EXPEDICAOCODBARRAS").size(), 1u);
    EXPECT_EQ(caminho(t.server.requests("EXPEDICAOCODBARRAS")[0]), "12/7891000/0/345/%20/%20/0/0/");
}
