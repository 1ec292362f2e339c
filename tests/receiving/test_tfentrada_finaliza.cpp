/*
 * Drives the finish of a count, and the options of a counted item, by taps on the real widgets
 * against a scripted server and the local tables. The fixture brings each test to the
 * counted-items page of one note, with one item already stored. A finish asks the server for the
 * status of the note, then posts the count. Acceptance leads back to a freshly downloaded work
 * list, a refusal stays on the page, and a divergence opens the comparison before anything is
 * sent.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "toolkit/Notificacao.h"
#include "toolkit/Widgets.h"

#include "TelaEntradaFixture.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/ListasEntrada.h"

using namespace testsupport;
using namespace receivingtest;

namespace {

using Methods = std::vector<std::string>;

// The screen on the counted items of the note 7002 (without pallets), one item counted on pallet 0.
struct Finaliza : TelaEntrada {
    // A step that fails throws, because gtest's fatal ASSERT macros cannot be used in a
    // constructor; the exception ends the test before it goes on from a wrong page.
    Finaliza() : TelaEntrada(false)
    {
        start();
        if (!abre())
            throw std::runtime_error("the screen did not open");
        // Stored before the note is tapped, so the item is already in the table when the page
        // lists it.
        contado(db(), kNota7002, 0, 1);
        // Finds the row by its key, so the fixture does not depend on the order of the work list;
        // -1 means the note is not listed.
        const int linha = [this] {
            for (int r = 0; r < lista("lvCargaNota")->model()->rowCount(); ++r)
                if (receiving::ChaveDaLinha(tagString("lvCargaNota", r)) == kNota7002)
                    return r;
            return -1;
        }();
        if (!tocaLinha("lvCargaNota", linha) || !espera() || pagina() != "tbProdutos")
            throw std::runtime_error("the note did not open");
        // Opening the screen and the note made requests of their own; without this the tests would
        // count them with those of the finish.
        server.clearRequests();
    }
    // Taps FINALIZAR, then "Sim" in the confirmation box.
    bool finaliza()
    {
        // Returns once "Sim" is tapped, without waiting for the worker, so the caller must wait
        // with espera() before checking results, or can act while the finish is still running.
        if (!toca("BtFinalizar1"))
            return false;
        // The box's buttons: "Não" is 0, "Sim" is 1.
        QWidget* sim = nullptr;
        // The box may not be there yet, so the button is looked up again on each poll and must
        // also be within reach of a finger.
        waitUntil([&] {
            sim = form->findChild<QWidget*>(QStringLiteral("KELMSHOWBTN1"));
            return sim && reachable(sim);
        });
        return sim && tap(sim);
    }
};

}  // namespace

TEST(TFEntradaFinaliza, TheFinishSendsOnceOnItsOwnWorkerThenReloadsTheWorkList)
{
    Finaliza t;
    ReplyGate status;
    // The gate holds back the status reply, which keeps the finish halfway while the second tap is
    // made.
    t.server.onGet("ENTRADASSTATUSCARGANOTA",
                   ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}}})).heldBy(status));
    t.server.onPost("ENTRADASFINALIZA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}));
    const TConnWS* compartilhado = &t.form->FConnWS();
    ASSERT_TRUE(t.finaliza());
    // A second tap while the finish runs is dropped.
    ASSERT_TRUE(waitUntil([&] { return status.holding(); }));
    // click() goes straight to the button, whatever covers it while the worker runs.
    t.child<QPushButton>("BtFinalizar1")->click();
    status.open();
    ASSERT_TRUE(t.espera());
    // The reload of the work list is a further download after the finish, so the checks wait until
    // it has been requested and the screen is idle again.
    ASSERT_TRUE(waitUntil([&] { return !t.server.requests("ENTRADASCAB").empty() && t.ocioso(); }));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.server.requests("ENTRADASSTATUSCARGANOTA").size(), 1u);
    ASSERT_EQ(t.server.requests("ENTRADASFINALIZA").size(), 1u);
    EXPECT_EQ(t.server.requests("ENTRADASSTATUSCARGANOTA")[0].target,
              "/Kelm/rest/TSMCOLETORKELM/ENTRADASSTATUSCARGANOTA/12/3/0/7002/1/");
    // Compared as raw text, so the order of the keys and the types count: the header values are
    // strings, the quantities numbers. An item without validity goes out with the zero date
    // 30/12/1899, and ROWSITE ends with a status element after the items.
    EXPECT_EQ(
        t.server.requests("ENTRADASFINALIZA")[0].body,
        R"([{"CODEMP":"3","ORDEMCARGA":"0","NUNOTA":"7002","SEQUENCIACOL":"1","CODOPERADOR":"12","PALLET":"0",)"
        R"("ROWSITE":[{"CODPROD":10,"CODVOL":"","CONTROLE":"","CODBARRAS":"","DTVAL":"30/12/1899","LASTRO":"","CAMADAS":"",)"
        R"("QTDNEG":2,"QTDCOLTEL":2,"SEQUENCIACOLTEL":1,"IDPALLET":""},{"STATUS":"OK"}]}])");
    EXPECT_EQ(&t.form->FConnWS(), compartilhado) << "the shared client is left alone";
    EXPECT_EQ(t.pagina(), "TbCargaNota");
    EXPECT_EQ(t.tela()->EstadoEntrada().GPallet->FNuPallet, 0);
}

// A finish the server accepted ends visibly, as on the other screens: the green toast with the success
// sound, then the work list. A refused one shows the server's text and no such toast.
TEST(TFEntradaFinaliza, AnAcceptedFinishIsConfirmedWithAGreenToast)
{
    // Also false when no toast is up, so it tells something only once the toast's text has been
    // seen.
    const auto faixaVermelha = [] {
        QWidget* toast = TLoading::current();
        auto* faixa = toast ? toast->findChild<toolkit::RoundRect*>("ToastBand") : nullptr;
        return faixa && faixa->fill() == 0xFFFF0000;
    };
    Finaliza t;
    t.server.onGet("ENTRADASSTATUSCARGANOTA",
                   ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}}})));
    // A refusal arrives as an ordinary JSON reply: CODSTATUS is not "100" and STATUS carries the
    // text shown to the operator.
    t.server.onPost("ENTRADASFINALIZA", ScriptedReply::json({{"STATUS", "Nota bloqueada"}, {"CODSTATUS", "300"}}));
    ASSERT_TRUE(t.finaliza());
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.takeMessage(), "Nota bloqueada");
    EXPECT_NE(t.toast(), "Conferência finalizada");
    EXPECT_EQ(t.pagina(), "tbProdutos");

    t.server.onPost("ENTRADASFINALIZA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}));
    ASSERT_TRUE(t.finaliza());
    ASSERT_TRUE(t.espera());
    // The log was not cleared in between: one post was refused and one accepted, so a refused
    // finish can be sent again from the same page.
    ASSERT_EQ(t.server.requests("ENTRADASFINALIZA").size(), 2u);
    EXPECT_TRUE(waitUntil([&] { return t.toast() == "Conferência finalizada"; })) << qPrintable(t.toast());
    EXPECT_FALSE(faixaVermelha());
    EXPECT_TRUE(waitUntil([&] { return t.pagina() == "TbCargaNota" && t.ocioso(); }));
    EXPECT_EQ(t.takeMessage(), "");
}

TEST(TFEntradaFinaliza, ARefusalIsShownAndADivergenceOpensTheComparisonWithoutSending)
{
    Finaliza t;
    t.server.onGet("ENTRADASSTATUSCARGANOTA",
                   ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}}})));
    t.server.onPost("ENTRADASFINALIZA",
                    ScriptedReply::json({{"STATUS", "Conferência já finalizada"}, {"CODSTATUS", "300"}}));
    ASSERT_TRUE(t.finaliza());
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.takeMessage(), "Conferência já finalizada");
    EXPECT_EQ(t.pagina(), "tbProdutos");
    // The counted item stays in the local table after a refusal.
    EXPECT_EQ(itens(t.db()), std::vector<std::string>{"3/0/7002/1/0 #1"});

    // With "VALIDA COMPARATIVO" on, the product counted but not ordered is a divergence.
    t.db().execute("INSERT INTO TBCFTEL (NOMETELA, OBJETO, OBJETIVO, ATIVO) VALUES "
                   "('CONFEREENTRADA', 'BTFINALIZAR', 'VALIDA COMPARATIVO', 'S')");
    // The refused finish above left its requests in the log, which would fail the check that
    // nothing is sent.
    t.server.clearRequests();
    ASSERT_TRUE(t.finaliza());
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.pagina(), "TbComparativo");
    EXPECT_TRUE(t.server.requests().empty()) << "nothing is sent";
    EXPECT_EQ(t.child<QLabel>("LbComparativoIdePEDIDOouOC")->text(), "Pedido: 7002");
    // The first row is the heading of the group, the second the product: nothing was ordered and 2
    // were counted, hence expected 0 and counted 2.
    const auto linhas = t.linhas("LvComparativo");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0], "NÃO SOLICITADOS");
    EXPECT_EQ(linhas[1].toStdString(), "10    ARROZ TIPO 1 5KG\n | esperado 0 | contado 2");
    EXPECT_FALSE(t.child("BtFinalizarComparativo")->isVisible());
}

TEST(TFEntradaFinaliza, OnlyTheOptionsIconOfACountedItemOpensItsSheetAndAnItemWithoutValidityShowsNone)
{
    Finaliza t;
    receiving::TPallet& pallet = *t.tela()->EstadoEntrada().GPallet;
    contado(t.db(), kNota7002, 0, 2, "2024-05-31");
    // The zero date stored as a real value must be treated like no validity at all.
    contado(t.db(), kNota7002, 0, 3, "1899-12-30");
    // The list is read again by the page's own listing (a confirmed or deleted item does the same).
    ASSERT_EQ(pallet.FNuPallet, 0);
    t.tela()->CriaListaProdutos();
    ASSERT_TRUE(t.espera());
    const auto linhas = t.linhas("lvProdutosAnalitico");
    ASSERT_EQ(linhas.size(), 3u);
    // The highest item number comes first: row 0 is item 3, with the zero date, and row 1 is item
    // 2, whose 2024-05-31 is shown as 31/05/2024.
    EXPECT_FALSE(linhas[0].contains("1899")) << qPrintable(linhas[0]);
    EXPECT_FALSE(linhas[0].contains("Validade")) << qPrintable(linhas[0]);
    EXPECT_TRUE(linhas[1].contains("\n31/05/2024\n")) << qPrintable(linhas[1]);
    EXPECT_TRUE(linhas[0].startsWith("Produto 10\nARROZ TIPO 1 5KG\n2 ")) << qPrintable(linhas[0]);

    // A tap on the row's text opens nothing.
    ASSERT_TRUE(t.tocaLinha("lvProdutosAnalitico", 0));
    EXPECT_EQ(t.opcao(QStringLiteral("Excluir Produto")), nullptr);
    // A tap on its options icon opens the sheet, which deletes that item.
    const int largura = t.lista("lvProdutosAnalitico")->viewport()->width();
    // The place of the icon depends on the width of the list, so it is taken from the class that
    // draws the row.
    ASSERT_TRUE(t.tocaLinha("lvProdutosAnalitico", 0, receiving::TDesenhoProduto::RetanguloOpcoes(largura).center()));
    ASSERT_TRUE(t.tocaOpcao(QStringLiteral("Excluir Produto")));
    EXPECT_EQ(t.toast(), "Produto excluído");
    // Row 0 was item 3, so items 1 and 2 remain.
    EXPECT_EQ(itens(t.db()), (std::vector<std::string>{"3/0/7002/1/0 #1", "3/0/7002/1/0 #2"}));
}
