// The loading screen through the main form: the shipment list, label scans, the finish and the red
// failure toasts, on the real widgets against the scripted server.
#include <gtest/gtest.h>

#include "TelaEmbarqueFixture.h"
#include "core/db/TDMConn.h"
#include "support/ScreenTexts.h"

#include <fstream>
#include <sstream>

using namespace dispatchtest;
using testsupport::ScriptedReply;

// Follows a load from the list to the finish. A scan stores the items of its label locally, the
// list is drawn from them, and the finish sends the stored rows in one request before the screen
// returns to the list.
TEST(TFrmEmbarque, ALabelScannedOnALoadListsItsItemsAndTheFinishSendsThem)
{
    TelaEmbarque t;
    // The setup steps are assertions that stop the test, because every later tap depends on the
    // page reached here.
    ASSERT_TRUE(t.abre());
    EXPECT_EQ(t.pagina(), "TbEmbarqueDisponivel");
    EXPECT_EQ(t.linhas("lvOCPedidoDisponivel"),
              (std::vector<QString>{"CARGA 88\nMATRIZ\nEMP 1", "PEDIDO 345\nMATRIZ\nEMP 1"}));
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 0));
    EXPECT_EQ(t.pagina(), "TbProduto");
    EXPECT_EQ(t.w<QLabel>("LbIdeProduto")->text(), "   EMPRESA 1   CARGA 88");
    EXPECT_TRUE(t.w("LbProdutoNaoLocalizado")->isVisible());

    // The blanks around the code must be gone by the time the path is built. The segments are
    // operator, company, load, order and label, with order 0 because a whole load was opened.
    ASSERT_TRUE(t.escaneia(" 2000088 "));
    ASSERT_EQ(t.server.requests("EMBARQUECODBARRAS").size(), 1u);
    EXPECT_EQ(t.server.requests("EMBARQUECODBARRAS")[0].target,
              "/Kelm/rest/TSMCOLETORKELM/EMBARQUECODBARRAS/12/1/88/0/2000088/");
    // One label may bring several items: this one adds two, each in its own volume.
    EXPECT_EQ(t.linhas("LvProduto"), (std::vector<QString>{"ARROZ\n10\n2 CX\nVOLUME 1", "FEIJÃO\n10\n2 CX\nVOLUME 2"}));
    EXPECT_EQ(t.w<QLineEdit>("EdCodBarras")->text(), "");

    // The same label again: a red toast, no request, nothing added.
    ASSERT_TRUE(t.escaneia("2000088"));
    EXPECT_EQ(testsupport::toastText(), "Etiqueta já bipada!");
    EXPECT_TRUE(t.toastVermelho());
    EXPECT_EQ(t.server.requests("EMBARQUECODBARRAS").size(), 1u);
    // The repeat is caught against the rows already stored, so the count stays at the two items of
    // the first read.
    EXPECT_EQ(t.db().rowCount("TBEMBARCAITENSEMBARCADO"), 2);

    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    ASSERT_EQ(t.server.requests("EMBARQUEFINALIZA").size(), 1u);
    const json body = json::parse(t.server.requests("EMBARQUEFINALIZA")[0].body);
    // Two items plus a closing status record make three elements. Code that counts items in this
    // body has to allow for the last one.
    ASSERT_EQ(body.size(), 3u);
    // The operator travels as a JSON number while the label stays a string, so the types matter in
    // these two comparisons.
    EXPECT_EQ(body[0]["CODOPERADOR"], 12);
    EXPECT_EQ(body[0]["ETQVOLUME"], "2000088");
    EXPECT_EQ(body[2], json::parse(R"({"STATUS":"OK"})"));
    EXPECT_EQ(t.pagina(), "TbEmbarqueDisponivel");
    // Success must not raise a message box, which would have to be tapped away before the next
    // load.
    EXPECT_EQ(t.takeMessage(), "");
}

// Failures are shown as toasts and not as message boxes, so the operator can go on scanning
// without touching the screen. Two sources are covered: a check made on the device and a refusal
// by the server.
TEST(TFrmEmbarque, FailuresAreRedToastsAndTheEditIsReadyForTheNextScan)
{
    TelaEmbarque t;
    t.server.onGet("EMBARQUECODBARRAS", ScriptedReply::rows(json::array()));
    t.server.onPost("EMBARQUEFINALIZA", ScriptedReply::json({{"STATUS", "Veículo já saiu"}, {"CODSTATUS", "300"}}));
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 1));
    ASSERT_EQ(t.pagina(), "TbProduto");

    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    EXPECT_EQ(testsupport::toastText(), "Não consta Etiqueta bipada!");
    EXPECT_TRUE(t.toastVermelho());
    // With nothing scanned the finish stops on the device, before any request.
    EXPECT_TRUE(t.server.requests("EMBARQUEFINALIZA").empty());

    // Sets a new reply for the scan below. Its single item shows no volume line in the list,
    // unlike the items of a load scanned in volumes.
    t.server.onGet("EMBARQUECODBARRAS", ScriptedReply::rows(json::array({item("345", "ARROZ", "0", "0", "345")})));
    ASSERT_TRUE(t.escaneia("345"));
    EXPECT_EQ(t.linhas("LvProduto"), (std::vector<QString>{"ARROZ\n10\n2 CX"}));
    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    EXPECT_EQ(testsupport::toastText(), "Veículo já saiu");
    EXPECT_TRUE(t.toastVermelho());
    // After a refusal the screen stays on the order, so the scan is kept and the finish can be
    // tried again.
    EXPECT_EQ(t.pagina(), "TbProduto");
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.w<QLineEdit>("EdCodBarras")->text(), "");
}

// A style set on a parent also reaches its child widgets, so the header could lose its own colour
// without any change to the header. The test therefore looks at painted pixels and not at
// properties.
TEST(TFrmEmbarque, TheHeaderKeepsItsColourUnderTheFormsPanelStyle)
{
    TelaEmbarque t;
    ASSERT_TRUE(t.abre());
    QWidget* band = t.w("RecCabecalhoEmbarque");
    ASSERT_NE(band, nullptr);
    // Renders the widget with its effective style, as it would appear on the screen.
    const QImage image = band->grab().toImage();
    // Between the back button and the title: the band's teal, not the light panel fill.
    const QColor c = image.pixelColor(image.width() / 2, 3);
    // Margins are used, not an exact colour, so small changes of shade pass. A light grey of 240,
    // 240, 240 fails both checks: its green is not 60 above its red, and its red is far over 60.
    EXPECT_GT(c.green(), c.red() + 60) << c.name().toStdString();
    EXPECT_LT(c.red(), 60) << c.name().toStdString();
}

// Leaving and finishing are separate acts. The back arrow sends nothing and deletes nothing, so an
// interrupted loading can be taken up again from the local rows.
TEST(TFrmEmbarque, TheBackArrowLeavesALoadWithoutFinishingAndKeepsItsScans)
{
    TelaEmbarque t;
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 0));
    ASSERT_TRUE(t.escaneia("2000088"));
    ASSERT_EQ(t.db().rowCount("TBEMBARCAITENSEMBARCADO"), 2);

    ASSERT_TRUE(t.toca("BtVoltarProduto"));
    EXPECT_EQ(t.pagina(), "TbEmbarqueDisponivel");
    EXPECT_TRUE(t.server.requests("EMBARQUEFINALIZA").empty());
    EXPECT_EQ(t.db().rowCount("TBEMBARCAITENSEMBARCADO"), 2);

    // The same load again shows what was scanned.
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 0));
    // No label is read after coming back, so both lines come from what was stored before.
    EXPECT_EQ(t.linhas("LvProduto").size(), 2u);
}

// A finish the server accepted ends visibly: a green toast with the success sound.
TEST(TFrmEmbarque, AnAcceptedFinishIsConfirmedWithAGreenToast)
{
    TelaEmbarque t;
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 0));
    ASSERT_TRUE(t.escaneia("2000088"));
    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    // The request is checked before the toast, so the green toast is known to follow a finish that
    // really went out.
    ASSERT_EQ(t.server.requests("EMBARQUEFINALIZA").size(), 1u);
    EXPECT_EQ(testsupport::toastText(), "Embarque finalizado");
    EXPECT_FALSE(t.toastVermelho());
}

// The demo's order 90060 loaded by its volume labels, as the README says: each label brings its own
// volume once, and a label read again is refused at once, without asking the server.
TEST(TFrmEmbarque, TheDemoOrdersVolumeLabelsListEachVolumeOnceAndALabelReadAgainIsRefusedAtOnce)
{
    // Serves a demo file unchanged as the reply body, which ties this test to the data the demo
    // itself uses. A file that cannot be opened gives an empty body, and the list checks below
    // then fail.
    auto demo = [](const std::string& arquivo) {
        std::ifstream in(std::string(COLETOR_DEMO_DIR) + "/" + arquivo);
        std::ostringstream texto;
        texto << in.rdbuf();
        return ScriptedReply::text(texto.str());
    };
    TelaEmbarque t;
    t.server.onGet("EMBARQUECAB", demo("EMBARQUECAB.json"));
    // The replies are consumed in order, one for each scan, so the labels must be read in the same
    // order as these files. The file names spell out the request path with underscores for
    // slashes: order 90060, then the label.
    t.server.onGet("EMBARQUECODBARRAS",
                   std::vector<ScriptedReply>{demo("EMBARQUECODBARRAS/1_1_0_90060_10900601_.json"),
                                              demo("EMBARQUECODBARRAS/1_1_0_90060_10900602_.json")});
    ASSERT_TRUE(t.abre());
    // The row is checked before it is tapped by position, so a change in the demo's list fails
    // here and not further down.
    ASSERT_EQ(t.linhas("lvOCPedidoDisponivel").at(1), "PEDIDO 90060\nMATRIZ\nEMP 1");
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 1));
    ASSERT_TRUE(t.escaneia("10900601"));
    ASSERT_TRUE(t.escaneia("10900602"));
    EXPECT_EQ(t.linhas("LvProduto"), (std::vector<QString>{"ARROZ TIPO 1 5KG\n1001\n120 UN\nVOLUME 1",
                                                           "FEIJÃO CARIOCA 1KG\n1002\n240 UN\nVOLUME 2\n5501"}));
    ASSERT_TRUE(t.escaneia("10900602"));
    EXPECT_EQ(testsupport::toastText(), "Etiqueta já bipada!");
    // Three reads but two requests: the third was answered from the local rows.
    EXPECT_EQ(t.server.requests("EMBARQUECODBARRAS").size(), 2u);
    EXPECT_EQ(t.linhas("LvProduto").size(), 2u);
}
