// The picking and requisition screens through the main form: the operator's taps on the real widgets,
// what they see, what reached the local tables and the scripted server. Both screens run through one
// table of variants.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "TelaSeparacaoFixture.h"
#include "core/db/TDMConn.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Widgets.h"

using namespace pickingtest;
using namespace picking;
using testsupport::ReplyGate;
using testsupport::ScriptedReply;
using Methods = std::vector<std::string>;

namespace {

// Adds to the fixture's TelaVariante what these tests expect of each screen. The table-driven
// tests loop over kVariantes and put v.nome in SCOPED_TRACE, so a failure names the screen it came
// from.
struct Variante : TelaVariante {
    // Compared as a whole target. In picking the last two parts are the load and the order, so an
    // order without a load sends 0/7002; the requisition's path has no load part and ends in its
    // number, 41.
    const char* itens;           // the items request of that line
    // In the order shown on screen; its size is also the expected number of rows.
    std::vector<QString> lista;  // the first line of each work-list row
};

// The first initialiser of each entry fills the TelaVariante base, the other two the fields added
// here. A new entry has to match the rows and numbers the fixture's server replies with.
const Variante kVariantes[] = {
    {kTelaSeparacao, "/Kelm/rest/TSMCOLETORKELM/SEPARACAOITE/12/3/7/0/7002", {"PEDIDO", "CARGA"}},
    {kTelaRequisicao, "/Kelm/rest/TSMCOLETORKELM/ATENDEREQUISICAOITE/12/3/9/41", {"REQUISIÇÃO", "REQUISIÇÃO"}},
};

// For "PEDIDO\n7002" this gives "PEDIDO"; a text without a line break comes back whole.
QString primeira(const QString& texto) { return texto.section(QLatin1Char('\n'), 0, 0); }

// The label is dereferenced unchecked, so the name must belong to a QLabel that exists on the
// current form.
QString texto(TelaSeparacao& t, const char* label) { return t.child<QLabel>(label)->text(); }

// A picking screen that counts its automatic confirmations.
struct ContaConfirmacoes : TFrmSeparacao {
    using TFrmSeparacao::TFrmSeparacao;
    // Number of times the confirmation was reached since the screen was built; closing and
    // reopening the screen does not reset it.
    int confirmacoes = 0;
    // Replaces the base behaviour, so a timer tick leaves a count behind and runs no real
    // confirmation.
    void ConfirmarLote() override { ++confirmacoes; }
};

}  // namespace

// Opens each screen from its menu entry and checks the form, the traffic, the list and the way
// back. The expected texts come from the screen's definition, so one body serves both.
TEST(TFrmSeparacao, OpeningListsTheHeadersWithTheRightRequest)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        // Built inside the loop, so each screen gets a main form and a scripted server of its own.
        TelaSeparacao t;
        t.start();
        ASSERT_TRUE(t.abre(v.entrada));
        EXPECT_EQ(t.tela()->objectName().toStdString(), v.def->nomeForm);
        // The whole sequence is compared: one connection test, then one header request. A repeated
        // or additional call fails here as well.
        EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", std::string(v.def->metodoCab)}));
        // at(0) throws when the request was not made, which gtest reports as a failure instead of
        // reading past the end.
        EXPECT_EQ(t.server.requests(std::string(v.def->metodoCab)).at(0).target,
                  "/Kelm/rest/TSMCOLETORKELM/" + std::string(v.def->metodoCab) + "/12");
        EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
        EXPECT_EQ(texto(t, "lbCtgDispHeader1").toStdString(), v.def->tituloLista);
        EXPECT_NE(t.child(v.def->botaoAtualizar.data()), nullptr);
        // Checks both directions: the orders page must exist in picking and must be absent from
        // the requisition.
        EXPECT_EQ(t.child("TbPedido") != nullptr, v.def->separacao);
        const auto rows = t.linhas("lvOCPedidoDisponivel");
        // An assertion, because the loop below indexes v.lista with the row numbers of the screen.
        ASSERT_EQ(rows.size(), v.lista.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(primeira(rows[i]), v.lista[i]) << rows[i].toStdString();
        EXPECT_FALSE(t.child("LbOCSeparaDisponivelNaoLocalizado")->isVisible());
        if (v.def->separacao) {
            // rows[0] is order 7002 and rows[1] the load, whose partners are listed one under the
            // other in a single row.
            EXPECT_TRUE(rows[0].contains(" EM SEPARAÇÃO ")) << "status 2 first";
            EXPECT_TRUE(rows[1].contains("EMPÓRIO SUL\nMERCADO BOA VISTA LTDA")) << rows[1].toStdString();
        }
        // Back closes the screen and gives the menu back.
        ASSERT_TRUE(t.toca("BtVoltarContagensDisponiveis"));
        EXPECT_EQ(t.form->TelaAtiva(), nullptr);
    }
}

// Runs four combinations, two screens by two addressing modes. Mode 2 is the grouped one: it adds
// requests before the lines are asked for and shows an address on each product.
TEST(TFrmSeparacao, OpeningAnOrderAsksForItsLinesAndInTheGroupedModeForAddressesAndPicksFirst)
{
    for (const Variante& v : kVariantes) {
        for (const int modo : {1, 2}) {
            SCOPED_TRACE(std::string(v.nome) + (modo == 2 ? " agrupado" : ""));
            TelaSeparacao t(modo);
            t.start();
            ASSERT_TRUE(t.abre(v.entrada));
            // From here methods() holds just what the tap on the order causes, not the opening of
            // the screen.
            t.server.clearRequests();
            // The row is found by its order number, so the test does not depend on where the list
            // places it.
            ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", v.nunota)));
            ASSERT_TRUE(t.espera());
            // Built in the order the calls must arrive. Grouped picking gives connection test,
            // addresses, picks, lines; a grouped requisition skips the picks; mode 1 has just the
            // connection test and the lines.
            Methods esperados{"TESTECONECTION"};
            if (modo == 2) {
                esperados.push_back("ARMAZENAGEMENDXPALLET");
                if (v.def->separacao)
                    esperados.push_back("SEPARACAOITENSSEPARADOS");
            }
            esperados.push_back(std::string(v.def->metodoIte));
            EXPECT_EQ(t.methods(), esperados);
            EXPECT_EQ(t.server.requests(std::string(v.def->metodoIte)).at(0).target, v.itens);
            if (modo == 2 && v.def->separacao) {
                // The same key as the lines request, followed by two empty path parts, hence the
                // double slash at the end.
                EXPECT_EQ(t.server.requests("SEPARACAOITENSSEPARADOS").at(0).target,
                          "/Kelm/rest/TSMCOLETORKELM/SEPARACAOITENSSEPARADOS/12/3/7/0/7002//");
            }
            EXPECT_EQ(t.pagina(), "TbProduto");
            EXPECT_EQ(texto(t, "LbIdePEDIDOouOC"), QStringLiteral("Pedido: ") + QString::number(v.nunota));
            const auto rows = t.linhas("lvSeparaProdutos");
            ASSERT_FALSE(rows.empty());
            // Comparing the two booleans also fails when an address turns up in mode 1.
            EXPECT_EQ(rows[0].contains("RUA A | A-01-"), modo == 2) << rows[0].toStdString();

            // The address badge opens the stored pallets of the product; back returns to the products.
            if (modo == 2) {
                // The point is relative to the row and has to fall on the address badge; a change
                // to the row's layout means moving it.
                ASSERT_TRUE(t.tocaLinha("lvSeparaProdutos", 0, {60, 75}));
                ASSERT_TRUE(t.espera());
                EXPECT_EQ(t.pagina(), "TbArmazenados");
                EXPECT_EQ(t.linhas("LvInfoProdArmazenados").size(), 1u);
                ASSERT_TRUE(t.toca("BtVoltarItensArmazenados"));
                EXPECT_EQ(t.pagina(), "TbProduto");
            }
            // The options button offers the cut.
            const int largura = t.lista("lvSeparaProdutos")->viewport()->width();
            ASSERT_TRUE(t.tocaLinha("lvSeparaProdutos", 0, {largura - 30, 25}));
            ASSERT_NE(t.tela()->MenuSheet(), nullptr);
            // The sheet is put away so that the next tap is made on the plain product list.
            t.tela()->MenuSheet()->HideMenu();

            // Back from an order without a load lands on the work list, downloaded anew.
            t.server.clearRequests();
            ASSERT_TRUE(t.toca("BtVoltarProdutos"));
            EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
            EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", std::string(v.def->metodoCab)}));
        }
    }
}

// Follows the longer path of a load: work list, its orders, the products of one order, and back
// one page at a time.
TEST(TFrmSeparacao, ALoadWithOrdersListsThemAndTheirProductsGoBackToThem)
{
    TelaSeparacao t;
    // The scripted lines belong to order 9002 of load 500, the order tapped below, and hold a
    // single product.
    t.server.onGet("SEPARACAOITE", ScriptedReply::rows(json::array({item(kSeparacao, 500, 9002, 10, "ARROZ", 5)})));
    t.start();
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    // Searched by load number, since one row of the work list stands for both orders of load 500.
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "ORDEMCARGA", 500)));
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.pagina(), "TbPedido");
    EXPECT_EQ(texto(t, "LbIdeOC"), "ORDEM CARGA: 500");
    const auto pedidos = t.linhas("lvSeparaPed");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_TRUE(pedidos[0].contains("Pedido\n9001") && pedidos[0].contains("Sequência: 2")) << pedidos[0].toStdString();
    EXPECT_TRUE(pedidos[1].contains("EMPÓRIO SUL"));

    t.server.clearRequests();
    ASSERT_TRUE(t.tocaLinha("lvSeparaPed", 1));
    ASSERT_TRUE(t.espera());
    // The load number now stands where an order without a load sends 0.
    EXPECT_EQ(t.server.requests("SEPARACAOITE").at(0).target, "/Kelm/rest/TSMCOLETORKELM/SEPARACAOITE/12/3/7/500/9002");
    EXPECT_EQ(texto(t, "LbIdePEDIDOouOC"), "Ordem de Carga: 500 - Pedido: 9002");
    EXPECT_EQ(texto(t, "LbIdeParceiro"), "EMPÓRIO SUL");
    EXPECT_EQ(t.linhas("lvSeparaProdutos").size(), 1u);

    // The order is not finished: back to the orders; their back button to the work list.
    ASSERT_TRUE(t.toca("BtVoltarProdutos"));
    EXPECT_EQ(t.pagina(), "TbPedido");
    ASSERT_TRUE(t.toca("BtVoltarPedidos"));
    EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
}

// Uses mode 2 because that is the mode in which opening an order downloads its picks. The local
// table starts with one unsent and one sent row, and the server replies with a third.
TEST(TFrmSeparacao, AnUnsentJournalRowSurvivesARefreshOfThePicks)
{
    TelaSeparacao t(2);
    t.server.onGet("SEPARACAOITENSSEPARADOS", ScriptedReply::rows(json::array({separado(0, 7002, 20, 3, "u9dh1")})));
    t.start();
    // u12dh1 is an unsent pick of 4 of product 10; u12dh0 is a sent pick of 1 of product 20 that
    // the server's reply does not contain.
    journal(t.db(), kSeparacao, 0, 7002, 10, 4, 4, "N", "N", "u12dh1");
    journal(t.db(), kSeparacao, 0, 7002, 20, 1, 1, "S", "N", "u12dh0");
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 7002)));
    ASSERT_TRUE(t.espera());
    // The unsent row stays, the sent one gives way to the server's u9dh1 with its 3. SQLite turns
    // the real quantities into text with a decimal, hence 4.0 and 3.0.
    EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT IDMOBILE || '|' || QTDNEG || '|' || ENVIADO FROM "
                                               "TBSEPARAITENSEPARADOS ORDER BY IDMOBILE"),
              (std::vector<std::string>{"u12dh1|4.0|N", "u9dh1|3.0|S"}));
    const auto rows = t.linhas("lvSeparaProdutos");
    ASSERT_EQ(rows.size(), 2u);
    // ARROZ is requested at 12.5, so the 4 picked leave 8.5. The prefix stops at the 8, before the
    // decimal separator, and holds in any locale.
    EXPECT_TRUE(rows[0].startsWith("ARROZ\n4\nUNIDADE\n8")) << rows[0].toStdString();
}

// Guards the two directions of a decimal under a comma locale: the stored value keeps the point it
// was sent with, the screen shows a comma.
TEST(TFrmSeparacao, ACommaLocaleStoresAndShowsDecimalsAsSent)
{
    // A default-constructed QLocale takes the default in force, so this holds the value that is
    // put back after the loop.
    const QLocale antes;
    // Set before the screens are built, because a QLocale object keeps the default that was
    // current when it was constructed.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        TelaSeparacao t;
        t.start();
        ASSERT_TRUE(t.abre(v.entrada));
        ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", v.nunota)));
        ASSERT_TRUE(t.espera());
        // Each of the two names belongs to one of the screens, so the query returns a single row
        // in both. A quantity stored through the locale would read 12,5 here.
        EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT QTDNEG FROM " + std::string(v.def->tabelaIte) +
                                                       " WHERE DESCRPROD IN ('ARROZ', 'LUVA')"),
                  std::vector<std::string>{"12.5"});
        EXPECT_TRUE(t.linhas("lvSeparaProdutos").at(0).contains("12,5\nUNIDADE"));
    }
    QLocale::setDefault(antes);
}

// Puts a counting screen behind the menu entry, shows that its timer does confirm while open, then
// closes it with the timer pending and checks that the count stays at 1.
TEST(TFrmSeparacao, ClosingThePickingScreenStopsItsAutomaticConfirmation)
{
    TelaSeparacao t;
    t.start();
    // A QPointer turns null if the screen is deleted, which lets the test tell a closed screen
    // from a destroyed one.
    QPointer<ContaConfirmacoes> tela;
    TMenuScreens::Register(MenuEntry::Separacao, [&](TContextoTela& p) {
        // The screen is built at the first opening and the same object is opened again afterwards;
        // the last part of the test relies on this.
        if (!tela)
            tela = new ContaConfirmacoes(p);
        tela->Abrir();
    });
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    auto* timer = tela->findChild<QTimer*>("TimerConfirmarLote");
    timer->start();
    // The control step: without proof that the timer reaches ConfirmarLote, an unchanged count
    // after closing would mean nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return tela->confirmacoes == 1; })) << "an open screen confirms";

    // Started again so that a confirmation is pending at the moment the back button closes the
    // screen.
    timer->start();
    ASSERT_TRUE(t.toca("BtVoltarContagensDisponiveis"));
    EXPECT_FALSE(timer->isActive());
    // Fixed pause, kept: it proves that the automatic confirmation does not come within the timer's
    // own interval after the screen closed.
    QTest::qWait(timer->interval() + 300);
    EXPECT_EQ(tela->confirmacoes, 1) << "a closed screen never confirms";

    // The kept screen opens again on its work list, downloaded anew.
    ASSERT_FALSE(tela.isNull());
    t.server.clearRequests();
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    EXPECT_EQ(t.tela(), tela.data());
    EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
    EXPECT_EQ(t.server.requests("SEPARACAOCAB").size(), 1u);
}

// Holds the reply of the first tap behind a gate, so the second tap is certain to fall inside the
// download.
TEST(TFrmSeparacao, ASecondTapWhileADownloadRunsIsDropped)
{
    TelaSeparacao t;
    ReplyGate download;
    t.server.onGet("SEPARACAOITE",
                   ScriptedReply::rows(json::array({item(kSeparacao, 0, 7002, 10, "ARROZ", 2)})).heldBy(download));
    t.start();
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    t.server.clearRequests();
    auto* lista = t.lista("lvOCPedidoDisponivel");
    // Both row numbers are read before the first tap, while the work list is still the current
    // page.
    const int pedido = t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 7002);
    const int carga = t.linhaCom("lvOCPedidoDisponivel", "ORDEMCARGA", 500);
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", pedido));
    // Makes sure the worker is busy; otherwise the second tap would be an ordinary one and the
    // test would prove nothing.
    ASSERT_TRUE(t.tela()->Worker().running());
    // The signal is emitted directly, so the tap reaches whatever is connected to the list without
    // passing through mouse handling.
    emit lista->tocado(carga, QPoint(10, 10));
    download.open();
    ASSERT_TRUE(t.espera());
    // Had the second tap been accepted, there would be signs of load 500: its orders page instead
    // of the products of 7002.
    EXPECT_EQ(t.server.requests("SEPARACAOITE").size(), 1u);
    EXPECT_EQ(t.pagina(), "TbProduto");
    EXPECT_EQ(texto(t, "LbIdePEDIDOouOC"), "Pedido: 7002");
}

// The work list is scripted with two replies in turn: a refusal with a status text, then a list of
// one order for the retry.
TEST(TFrmSeparacao, AFailedDownloadShowsTheServersTextAndTheListCanBeRetried)
{
    TelaSeparacao t;
    t.server.onGet("SEPARACAOCAB",
                   std::vector<ScriptedReply>{
                       ScriptedReply::json(json::array({{{"STATUS", "Operador sem permissão"}, {"CODSTATUS", "3"}}})),
                       ScriptedReply::rows(json::array({cabSeparacao(0, 7002, "1")}))});
    t.start();
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    ASSERT_NE(t.tela()->Worker().caixaValidacao(), nullptr);
    EXPECT_EQ(texto(t, "KELMSHOWHEADER"), "VALIDAÇÃO");
    EXPECT_EQ(texto(t, "KELMSHOWBODY").trimmed(), "Operador sem permissão");
    // The refresh state must be cleared after a failure too, as the refresh button is used again
    // below.
    EXPECT_FALSE(t.tela()->Atualizando());
    EXPECT_TRUE(t.linhas("lvOCPedidoDisponivel").empty());
    // The message box is answered before the refresh button is tapped.
    ASSERT_TRUE(t.toca("KELMSHOWBTN0"));
    ASSERT_TRUE(t.toca(kSeparacao.botaoAtualizar.data()));
    EXPECT_EQ(t.linhas("lvOCPedidoDisponivel").size(), 1u);
}

// The server stalls in the middle of the work list: the picks the device holds stay on the list, and the
// failure is shown once.
TEST(TFrmSeparacao, AStalledRefreshKeepsThePicksTheDeviceHoldsAndSaysSoOnce)
{
    TelaSeparacao t;
    t.start();
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    // A copy of the rows as shown, compared as a whole after the failed refresh, so order and
    // texts must both hold.
    const std::vector<QString> antes = t.linhas("lvOCPedidoDisponivel");
    ASSERT_FALSE(antes.empty());

    // Scripted after a good opening, so the local tables already have the work list when the stall
    // comes.
    t.server.onGet("SEPARACAOCAB", ScriptedReply::stalled());
    ASSERT_TRUE(t.toca(kSeparacao.botaoAtualizar.data()));
    EXPECT_EQ(t.linhas("lvOCPedidoDisponivel"), antes);
    ASSERT_NE(t.tela()->Worker().caixaValidacao(), nullptr);
    int caixas = 0;
    // The search also returns hidden widgets, so visible boxes are counted and not the objects
    // found.
    for (QWidget* w : t.form->findChildren<QWidget*>(QStringLiteral("KELMSHOWBODY")))
        caixas += w->isVisible() ? 1 : 0;
    EXPECT_EQ(caixas, 1);
    EXPECT_FALSE(t.child<QLabel>("LbOCSeparaDisponivelNaoLocalizado")->isVisible());
}

// A failed download of an order's lines still lists the products the device holds for it, and the failure
// is told: an HTTP error page and a reply that stops mid-way.
TEST(TFrmSeparacao, AFailedDownloadOfTheLinesStillListsTheProductsTheDeviceHolds)
{
    for (const bool parado : {false, true}) {
        SCOPED_TRACE(parado ? "a reply that stops" : "an HTTP error page");
        TelaSeparacao t;
        t.start();
        ASSERT_TRUE(t.abre(MenuEntry::Separacao));
        // The same number is used for the second tap, after the work list has been downloaded
        // again with the same reply.
        const int linha = t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 7002);
        ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", linha));
        ASSERT_TRUE(t.espera());
        const std::vector<QString> antes = t.linhas("lvSeparaProdutos");
        ASSERT_FALSE(antes.empty());
        ASSERT_TRUE(t.toca("BtVoltarProdutos"));

        // The first download succeeded and filled the local table; this one fails, by a status 500
        // with an HTML body or by a reply that stops.
        t.server.onGet("SEPARACAOITE",
                       parado ? ScriptedReply::stalled()
                              : ScriptedReply::text("<html><body>Internal Server Error</body></html>", 500));
        ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", linha));
        ASSERT_TRUE(t.espera());
        // Equal to the earlier list, row by row, while the box below still reports the failure.
        EXPECT_EQ(t.linhas("lvSeparaProdutos"), antes);
        EXPECT_FALSE(t.child<QLabel>("LbCteIteSintNaoLocalizado")->isVisible());
        EXPECT_NE(t.tela()->Worker().caixaValidacao(), nullptr) << "the failure is told";
    }
}

// The search's clear button empties it and lists all the work again, after a search narrowed the list.
TEST(TFrmSeparacao, TheSearchsClearButtonListsAllTheWorkAgain)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        TelaSeparacao t;
        t.start();
        ASSERT_TRUE(t.abre(v.entrada));
        // The full count is taken from the screen itself, so the test holds for both variants'
        // lists.
        const std::size_t todas = t.linhas("lvOCPedidoDisponivel").size();
        testsupport::leNoCampo(t.child("EdBuscaOCPedidoDisponivel"), QString::number(v.nunota));
        ASSERT_TRUE(t.espera());
        ASSERT_EQ(t.linhas("lvOCPedidoDisponivel").size(), 1u);
        // Leaves typed text in the field, so that the empty field after the clear button is that
        // button's doing.
        testsupport::digita(t.child("EdBuscaOCPedidoDisponivel"), "99");
        t.server.clearRequests();

        ASSERT_TRUE(t.toca("ClearEditButton1"));
        EXPECT_EQ(t.child<QLineEdit>("EdBuscaOCPedidoDisponivel")->text(), QString());
        // Clearing downloads the work list again and does not merely lift a filter from the rows.
        EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", std::string(v.def->metodoCab)}));
        EXPECT_EQ(t.linhas("lvOCPedidoDisponivel").size(), todas);
    }
}

// A load's row is as tall as its partners need: the third partner of a load with long names is not cut,
// and the row's other texts stay inside it.
TEST(TFrmSeparacao, ALoadsRowHoldsEveryPartnerLine)
{
    TelaSeparacao t;
    // Three orders share load 500 and make one row with three partners; order 7002 has one short
    // partner and serves as the comparison.
    t.server.onGet(
        "SEPARACAOCAB",
        ScriptedReply::rows(
            {cabSeparacao(500, 9001, "1", {{"NOMEPARC", "SUPERMERCADO BOA VISTA COMÉRCIO DE ALIMENTOS LTDA"}}),
             cabSeparacao(500, 9002, "1", {{"NOMEPARC", "EMPÓRIO SUL"}}),
             cabSeparacao(500, 9003, "1", {{"NOMEPARC", "PADARIA E CONFEITARIA CENTRAL DO BAIRRO"}}),
             cabSeparacao(0, 7002, "2", {{"NOMEPARC", "PADARIA CENTRAL"}})}));
    t.start();
    ASSERT_TRUE(t.abre(MenuEntry::Separacao));
    auto* lista = t.lista("lvOCPedidoDisponivel");
    const int linha = t.linhaCom("lvOCPedidoDisponivel", "ORDEMCARGA", 500);
    ASSERT_GE(linha, 0);
    const auto& textos = static_cast<TModeloSepara*>(lista->model())->item(linha).textos;
    // Makes sure the third partner is in the row's text; if it were missing, the height checks
    // below could pass without it.
    ASSERT_NE(textos.parceiros.find("PADARIA E CONFEITARIA"), std::string::npos);
    const QRect row = lista->visualRect(lista->model()->index(linha, 0));
    // The regions are computed from the row's real width, since the width decides where long names
    // wrap.
    const RegioesSepara r = RegioesSepara::De(row.width(), textos);
    // The stored text separates partners with carriage returns; they become line feeds so that the
    // measurement breaks the lines there.
    const QString parceiros = QString::fromStdString(textos.parceiros).replace('\r', '\n').trimmed();
    // With word wrap the measured rectangle may come out taller than the region passed in, and
    // that is how a cut partner line shows.
    const QRect precisa = QFontMetrics(toolkit::pixelFont(16, false))
                              .boundingRect(r.parceiros, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, parceiros);
    EXPECT_GE(r.parceiros.height(), precisa.height()) << "every partner line fits";
    // Leaves 20 pixels under the partners for the line with the date.
    EXPECT_GE(row.height(), r.parceiros.bottom() + 20) << "the partners and the date line are inside the row";
    EXPECT_GT(row.height(), TDesenhoSepara::kAltura);
    // A row of one short partner keeps the row's height.
    const int pedido = t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 7002);
    EXPECT_EQ(lista->visualRect(lista->model()->index(pedido, 0)).height(), TDesenhoSepara::kAltura);
}
