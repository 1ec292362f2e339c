// The end of a conference on the dispatch screen: FINALIZAR, the comparison, and the order and volume
// labels with the PDF they produce, through the real widgets against the scripted server.
#include <gtest/gtest.h>

#include <QListWidget>

#include "PaginasPdf.h"
#include "TelaExpedicaoFixture.h"
#include "core/db/TDMConn.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TPDFPrint.h"
#include "support/ScreenTexts.h"
#include "support/TempFolder.h"

using namespace dispatchtest;
using testsupport::ScriptedReply;
using testsupport::firstColumn;

namespace {

const ScriptedReply kAceito = ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}});

// The preview records the files it would open.
struct Visualizacoes {
    Visualizacoes()
    {
        TPDFPrint::DefineVisualizador([this](const QUrl& url) { urls.push_back(url.toLocalFile().toStdString()); });
    }
    ~Visualizacoes() { TPDFPrint::DefineVisualizador([](const QUrl&) {}); }
    std::vector<std::string> urls;
};

std::filesystem::path pasta(TelaExpedicao& t)
{
    return t.db().file().parent_path();
}

}  // namespace

TEST(TFrmExpedicaoFinal, FinalizarSendsEveryItemThenClosesAndLeavesTheProductPage)
{
    TelaExpedicao t;
    t.server.onPost("EXPEDEETQDADOCA", kAceito);
    t.server.onPost("EXPEDICAOFINALIZA", kAceito);
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.toca("BtFinalizar"));
    EXPECT_EQ(t.takeMessage(), "Nenhuma conferencia realizada");

    conferido(t.db(), kPedido345, "i1", 0, "", "10", 100);
    conferido(t.db(), kPedido345, "i2", 0, "S", "10", 0);
    t.server.clearRequests();

    // An open volume refuses the finish; nothing is sent.
    volume(t.db(), kPedido345, 2, "A");
    ASSERT_TRUE(t.toca("BtFinalizar"));
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.textoMensagem(), "Possi um volume Aberto!");
    ASSERT_TRUE(t.tocaBotaoMensagem(0));
    EXPECT_TRUE(t.server.requests().empty());
    t.db().execute("UPDATE TBEXPEDEPALLET SET STATUS = 'F'");

    ASSERT_TRUE(t.toca("BtFinalizar"));
    EXPECT_EQ(t.textoMensagem(), "Deseja finalizar a Conferência?");
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.methods(), (std::vector<std::string>{"TESTECONECTION", "EXPEDEETQDADOCA", "EXPEDICAOFINALIZA", "TESTECONECTION",
                                                     "EXPEDICAOCAB"}));
    EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
    EXPECT_EQ(firstColumn(t.db(), "SELECT IDMOBILE || ENVIADO FROM TBEXPEDEITENSEXPEDIDOS ORDER BY IDMOBILE"),
              (std::vector<std::string>{"i1S", "i2S"}));
}

TEST(TFrmExpedicaoFinal, ARefusedItemIsShownAndTheConferenceStaysOpen)
{
    TelaExpedicao t;
    t.server.onPost("EXPEDEETQDADOCA", ScriptedReply::json({{"STATUS", "Doca fechada"}, {"CODSTATUS", "400"}}));
    t.server.onPost("EXPEDICAOFINALIZA", kAceito);
    conferido(t.db(), kPedido345, "i1", 0, "", "10", 100);
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.toca("BtFinalizar"));
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.takeMessage(), "Doca fechada");
    EXPECT_TRUE(t.server.requests("EXPEDICAOFINALIZA").empty());
    EXPECT_EQ(t.pagina(), "TbProduto");
}

TEST(TFrmExpedicaoFinal, WithTheComparisonSwitchADifferenceOpensTheComparisonAndItsFinalizarAsksToCut)
{
    TelaExpedicao t;
    t.switchLigado("BTFINALIZAR", "VALIDA COMPARATIVO");
    t.switchLigado("BTFINALIZARCOMPARATIVO", "CORTA PRODUTOS NÃO SOLICITADO");
    t.server.onPost("EXPEDEETQDADOCA", kAceito);
    t.server.onPost("EXPEDICAOFINALIZA", kAceito);
    conferido(t.db(), kPedido345, "i1", 0, "", "10", 30);
    conferido(t.db(), kPedido345, "i2", 0, "", "99", 2);
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.toca("BtFinalizar"));
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.pagina(), "TbComparativo");
    EXPECT_EQ(t.w<QLabel>("LbComparativoIdePEDIDOouOC")->text(), "Pedido: 345");
    EXPECT_EQ(t.linhas("LvComparativo"),
              (std::vector<QString>{"SOLICITADOS", "10    ARROZ 5KG\n789\n30\n100", "NÃO SOLICITADOS",
                                    "99    ARROZ 5KG\n\n2\n0"}));
    EXPECT_TRUE(t.server.requests("EXPEDEETQDADOCA").empty());

    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    EXPECT_EQ(t.textoMensagem(), "Deseja finalizar a Conferência?");
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.textoMensagem(), "Deseja Cortar os Produtos não bipados?");
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    EXPECT_EQ(t.server.requests("EXPEDEETQDADOCA").size(), 2u);
    EXPECT_EQ(t.server.requests("EXPEDICAOFINALIZA").size(), 1u);
}

TEST(TFrmExpedicaoFinal, ConfirmingTheOrderLabelStoresItsIdAndWritesOneLabelPage)
{
    TelaExpedicao t;
    Visualizacoes vistas;
    t.switchLigado("BTFINALIZAR", "IMPRIME ETIQUETA");
    conferido(t.db(), kPedido345, "v1", 1);
    conferido(t.db(), kPedido345, "solto", 0, "S");
    ASSERT_TRUE(t.abrePedido345());
    EXPECT_FALSE(t.w("BtFinalizar")->isVisible());
    ASSERT_TRUE(t.toca("BtMenuProdutos"));
    ASSERT_TRUE(t.tocaOpcao("ETIQUETA DO PEDIDO"));
    EXPECT_EQ(t.takeMessage(), "");
    auto* preview = t.tela()->FrmEtiquetas();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->TagStrings(), (std::vector<QString>{R"({"IDETQ":"345"})"}));
    ASSERT_TRUE(t.toca("Rectangle10"));
    EXPECT_EQ(testsupport::toastText(), "Etiquetas confirmadas");
    EXPECT_EQ(firstColumn(t.db(), "SELECT CAST(ETQVOLUME AS TEXT) FROM TBEXPEDEITENSEXPEDIDOS ORDER BY IDMOBILE"),
              (std::vector<std::string>{"345", "345"}));

    const auto pdf = pasta(t) / "Expedicao.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(tamanhosDasPaginas(pdf), (std::vector<QString>{"360 x 120 pts"}));
    testsupport::TempFolder imagens;
    EXPECT_EQ(qrDasPaginas(pdf, imagens.path()), (std::vector<std::string>{"345"}));
    EXPECT_EQ(vistas.urls, (std::vector<std::string>{pdf.string()}));

    // Once the label is confirmed the order can be finished.
    ASSERT_TRUE(t.toca("Image22"));
    EXPECT_TRUE(t.w("BtFinalizar")->isVisible());
}

TEST(TFrmExpedicaoFinal, AFailedLabelUpdateStoresNothingAndWritesNoPdf)
{
    TelaExpedicao t;
    Visualizacoes vistas;
    conferido(t.db(), kPedido345, "a", 0);
    conferido(t.db(), kPedido345, "b", 0);
    t.db().execute("CREATE TRIGGER TRFALHA BEFORE UPDATE OF ETQVOLUME ON TBEXPEDEITENSEXPEDIDOS "
                   "WHEN NEW.IDMOBILE = 'b' BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.toca("BtMenuProdutos"));
    ASSERT_TRUE(t.tocaOpcao("ETIQUETA DO PEDIDO"));
    ASSERT_TRUE(t.toca("Rectangle10"));
    EXPECT_TRUE(t.takeMessage().contains("disco cheio"));
    EXPECT_NE(testsupport::toastText(), "Etiquetas confirmadas");
    EXPECT_EQ(firstColumn(t.db(), "SELECT IFNULL(CAST(ETQVOLUME AS TEXT),'-') FROM TBEXPEDEITENSEXPEDIDOS"),
              (std::vector<std::string>{"-", "-"}));
    EXPECT_FALSE(std::filesystem::exists(pasta(t) / "Expedicao.pdf"));
    EXPECT_TRUE(vistas.urls.empty());
}

TEST(TFrmExpedicaoFinal, EveryVolumeGetsItsOwnLabelPage)
{
    TelaExpedicao t;
    Visualizacoes vistas;
    conferido(t.db(), kPedido345, "v1", 1);
    conferido(t.db(), kPedido345, "v2", 2);
    conferido(t.db(), kPedido345, "solto", 0);
    ASSERT_TRUE(t.abrePedido345());
    ASSERT_TRUE(t.toca("BtMenuProdutos"));
    ASSERT_TRUE(t.tocaOpcao("ETIQUETA DE VOLUME"));
    EXPECT_EQ(t.takeMessage(), "");
    auto* preview = t.tela()->FrmEtiquetas();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(t.w("Rectangle10")->isVisible());
    EXPECT_EQ(preview->findChild<QListWidget*>("LvEtiquetas")->count(), 3);

    const auto pdf = pasta(t) / "pedido.pdf";
    EXPECT_EQ(tamanhosDasPaginas(pdf), (std::vector<QString>(3, QStringLiteral("360 x 120 pts"))));
    testsupport::TempFolder imagens;
    EXPECT_EQ(qrDasPaginas(pdf, imagens.path()), (std::vector<std::string>{"103450", "103451", "103452"}));
    EXPECT_EQ(vistas.urls, (std::vector<std::string>{pdf.string()}));
    // Volume labels are not stored.
    EXPECT_EQ(firstColumn(t.db(), "SELECT COUNT(1) FROM TBEXPEDEITENSEXPEDIDOS WHERE ETQVOLUME IS NOT NULL"),
              (std::vector<std::string>{"0"}));
}

TEST(TPDFPrint, CountsItsPagesKeepsMarginsInPixelsAndWritesPagesOfTheSizeGiven)
{
    testsupport::TempFolder pasta;
    {
        TPDFPrint pdf("Teste de pagina/../x", pasta.path());
        EXPECT_EQ(pdf.Pagina(), 0);
        pdf.SetBordaSupInf(10);
        pdf.SetBordaLefRig(25.4);
        EXPECT_NEAR(pdf.BordaSupInf(), 37.795, 0.001);
        EXPECT_DOUBLE_EQ(pdf.BordaLefRig(), 96);
        pdf.Abrir(1500, 500);
        EXPECT_EQ(pdf.Pagina(), 1);
        pdf.NovaPagina();
        pdf.NovaPagina();
        EXPECT_EQ(pdf.Pagina(), 3);
        pdf.ImpL(10, 10, QStringLiteral("Olá"), TTipoFonte::Negrito, Qt::black, 12);
        pdf.Fechar();
        // The file is named by the program's own characters only, in the folder given.
        EXPECT_EQ(pdf.Arquivo(), pasta.path() / "Teste_de_pagina____x.pdf");
        EXPECT_EQ(pdf.NomeArq(), "");
    }
    EXPECT_EQ(tamanhosDasPaginas(pasta.path() / "Teste_de_pagina____x.pdf"),
              (std::vector<QString>(3, QStringLiteral("360 x 120 pts"))));
}

// A finish the server accepted ends visibly: a green toast with the success sound.
TEST(TFrmExpedicaoFinal, AnAcceptedFinishIsConfirmedWithAGreenToast)
{
    TelaExpedicao t;
    t.server.onPost("EXPEDEETQDADOCA", kAceito);
    t.server.onPost("EXPEDICAOFINALIZA", kAceito);
    ASSERT_TRUE(t.abrePedido345());
    conferido(t.db(), kPedido345, "i1", 0, "", "10", 100);
    ASSERT_TRUE(t.toca("BtFinalizar"));
    EXPECT_EQ(t.textoMensagem(), "Deseja finalizar a Conferência?");
    ASSERT_TRUE(t.tocaBotaoMensagem(1));
    ASSERT_EQ(t.server.requests("EXPEDICAOFINALIZA").size(), 1u);
    EXPECT_EQ(testsupport::toastText(), "Conferência finalizada");
}
