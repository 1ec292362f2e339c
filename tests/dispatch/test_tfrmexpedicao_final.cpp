// The end of a conference on the dispatch screen: FINALIZAR, the comparison, and the order and volume
// labels with the PDF they produce, through the real widgets against the scripted server.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>

#include "PaginasPdf.h"
#include "TelaExpedicaoFixture.h"
#include "core/db/TDMConn.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TPDFPrint.h"
#include "shell/RotaLeitura.h"
#include "support/Touch.h"
#include "support/ScreenTexts.h"
#include "support/TempFolder.h"

using namespace dispatchtest;
using testsupport::ScriptedReply;
using testsupport::firstColumn;

namespace {

const ScriptedReply kAceito = ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}});

// The preview records the files it would open; `abre` false stands for a device without a viewer.
struct Visualizacoes {
    explicit Visualizacoes(bool abre = true)
    {
        TPDFPrint::DefineVisualizador([this, abre](const QUrl& url) {
            urls.push_back(url.toLocalFile().toStdString());
            return abre;
        });
    }
    ~Visualizacoes()
    {
        TPDFPrint::DefineVisualizador([](const QUrl&) { return false; });
    }
    std::vector<std::string> urls;
};

std::filesystem::path pasta(TelaExpedicao& t) { return t.db().file().parent_path(); }

// The lines of ink in the body of a label's image (right of its QR code, between its bars): runs of pixel
// rows where some pixel is dark.
int linhasDeTintaNoCorpo(const QImage& imagem)
{
    const int x0 = imagem.width() * 112 / 500, x1 = imagem.width() * 494 / 500;
    const int y0 = imagem.height() * 27 / 150, y1 = imagem.height() * 124 / 150;
    int linhas = 0;
    bool naLinha = false;
    for (int y = y0; y < y1; ++y) {
        bool tinta = false;
        for (int x = x0; x < x1 && !tinta; ++x)
            tinta = qGray(imagem.pixel(x, y)) < 100;
        if (tinta && !naLinha)
            ++linhas;
        naLinha = tinta;
    }
    return linhas;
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
    EXPECT_EQ(t.methods(), (std::vector<std::string>{"TESTECONECTION", "EXPEDEETQDADOCA", "EXPEDICAOFINALIZA",
                                                     "TESTECONECTION", "EXPEDICAOCAB"}));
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
    EXPECT_EQ(t.linhas("LvComparativo"), (std::vector<QString>{"SOLICITADOS", "10    ARROZ 5KG\n789\n30\n100",
                                                               "NÃO SOLICITADOS", "99    ARROZ 5KG\n\n2\n0"}));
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

// The order page's header band stands at the top whether its scan row shows or not: an order whose label
// is confirmed, opened again, has no scan row and no empty room above its band.
TEST(TFrmExpedicaoFinal, WithoutItsScanRowTheOrderPageKeepsItsHeaderBandAtTheTop)
{
    TelaExpedicao t;
    Visualizacoes vistas;
    t.switchLigado("BTFINALIZAR", "IMPRIME ETIQUETA");
    conferido(t.db(), kPedido345, "e1", 0, "", "10", 40);
    ASSERT_TRUE(t.abrePedido345());
    const auto topo = [&t](const char* nome) { return t.w(nome)->mapTo(t.form.get(), QPoint(0, 0)).y(); };
    const auto fundo = [&t](const char* nome) {
        QWidget* w = t.w(nome);
        return w->mapTo(t.form.get(), QPoint(0, w->height())).y();
    };
    ASSERT_TRUE(t.w("LayCodBarras")->isVisible());
    const int banda = topo("RecCabecalhoProdutos");
    ASSERT_TRUE(t.toca("BtMenuProdutos") && t.tocaOpcao("ETIQUETA DO PEDIDO") && t.toca("Rectangle10") &&
                t.toca("Image22") && t.toca("BtVoltarProdutos"));
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 345)));
    ASSERT_EQ(t.pagina(), "TbProduto");
    EXPECT_FALSE(t.w("LayCodBarras")->isVisible());
    EXPECT_TRUE(t.w("BtFinalizar")->isVisible());
    EXPECT_EQ(topo("RecCabecalhoProdutos"), banda);
    EXPECT_LE(topo("lvSeparaProdutos") - fundo("RecCabecalhoProdutos"), 12) << "the list follows the band";
}

// The order label counts the volumes it covers: a volume conferred after it was confirmed has no label id,
// so the order is not finished until the label is made and confirmed again, with or without the switch
// that asks for a label.
TEST(TFrmExpedicaoFinal, AVolumeAddedAfterTheOrderLabelAsksForTheLabelAgain)
{
    for (const bool exigida : {true, false}) {
        SCOPED_TRACE(exigida ? "label switch on" : "label switch off");
        TelaExpedicao t;
        Visualizacoes vistas;
        t.server.onPost("EXPEDEETQDADOCA", kAceito);
        t.server.onPost("EXPEDICAOFINALIZA", kAceito);
        if (exigida)
            t.switchLigado("BTFINALIZAR", "IMPRIME ETIQUETA");
        ASSERT_TRUE(t.abrePedido345());
        ASSERT_TRUE(t.escaneia("EdCodBarras", "7891000"));
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        auto etiquetaDoPedido = [&t] {
            return t.toca("BtMenuProdutos") && t.tocaOpcao("ETIQUETA DO PEDIDO") && t.toca("Rectangle10") &&
                   t.toca("Image22");
        };
        ASSERT_TRUE(etiquetaDoPedido());
        EXPECT_TRUE(t.w("BtFinalizar")->isVisible());

        // A new volume, scanned and closed after the label.
        ASSERT_TRUE(t.toca("BtMenuProdutos"));
        ASSERT_TRUE(t.tocaOpcao("+ NOVO VOLUME"));
        ASSERT_TRUE(t.escaneia("EdCodBarrasVOLUME", "7891000"));
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        ASSERT_TRUE(t.toca("BtFecharVolume"));
        ASSERT_EQ(t.pagina(), "TbProduto");
        EXPECT_EQ(firstColumn(t.db(), "SELECT IDVOLUMECX || ':' || IFNULL(CAST(ETQVOLUME AS TEXT), '-') "
                                      "FROM TBEXPEDEITENSEXPEDIDOS ORDER BY IDVOLUMECX"),
                  (std::vector<std::string>{"0:345", "1:-"}));
        if (exigida) {
            EXPECT_FALSE(t.w("BtFinalizar")->isVisible());
            EXPECT_TRUE(t.w("LayCodBarras")->isVisible());
        } else {
            ASSERT_TRUE(t.toca("BtFinalizar"));
            ASSERT_TRUE(t.tocaBotaoMensagem(1));
            EXPECT_EQ(t.textoMensagem(), "Há itens conferidos depois da etiqueta do pedido. "
                                         "Gere e confirme a ETIQUETA DO PEDIDO novamente.");
            ASSERT_TRUE(t.tocaBotaoMensagem(0));
        }
        EXPECT_TRUE(t.server.requests("EXPEDEETQDADOCA").empty());
        EXPECT_TRUE(t.server.requests("EXPEDICAOFINALIZA").empty());

        // The label made again covers both volumes; the order is finished with the id on every item.
        ASSERT_TRUE(etiquetaDoPedido());
        ASSERT_TRUE(t.w("BtFinalizar")->isVisible());
        ASSERT_TRUE(t.toca("BtFinalizar"));
        ASSERT_TRUE(t.tocaBotaoMensagem(1));
        EXPECT_EQ(t.takeMessage(), "");
        const auto enviados = t.server.requests("EXPEDEETQDADOCA");
        ASSERT_EQ(enviados.size(), 2u);
        for (const auto& pedido : enviados)
            EXPECT_EQ(json::parse(pedido.body).at(0).at("ETQVOLUME"), "345") << pedido.body;
        EXPECT_EQ(t.server.requests("EXPEDICAOFINALIZA").size(), 1u);
    }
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
    // A read on the labels page is told that this page takes no read (there is no panel to close).
    {
        testsupport::ToastLog toasts;
        testsupport::leNaJanela(t.tela()->window(), "7891000100700");
        EXPECT_EQ(toasts.last(), TRotaLeitura::TextoLeituraSemCampo());
    }

    const auto pdf = pasta(t) / "pedido.pdf";
    EXPECT_EQ(tamanhosDasPaginas(pdf), (std::vector<QString>(3, QStringLiteral("360 x 120 pts"))));
    testsupport::TempFolder imagens;
    EXPECT_EQ(qrDasPaginas(pdf, imagens.path()), (std::vector<std::string>{"103450", "103451", "103452"}));
    EXPECT_EQ(vistas.urls, (std::vector<std::string>{pdf.string()}));
    // Volume labels are not stored.
    EXPECT_EQ(firstColumn(t.db(), "SELECT COUNT(1) FROM TBEXPEDEITENSEXPEDIDOS WHERE ETQVOLUME IS NOT NULL"),
              (std::vector<std::string>{"0"}));
}

// The volume labels are drawn and their file written on the screen's worker: while the file is being written
// the main thread goes on, its timers tick and the wait overlay stays up.
TEST(TFrmExpedicaoFinal, TheMainThreadGoesOnWhileTheVolumeLabelFileIsWritten)
{
    TelaExpedicao t;
    Visualizacoes vistas;
    constexpr int kVolumes = 20;
    for (int v = 1; v <= kVolumes; ++v)
        conferido(t.db(), kPedido345, "v" + std::to_string(v), v);
    ASSERT_TRUE(t.abrePedido345());
    const auto pdf = pasta(t) / "pedido.pdf";
    std::filesystem::remove(pdf);
    ASSERT_TRUE(t.toca("BtMenuProdutos"));

    // Ticks of a main-thread timer while the worker runs and its file is already there, unfinished.
    int batidasDuranteAEscrita = 0;
    bool aguardeVisivel = true;
    QTimer relogio;
    relogio.setInterval(0);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (!t.tela()->Worker().running() || !std::filesystem::exists(pdf))
            return;
        ++batidasDuranteAEscrita;
        aguardeVisivel = aguardeVisivel && t.tela()->FAguarde.FVisible();
    });
    relogio.start();
    ASSERT_TRUE(t.tocaOpcao("ETIQUETA DE VOLUME"));
    relogio.stop();
    EXPECT_GT(batidasDuranteAEscrita, 0);
    EXPECT_TRUE(aguardeVisivel);

    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.tela()->FrmEtiquetas()->findChild<QListWidget*>("LvEtiquetas")->count(), kVolumes);
    EXPECT_EQ(tamanhosDasPaginas(pdf).size(), static_cast<std::size_t>(kVolumes));
    EXPECT_EQ(vistas.urls, (std::vector<std::string>{pdf.string()}));
}

// Each kind of label rewrites one file; without a viewer to open it the operator is told where it is.
TEST(TFrmExpedicaoFinal, WithoutAViewerTheOperatorIsToldWhereTheLabelFileIs)
{
    struct Caso {
        const char* opcao;
        const char* arquivo;
        bool confirma;
    };
    for (const Caso& caso :
         {Caso{"ETIQUETA DO PEDIDO", "Expedicao.pdf", true}, Caso{"ETIQUETA DE VOLUME", "pedido.pdf", false}}) {
        SCOPED_TRACE(caso.opcao);
        TelaExpedicao t;
        Visualizacoes semVisualizador(false);
        conferido(t.db(), kPedido345, "v1", 1);
        ASSERT_TRUE(t.abrePedido345());
        for (int vez = 0; vez < 2; ++vez) {
            ASSERT_TRUE(t.toca("BtMenuProdutos"));
            ASSERT_TRUE(t.tocaOpcao(caso.opcao));
            if (caso.confirma) {
                ASSERT_TRUE(t.toca("Rectangle10"));
            }
            const auto pdf = pasta(t) / caso.arquivo;
            EXPECT_TRUE(std::filesystem::exists(pdf));
            EXPECT_EQ(t.textoMensagem(),
                      QStringLiteral("Não foi possível abrir o visualizador de PDF. As etiquetas foram "
                                     "gravadas em:\n%1")
                          .arg(QString::fromStdString(pdf.string())));
            ASSERT_TRUE(t.tocaBotaoMensagem(0));
            ASSERT_TRUE(t.toca("Image22"));
        }
        EXPECT_EQ(semVisualizador.urls.size(), 2u);
        EXPECT_EQ(t.takeMessage(), "");
    }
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

// A partner's name too long for one line of the card wraps onto the next, whole, on the screen's preview and
// on both label pages; the QR codes read what they always read. (The demo's own name, 38 characters, was
// cut to "ATACADÃO DO VALE COMÉRCIO DE A…".)
TEST(TFrmExpedicaoFinal, APartnerNameOfSixtyCharactersIsWholeOnThePreviewAndOnBothLabelPages)
{
    const QString nome = QStringLiteral("ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS E DISTRIBUIÇÃO DO SUL");
    ASSERT_EQ(nome.size(), 60);
    const QString parceiro = QStringLiteral("501 ") + nome;
    TelaExpedicao t;
    Visualizacoes vistas;
    t.server.onGet("EXPEDICAOCAB",
                   ScriptedReply::rows(json::array({cabecalho(1, 0, 345, {{"NOMEPARC", nome.toStdString()}})})));
    conferido(t.db(), kPedido345, "v1", 1);
    conferido(t.db(), kPedido345, "v2", 2);
    ASSERT_TRUE(t.abrePedido345());
    const struct {
        const char* opcao;
        const char* arquivo;
        std::vector<std::string> qr;
        bool confirma;
    } casos[] = {{"ETIQUETA DO PEDIDO", "Expedicao.pdf", {"345"}, true},
                 {"ETIQUETA DE VOLUME", "pedido.pdf", {"103451", "103452"}, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        ASSERT_TRUE(t.toca("BtMenuProdutos"));
        ASSERT_TRUE(t.tocaOpcao(QString::fromUtf8(c.opcao)));
        EXPECT_EQ(t.takeMessage(), "");
        auto* preview = t.tela()->FrmEtiquetas();
        ASSERT_TRUE(preview->isVisible());
        // The preview: each label reads the whole name, on more than one line and with nothing elided, and
        // its image shows those lines.
        const auto imagens = preview->findChildren<QLabel*>(QStringLiteral("LvEtiquetasIMG"));
        ASSERT_EQ(imagens.size(), static_cast<qsizetype>(c.qr.size()));
        for (QLabel* imagem : imagens) {
            const QString lido = imagem->accessibleName();
            EXPECT_TRUE(lido.simplified().contains(parceiro)) << lido.toStdString();
            EXPECT_FALSE(lido.contains(QChar(0x2026))) << lido.toStdString();
            EXPECT_FALSE(lido.split(QLatin1Char('\n')).contains(parceiro)) << "the name wraps: " << lido.toStdString();
            EXPECT_EQ(lido.section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("NRO. ÚNICO 345"))
                << "the same top line on both labels: " << lido.toStdString();
            EXPECT_GE(linhasDeTintaNoCorpo(imagem->pixmap().toImage()), 2);
        }
        if (c.confirma) {
            ASSERT_TRUE(t.toca("Rectangle10"));
        }
        // The pages: their text reads the whole name, their QR codes the labels' ids.
        const auto pdf = pasta(t) / c.arquivo;
        const std::vector<QString> textos = textoDasPaginas(pdf);
        ASSERT_EQ(textos.size(), c.qr.size());
        for (const QString& texto : textos) {
            EXPECT_TRUE(texto.contains(parceiro)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("NRO. ÚNICO 345"))) << texto.toStdString();
        }
        testsupport::TempFolder paginas;
        EXPECT_EQ(qrDasPaginas(pdf, paginas.path()), c.qr);
        ASSERT_TRUE(t.toca("Image22"));
    }
}
