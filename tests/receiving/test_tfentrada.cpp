// The receiving screen through the main form: the operator's taps on the real widgets, what they see,
// what reached the local tables and the scripted server.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "TelaEntradaFixture.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/ListasEntrada.h"
#include "toolkit/CampoQuantidade.h"

using namespace receivingtest;
using namespace testsupport;

namespace {

using Methods = std::vector<std::string>;

const Methods kDownloads{"TESTECONECTION", "ENTRADASCAB", "ENTRADASREC", "ENTRADASRECITE", "ENTRADASRECPALLET"};

std::string primeiraLinha(const QString& textos) { return textos.section(QLatin1Char('\n'), 0, 0).toStdString(); }

// The screen opened on a header: the pallets page (pallet mode) or the counted items of pallet 0.
struct Detalhe : TelaEntrada {
    explicit Detalhe(bool porPallet = true) : TelaEntrada(porPallet)
    {
        start();
        if (!abre())
            throw std::runtime_error("the screen did not open");
        server.clearRequests();
    }
    // The row of the work list of that header.
    int linhaDe(const ChaveDocumento& k)
    {
        for (int r = 0; r < lista("lvCargaNota")->model()->rowCount(); ++r)
            if (receiving::ChaveDaLinha(tagString("lvCargaNota", r)) == k)
                return r;
        return -1;
    }
    bool detalha(const ChaveDocumento& k) { return tocaLinha("lvCargaNota", linhaDe(k)) && espera(); }
};


}  // namespace

TEST(TFEntrada, OpeningDownloadsTheWorkListInOrderAndListsTheHeaders)
{
    TelaEntrada t;
    t.start();
    ASSERT_TRUE(t.abre());
    EXPECT_EQ(t.takeMessage(), "");
    Methods expected{"TESTECONECTION", "VERSAO"};
    expected.insert(expected.end(), kDownloads.begin(), kDownloads.end());
    EXPECT_EQ(t.methods(), expected);
    for (const char* m : {"ENTRADASCAB", "ENTRADASREC", "ENTRADASRECITE", "ENTRADASRECPALLET"})
        EXPECT_EQ(t.server.requests(m).at(0).target, std::string("/Kelm/rest/TSMCOLETORKELM/") + m + "/12");
    EXPECT_EQ(t.form->TelaAtiva(), t.tela());
    EXPECT_EQ(t.pagina(), "TbCargaNota");

    // Loads before notes without a load, highest first; each row with its status and texts.
    const auto rows = t.linhas("lvCargaNota");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].toStdString(), "Conferido\nCarga\n600\nDISTRIBUIDORA VALE DO PARAÍBA LTDA\nEmpresa\n3  MATRIZ\n"
                                     "Veículo\nPlaca: ABC1D23\nDOCA 02\n17/07/2023  08:05:09");
    EXPECT_EQ(primeiraLinha(rows[1]), "Conferência Disponível") << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains("Nota\n9001") && rows[1].contains("Nenhuma Placa")) << rows[1].toStdString();
    EXPECT_EQ(primeiraLinha(rows[2]), "Em Conferência");
    EXPECT_TRUE(rows[2].contains("Carga\n500"));
    EXPECT_EQ(rows[3].toStdString(), "Conferência Disponível\nNota\n7002\nEmpresa\n3  MATRIZ\nVeículo\nPlaca: ABC1D23\n"
                                     "Doca de Recebimento não definida\n17/07/2023  08:05:09")
        << "a blank supplier is not shown";
    EXPECT_EQ(t.tagString("lvCargaNota", 2)["ORDEMCARGA"], 500);
    EXPECT_EQ(t.tagString("lvCargaNota", 2)["DTENVIO"], "17/07/2023");
    EXPECT_FALSE(t.child("LbCargaNotaNaoLocalizado")->isVisible());
    EXPECT_EQ(t.db().rowCount("TBENTRADASCAB"), 4);

    // Every control of the page is within reach of a finger.
    for (const char* b : {"BtVoltarContagensDisponiveis", "BtAtualizarInventDisponivel", "BtTecladoPedidosOC",
                          "EdBuscaOCPedidoDisponivel", "BtBuscarPedidosOC"})
        EXPECT_TRUE(reachable(t.child(b))) << b;

    // An empty work list says so.
    t.cabecalhos({});
    ASSERT_TRUE(t.toca("BtAtualizarInventDisponivel"));
    EXPECT_TRUE(t.linhas("lvCargaNota").empty());
    EXPECT_TRUE(t.child("LbCargaNotaNaoLocalizado")->isVisible());
    EXPECT_EQ(t.child<QLabel>("LbCargaNotaNaoLocalizado")->text(), "Nenhuma contagem disponível");
}

// A refresh of the work list that fails still lists the notes the device holds, and the failure is told:
// a server that accepts the header download and never answers, and an HTTP error page.
TEST(TFEntrada, AFailedRefreshStillListsTheNotesTheDeviceHolds)
{
    struct Case {
        const char* name;
        bool frozen;
    };
    for (const Case& k : {Case{"a server that never answers", true}, Case{"an HTTP error page", false}}) {
        SCOPED_TRACE(k.name);
        TelaEntrada t;
        t.start();
        ASSERT_TRUE(t.abre());
        const auto antes = t.linhas("lvCargaNota");
        ASSERT_EQ(antes.size(), 4u);

        ReplyGate gate;
        if (k.frozen)
            t.server.onGet("ENTRADASCAB", ScriptedReply::rows().heldBy(gate));
        else
            t.server.onGet("ENTRADASCAB",
                           ScriptedReply::text("<html><body><h1>Internal Server Error</h1></body></html>", 500));
        ASSERT_TRUE(t.toca("BtAtualizarInventDisponivel"));
        const QString shown = t.takeMessage();
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains('<'));
        if (!k.frozen) {
            EXPECT_EQ(shown.toStdString(), "O servidor respondeu com o erro 500.");
        }
        EXPECT_EQ(t.linhas("lvCargaNota"), antes);
        EXPECT_FALSE(t.child("LbCargaNotaNaoLocalizado")->isVisible());
        gate.open();
    }
}

TEST(TFEntrada, SearchingByNumberDownloadsAgainAndFilters)
{
    TelaEntrada t;
    t.start();
    ASSERT_TRUE(t.abre());
    auto* edit = t.child<QLineEdit>("EdBuscaOCPedidoDisponivel");

    // The keyboard button opens the screen's keyboard on the field; the search button stays reachable.
    ASSERT_TRUE(tap(t.child("BtTecladoPedidosOC")));
    ASSERT_NE(t.tela()->teclado, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(reachable(t.child("BtBuscarPedidosOC")));

    struct Case {
        const char* texto;
        std::vector<std::string> caixas;  // the numbers listed; empty: nothing happened
        bool baixou;
    };
    const Case cases[] = {
        {"500", {"Nota\n9001", "Carga\n500"}, true},
        {" 7002 ", {"Nota\n7002"}, true},
        {"abc", {"Carga\n600", "Nota\n9001", "Carga\n500", "Nota\n7002"}, true},
        {"   ", {}, false},
    };
    for (const auto& c : cases) {
        t.server.clearRequests();
        digita(edit, QString::fromUtf8(c.texto));
        ASSERT_TRUE(tap(t.child("BtBuscarPedidosOC")));
        ASSERT_TRUE(t.espera());
        if (!c.baixou) {
            EXPECT_TRUE(t.server.requests().empty()) << c.texto;
            EXPECT_EQ(edit->text(), c.texto);
            continue;
        }
        EXPECT_EQ(t.methods(), kDownloads) << c.texto;
        EXPECT_EQ(edit->text(), c.texto) << "the searched number stays in sight";
        std::vector<std::string> caixas;
        for (const QString& row : t.linhas("lvCargaNota"))
            caixas.push_back(row.section(QLatin1Char('\n'), 1, 2).toStdString());
        EXPECT_EQ(caixas, c.caixas) << c.texto;
    }
}

TEST(TFEntrada, TappingAHeaderDownloadsItsDetailAndOpensItsPage)
{
    struct Case {
        bool porPallet;
        ChaveDocumento chave;
        const char* pagina;
        const char* titulo;
        const char* caminho;
    };
    const Case cases[] = {
        {true, kCarga500, "TbPallets", "Carga 500", "12/3/500/0"},
        {true, kNota9001, "TbPallets", "Nro único 9001", "12/3/500/9001"},
        {false, kNota7002, "tbProdutos", "PEDIDO 7002", "12/3/0/7002"},
    };
    for (const auto& c : cases) {
        Detalhe t(c.porPallet);
        contado(t.db(), c.chave, 0, 1);
        const TConnWS* compartilhado = &t.form->FConnWS();
        ASSERT_TRUE(t.detalha(c.chave)) << c.caminho;
        EXPECT_EQ(t.takeMessage(), "") << c.caminho;
        EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", "ENTRADASITE", "ENTRADASXTRANSFERIDOS"})) << c.caminho;
        EXPECT_EQ(t.server.requests("ENTRADASITE").at(0).target,
                  std::string("/Kelm/rest/TSMCOLETORKELM/ENTRADASITE/") + c.caminho);
        EXPECT_EQ(t.server.requests("ENTRADASXTRANSFERIDOS").at(0).target,
                  std::string("/Kelm/rest/TSMCOLETORKELM/ENTRADASXTRANSFERIDOS/") + c.caminho);
        EXPECT_EQ(&t.form->FConnWS(), compartilhado) << "the shared client is left alone";
        EXPECT_EQ(t.db().rowCount("TBENTRADASITE"), 1);
        EXPECT_EQ(t.pagina(), c.pagina);
        ASSERT_TRUE(t.tela()->EstadoEntrada().GCarga);
        EXPECT_EQ(t.tela()->EstadoEntrada().GCarga->chave(), c.chave);
        if (c.porPallet) {
            EXPECT_EQ(t.child<QLabel>("LbPallets_CargaNunota")->text(), c.titulo);
            EXPECT_EQ(t.child<QLabel>("LbPallets_Fornecedor")->text(), "DISTRIBUIDORA VALE DO PARAÍBA LTDA");
            EXPECT_TRUE(t.child("LbPalletsNaoLocalizado")->isVisible());
            EXPECT_TRUE(reachable(t.child("BtMenuPALLET")));
            EXPECT_TRUE(reachable(t.child("Rectangle17")));
        } else {
            EXPECT_EQ(t.child<QLabel>("LbProdutos_Pallet")->text(), c.titulo);
            EXPECT_EQ(t.linhas("lvProdutosAnalitico"),
                      (std::vector<QString>{"Produto 10\nARROZ TIPO 1 5KG\n2  x 0 \n#1"}));
            EXPECT_EQ(t.tela()->EstadoEntrada().GPallet->FNuPallet, 0);
            EXPECT_FALSE(t.child("BtMenuPRODUTOS")->isVisible()) << "no pallet options without pallets";
        }
    }

    // A header that is gone from the device: red toast, no download, the work list stays.
    Detalhe t;
    t.db().execute("DELETE FROM TBENTRADASCAB WHERE NUNOTA = 7002");
    ASSERT_TRUE(t.detalha(kNota7002));
    EXPECT_EQ(t.toast(), "Não foi possível localizar a Entrada selecionada!");
    EXPECT_TRUE(t.server.requests().empty());
    EXPECT_EQ(t.pagina(), "TbCargaNota");
    EXPECT_FALSE(t.tela()->EstadoEntrada().GCarga);
}

TEST(TFEntrada, PalletsAreAddedClosedReopenedAndDeletedFromTheirSheets)
{
    Detalhe t;
    ASSERT_TRUE(t.detalha(kCarga500));
    ASSERT_EQ(t.pagina(), "TbPallets");

    // "+ NOVO PALLET": pallet 1, open, on its counted-items page with the scan bar's place.
    ASSERT_TRUE(t.toca("BtMenuPALLET"));
    ASSERT_TRUE(t.tocaOpcao("+ NOVO PALLET"));
    EXPECT_EQ(pallets(t.db()), (std::vector<std::string>{"3/500/0/2/1 A"}));
    EXPECT_EQ(t.pagina(), "tbProdutos");
    EXPECT_EQ(t.child<QLabel>("LbProdutos_Pallet")->text(), "CARGA 500 | PALLET 1 | ABERTO");
    EXPECT_EQ(t.child<QLabel>("LbProdutos_Fornecedor")->text(), "DISTRIBUIDORA VALE DO PARAÍBA LTDA");
    EXPECT_TRUE(t.child("LayCodBarras")->isVisible());
    EXPECT_TRUE(t.child("LbProdutosAnaliticoNaoLocalizado")->isVisible());

    // Closing an empty pallet is refused; with a counted item it closes and the pallets page lists it.
    ASSERT_TRUE(t.toca("BtMenuPRODUTOS"));
    EXPECT_EQ(t.opcao("ABRIR PALLET"), nullptr);
    ASSERT_TRUE(t.tocaOpcao("FECHAR PALLET"));
    EXPECT_EQ(t.takeMessage(), "Não possui produtos conferido.");
    EXPECT_EQ(t.pagina(), "tbProdutos");
    contado(t.db(), kCarga500, 1, 1);
    ASSERT_TRUE(t.toca("BtMenuPRODUTOS"));
    ASSERT_TRUE(t.tocaOpcao("FECHAR PALLET"));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.pagina(), "TbPallets");
    EXPECT_EQ(t.linhas("lvPallets"), (std::vector<QString>{"PALLET 1\nFechado\nopções"}));

    // Pallet 2, then back to the pallets page: a third one is refused while 2 is open.
    ASSERT_TRUE(t.toca("BtMenuPALLET"));
    ASSERT_TRUE(t.tocaOpcao("+ NOVO PALLET"));
    EXPECT_EQ(t.child<QLabel>("LbProdutos_Pallet")->text(), "CARGA 500 | PALLET 2 | ABERTO");
    ASSERT_TRUE(t.toca("Rectangle19"));
    EXPECT_EQ(t.pagina(), "TbPallets");
    EXPECT_FALSE(t.tela()->EstadoEntrada().GPallet);
    EXPECT_EQ(t.linhas("lvPallets"), (std::vector<QString>{"PALLET 2\nAberto\nopções", "PALLET 1\nFechado"}));
    ASSERT_TRUE(t.toca("BtMenuPALLET"));
    ASSERT_TRUE(t.tocaOpcao("+ NOVO PALLET"));
    EXPECT_EQ(t.toast(), "Possi um pallet Aberto!");
    EXPECT_EQ(t.pagina(), "TbPallets");
    EXPECT_FALSE(t.tela()->EstadoEntrada().GPallet);

    // Tapping pallet 1 (not its options) opens it closed, without the scan bar; "ABRIR PALLET" is refused
    // while pallet 2 is open.
    ASSERT_TRUE(t.tocaLinha("lvPallets", 1) && t.espera());
    EXPECT_EQ(t.pagina(), "tbProdutos");
    EXPECT_EQ(t.child<QLabel>("LbProdutos_Pallet")->text(), "CARGA 500 | PALLET 1 | FECHADO");
    EXPECT_FALSE(t.child("LayCodBarras")->isVisible());
    EXPECT_EQ(t.linhas("lvProdutosAnalitico").size(), 1u);
    ASSERT_TRUE(t.toca("BtMenuPRODUTOS"));
    ASSERT_TRUE(t.tocaOpcao("ABRIR PALLET"));
    EXPECT_EQ(t.takeMessage(), "Possui outro pallet Aberto!\rPAllet: 2");
    EXPECT_FALSE(t.tela()->EstadoEntrada().GPallet);
    ASSERT_TRUE(t.toca("BtMenuPRODUTOS"));
    EXPECT_EQ(t.opcao("ABRIR PALLET"), nullptr) << "no pallet, no option";
    EXPECT_EQ(t.opcao("FECHAR PALLET"), nullptr);

    // Deleting pallet 2 from its options icon; pallet 1 becomes the one with options and reopens.
    ASSERT_TRUE(t.toca("Rectangle19"));
    const int largura = t.lista("lvPallets")->viewport()->width();
    ASSERT_TRUE(t.tocaLinha("lvPallets", 0, receiving::TDesenhoPallet::RetanguloOpcoes(largura).center()));
    ASSERT_TRUE(t.tocaOpcao("Excluir Pallet"));
    EXPECT_EQ(t.toast(), "Pallet excluído");
    EXPECT_EQ(pallets(t.db()), (std::vector<std::string>{"3/500/0/2/1 F"}));
    EXPECT_EQ(t.linhas("lvPallets"), (std::vector<QString>{"PALLET 1\nFechado\nopções"}));
    ASSERT_TRUE(t.tocaLinha("lvPallets", 0) && t.espera());
    ASSERT_TRUE(t.toca("BtMenuPRODUTOS"));
    ASSERT_TRUE(t.tocaOpcao("ABRIR PALLET"));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.child<QLabel>("LbProdutos_Pallet")->text(), "CARGA 500 | PALLET 1 | ABERTO");
    EXPECT_TRUE(t.child("LayCodBarras")->isVisible());
    EXPECT_EQ(pallets(t.db()), (std::vector<std::string>{"3/500/0/2/1 A"}));

    // A pallet already gone when "Excluir Pallet" is tapped: red "Pallet não encontrado", never
    // "Pallet excluído", and the list is redone.
    ASSERT_TRUE(t.toca("Rectangle19"));
    ASSERT_TRUE(t.tocaLinha("lvPallets", 0, receiving::TDesenhoPallet::RetanguloOpcoes(largura).center()));
    ASSERT_NE(t.opcao("Excluir Pallet"), nullptr);
    t.db().execute("DELETE FROM TBENTRADASPALLET");
    ASSERT_TRUE(t.tocaOpcao("Excluir Pallet"));
    waitUntil([&] { return !t.toast().isEmpty(); });
    EXPECT_EQ(t.toast(), "Pallet não encontrado");
    EXPECT_EQ(t.db().rowCount("TBENTRADASITENSCONFERIDOS"), 1) << "nothing deleted";
    EXPECT_TRUE(t.linhas("lvPallets").empty());
    EXPECT_TRUE(t.child("LbPalletsNaoLocalizado")->isVisible());
}

TEST(TFEntrada, ATapOrSearchWhileTheWorkerRunsStartsNothingAndLosesNothing)
{
    Detalhe t;
    ReplyGate download;
    t.server.onGet("ENTRADASITE", ScriptedReply::rows().heldBy(download));
    auto* lv = t.lista("lvCargaNota");
    const int row = t.linhaDe(kCarga500);
    // The taps reach the list directly: the wait overlay would keep a finger off it.
    const QPoint p = lv->visualRect(lv->model()->index(row, 0)).center();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_TRUE(t.tela()->Worker().running());
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    t.child<QPushButton>("BtAtualizarInventDisponivel")->click();
    digita(t.child("EdBuscaOCPedidoDisponivel"), "500");
    t.child<QPushButton>("BtBuscarPedidosOC")->click();
    // The search waits out its short pause, and finds the worker still running.
    ASSERT_TRUE(waitUntil([&] { return !t.child<QTimer>("TimerOCPedidoDisponivel")->isActive(); }));
    download.open();
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", "ENTRADASITE", "ENTRADASXTRANSFERIDOS"}));
    EXPECT_EQ(t.pagina(), "TbPallets");
    EXPECT_EQ(t.child<QLineEdit>("EdBuscaOCPedidoDisponivel")->text(), "500") << "the typed number stays";
    EXPECT_EQ(t.takeMessage(), "");
}

TEST(TFEntrada, BackButtonsReleaseTheStateAndReopeningStartsANewScreen)
{
    {
        Detalhe t(false);
        ASSERT_TRUE(t.detalha(kNota9001));
        ASSERT_EQ(t.pagina(), "tbProdutos");
        t.server.clearRequests();
        ASSERT_TRUE(t.toca("Rectangle19"));
        EXPECT_EQ(t.pagina(), "TbCargaNota") << "without pallets, back to the work list";
        EXPECT_FALSE(t.tela()->EstadoEntrada().GPallet);
        EXPECT_FALSE(t.tela()->EstadoEntrada().GCarga);
        EXPECT_EQ(t.methods(), kDownloads);
    }

    Detalhe t;
    ASSERT_TRUE(t.detalha(kCarga500));
    ASSERT_TRUE(t.toca("BtMenuPALLET"));
    ASSERT_TRUE(t.tocaOpcao("+ NOVO PALLET"));
    ASSERT_TRUE(t.toca("Rectangle19"));
    EXPECT_EQ(t.pagina(), "TbPallets");
    t.server.clearRequests();
    ASSERT_TRUE(t.toca("Rectangle17"));
    EXPECT_EQ(t.pagina(), "TbCargaNota");
    EXPECT_FALSE(t.tela()->EstadoEntrada().GCarga);
    EXPECT_EQ(t.methods(), kDownloads);

    // Back to the menu: the screen goes, the local pallets stay.
    QPointer<TFEntrada> primeira = t.tela();
    ASSERT_TRUE(t.toca("BtVoltarContagensDisponiveis"));
    EXPECT_EQ(t.child<QStackedWidget>("TbCPrincipal")->currentWidget()->objectName(), "TbMenu");
    EXPECT_EQ(t.tela(), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return primeira.isNull();
    }));
    EXPECT_EQ(pallets(t.db()), (std::vector<std::string>{"3/500/0/2/1 A"}));

    t.server.clearRequests();
    ASSERT_TRUE(t.abre());
    ASSERT_NE(t.tela(), nullptr);
    EXPECT_EQ(t.pagina(), "TbCargaNota");
    EXPECT_EQ(t.linhas("lvCargaNota").size(), 4u);
    EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", "VERSAO", "TESTECONECTION", "ENTRADASCAB", "ENTRADASREC",
                                    "ENTRADASRECITE", "ENTRADASRECPALLET"}));
}

// On a new pallet's counted-items page the reads typed at the window reach the lookup: when the page
// opens, and after a panel whose lastro and camadas were typed on the pad and whose pad was closed with
// its chevron.
TEST(TFEntrada, ReadsReachTheLookupOnANewPalletAndAfterThePadWasClosed)
{
    Detalhe t;
    t.server.onGet("ENTRADASCODBARRAS",
                   ScriptedReply::rows(json::array({volumeColetando({{"LASTRO", 5}, {"CAMADAS", 4}})})));
    ASSERT_TRUE(t.detalha(kCarga500));
    ASSERT_TRUE(t.toca("BtMenuPALLET"));
    ASSERT_TRUE(t.tocaOpcao("+ NOVO PALLET"));
    ASSERT_EQ(t.pagina(), "tbProdutos");
    auto lidos = [&] {
        std::vector<std::string> out;
        for (const auto& r : t.server.requests("ENTRADASCODBARRAS"))
            out.push_back(r.target.substr(std::string("/Kelm/rest/TSMCOLETORKELM/ENTRADASCODBARRAS/").size()));
        return out;
    };
    // The sheet slides away before the operator reads.
    ASSERT_TRUE(waitUntil([&] { return reachable(t.child("EdCodBarras")); }));
    ASSERT_TRUE(t.leJanela("789"));
    ASSERT_EQ(lidos().size(), 1u) << "after + NOVO PALLET";
    EXPECT_NE(lidos()[0].find("/789/"), std::string::npos) << lidos()[0];
    ASSERT_TRUE(t.child("LayCompoeLote")->isVisible());
    ASSERT_TRUE(t.child("LayLastroCamada")->isVisible());
    ASSERT_TRUE(digitaNaTela(t.child<QLineEdit>("EdLastro"), "1"));
    ASSERT_TRUE(digitaNaTela(t.child<QLineEdit>("EdCamadas"), "3"));
    ASSERT_TRUE(fechaTeclado(t.form.get()));
    ASSERT_FALSE(t.tela()->TecladoVisivel());
    EXPECT_EQ(t.child<QLineEdit>("EdLastro")->text(), "1");
    EXPECT_EQ(t.child<QLineEdit>("EdCamadas")->text(), "3");
    EXPECT_EQ(t.child<QLineEdit>("EdQtde")->text(), "3");
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.takeMessage(), "");
    // Lastro and camadas other than the product's: the box asks, and "Sim" stores them.
    for (int i = 0; i < 3; ++i) {
        QWidget* sim = nullptr;
        for (auto* b : t.form->findChildren<QWidget*>("KELMSHOWBTN1"))
            if (b->isVisible())
                sim = b;
        if (!sim)
            break;
        ASSERT_TRUE(waitUntil([&] { return reachable(sim); }));
        ASSERT_TRUE(tap(sim) && t.espera());
    }
    ASSERT_FALSE(t.child("LayCompoeLote")->isVisible());
    EXPECT_EQ(firstColumn(t.db(), "SELECT LASTRO || ' ' || CAMADAS || ' ' || QTDNEG FROM TBENTRADASITENSCONFERIDOS"),
              std::vector<std::string>{"1 3 3.0"});
    ASSERT_TRUE(t.leJanela("790"));
    ASSERT_EQ(lidos().size(), 2u) << "after CONFIRMAR, the pad closed";
    EXPECT_NE(lidos()[1].find("/790/"), std::string::npos) << lidos()[1];
}

// A read that lands in a quantity field of the panel (lastro, camadas or the quantity) the operator typed on
// the pad is refused there: every field, the total and the stored item keep what the operator typed (a
// quantity below lastro x camadas, as a pallet's last layer may hold).
TEST(TFEntrada, AReadIntoAQuantityFieldOfThePanelLeavesWhatTheOperatorTyped)
{
    Detalhe t;
    t.server.onGet(
        "ENTRADASCODBARRAS",
        ScriptedReply::rows(json::array({volumeColetando(
            {{"CODVOL", "CX"}, {"QUANTIDADE", 12}, {"DESCRVOLVOA", "CAIXA"}, {"LASTRO", 5}, {"CAMADAS", 4}})})));
    ASSERT_TRUE(t.detalha(kCarga500));
    ASSERT_TRUE(t.toca("BtMenuPALLET"));
    ASSERT_TRUE(t.tocaOpcao("+ NOVO PALLET"));
    ASSERT_TRUE(waitUntil([&] { return reachable(t.child("EdCodBarras")); }));
    auto* lastro = t.child<QLineEdit>("EdLastro");
    auto* camadas = t.child<QLineEdit>("EdCamadas");
    auto* qtde = t.child<QLineEdit>("EdQtde");
    const struct {
        QLineEdit* campo;
        const char* codigo;
    } cases[] = {{lastro, "1234"}, {lastro, "7891000100700"}, {camadas, "1234"}, {camadas, "7891000100700"},
                 {qtde, "1234"},   {qtde, "7891000100700"}};
    std::size_t itens = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " " + c.codigo);
        ASSERT_TRUE(t.leJanela("789"));
        ASSERT_TRUE(t.child("LayCompoeLote")->isVisible());
        ASSERT_TRUE(t.child("LayLastroCamada")->isVisible());
        ASSERT_TRUE(digitaNaTela(lastro, "5"));
        ASSERT_TRUE(digitaNaTela(camadas, "4"));
        EXPECT_EQ(qtde->text(), "20");
        ASSERT_TRUE(digitaNaTela(qtde, "18"));
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "216 UNIDADE");
        ASSERT_TRUE(tap(c.campo));
        ASSERT_TRUE(waitFor("the focus in the field", [&] { return QApplication::focusWidget() == c.campo; }));
        ToastLog toasts;
        leNaJanela(t.form.get(), QString::fromLatin1(c.codigo));
        ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
        EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
        EXPECT_EQ(lastro->text(), "5");
        EXPECT_EQ(camadas->text(), "4");
        EXPECT_EQ(qtde->text(), "18");
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "216 UNIDADE");
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        EXPECT_EQ(t.takeMessage(), "");
        ASSERT_FALSE(t.child("LayCompoeLote")->isVisible());
        // One more item on the pallet each time, every one as typed.
        EXPECT_EQ(firstColumn(t.db(), "SELECT LASTRO || ' ' || CAMADAS || ' ' || QTDCOLTEL || ' ' || QTDNEG FROM "
                                      "TBENTRADASITENSCONFERIDOS ORDER BY SEQUENCIACOLTEL"),
                  std::vector<std::string>(++itens, "5 4 18.0 216.0"));
    }
}

TEST(TFEntrada, ARecountedConferredPalletShowsAMarkLargeEnoughToTellApart)
{
    receiving::TModeloLinhas modelo;
    modelo.Preenche({json{{"PALLET", 3}, {"STATUS", "F"}, {"RECONTAR", "S"}, {"POSSUIITEM", 2}, {"ULTPALLET", 3}}});
    receiving::TDesenhoPallet desenho(nullptr);
    QImage imagem(480, receiving::TDesenhoPallet::kAltura, QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        QStyleOptionViewItem option;
        option.rect = imagem.rect();
        desenho.paint(&p, option, modelo.index(0, 0));
    }
    // The green of the mark (right of the green "Fechado" badge), and the white of its tick inside it.
    QRect verde;
    int brancos = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 100; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.red() < 40 && c.green() > 100 && c.blue() < 40)
                verde |= QRect(x, y, 1, 1);
        }
    for (int y = verde.top(); y <= verde.bottom(); ++y)
        for (int x = verde.left(); x <= verde.right(); ++x)
            if (imagem.pixelColor(x, y).lightness() > 240)
                ++brancos;
    EXPECT_GE(verde.width(), 24);
    EXPECT_GE(verde.height(), 24);
    EXPECT_GT(brancos, 20) << "a tick drawn in the mark";
    EXPECT_TRUE(receiving::TDesenhoPallet::RetanguloConferido(480).adjusted(-1, -1, 1, 1).contains(verde))
        << "the mark is where the row says";
}
