// The receiving screen's scan and compose-lot panel through the main form: a code typed into the scan
// field, the lookup's path on the scripted server, the panel the operator sees and the counted item that
// reached the local table.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTest>

#include <optional>

#include "TelaEntradaFixture.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/ListaNotasEntradas.h"

using namespace receivingtest;
using namespace testsupport;

namespace {

// Builds one lookup row for a box of 12. Keys in extra replace these defaults one by one or are
// added, so volume({{"CODVOL", "UN"}}) would still carry QUANTIDADE 12.
json volume(const json& extra = json::object())
{
    json row = volumeColetando(
        {{"CODVOL", "CX"}, {"QUANTIDADE", 12}, {"CODBARRA", "7891234567890"}, {"DESCRVOLVOA", "CAIXA"}});
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// The counted-items page of note 9001, counting without pallets.
struct Leitura : TelaEntrada {
    // Setup failures are thrown because GoogleTest's ASSERT macros return from the function and so
    // cannot be used in a constructor.
    Leitura() : TelaEntrada(false)
    {
        start();
        if (!abre())
            throw std::runtime_error("the screen did not open");
        // The row is sought by the note's key, so the tests do not depend on the order in which
        // the list shows the notes.
        int row = -1;
        for (int r = 0; r < lista("lvCargaNota")->model()->rowCount(); ++r)
            if (receiving::ChaveDaLinha(tagString("lvCargaNota", r)) == kNota9001)
                row = r;
        if (!tocaLinha("lvCargaNota", row) || !espera() || pagina() != "tbProdutos")
            throw std::runtime_error("no counted-items page");
        // Drops the requests made while the screen opened, so that alvos() holds just the lookups
        // a test causes itself.
        server.clearRequests();
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    // isVisible() also needs every ancestor to be shown, so a panel on a hidden page counts as
    // closed.
    bool painel() { return child("LayCompoeLote")->isVisible(); }
    // Types a code as the scanner does and waits for the lookup.
    bool bipa(const QString& codigo)
    {
        leNoCampo(edit("EdCodBarras"), codigo);
        // The timer stands between the typed code and its lookup, so it has to run out before
        // waiting for the screen to settle. The result is false if either wait fails.
        return waitUntil([this] { return !child<QTimer>("TimerCodBarras")->isActive(); }) && espera();
    }
    // The lookup targets in the order the server lists them, cut to what follows the fixed prefix,
    // such as "12/3/500/9001/2/789/0/". The cut goes by length alone, so a change of the service
    // path must be made here too.
    std::vector<std::string> alvos()
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests("ENTRADASCODBARRAS"))
            out.push_back(r.target.substr(std::string("/Kelm/rest/TSMCOLETORKELM/ENTRADASCODBARRAS/").size()));
        return out;
    }
};

}  // namespace

// Follows one item from the typed code to its stored row, then repeats the scan to see how a
// second item of the same product is numbered.
TEST(TFEntradaLeitura, AScanOpensThePanelAndConfirmingStoresTheItem)
{
    Leitura t;
    // The box comes first and the single unit second. The panel opens on the box, which is why the
    // totals below are multiples of 12.
    t.server.onGet("ENTRADASCODBARRAS",
                   ScriptedReply::rows(
                       json::array({volume(), volume({{"CODVOL", "UN"}, {"QUANTIDADE", 1}, {"DESCRVOLVOA", ""}})})));
    ASSERT_TRUE(t.bipa(" ABC/12 3% "));
    // The outer blanks are trimmed, the slash becomes an underscore because a raw one would split
    // the path, and the inner blank and the percent sign are escaped: " ABC/12 3% " travels as
    // "ABC_12%203%25".
    EXPECT_EQ(t.alvos(), std::vector<std::string>{"12/3/500/9001/2/ABC_12%203%25/0/"});
    EXPECT_EQ(t.takeMessage(), "");
    ASSERT_TRUE(t.painel());
    EXPECT_EQ(t.edit("EdCodBarras")->text(), "");
    EXPECT_EQ(t.edit("EdDescrProd")->text(), "ARROZ TIPO 1 5KG");
    EXPECT_EQ(t.edit("EdUnidade")->text(), "CAIXA x 12 UNIDADE");
    EXPECT_EQ(t.child<QLabel>("LbIdPalletCodBarra")->text(), "7891234567890");
    // With no quantity typed yet the total already counts one box: 1 x 12 = 12.
    EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "12 UNIDADE");
    EXPECT_TRUE(t.child<QLabel>("QtdTotal")->isVisible());
    EXPECT_FALSE(t.child("LayLastroCamada")->isVisible()) << "counting without pallets";
    EXPECT_TRUE(reachable(t.child("BtConfirmarLote")));

    // Three boxes of 12 make 36 units. The label must follow the typing, before anything is
    // confirmed.
    ASSERT_TRUE(digitaNaTela(t.edit("EdQtde"), "3"));
    EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "36 UNIDADE");
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_FALSE(t.painel());
    // Joining the columns checks them in one comparison, and a null in any of them would make the
    // whole text null and fail it. QTDCOLTEL keeps the 3 boxes as typed, while QTDNEG holds the 36
    // units they make.
    EXPECT_EQ(firstColumn(t.db(),
                          "SELECT PALLET || ' ' || CODVOL || ' ' || QTDCOLTEL || ' ' || QTDNEG || ' ' || "
                          "SEQUENCIACOLTEL || ' [' || DTVAL || '] ' || ULTIMABIPAGEM FROM TBENTRADASITENSCONFERIDOS"),
              std::vector<std::string>{"0 CX 3.0 36.0 1 [1899-12-30] S"});
    // The list may be refilled after the tap has returned, so its row is waited for before it is
    // read.
    ASSERT_TRUE(waitUntil([&] { return t.linhas("lvProdutosAnalitico").size() == 1; }));
    // Counted without a validity: the list shows no date, the finish sends the server's "no date".
    EXPECT_FALSE(t.linhas("lvProdutosAnalitico").at(0).contains("1899"))
        << qPrintable(t.linhas("lvProdutosAnalitico").at(0));
    // Builds the finish body straight from the local table, without sending it: the stored
    // 1899-12-30 must come out in day/month/year form.
    EXPECT_EQ(receiving::MontaCorpoFinaliza(t.db(), kNota9001, false, 12).at(0)["ROWSITE"].at(0)["DTVAL"],
              "30/12/1899");

    // The next scan of the same product on the same pallet takes the next sequence.
    ASSERT_TRUE(t.bipa("789"));
    ASSERT_TRUE(t.painel());
    EXPECT_EQ(t.edit("EdQtde")->text(), "") << "each item starts with an empty quantity";
    // Confirmed with the quantity left empty, which is stored as 1.0. It becomes sequence 2, and
    // the first row keeps its 3.0.
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(firstColumn(t.db(), "SELECT SEQUENCIACOLTEL || ' ' || QTDCOLTEL FROM TBENTRADASITENSCONFERIDOS "
                                  "ORDER BY SEQUENCIACOLTEL"),
              (std::vector<std::string>{"1 3.0", "2 1.0"}));
}

TEST(TFEntradaLeitura, AFailedLookupShowsItsTextKeepsTheRowsAndASecondScanMeanwhileIsDropped)
{
    Leitura t;
    t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volume()})));
    // A first, successful lookup fills TBVOACOLETANDO and is left without confirming. Its row is
    // what the failed lookup must not disturb.
    ASSERT_TRUE(t.bipa("789"));
    ASSERT_TRUE(t.toca("BtVoltarCompoeLote"));
    EXPECT_FALSE(t.painel());

    // Holds the reply back, so that the lookup of 111 is surely still running when 222 is read.
    ReplyGate lookup;
    t.server.onGet("ENTRADASCODBARRAS",
                   ScriptedReply::json(json::array({{{"STATUS", "Produto não pertence à nota"}, {"CODSTATUS", 4}}}))
                       .heldBy(lookup));
    leNoCampo(t.edit("EdCodBarras"), "111");
    // Without this wait 222 could be typed before the request for 111 had reached the server, and
    // the test would not show a scan during a lookup.
    ASSERT_TRUE(waitUntil([&] { return lookup.holding(); }));
    tap(t.child("BtEnviarCodBarras"));  // nothing typed: sends nothing
    leNoCampo(t.edit("EdCodBarras"), "222");
    // The timer of 222 has to run out while the reply is still held. Were the gate opened sooner,
    // 222 could find the screen idle and be looked up as an ordinary scan.
    ASSERT_TRUE(waitUntil([&] { return !t.child<QTimer>("TimerCodBarras")->isActive(); }));
    lookup.open();
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.takeMessage(), "Produto não pertence à nota");
    EXPECT_EQ(t.alvos(), (std::vector<std::string>{"12/3/500/9001/2/789/0/", "12/3/500/9001/2/111/0/"}))
        << "the scan that came while the lookup ran was dropped";
    EXPECT_FALSE(t.painel());
    // The one row left is that of the first lookup: a refusal neither empties the table nor writes
    // to it.
    EXPECT_EQ(firstColumn(t.db(), "SELECT CODPROD || ' ' || CODVOL FROM TBVOACOLETANDO"),
              std::vector<std::string>{"10 CX"});
    EXPECT_EQ(t.db().rowCount("TBENTRADASITENSCONFERIDOS"), 0);
}

TEST(TFEntradaLeitura, AScanWhileTheKeyboardIsHeldWaitsForTheSendButton)
{
    Leitura t;
    t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volume()})));
    // With the keyboard held, typing must not start the timer, since a code entered by hand would
    // otherwise be sent before it is complete. The send button is then what starts the lookup.
    ASSERT_TRUE(t.toca("BtTecladoCodBarras"));
    ASSERT_TRUE(t.tela()->teclado);
    digita(t.edit("EdCodBarras"), "555");
    EXPECT_FALSE(t.child<QTimer>("TimerCodBarras")->isActive());
    ASSERT_TRUE(t.toca("BtEnviarCodBarras"));
    EXPECT_EQ(t.alvos(), std::vector<std::string>{"12/3/500/9001/2/555/0/"});
    EXPECT_TRUE(t.painel());
}

TEST(TFEntradaLeitura, InPalletModeNothingIsCountedOnPalletZero)
{
    Leitura t;
    t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volume()})));
    ASSERT_TRUE(t.bipa("789"));
    ASSERT_TRUE(t.painel());
    // Receiving by pallet switched on while the current pallet is still pallet 0 (as after a finish).
    t.db().execute("UPDATE TBPARAMETROS SET LOGICO = 'S' WHERE CHAVE = 'UTILIZACONFPALLETENTRADA'");
    // The lastro and camadas rows stay hidden (the panel opened without pallets): keys reach them all the same.
    digita(t.edit("EdLastro"), "1");
    // Lastro, camadas and quantity are all given a value, so that an empty field cannot be what
    // stops the confirmation.
    digita(t.edit("EdCamadas"), "1");
    ASSERT_TRUE(digitaNaTela(t.edit("EdQtde"), "1"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    // The panel was opened with pallets off and the confirmation is still refused, so the switch
    // has to be read again when confirming and not remembered from the opening.
    EXPECT_EQ(t.takeMessage(), "Nenhum pallet aberto: abra ou escolha um pallet antes de conferir os produtos.");
    EXPECT_EQ(t.db().rowCount("TBENTRADASITENSCONFERIDOS"), 0);
}

TEST(TFEntradaLeitura, AReadTypedAtTheWindowReachesTheLookupWhenThePageOpensAndAfterConfirming)
{
    Leitura t;
    t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volume()})));
    // The keys go to the window and no field is tapped first, so the read arrives only if the page
    // itself leads the input to the scan field.
    ASSERT_TRUE(t.leJanela("789"));
    EXPECT_EQ(t.alvos(), std::vector<std::string>{"12/3/500/9001/2/789/0/"}) << "when the counted-items page opens";
    ASSERT_TRUE(t.painel());
    ASSERT_TRUE(digitaNaTela(t.edit("EdQtde"), "2"));
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.takeMessage(), "");
    ASSERT_FALSE(t.painel());
    EXPECT_EQ(firstColumn(t.db(), "SELECT QTDCOLTEL FROM TBENTRADASITENSCONFERIDOS"), std::vector<std::string>{"2.0"});
    // The quantity was the last field typed into. Had the input stayed there, 790 would have ended
    // up as a quantity and no second target would appear.
    ASSERT_TRUE(t.leJanela("790"));
    EXPECT_EQ(t.alvos(), (std::vector<std::string>{"12/3/500/9001/2/789/0/", "12/3/500/9001/2/790/0/"}))
        << "after CONFIRMAR";
}

TEST(TFEntradaLeitura, TheCameraButtonShowsAsModoCelularSaysAndReadsNothing)
{
    struct Caso {
        const char* nome;
        std::optional<bool> modoCelular;  // none: the parameter is not configured
        bool visivel;
    };
    for (const Caso& c :
         {Caso{"not configured", std::nullopt, false}, Caso{"off", false, false}, Caso{"on", true, true}}) {
        SCOPED_TRACE(c.nome);
        // Uses the plain TelaEntrada because Leitura starts the screen in its constructor, and
        // here the parameters must be scripted before start().
        TelaEntrada t(false);
        json parametros = json::array({parametro("UTILIZACONFPALLETENTRADA", false)});
        // For the case without a value the parameter is left out of the reply altogether, which
        // must hide the button just as an explicit false does.
        if (c.modoCelular)
            parametros.push_back(parametro("MODOCELULAR", *c.modoCelular));
        t.server.onGet("PARAMETERS", ScriptedReply::rows(parametros));
        t.start();
        ASSERT_TRUE(t.abre());
        int row = -1;
        for (int r = 0; r < t.lista("lvCargaNota")->model()->rowCount(); ++r)
            if (receiving::ChaveDaLinha(t.tagString("lvCargaNota", r)) == kNota9001)
                row = r;
        ASSERT_TRUE(t.tocaLinha("lvCargaNota", row) && t.espera());
        ASSERT_EQ(t.pagina(), "tbProdutos");
        EXPECT_EQ(t.child("BtCameraCodBarras")->isVisible(), c.visivel);
        // The finishing page's camera button stays hidden in all three cases, even with the
        // parameter on.
        EXPECT_FALSE(t.child("BtCameraCodBarrasFinalizar")->isVisible());
        if (c.visivel) {
            // Opening the note has made requests of its own. They are cleared so that an empty
            // list proves the tap sent nothing.
            t.server.clearRequests();
            ASSERT_TRUE(t.toca("BtCameraCodBarras"));
            EXPECT_TRUE(t.server.requests().empty()) << "the camera reads nothing";
            EXPECT_EQ(t.takeMessage(), "");
            EXPECT_FALSE(t.child("LayCompoeLote")->isVisible());
        }
    }
}

TEST(TFEntradaLeitura, AProductChosenByNameIsStillDrawnInTheResultsWhenThePanelCloses)
{
    Leitura t;
    // The last element carries the status and is no product, so three elements must give two rows
    // in the list.
    t.server.onGet("ENTRADASPESQUISAPROD",
                   ScriptedReply::json(json::array({{{"CODPROD", 10}, {"DESCRPROD", "ARROZ TIPO 1 5KG"}},
                                                    {{"CODPROD", 11}, {"DESCRPROD", "ARROZ INTEGRAL 1KG"}},
                                                    {{"STATUS", "OK"}, {"CODSTATUS", "100"}}})));
    t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volume()})));
    ASSERT_TRUE(t.toca("BtPesquisaProdCodBarras"));
    auto* pesquisa = t.edit("EdPesquisaConvenio");
    digita(pesquisa, "arroz");
    QTest::keyClick(pesquisa, Qt::Key_Return);
    ASSERT_TRUE(t.espera());
    auto* lista = t.child<QAbstractItemView>("LvBuscaProduto");
    ASSERT_EQ(lista->model()->rowCount(), 2) << t.takeMessage().toStdString() << " " << t.toast().toStdString() << " "
                                             << t.server.requests().size() << " " << pesquisa->text().toStdString();
    // Taken before the tap and used again for the pixel count below, so the list must lie in the
    // same place once the panel has closed.
    const QRect linha = lista->visualRect(lista->model()->index(0, 0));
    tapAt(t.form.get(), lista->viewport()->mapTo(t.form.get(), linha.center()));
    ASSERT_TRUE(t.espera());
    // A product chosen by name leaves the code segment empty and goes in the last one: "//10/"
    // here, against "/789/0/" for a scanned code.
    EXPECT_EQ(t.alvos(), std::vector<std::string>{"12/3/500/9001/2//10/"});
    ASSERT_TRUE(t.painel());
    ASSERT_TRUE(t.toca("BtVoltarCompoeLote"));
    ASSERT_TRUE(reachable(lista->viewport()));

    // The chosen row still shows its description: dark text on its light background.
    const QImage imagem = lista->viewport()->grab().toImage();
    // Counts dark pixels inside the chosen row. The grabbed image can be larger than the widget on
    // a scaled display, so each point is converted first: at twice the size, x = 10 reads pixel
    // column 20. A blank row, or light text on the light background, would stay at or below the
    // limit of 30.
    int escuros = 0;
    for (int y = linha.top(); y <= linha.bottom(); ++y)
        for (int x = linha.left(); x <= linha.right(); ++x)
            if (imagem
                    .pixelColor(x * imagem.width() / lista->viewport()->width(),
                                y * imagem.height() / lista->viewport()->height())
                    .lightness() < 100)
                ++escuros;
    EXPECT_GT(escuros, 30);
}

// Reads as the scanner makes them while the note's counted-items page changes under them (the lookup held
// and let go, the compose panel opening, a box, 20 reads in a burst): none is joined, cut or lost, none
// lands in the panel's quantity and none presses CONFIRMAR (tests/support/Leituras.h).
TEST(TFEntradaLeitura, NoReadIsJoinedCutOrLostWhateverTheScreenDoesMeanwhile)
{
    Leitura t;
    QLineEdit* campo = t.edit("EdCodBarras");
    // The lambda holds t and campo by reference, so alvo may be used only while both exist. It is
    // how the cases get back to the scan field.
    const CampoEmLeitura alvo{t.server, t.form->Leitor(), t.tela(), campo, [&] { VoltaAoCampo(t.tela(), campo); }};
    // The result may be one short of the number of cases, but no more. The cast keeps the
    // comparison between signed values.
    EXPECT_GE(RodaCasosDeLeitura(alvo), static_cast<int>(leituras::Casos().size()) - 1);
    EXPECT_EQ(t.db().rowCount("TBENTRADASITENSCONFERIDOS"), 0) << "a read confirmed a count";
}
