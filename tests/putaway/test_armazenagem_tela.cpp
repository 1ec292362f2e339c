// The put-away screen, offscreen in a 480 x 800 window, against the scripted application server: what
// the operator sees, what reached the local tables and what the server received.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "putaway/ArmazenagemDados.h"
#include "putaway/Armazenagem.h"
#include "putaway/TFrmArmazenagem.h"
#include "shell/ShellFixture.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/Notificacao.h"

using namespace testsupport;
using namespace armazenagemtest;

namespace {

const char* const kEtq = "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMCODETQ/12/";
const char* const kSugere = "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMSUGEREAGRUPADOR/12/";

struct Tela : ::testing::Test {
    Shell shell;
    TFrmArmazenagem* tela = nullptr;
    // The list entry of "UTILIZAENDERECAMENTO": 0 "NÃO UTILIZA", 1 "UTILIZA", 2 "UTILIZA AGRUPADO POR CLIENTE x
    // PRODUTO".
    int modoEnderecamento = 2;

    void SetUp() override
    {
        RegistraTelasArmazenagem();
        shell.server.onGet("PARAMETERS",
                           dados({{{"CHAVE", "UTILIZAENDERECAMENTO"},
                                   {"DESCRICAO", "Modo"},
                                   {"TIPO", "C"},
                                   {"LOGICO", "N"},
                                   {"INTEIRO", modoEnderecamento},
                                   {"DATA", ""},
                                   {"TEXTO", "NÃO UTILIZA\nUTILIZA\nUTILIZA AGRUPADO POR CLIENTE x PRODUTO"},
                                   {"PARAMTEXTO", ""},
                                   {"ORDEMAPRESENTA", 1}}}));
        shell.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta()}));
        shell.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR",
                           dados({sugestao(41, "E", 4, "A-01-02", "RUA 01", "EDR-A0102",
                                           {{"NUNOTA", 9001}, {"CODPARC", 40}, {"IDPALLET", "5501"}})}));
        shell.server.onGet("ArmazenagemPRODUTIVIDADE",
                           dados({movimento("5400", 1, "2024-07-15 09:00:00", "A-01-01", "RUA 01")}));
        shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL", dados({tarefa("6001", 10, "ARROZ", 41, "A-01-02")}));
        shell.server.onGet("ENDERECOARMAZEM", dados({enderecoArmazem("EDR-A0102", "A-01-02", "RUA 01")}));
        shell.server.onPost("ENDERECAMENTOPALLET", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
        shell.enrol();
        shell.start();
        shell.form->resize(480, 800);
        shell.login("MARIA", "0042");
        ASSERT_EQ(shell.page(), "TbMenu");
        shell.form->AbrirEntrada(MenuEntry::Armazenagem);
        tela = qobject_cast<TFrmArmazenagem*>(shell.form->TelaAtiva());
        ASSERT_NE(tela, nullptr);
        ASSERT_TRUE(idle());
        shell.server.clearRequests();
    }
    void TearDown() override { TMenuScreens::Clear(); }

    template <class W = QWidget> W* w(const char* name)
    {
        auto* found = tela->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTimer* timer(const char* name) { return tela->findChild<QTimer*>(name); }

    bool idle()
    {
        return waitUntil([&] {
            return !tela->Worker().running() && !timer("TimerCodBarras")->isActive() &&
                   !timer("TimerEndereco")->isActive() && !timer("TimerConfirmarLote")->isActive();
        });
    }

    void scan(const QString& text)
    {
        leNoCampo(w("EdCodBarras"), text);
        ASSERT_TRUE(idle());
    }
    void address(const QString& text)
    {
        leNoCampo(w("EdEnderecamento"), text);
        ASSERT_TRUE(idle());
    }

    // The body of the message box showing, or empty.
    QString box()
    {
        for (QLabel* l : shell.form->findChildren<QLabel*>("KELMSHOWBODY"))
            if (l->isVisible())
                return l->text().trimmed();
        return {};
    }
    // The caption of the visible box's first button, or empty.
    QString boxButton()
    {
        for (QWidget* b : shell.form->findChildren<QWidget*>("KELMSHOWBTN0"))
            if (b->isVisible())
                if (auto* l = b->findChild<QLabel*>())
                    return l->text().trimmed();
        return {};
    }
    void closeBox()
    {
        for (QWidget* b : shell.form->findChildren<QWidget*>("KELMSHOWBTN0"))
            if (b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no box";
    }

    std::vector<std::string> targets(const char* method)
    {
        std::vector<std::string> out;
        for (const auto& r : shell.server.requests(method))
            out.push_back(r.target);
        return out;
    }
    // The put-away methods received, in order (connection tests aside).
    std::vector<std::string> sequence()
    {
        std::vector<std::string> out;
        for (const auto& m : shell.methods())
            if (m != "TESTECONECTION")
                out.push_back(m);
        return out;
    }
    std::string scratch()
    {
        SqlQuery q(shell.db(), "SELECT group_concat(IDPALLET) FROM TBVOACOLETANDO");
        return q.next() ? q.asString(0) : std::string();
    }
};

}  // namespace

TEST_F(Tela, OpensWithTodaysProductivityAndTheLabelLookupSendsOneSegment)
{
    EXPECT_EQ(w<QListView>("LvProdutDia")->model()->rowCount(), 1);
    const struct {
        QString scanned;
        std::string segment;
    } cases[] = {
        {"ETQ123", "ETQ123"},
        {R"({"CODBARRAS":"ETQ-9","DESCPROD":"AÇÚCAR CRISTAL","PALLET":5501,"QTDE":"12,5"})", "ETQ-9"},
        {"ETQ 1/2", "ETQ%201%2F2"},
    };
    for (const auto& c : cases) {
        shell.server.clearRequests();
        scan(c.scanned);
        EXPECT_EQ(targets("ARMAZENAGEMCODETQ"), std::vector<std::string>{kEtq + c.segment + "/"}) << c.segment;
        EXPECT_EQ(targets("ARMAZENAGEMSUGEREAGRUPADOR"), std::vector<std::string>{kSugere + c.segment + "/0/N/"});
        ASSERT_TRUE(w("LayCompoeLote")->isVisible()) << c.segment;
        EXPECT_EQ(w<QLabel>("LbIDPallet")->text(), "5501");
        EXPECT_EQ(w<QLabel>("LBEnderecoAtual")->text(), "RECEBIMENTO DOCA 02");
        // The suggestion is a text above the field; the field's placeholder stays a hint.
        EXPECT_EQ(w<QLabel>("LbEnderecoSugerido")->text(), "Sugestão: RUA 01|A-01-02");
        EXPECT_TRUE(w<QLabel>("LbEnderecoSugerido")->isVisible());
        EXPECT_EQ(w<QLineEdit>("EdEnderecamento")->placeholderText(), "ENDEREÇO");
        EXPECT_EQ(w<QLineEdit>("EdProduto")->text(), "ARROZ TIPO 1 5KG");
        EXPECT_EQ(w<QLineEdit>("EdCodBarras")->text(), "");
        w<QPushButton>("BtCompoeloteVoltar")->click();
        ASSERT_TRUE(idle());
    }
}

TEST_F(Tela, ConfirmLooksTheAddressUpPostsAndRefreshesProductivity)
{
    scan("ETQ123");
    shell.server.clearRequests();
    shell.server.onGet("ArmazenagemPRODUTIVIDADE",
                       dados({movimento("5501", 1, "2024-07-15 10:00:00", "A-01-02", "RUA 01"),
                              movimento("5400", 1, "2024-07-15 09:00:00", "A-01-01", "RUA 01")}));
    address("edr-a0102");  // typed in lower case: the edit writes upper case
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{"ENDERECOARMAZEM", "ENDERECAMENTOPALLET", "ArmazenagemPRODUTIVIDADE"}));
    EXPECT_EQ(targets("ENDERECOARMAZEM"),
              std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/EDR-A0102/"});
    const auto posts = shell.server.requests("ENDERECAMENTOPALLET");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(
        posts[0].body,
        R"([{"IDPALLET":"5501","EDRCODBARRAS":"EDR-A0102","CODPROD":"10","CONTROLE":"L-2024","QTDNEG":120.0,"CODUSU":"12"}])");
    EXPECT_FALSE(w("LayCompoeLote")->isVisible());
    EXPECT_EQ(shell.toast(), "Endereçamento realizado!");
    EXPECT_EQ(w<QListView>("LvProdutDia")->model()->rowCount(), 2);
}

TEST_F(Tela, TheControlRowShowsOnlyForTheControlTypesThatTypeOne)
{
    const struct {
        const char* tipo;
        bool shown;
    } cases[] = {{"P", true}, {"L", false}, {"V", true}, {"E", false}, {"C", false}, {"I", true}};
    for (const auto& c : cases) {
        shell.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta({{"TIPCONTEST", c.tipo}})}));
        scan("ETQ123");
        ASSERT_TRUE(w("LayCompoeLote")->isVisible()) << c.tipo;
        EXPECT_EQ(w("ListBoxItemControle")->isVisible(), c.shown) << c.tipo;
        EXPECT_EQ(w("EdControle")->isEnabled(), c.shown) << c.tipo;
        ASSERT_TRUE(tap(w("BtCompoeloteVoltar")));
        ASSERT_TRUE(idle());
    }
}

TEST_F(Tela, TheBackArrowStaysInSightAndInReachWhileTheSuccessToastShows)
{
    scan("ETQ123");
    address("EDR-A0102");
    ASSERT_EQ(shell.toast(), "Endereçamento realizado!");
    QWidget* band = TLoading::current() ? TLoading::current()->findChild<QWidget*>("ToastBand") : nullptr;
    ASSERT_NE(band, nullptr);
    QWidget* voltar = w("BtVoltarTarefas");
    const QRect faixa(band->mapTo(band->window(), QPoint(0, 0)), band->size());
    const QRect seta(voltar->mapTo(voltar->window(), QPoint(0, 0)), voltar->size());
    EXPECT_FALSE(faixa.intersects(seta)) << faixa.y() << " " << seta.bottom();
    ASSERT_TRUE(tap(voltar));
    EXPECT_TRUE(waitUntil([&] { return shell.page() == "TbMenu"; }));
    EXPECT_NE(TLoading::current(), nullptr);  // the toast still showing
}

// The hardware Back key does what the back arrow shown does: the open panel closes first, then the
// products page leaves the screen. It reaches the screen wherever the focus is, the window included.
TEST_F(Tela, TheBackKeyClosesThePanelThenLeavesTheScreen)
{
    const auto voltar = [&] {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : shell.form.get(), Qt::Key_Back);
        QApplication::processEvents();
    };
    scan("ETQ123");
    ASSERT_TRUE(w("LayCompoeLote")->isVisible());
    voltar();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(w("LayCompoeLote")->isVisible());
    EXPECT_EQ(shell.page(), "FrmArmazenagem") << "only the panel closed";

    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    voltar();
    EXPECT_TRUE(waitUntil([&] { return shell.page() == "TbMenu"; }));
}

TEST_F(Tela, AnAddressTheLookupDidNotFindIsNeverPosted)
{
    // A label without pallet: the quantity is typed, and posted as typed.
    shell.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta({{"IDPALLET", "0"}, {"CODBARRA", "789100"}})}));
    scan("789100");
    ASSERT_TRUE(w("LayCompoeLote")->isVisible());

    // Nothing typed: refused at once.
    w<QPushButton>("BtConfirmarLote")->click();
    ASSERT_TRUE(idle());
    EXPECT_EQ(box(), QString::fromUtf8("Informe o endereço de armazenagem."));
    closeBox();

    // A code the server does not know.
    shell.server.onGet("ENDERECOARMAZEM", dados({}));
    address("XYZ-1");
    EXPECT_EQ(shell.toast(), "Endereço não localizado!");
    EXPECT_EQ(w<QLineEdit>("EdEnderecamento")->text(), "");
    w<QPushButton>("BtConfirmarLote")->click();
    ASSERT_TRUE(idle());
    EXPECT_EQ(box(), QString::fromUtf8("Informe o endereço de armazenagem."));
    closeBox();
    EXPECT_TRUE(shell.server.requests("ENDERECAMENTOPALLET").empty());

    // A known address through CONFIRMAR: looked up first, then posted with the typed quantity.
    shell.server.onGet("ENDERECOARMAZEM", dados({enderecoArmazem("EDR-A0102", "A-01-02", "RUA 01")}));
    digita(w("EdQtde"), "3");
    digita(w("EdEnderecamento"), "EDR-A0102");
    w<QPushButton>("BtConfirmarLote")->click();
    ASSERT_TRUE(idle());
    const auto posts = shell.server.requests("ENDERECAMENTOPALLET");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].body.find(R"("IDPALLET":"0","EDRCODBARRAS":"EDR-A0102")"), std::string::npos) << posts[0].body;
    EXPECT_NE(posts[0].body.find(R"("QTDNEG":3.0)"), std::string::npos) << posts[0].body;
}

// Without the grouped address mode the address row is hidden: CONFIRMAR posts a product scan without any
// address, with the typed quantity (1 when nothing is typed), then brings the productivity up to date.
struct TelaSemEnderecamento : Tela, ::testing::WithParamInterface<int> {
    TelaSemEnderecamento() { modoEnderecamento = GetParam(); }
};

TEST_P(TelaSemEnderecamento, ConfirmPostsAProductScanWithoutAddress)
{
    shell.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta({{"IDPALLET", "0"}, {"CODBARRA", "789100"}})}));
    const struct {
        QString typed;
        std::string qtdNeg;
    } cases[] = {{"", "1.0"}, {"4", "4.0"}};
    for (const auto& c : cases) {
        scan("789100");
        ASSERT_TRUE(w("LayCompoeLote")->isVisible());
        EXPECT_FALSE(w("ListBoxItemEnderecamento")->isVisible());
        shell.server.clearRequests();
        if (!c.typed.isEmpty())
            digita(w("EdQtde"), c.typed);
        ASSERT_TRUE(tap(w("BtConfirmarLote")));
        ASSERT_TRUE(idle());
        EXPECT_EQ(box(), "") << c.qtdNeg;
        EXPECT_EQ(sequence(), (std::vector<std::string>{"ENDERECAMENTOPALLET", "ArmazenagemPRODUTIVIDADE"}));
        const auto posts = shell.server.requests("ENDERECAMENTOPALLET");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].body, R"([{"IDPALLET":"0","EDRCODBARRAS":"","CODPROD":"10","CONTROLE":"L-2024","QTDNEG":)" +
                                     c.qtdNeg + R"(,"CODUSU":"12"}])");
        EXPECT_FALSE(w("LayCompoeLote")->isVisible());
        EXPECT_EQ(shell.toast(), "Endereçamento realizado!");
    }
}

INSTANTIATE_TEST_SUITE_P(NaoUtilizaEUtiliza, TelaSemEnderecamento, ::testing::Values(0, 1));

// A read that lands in the quantity field the operator typed on the pad is refused there: the field keeps
// what the operator typed, and that is the quantity posted.
TEST_F(Tela, AReadIntoTheQuantityFieldLeavesTheTypedQuantityToPost)
{
    shell.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta({{"IDPALLET", "0"}, {"CODBARRA", "789100"}})}));
    for (const char* codigo : {"1234", "7891000100700"}) {
        SCOPED_TRACE(codigo);
        scan("789100");
        ASSERT_TRUE(w("LayCompoeLote")->isVisible());
        auto* qtde = w<QLineEdit>("EdQtde");
        ASSERT_TRUE(digitaNaTela(qtde, "3"));
        ASSERT_TRUE(waitFor("the focus in EdQtde", [&] { return QApplication::focusWidget() == qtde; }));
        ToastLog toasts;
        leNaJanela(shell.form.get(), QString::fromLatin1(codigo));
        ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
        EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
        EXPECT_EQ(qtde->text(), "3");
        ASSERT_TRUE(digitaNaTela(w<QLineEdit>("EdEnderecamento"), "EDR-A0102"));
        shell.server.clearRequests();
        ASSERT_TRUE(tocaQuandoLivre(w("BtConfirmarLote")));
        ASSERT_TRUE(idle());
        EXPECT_EQ(box(), "");
        const auto posts = shell.server.requests("ENDERECAMENTOPALLET");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(
            posts[0].body,
            R"([{"IDPALLET":"0","EDRCODBARRAS":"EDR-A0102","CODPROD":"10","CONTROLE":"L-2024","QTDNEG":3.0,"CODUSU":"12"}])");
        EXPECT_FALSE(w("LayCompoeLote")->isVisible());
    }
}

// A label the server does not know: the lookup and the suggestions bring the status record alone. The
// suggestions are only emptied; the panel has nothing to show and says so in the box that closes with FECHAR.
TEST_F(Tela, AnUnknownLabelIsNotFoundInTheFecharBox)
{
    shell.db().execute("INSERT INTO TBENDXPALLET (CODEND, EDRTIPO, EDRCODBARRAS) VALUES (1, 'E', 'VELHO')");
    shell.server.onGet("ARMAZENAGEMCODETQ", dados({}));
    shell.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", dados({}));
    scan("ETQ999");
    EXPECT_EQ(sequence(), (std::vector<std::string>{"ARMAZENAGEMCODETQ", "ARMAZENAGEMSUGEREAGRUPADOR"}));
    EXPECT_EQ(box(), "PRODUTO/ETIQUETA NÃO LOCALIZADO!");
    EXPECT_EQ(boxButton(), "FECHAR");
    EXPECT_FALSE(w("LayCompoeLote")->isVisible());
    EXPECT_EQ(shell.db().rowCount("TBENDXPALLET"), 0) << "the suggestions of the last label are gone";
    closeBox();
    EXPECT_EQ(box(), "");
    EXPECT_EQ(w<QLineEdit>("EdCodBarras")->text(), "");

    // The next label is put away as usual.
    shell.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta()}));
    scan("ETQ123");
    EXPECT_TRUE(w("LayCompoeLote")->isVisible());
    EXPECT_EQ(box(), "");
}

// A product or label with no suggested address (the suggestions reply holds the status record alone) is
// put away in every mode: the panel opens without a suggestion; in the grouped mode the address typed is
// looked up and posted, in the other two CONFIRMAR posts without address.
struct TelaSemSugestao : Tela, ::testing::WithParamInterface<int> {
    TelaSemSugestao() { modoEnderecamento = GetParam(); }
};

TEST_P(TelaSemSugestao, AScanWithoutSuggestedAddressIsPutAway)
{
    shell.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", dados({}));
    const struct {
        const char* nome;
        json etiqueta;
        QString lido;
        std::string idPallet;
        std::string qtdNeg;
    } casos[] = {
        {"product", etiqueta({{"IDPALLET", "0"}, {"CODBARRA", "789100"}}), "789100", "0", "1.0"},
        {"pallet", etiqueta(), "ETQ123", "5501", "120.0"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        shell.server.onGet("ARMAZENAGEMCODETQ", dados({k.etiqueta}));
        scan(k.lido);
        EXPECT_EQ(box(), "");
        ASSERT_TRUE(w("LayCompoeLote")->isVisible());
        EXPECT_EQ(w<QLineEdit>("EdProduto")->text(), "ARROZ TIPO 1 5KG");
        EXPECT_EQ(w<QLineEdit>("EdEnderecamento")->placeholderText(), "ENDEREÇO");
        EXPECT_FALSE(w<QLabel>("LbEnderecoSugerido")->isVisible()) << "no suggestion to offer";
        shell.server.clearRequests();
        std::string endereco;
        if (modoEnderecamento == 2) {
            ASSERT_TRUE(w("ListBoxItemEnderecamento")->isVisible());
            address("EDR-A0102");
            endereco = "EDR-A0102";
            EXPECT_EQ(sequence(),
                      (std::vector<std::string>{"ENDERECOARMAZEM", "ENDERECAMENTOPALLET", "ArmazenagemPRODUTIVIDADE"}));
        } else {
            EXPECT_FALSE(w("ListBoxItemEnderecamento")->isVisible());
            ASSERT_TRUE(tap(w("BtConfirmarLote")));
            ASSERT_TRUE(idle());
            EXPECT_EQ(sequence(), (std::vector<std::string>{"ENDERECAMENTOPALLET", "ArmazenagemPRODUTIVIDADE"}));
        }
        EXPECT_EQ(box(), "");
        const auto posts = shell.server.requests("ENDERECAMENTOPALLET");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].body, R"([{"IDPALLET":")" + k.idPallet + R"(","EDRCODBARRAS":")" + endereco +
                                     R"(","CODPROD":"10","CONTROLE":"L-2024","QTDNEG":)" + k.qtdNeg +
                                     R"(,"CODUSU":"12"}])");
        EXPECT_FALSE(w("LayCompoeLote")->isVisible());
        EXPECT_EQ(shell.toast(), "Endereçamento realizado!");
    }
}

INSTANTIATE_TEST_SUITE_P(TodosOsModos, TelaSemSugestao, ::testing::Values(0, 1, 2));

TEST_F(Tela, AFailedLabelWriteFailsTheScanAndKeepsTheOldRows)
{
    scan("ETQ123");
    w<QPushButton>("BtCompoeloteVoltar")->click();
    ASSERT_TRUE(idle());
    json semChave = etiqueta({{"IDPALLET", "6600"}});
    semChave.erase("CODEMP");
    shell.server.onGet("ARMAZENAGEMCODETQ", dados({etiqueta({{"IDPALLET", "6600"}}), semChave}));
    scan("ETQ456");
    EXPECT_FALSE(box().isEmpty());
    EXPECT_FALSE(w("LayCompoeLote")->isVisible());
    EXPECT_EQ(scratch(), "5501");
    EXPECT_EQ(targets("ARMAZENAGEMSUGEREAGRUPADOR").size(), 1u);  // the first label's only
}

TEST_F(Tela, AGoodPutAwayWhoseProductivityFailsShowsTheSuccessAndANotice)
{
    scan("ETQ123");
    shell.server.onGet("ArmazenagemPRODUTIVIDADE", ScriptedReply::withStatus(500, "indisponível"));
    address("EDR-A0102");
    EXPECT_EQ(shell.server.requests("ENDERECAMENTOPALLET").size(), 1u);
    EXPECT_EQ(shell.toast(), "Endereçamento realizado!");
    EXPECT_TRUE(box().startsWith("Endereçamento realizado. A produtividade não pôde ser atualizada"))
        << qPrintable(box());
    EXPECT_FALSE(w("LayCompoeLote")->isVisible());  // nothing left to confirm a second time
    EXPECT_EQ(w<QListView>("LvProdutDia")->model()->rowCount(), 1);
}

TEST_F(Tela, TheIdleRefreshShowsItsFailureOnceAndNeverStacks)
{
    shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL",
                       ScriptedReply::withStatus(500, "fora do ar").after(std::chrono::milliseconds(150)));
    timer("TimerTarefas")->setInterval(30);
    timer("TimerTarefas")->start();
    ASSERT_TRUE(waitUntil([&] { return !box().isEmpty(); }));
    EXPECT_TRUE(box().contains("O servidor respondeu com o erro 500.")) << qPrintable(box());
    closeBox();
    // A scan while a refresh runs waits for it, and the label lookup then ends as its own.
    ReplyGate refresh;
    shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL", ScriptedReply::withStatus(500, "fora do ar").heldBy(refresh));
    ASSERT_TRUE(waitUntil([&] { return refresh.holding(); }));
    const auto before = shell.server.requests("ARMAZENAGEMTAREFADISPONIVEL").size();
    leNoCampo(w("EdCodBarras"), "ETQ123");
    runQueued();
    EXPECT_FALSE(w("LayCompoeLote")->isVisible()) << "the scan waits for the refresh";
    EXPECT_TRUE(shell.server.requests("ARMAZENAGEMCODETQ").empty());
    refresh.open();
    ASSERT_TRUE(waitUntil([&] { return w("LayCompoeLote")->isVisible(); }));
    w<QPushButton>("BtCompoeloteVoltar")->click();
    ASSERT_TRUE(waitUntil([&] { return shell.server.requests("ARMAZENAGEMTAREFADISPONIVEL").size() >= before + 3; }));
    EXPECT_TRUE(box().isEmpty());

    // Once the server answers again, the summary shows.
    shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL",
                       dados({tarefa("6001", 10, "ARROZ", 41, "A-01-02"), tarefa("6002", 10, "ARROZ", 41, "A-01-02")}));
    ASSERT_TRUE(waitUntil([&] { return w("Rectarefas")->isVisible(); }));
    EXPECT_EQ(w<QLabel>("LbQtdPallet")->text(), "2 PALETES");
    EXPECT_EQ(w<QLabel>("LbIdeProduto")->text(), "ARROZ");
}

// The idle refresh over the screen's life: each tick of the open screen's timer asks for the tasks at most
// once, a second opening from the menu while the screen is open builds no second screen (and no second
// timer), and a closed screen asks for nothing, also when it was closed while a refresh ran.
TEST_F(Tela, TheIdleRefreshAsksOncePerTickOverOpeningClosingAndReopening)
{
    const auto pedidos = [&] { return shell.server.requests("ARMAZENAGEMTAREFADISPONIVEL").size(); };
    const auto telas = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shell.form->findChildren<TFrmArmazenagem*>().size();
    };
    // Ticks of the open screen's timer, quickened, against the requests that reached the server meanwhile.
    const auto confere = [&](const char* passo) {
        auto* aberta = qobject_cast<TFrmArmazenagem*>(shell.form->TelaAtiva());
        ASSERT_NE(aberta, nullptr) << passo;
        auto* t = aberta->findChild<QTimer*>("TimerTarefas");
        t->setInterval(30);
        t->start();
        ASSERT_TRUE(waitUntil([&] { return !aberta->Worker().running(); })) << passo;
        const auto antes = pedidos();
        QSignalSpy ticks(t, &QTimer::timeout);
        ASSERT_TRUE(waitUntil([&] { return ticks.count() >= 12; })) << passo;
        ASSERT_TRUE(waitUntil([&] { return !aberta->Worker().running(); })) << passo;
        const auto feitos = pedidos() - antes;
        EXPECT_GE(feitos, 1u) << passo;
        EXPECT_LE(feitos, static_cast<std::size_t>(ticks.count())) << passo;
    };
    const auto fecha = [&](const char* passo, const std::function<void()>& depoisDoToque = {}) {
        ASSERT_TRUE(tap(w("BtVoltarTarefas"))) << passo;
        if (depoisDoToque)
            depoisDoToque();
        ASSERT_TRUE(waitUntil([&] { return shell.page() == "TbMenu"; })) << passo;
        const auto depois = pedidos();
        // Fixed pause, kept: it proves that nothing more is asked within many periods (30 ms) of the
        // quickened timer once the screen has closed.
        QTest::qWait(400);
        EXPECT_EQ(pedidos(), depois) << passo;
        EXPECT_EQ(telas(), 0) << passo;
    };
    const auto abre = [&] {
        shell.form->AbrirEntrada(MenuEntry::Armazenagem);
        tela = qobject_cast<TFrmArmazenagem*>(shell.form->TelaAtiva());
        ASSERT_NE(tela, nullptr);
    };

    confere("aberta");
    abre();  // opened again while open
    EXPECT_EQ(telas(), 1);
    confere("aberta de novo");
    fecha("fechada");

    abre();
    confere("reaberta");
    // Closed while a refresh runs: the screen goes once the refresh has ended, and asks nothing more.
    ReplyGate refresh;
    shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL",
                       dados({tarefa("6001", 10, "ARROZ", 41, "A-01-02")}).heldBy(refresh));
    timer("TimerTarefas")->setInterval(30);
    timer("TimerTarefas")->start();
    ASSERT_TRUE(waitUntil([&] { return refresh.holding(); }));
    fecha("fechada durante a atualização", [&] { refresh.open(); });

    shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL", dados({tarefa("6001", 10, "ARROZ", 41, "A-01-02")}));
    abre();
    confere("reaberta depois da atualização");
}

// The address browser from the compose panel: the pallet's suggestions, then "Listar todos", a warehouse and
// a street, each listing downloading the suggestions first; a heading row does nothing, an address goes back
// to the panel with its code looked up.
TEST_F(Tela, TheAddressBrowserWalksFromTheSuggestionsToAStreetAndBackWithTheAddressTapped)
{
    scan("ETQ123");
    const auto pagina = [&] {
        return tela->findChild<QStackedWidget*>("tbcArmazenagem")->currentWidget()->objectName();
    };
    const auto linhas = [&] {
        std::vector<QString> out;
        auto* l = w<QListView>("lvEnderecos");
        for (int r = 0; r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    };
    shell.server.clearRequests();
    ASSERT_TRUE(tocaQuandoLivre(w("BtBuscarEndereços")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(pagina(), "TbEnderecamentoXProduto");
    EXPECT_EQ(w<QLabel>("LbEndxProdDescrProd")->text(), "ARROZ TIPO 1 5KG");
    EXPECT_EQ(targets("ARMAZENAGEMSUGEREAGRUPADOR"), std::vector<std::string>{kSugere + std::string("5501/0/N/")});
    EXPECT_EQ(linhas(), std::vector<QString>{"RUA 01 | A-01-02"});

    shell.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", dados({sugestao(1, "A", 0, "ARMAZÉM SECOS", "", "ARM1"),
                                                            sugestao(4, "R", 1, "RUA 01", "ARMAZÉM SECOS", "R01"),
                                                            sugestao(40, "P", 4, "NÍVEL 1", "RUA 01", "E-N1"),
                                                            sugestao(41, "E", 40, "A-01-02", "RUA 01", "EDR-A0102")}));
    shell.server.clearRequests();
    ASSERT_TRUE(tocaQuandoLivre(w("Button3")));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(w("LayListaArmazem")->isVisible());
    EXPECT_TRUE(linhas().empty()) << "the warehouses come in place of the addresses";
    ASSERT_TRUE(tocaQuandoLivre(w("BtArm1")));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(w("BtArm1")->property("escolhido").toBool());
    EXPECT_TRUE(w("LayListaRua")->isVisible());
    EXPECT_EQ(w<QLabel>("BtRua1")->text(), "RUA 01");
    ASSERT_TRUE(tocaQuandoLivre(w("LBIRua1")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(targets("ARMAZENAGEMSUGEREAGRUPADOR"),
              (std::vector<std::string>{kSugere + std::string("/0/S/"), kSugere + std::string("/0/S/")}));
    EXPECT_FALSE(w("LayListaArmazem")->isVisible());
    EXPECT_FALSE(w("LayListaRua")->isVisible());
    EXPECT_EQ(linhas(), (std::vector<QString>{"NÍVEL 1", "RUA 01 | A-01-02"}));

    auto* lista = w<QListView>("lvEnderecos");
    ASSERT_TRUE(tocaLinhaDaLista(shell.form.get(), lista, 0));
    ASSERT_TRUE(idle());
    EXPECT_EQ(pagina(), "TbEnderecamentoXProduto") << "a heading row is no address";
    shell.server.clearRequests();
    ASSERT_TRUE(tocaLinhaDaLista(shell.form.get(), lista, 1));
    ASSERT_TRUE(idle());
    EXPECT_EQ(pagina(), "tbProdutos");
    EXPECT_EQ(w<QLineEdit>("EdEnderecamento")->text(), "EDR-A0102");
    EXPECT_EQ(targets("ENDERECOARMAZEM"),
              std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/EDR-A0102/"});
}

// Nothing the operator taps moves once the screen shows: the tasks summary that the idle refresh brings
// appears in room kept for it from the start, whatever its texts (a product or an address too long for a
// line), and the list, the scan bar and the band stay where they were.
TEST_F(Tela, TheTasksSummaryAppearsWithoutMovingTheListOrTheScanBar)
{
    struct Resumo {
        const char* produto;
        const char* endereco;
    };
    const Resumo resumos[] = {
        {"ARROZ", "A-01-02"},
        {"ARROZ PARBOILIZADO TIPO 1 PACOTE 5KG", "A-01-02"},
        {"ARROZ", "RECEBIMENTO DOCA 02 - AGUARDANDO A CONFERÊNCIA DO PALETE"},
        {"ARROZ PARBOILIZADO TIPO 1 PACOTE 5KG FARDO COM 6 PACOTES DE 5 KG CADA UM",
         "RECEBIMENTO DOCA 02 - AGUARDANDO A CONFERÊNCIA DO PALETE DE ENTRADA"},
    };
    ASSERT_FALSE(w("Rectarefas")->isVisible());
    QWidget* janela = shell.form.get();
    const auto onde = [&](const char* nome) { return w(nome)->mapTo(janela, QPoint(0, 0)); };
    const char* const controles[] = {"LvProdutDia", "EdCodBarras", "BtVoltarTarefas"};
    std::vector<QPoint> antes;
    for (const char* c : controles)
        antes.push_back(onde(c));
    // The idle refresh, quickened: each answer shows its summary, or hides it when there is no task.
    timer("TimerTarefas")->setInterval(30);
    timer("TimerTarefas")->start();
    for (const Resumo& r : resumos) {
        SCOPED_TRACE(r.produto);
        shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL", dados({}));
        ASSERT_TRUE(waitUntil([&] { return !w("Rectarefas")->isVisible(); }));
        shell.server.onGet("ARMAZENAGEMTAREFADISPONIVEL", dados({tarefa("6001", 10, r.produto, 41, r.endereco)}));
        ASSERT_TRUE(waitUntil([&] { return w("Rectarefas")->isVisible(); }));
        EXPECT_EQ(w<QLabel>("LbIdeProduto")->text(), r.produto);
        QApplication::processEvents();
        for (size_t i = 0; i < std::size(controles); ++i)
            EXPECT_EQ(onde(controles[i]), antes[i]) << controles[i] << " moved when the summary appeared";
    }
}
