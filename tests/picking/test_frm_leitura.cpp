// The scan on the picking and requisition screens through the main form: a code scanned into the barcode
// field, the compose-lot panel the operator sees, the confirmation tapped (once, whatever else arrives),
// the start mark, the grouped addressing mode with its address field, and the product search by name.
// Both screens run through one table of variants where they share a rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "LeituraFixture.h"
#include "TelaSeparacaoFixture.h"
#include "core/db/TDMConn.h"
#include "picking/ConfirmaSeparacao.h"
#include "picking/EnvioSeparacao.h"
#include "picking/InicioSeparacao.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/CampoQuantidade.h"

using namespace pickingtest;
using namespace picking;
using testsupport::ScriptedReply;

namespace {

struct Variante : TelaVariante {
    int codprod;  // a product it requests (12.5 units)
    const char* descr;
    const char* caminho;  // the end of the lookup's path: location, order type, partner
};

const Variante kVariantes[] = {
    {kTelaSeparacao, 10, "ARROZ", "/P/42/"},
    {kTelaRequisicao, 30, "LUVA", "//5/"},
};

struct Leitura : TelaSeparacao {
    const Variante& v;
    explicit Leitura(const Variante& variante, int modo = 1) : TelaSeparacao(modo), v(variante)
    {
        server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows(json::array({coletando(v.codprod, v.descr)})));
        server.onPost(std::string(v.def->metodoInicio), ScriptedReply::json(aceito()));
        server.onPost(std::string(v.def->metodoEnvio), ScriptedReply::json(aceito()));
        start();
        if (!abre(v.entrada) ||
            !tocaLinha("lvOCPedidoDisponivel", linhaCom("lvOCPedidoDisponivel", "NUNOTA", v.nunota)) || !quieta())
            throw std::runtime_error("the product list did not open");
        server.clearRequests();
    }

    QTimer* timer(const char* name) { return tela()->findChild<QTimer*>(QString::fromUtf8(name)); }
    // No worker and no timer of the scan pending.
    bool quieta()
    {
        return testsupport::waitUntil([this] {
            return !tela()->Worker().running() && !timer("TimerCodBarras")->isActive() &&
                   !timer("TimerEndDoca")->isActive() && !timer("TimerConfirmarLote")->isActive();
        });
    }
    bool painel() { return !child("LayCompoeLote")->isHidden(); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    // The scanner: the code and its Enter.
    bool escaneia(const QString& code)
    {
        testsupport::leNoCampo(edit("EdCodBarras"), code);
        return quieta();
    }
    // A read typed at the window: to whatever the screen gave the focus.
    bool leJanela(const QString& code)
    {
        testsupport::leNaJanela(form.get(), code);
        return quieta();
    }
    bool confirma() { return toca("BtConfirmarLote") && quieta(); }
    std::int64_t linhasJournal() { return db().rowCount(std::string(v.def->tabelaSeparados)); }
    QString caixa()
    {
        return tela()->Worker().caixaValidacao() ? child<QLabel>("KELMSHOWBODY")->text().trimmed() : QString();
    }
    void fechaCaixa()
    {
        if (tela()->Worker().caixaValidacao())
            toca("KELMSHOWBTN0");
    }
    // A key of the device (the hardware back key, the scanner's focus event of code 0) to whatever has
    // the focus, the screen when nothing has.
    QWidget* alvoDaTecla()
    {
        QWidget* foco = QApplication::focusWidget();
        return foco ? foco : tela();
    }
    bool voltar()
    {
        QTest::keyClick(alvoDaTecla(), Qt::Key_Back);
        return quieta();
    }
    void eventoDeFoco()
    {
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier);
        QApplication::sendEvent(alvoDaTecla(), &solta);
        QApplication::processEvents();
    }
};

// The server's storage address of the dock, under its barcode.
void serveEndereco(Leitura& t, const char* codbarras)
{
    t.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array({enderecoDaDoca(codbarras)})));
}

}  // namespace

// The panel that confirms itself once its address is accepted takes the quantity there too: a decimal one
// in a unit of whole numbers is refused naming the unit's rule, nothing is recorded or sent, and the field
// keeps what was typed; a whole one then goes out.
TEST(TFrmSeparacaoLeitura, TheConfirmationByTheAddressRefusesAQuantityItsUnitDoesNotTake)
{
    Leitura t(kVariantes[0], 2);
    serveEndereco(t, "0101");
    ASSERT_TRUE(t.escaneia("789"));
    testsupport::digita(t.edit("EdQtde"), "2,5");
    EXPECT_EQ(t.edit("EdQtde")->text(), "2,5");
    testsupport::leNoCampo(t.edit("EdEnderecamento"), "0101");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.server.requests("ENDERECOARMAZEM").empty() && t.quieta(); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return t.toast().startsWith("A unidade"); })) << t.toast().toStdString();
    EXPECT_EQ(t.toast().toStdString(), "A unidade UN aceita somente quantidades inteiras: \"2,5\" não foi aceita.");
    ASSERT_TRUE(t.painel());
    EXPECT_EQ(t.edit("EdQtde")->text(), "2,5");
    EXPECT_EQ(t.linhasJournal(), 0);
    EXPECT_TRUE(t.server.requests("ENDERECAETQNADOCA").empty());

    testsupport::digita(t.edit("EdQtde"), "2");
    ASSERT_TRUE(t.confirma());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.painel(); }));
    ASSERT_TRUE(t.quieta());
    const auto envios = t.server.requests("ENDERECAETQNADOCA");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_EQ(json::parse(envios[0].body).at(0).at("QTDNEGVOA"), 2);
}

TEST(TFrmSeparacaoLeitura, AScanOpensThePanelAndTheFirstConfirmationPostsTheStartMark)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Leitura t(v);
        ASSERT_TRUE(t.escaneia(QStringLiteral(" A/B 1 ")));
        EXPECT_EQ(t.server.requests("SEPARACAOCODBARRAS").at(0).target,
                  "/Kelm/rest/TSMCOLETORKELM/SEPARACAOCODBARRAS/12/A%2FB%201/0/" + std::to_string(v.nunota) + "/" +
                      v.caminho + "0/");
        ASSERT_TRUE(t.painel());
        EXPECT_EQ(t.edit("EdCodBarras")->text(), QString());
        EXPECT_EQ(t.edit("EdProduto")->text(), QString::fromUtf8(v.descr));
        EXPECT_EQ(t.child<QLabel>("LbIdPallet")->text(), "7891000100103");
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "1 UN");
        EXPECT_FALSE(t.child("ListBoxItemEnderecamento")->isVisible()) << "not in the grouped mode";
        EXPECT_FALSE(t.child("ListBoxItemLote")->isVisible());

        // A tap on the quantity brings the keyboard, and CONFIRMAR stays in reach above it.
        ASSERT_TRUE(t.toca("EdQtde"));
        ASSERT_NE(t.tela()->teclado, nullptr);
        ASSERT_TRUE(testsupport::digitaNaTela(t.edit("EdQtde"), "2"));
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "2 UN");
        ASSERT_TRUE(t.confirma());
        EXPECT_FALSE(t.painel());
        EXPECT_EQ(t.linhasJournal(), 1);
        const auto inicio = t.server.requests(std::string(v.def->metodoInicio));
        ASSERT_EQ(inicio.size(), 1u);
        const json corpo = json::parse(inicio[0].body).at(0);
        EXPECT_EQ(corpo.at("POSSUIPRODUTO"), "S");
        EXPECT_EQ(corpo.at("NUNOTA"), std::to_string(v.nunota));
        EXPECT_EQ(corpo.contains("ORDEMCARGA"), v.def->separacao);
        EXPECT_TRUE(t.linhas("lvSeparaProdutos").at(0).contains("2\nUNIDADE"))
            << t.linhas("lvSeparaProdutos").at(0).toStdString();

        // The second line posts nothing (scanned after the on-screen keyboard was opened and closed with
        // its OK); more than requested is refused and nothing is recorded.
        ASSERT_TRUE(t.toca("BtTecladoCodBarras"));
        ASSERT_NE(t.tela()->teclado, nullptr);
        t.tela()->teclado->Close();
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(t.confirma());
        EXPECT_EQ(t.linhasJournal(), 2);
        EXPECT_EQ(t.server.requests(std::string(v.def->metodoInicio)).size(), 1u);
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(testsupport::digitaNaTela(t.edit("EdQtde"), "10"));
        ASSERT_TRUE(t.confirma());
        EXPECT_EQ(t.caixa(), "Quantidade Conferida maior que a solicitada");
        EXPECT_EQ(t.linhasJournal(), 2);
        // The refusal keeps the panel with what was typed; corrected, it is confirmed and closes.
        ASSERT_TRUE(t.painel());
        EXPECT_EQ(t.edit("EdQtde")->text(), "10");
        t.fechaCaixa();
        ASSERT_TRUE(testsupport::digitaNaTela(t.edit("EdQtde"), "1"));
        ASSERT_TRUE(t.confirma());
        EXPECT_EQ(t.caixa(), "");
        EXPECT_EQ(t.linhasJournal(), 3);
        EXPECT_FALSE(t.painel());
    }
}

TEST(TFrmSeparacaoLeitura, ADoubleTapAndTheTimerWithATapRecordOneLine)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Leitura t(v);
        ASSERT_TRUE(t.escaneia("789"));
        auto* confirmar = t.child<QPushButton>("BtConfirmarLote");
        confirmar->click();
        confirmar->click();
        ASSERT_TRUE(t.quieta());
        EXPECT_EQ(t.linhasJournal(), 1);

        // The automatic confirmation under way when the operator taps.
        ASSERT_TRUE(t.escaneia("789"));
        t.timer("TimerConfirmarLote")->start();
        confirmar->click();
        // quieta() waits while the timer is still active: a confirmation it still made would be counted.
        ASSERT_TRUE(t.quieta());
        EXPECT_EQ(t.linhasJournal(), 2);
    }
}

TEST(TFrmSeparacaoLeitura, AFailedStartMarkTellsTheLineIsRecorded)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Leitura t(v);
        t.server.onPost(std::string(v.def->metodoInicio), ScriptedReply::json(recusado("Servidor em manutenção")));
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(t.confirma());
        const QString texto = t.caixa();
        EXPECT_TRUE(texto.contains("O item foi registrado")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Servidor em manutenção")) << texto.toStdString();
        EXPECT_EQ(t.linhasJournal(), 1);
        EXPECT_TRUE(t.linhas("lvSeparaProdutos").at(0).contains("1\nUNIDADE"));
        TPedido p;
        p.SetIDPedido(0, v.nunota, 0, "", 3, v.def->separacao ? 7 : 9);
        EXPECT_TRUE(InicioPendente(*v.def, t.db(), p));
    }
}

TEST(TFrmSeparacaoLeitura, TheGroupedModeWantsAnAcceptedAddressThenConfirmsAndSendsByItself)
{
    Leitura t(kVariantes[0], 2);
    serveEndereco(t, "0101");
    ASSERT_TRUE(t.escaneia("789"));
    ASSERT_TRUE(t.child("ListBoxItemEnderecamento")->isVisible());
    EXPECT_EQ(t.edit("EdEnderecamento")->placeholderText(), "DOCA 03");
    ASSERT_TRUE(t.confirma());
    EXPECT_EQ(t.caixa(), QString::fromUtf8("Endereço não informado corretamente"));
    EXPECT_EQ(t.linhasJournal(), 0);
    EXPECT_TRUE(t.server.requests("SEPARACAOSETDHINICIO").empty());
    t.fechaCaixa();

    // The refused panel stays open with its item: a typed address is looked up, accepted, and the panel
    // confirms itself; the line goes out at once.
    ASSERT_TRUE(t.painel());
    testsupport::leNoCampo(t.edit("EdEnderecamento"), "0101");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.painel(); }));
    ASSERT_TRUE(t.quieta());
    EXPECT_EQ(t.server.requests("ENDERECOARMAZEM").at(0).target, "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/0101/");
    const auto envios = t.server.requests("ENDERECAETQNADOCA");
    ASSERT_EQ(envios.size(), 1u);
    const json linha = json::parse(envios[0].body).at(0);
    EXPECT_EQ(linha.at("DOCA"), "0101");
    EXPECT_EQ(linha.at("DESCRENDRESUMIDA"), "RUA A - 01");
    EXPECT_EQ(t.server.requests("SEPARACAOSETDHINICIO").size(), 1u);
}

TEST(TFrmSeparacaoLeitura, TheProductSearchAndTheCutOpenThePanelByProduct)
{
    Leitura t(kVariantes[0]);
    t.server.onGet("SEPARAPESQUISAPROD",
                   ScriptedReply::json(json::array(
                       {{{"CODPROD", 10}, {"DESCRPROD", "ARROZ TIPO 1"}}, {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
    ASSERT_TRUE(t.toca("BtPesquisaProdCodBarras"));
    ASSERT_TRUE(t.child("LayPesquisaProdutos")->isVisible());
    testsupport::digita(t.edit("EdPesquisaConvenio"), " ARRO ");
    QTest::keyClick(t.edit("EdPesquisaConvenio"), Qt::Key_Return);
    EXPECT_EQ(testsupport::toastText(), "Nome do produto muito curto");
    EXPECT_TRUE(t.server.requests("SEPARAPESQUISAPROD").empty());
    testsupport::digita(t.edit("EdPesquisaConvenio"), "ARROZ");
    QTest::keyClick(t.edit("EdPesquisaConvenio"), Qt::Key_Return);
    ASSERT_TRUE(t.quieta());
    EXPECT_EQ(t.server.requests("SEPARAPESQUISAPROD").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/SEPARAPESQUISAPROD/ARROZ/0/7002/");
    ASSERT_EQ(t.linhas("LvBuscaProduto").size(), 1u);
    ASSERT_TRUE(t.tocaLinha("LvBuscaProduto", 0));
    ASSERT_TRUE(t.quieta());
    EXPECT_EQ(t.server.requests("SEPARACAOCODBARRAS").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/SEPARACAOCODBARRAS/12//0/7002//P/42/10/");
    EXPECT_FALSE(t.child("LayPesquisaProdutos")->isVisible());
    ASSERT_TRUE(t.painel());
    EXPECT_FALSE(t.child("BtCompoeloteAdvertencia")->isVisible());
    ASSERT_TRUE(t.toca("BtVoltarCompoeLote"));
    EXPECT_FALSE(t.painel());

    // "Informar Corte" of a product row: the panel in cut mode, and the line is a cut.
    const int largura = t.lista("lvSeparaProdutos")->viewport()->width();
    ASSERT_TRUE(t.tocaLinha("lvSeparaProdutos", 0, {largura - 30, 25}));
    ASSERT_NE(t.tela()->MenuSheet(), nullptr);
    QWidget* corte = nullptr;
    for (QLabel* l : t.form->findChildren<QLabel*>("lblItemTexto"))
        if (l->text() == "Informar Corte" && l->isVisible())
            corte = l->parentWidget();
    ASSERT_NE(corte, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::reachable(corte); }));
    testsupport::tap(corte);
    ASSERT_TRUE(t.quieta());
    ASSERT_TRUE(t.painel());
    EXPECT_TRUE(t.child("BtCompoeloteAdvertencia")->isVisible());
    EXPECT_TRUE(t.child("RecCompoeLoteHeader")->property("ocorrencia").toBool());
    ASSERT_TRUE(t.confirma());
    EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT OCORRENCIA FROM TBSEPARAITENSEPARADOS"),
              std::vector<std::string>{"S"});
}

// The scan loop of the product page: the reads typed at the window reach the lookup after a tap on the
// list and after an error box, a read never becomes the quantity, and a read into the address field with
// its keyboard open is the address.
TEST(TFrmSeparacaoLeitura, AReadTypedAtTheWindowIsScannedAfterAListTapAndAfterAnErrorBox)
{
    Leitura t(kVariantes[0]);
    ASSERT_TRUE(t.escaneia("789"));
    ASSERT_TRUE(t.confirma());
    ASSERT_EQ(t.linhasJournal(), 1);
    ASSERT_FALSE(t.linhas("lvSeparaProdutos").empty());
    ASSERT_TRUE(t.tocaLinha("lvSeparaProdutos", 0));
    ASSERT_TRUE(t.quieta());
    if (t.tela()->MenuSheet() && t.tela()->MenuSheet()->visible())
        t.tela()->MenuSheet()->HideMenu();
    t.server.clearRequests();
    ASSERT_TRUE(t.leJanela("7891"));
    ASSERT_EQ(t.server.requests("SEPARACAOCODBARRAS").size(), 1u) << "after a tap on the product list";
    EXPECT_NE(t.server.requests("SEPARACAOCODBARRAS")[0].target.find("/7891/"), std::string::npos);
    ASSERT_TRUE(t.toca("BtVoltarCompoeLote"));

    t.server.onGet("SEPARACAOCODBARRAS",
                   ScriptedReply::json(json::array({{{"STATUS", "Código não encontrado"}, {"CODSTATUS", "2"}}})));
    ASSERT_TRUE(t.escaneia("999"));
    ASSERT_EQ(t.caixa(), "Código não encontrado");
    t.fechaCaixa();
    ASSERT_TRUE(t.quieta());
    t.server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows(json::array({coletando(10, "ARROZ")})));
    t.server.clearRequests();
    ASSERT_TRUE(t.leJanela("7892"));
    ASSERT_EQ(t.server.requests("SEPARACAOCODBARRAS").size(), 1u) << "after the error box's OK";
    EXPECT_NE(t.server.requests("SEPARACAOCODBARRAS")[0].target.find("/7892/"), std::string::npos);
}

TEST(TFrmSeparacaoLeitura, AReadAfterTheQuantityIsNeverTheQuantity)
{
    Leitura t(kVariantes[0], 2);
    ASSERT_TRUE(t.escaneia("789"));
    ASSERT_TRUE(t.painel());
    ASSERT_TRUE(testsupport::digitaNaTela(t.edit("EdQtde"), "3"));
    QTest::keyClick(t.edit("EdQtde"), Qt::Key_Return);
    ASSERT_TRUE(t.quieta());
    t.leJanela("DOC-05");
    EXPECT_NE(t.edit("EdQtde")->text(), "305");
    EXPECT_EQ(t.edit("EdQtde")->text(), "3");
    EXPECT_EQ(testsupport::toastText(), toolkit::TCampoQuantidade::TextoRecusa());
}

// A quantity typed on the pad, then a read that lands in the focused quantity field: the read is refused
// and the field put back; the confirmed line carries the typed quantity (a box of 2: 3 typed are 6 units),
// never the read's digits: in the journal when CONFIRMAR is tapped, in the line sent at once when the
// grouped mode's dock address confirms the panel.
TEST(TFrmSeparacaoLeitura, AReadRefusedInTheQuantityFieldLeavesTheTypedQuantityToBeConfirmed)
{
    struct Caso {
        const Variante& v;
        int modo;  // 2: grouped, the accepted dock address confirms the panel; else CONFIRMAR is tapped
        const char* codigo;
    };
    const Caso casos[] = {
        {kVariantes[0], 2, "1234"},
        {kVariantes[0], 2, "7891000100700"},
        {kVariantes[1], 1, "1234"},
        {kVariantes[1], 1, "7891000100700"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.v.nome) + " " + c.codigo);
        Leitura t(c.v, c.modo);
        serveEndereco(t, "0101");
        t.server.onGet("SEPARACAOCODBARRAS",
                       ScriptedReply::rows(json::array({coletando(
                           c.v.codprod, c.v.descr, {{"CODVOL", "CX"}, {"DESCRVOLVOA", "CX"}, {"QUANTIDADEVOA", 2}})})));
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(t.painel());
        t.server.clearRequests();
        QLineEdit* qtde = t.edit("EdQtde");
        ASSERT_TRUE(testsupport::digitaNaTela(qtde, "3"));
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "6 UN");
        ASSERT_TRUE(testsupport::waitFor("the focus in EdQtde", [&] { return QApplication::focusWidget() == qtde; }));
        testsupport::ToastLog toasts;
        ASSERT_TRUE(t.leJanela(QString::fromLatin1(c.codigo)));
        EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
        EXPECT_EQ(qtde->text(), "3");
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "6 UN");
        EXPECT_TRUE(t.server.requests("SEPARACAOCODBARRAS").empty()) << "the read is not scanned";

        if (c.modo == 2) {
            ASSERT_TRUE(t.toca("EdEnderecamento"));
            ASSERT_TRUE(t.leJanela("0101"));
        } else {
            ASSERT_TRUE(t.confirma());
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return !t.painel(); })) << t.caixa().toStdString();
        ASSERT_TRUE(t.quieta());
        EXPECT_EQ(t.caixa(), "");
        if (c.modo == 2) {
            // Sent at once: the journal's sent rows are then replaced by the server's picks.
            const auto envios = t.server.requests("ENDERECAETQNADOCA");
            ASSERT_EQ(envios.size(), 1u);
            const json linha = json::parse(envios[0].body).at(0);
            EXPECT_EQ(linha.at("QTDNEGVOA"), 3);
            EXPECT_EQ(linha.at("QTDNEG"), 6);
        } else {
            EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT QTDNEGVOA || ' ' || QTDNEG FROM " +
                                                           std::string(c.v.def->tabelaSeparados)),
                      std::vector<std::string>{"3.0 6.0"});
        }
    }
}

TEST(TFrmSeparacaoLeitura, AnAddressReadWithTheLetterKeyboardOpenIsLookedUp)
{
    Leitura t(kVariantes[0], 2);
    serveEndereco(t, "A01-R05-N01");
    ASSERT_TRUE(t.escaneia("789"));
    ASSERT_TRUE(t.child("ListBoxItemEnderecamento")->isVisible());
    ASSERT_TRUE(
        testsupport::waitFor("the panel to come to rest", [&] { return testsupport::noAnimationRuns(t.form.get()); }));
    ASSERT_TRUE(t.toca("EdEnderecamento"));
    ASSERT_TRUE(testsupport::waitFor("the keyboard to open", [&] {
        return t.tela()->TecladoVisivel() && testsupport::teclaNaTela(t.form.get(), "cBtnQ") != nullptr;
    }));
    ASSERT_NE(testsupport::teclaNaTela(t.form.get(), "cBtnQ"), nullptr) << "the letter keyboard";
    t.leJanela("A01-R05-N01");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.painel(); }));
    ASSERT_TRUE(t.quieta());
    EXPECT_EQ(t.caixa(), "");
    EXPECT_FALSE(t.tela()->TecladoVisivel());
    ASSERT_EQ(t.server.requests("ENDERECOARMAZEM").size(), 1u);
    EXPECT_EQ(t.server.requests("ENDERECOARMAZEM")[0].target,
              "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/A01-R05-N01/");
    const auto envios = t.server.requests("ENDERECAETQNADOCA");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_EQ(json::parse(envios[0].body).at(0).at("DOCA"), "A01-R05-N01");
}

// The hardware back key over the product list closes only what lies on top: a lookup keeps it (the panel
// stays with what was typed), the compose panel closes and the pick stays open, and only then the key
// leaves the product list for the work list.
TEST(TFrmSeparacaoLeitura, TheBackKeyClosesOnlyWhatIsOpenOverTheProductList)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Leitura t(v);
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(t.painel());
        ASSERT_TRUE(testsupport::digitaNaTela(t.edit("EdQtde"), "2"));
        ASSERT_TRUE(testsupport::fechaTeclado(t.form.get()));
        ASSERT_TRUE(t.toca("EdUnidade"));
        ASSERT_TRUE(t.child("LayBusca")->isVisible()) << "the unit lookup";

        ASSERT_TRUE(t.voltar());
        EXPECT_TRUE(t.child("LayBusca")->isVisible());
        EXPECT_TRUE(t.painel());
        EXPECT_EQ(t.edit("EdQtde")->text(), "2");
        EXPECT_EQ(t.pagina(), "TbProduto");
        ASSERT_TRUE(testsupport::tap(t.child("LayBusca")->findChild<QWidget*>("BtFechar")));
        ASSERT_TRUE(t.quieta());
        ASSERT_FALSE(t.child("LayBusca")->isVisible());

        t.server.clearRequests();
        ASSERT_TRUE(t.voltar());
        EXPECT_FALSE(t.painel());
        EXPECT_EQ(t.pagina(), "TbProduto");
        EXPECT_EQ(t.linhas("lvSeparaProdutos").size(), v.def->separacao ? 2u : 1u);
        EXPECT_TRUE(t.server.requests().empty()) << "nothing downloaded: the pick stays open";
        EXPECT_EQ(t.linhasJournal(), 0);

        ASSERT_TRUE(t.voltar());
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
        EXPECT_EQ(t.server.requests(std::string(v.def->metodoCab)).size(), 1u);
    }
}

// The scanner's focus event (a key of code 0 without text) puts the focus on the scan field of the page:
// the work list's search, the product list's barcode field, never under an open compose panel.
TEST(TFrmSeparacaoLeitura, TheScannersFocusEventFocusesTheScanFieldOfThePage)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Leitura t(v);
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(t.painel());
        ASSERT_TRUE(t.toca("EdQtde"));
        ASSERT_TRUE(testsupport::fechaTeclado(t.form.get()));
        ASSERT_EQ(QApplication::focusWidget(), t.edit("EdQtde"));
        t.eventoDeFoco();
        EXPECT_EQ(QApplication::focusWidget(), t.edit("EdQtde")) << "the panel keeps its field";
        ASSERT_TRUE(t.toca("BtVoltarCompoeLote"));

        ASSERT_TRUE(t.voltar());
        ASSERT_TRUE(t.espera());
        ASSERT_EQ(t.pagina(), "TbContagensDisponiveis");
        // After a tap on a button (the page gives its field the focus back once the tap's events have run,
        // so where the focus stands right after the tap is not looked at).
        ASSERT_TRUE(t.toca("BtEnviarPedidosOC"));
        t.eventoDeFoco();
        EXPECT_EQ(QApplication::focusWidget(), t.edit("EdBuscaOCPedidoDisponivel"));
    }
}

// Reads as the scanner makes them while the pick's screen changes under them (the lookup held and let go,
// the compose panel opening with its quantity focused, a box, 20 reads in a burst), in both variants, the
// dock's address read into the panel: none is joined, cut or lost (tests/support/Leituras.h).
TEST(TFrmSeparacaoLeitura, NoReadIsJoinedCutOrLostWhateverTheScreenDoesMeanwhile)
{
    for (const Variante& v : kVariantes) {
        {
            SCOPED_TRACE(v.nome);
            Leitura t(v, 2);
            QLineEdit* campo = t.edit("EdCodBarras");
            const testsupport::CampoEmLeitura alvo{t.server, t.form->Leitor(), t.tela(), campo,
                                                   [&] { testsupport::VoltaAoCampo(t.tela(), campo); }};
            EXPECT_EQ(testsupport::RodaCasosDeLeitura(alvo), static_cast<int>(testsupport::leituras::Casos().size()));
        }
    }
}

// A hand still types key by key, on the hardware keys (150 ms apart: each one reaches its field, at most
// the scanner's interval later) and on the on-screen keys, into the panel's quantity and dock address and
// into the product search; nothing of it is refused or taken for a read.
TEST(TFrmSeparacaoLeitura, AHandTypesKeyByKeyIntoTheQuantityTheAddressAndTheSearch)
{
    Leitura t(kVariantes[0], 2);
    serveEndereco(t, "A01-R05-N01");
    testsupport::ToastLog toasts;
    ASSERT_TRUE(t.escaneia("789"));
    ASSERT_TRUE(t.painel());
    ASSERT_TRUE(
        testsupport::waitFor("the panel to come to rest", [&] { return testsupport::noAnimationRuns(t.form.get()); }));
    QWidget* janela = t.form.get();

    QLineEdit* qtde = t.edit("EdQtde");
    ASSERT_TRUE(testsupport::digitaNaTela(qtde, "1"));
    ASSERT_TRUE(testsupport::digitaComoMao(janela, "2"));
    EXPECT_EQ(qtde->text(), "12");

    QLineEdit* endereco = t.edit("EdEnderecamento");
    ASSERT_TRUE(testsupport::digitaNaTela(endereco, "A01"));
    ASSERT_TRUE(testsupport::digitaComoMao(janela, "-R05-N01"));
    EXPECT_EQ(endereco->text(), "A01-R05-N01");
    EXPECT_EQ(qtde->text(), "12");
    ASSERT_TRUE(testsupport::digitaComoMao(janela, {}, true));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.server.requests("ENDERECOARMAZEM").empty(); }));
    EXPECT_EQ(t.server.requests("ENDERECOARMAZEM")[0].target,
              "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/A01-R05-N01/");
    // The address found, the pick of 12 goes and the panel closes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.painel(); }));
    ASSERT_TRUE(t.quieta());
    ASSERT_EQ(t.server.requests("ENDERECAETQNADOCA").size(), 1u);
    EXPECT_EQ(json::parse(t.server.requests("ENDERECAETQNADOCA")[0].body).at(0).at("DOCA"), "A01-R05-N01");
    ASSERT_TRUE(t.toca("BtPesquisaProdCodBarras"));
    QLineEdit* pesquisa = t.edit("EdPesquisaConvenio");
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::reachable(pesquisa); }));
    ASSERT_TRUE(testsupport::digitaNaTela(pesquisa, "ARR"));
    ASSERT_TRUE(testsupport::digitaComoMao(janela, "OZ 5"));
    EXPECT_EQ(pesquisa->text(), "ARROZ 5");
    for (const QString& toast : toasts.shown)
        EXPECT_FALSE(toast.startsWith(QStringLiteral("Leitura não recebida"))) << toast.toStdString();
}

// The panel's dock address in the grouped mode takes each read whole: a second read while the first waits
// for its pause, its lookup or the panel's own confirmation is refused, never added to it; the label and
// the field agree; a tap on CONFIRMAR during the pause waits for the lookup and confirms once.
TEST(TFrmSeparacaoLeitura, TheDockAddressOfThePanelTakesEachReadWholeAndConfirmsOnItsResolvedAddress)
{
    for (quint64 depois : {100ull, 300ull}) {
        SCOPED_TRACE(std::to_string(depois) + " ms between the reads");
        Leitura t(kVariantes[0], 2);
        serveEndereco(t, "A01-R02-N03");
        testsupport::ToastLog toasts;
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(t.painel());
        ASSERT_TRUE(testsupport::waitFor("the panel to come to rest",
                                         [&] { return testsupport::noAnimationRuns(t.form.get()); }));
        ASSERT_TRUE(t.toca("EdEnderecamento"));
        const quint64 fim = testsupport::leComoLeitor(t.form.get(), "A01-R02-N03", testsupport::proximaLeitura());
        testsupport::leComoLeitor(t.form.get(), "DC-01", fim + depois);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !t.painel(); }));
        ASSERT_TRUE(t.quieta());
        EXPECT_EQ(toasts.shown, QStringList{TRotaLeitura::TextoLeituraEmAndamento()});
        ASSERT_EQ(t.server.requests("ENDERECOARMAZEM").size(), 1u);
        EXPECT_EQ(t.server.requests("ENDERECOARMAZEM")[0].target,
                  "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/A01-R02-N03/");
        ASSERT_EQ(t.server.requests("ENDERECAETQNADOCA").size(), 1u);
        EXPECT_EQ(json::parse(t.server.requests("ENDERECAETQNADOCA")[0].body).at(0).at("DOCA"), "A01-R02-N03");
    }
    {
        SCOPED_TRACE("CONFIRMAR during the address's pause");
        Leitura t(kVariantes[0], 2);
        serveEndereco(t, "A01-R02-N03");
        ASSERT_TRUE(t.escaneia("789"));
        ASSERT_TRUE(testsupport::waitFor("the panel to come to rest",
                                         [&] { return testsupport::noAnimationRuns(t.form.get()); }));
        ASSERT_TRUE(t.toca("EdEnderecamento"));
        testsupport::leNaJanela(t.form.get(), "A01-R02-N03");
        ASSERT_TRUE(t.timer("TimerEndDoca")->isActive());
        ASSERT_TRUE(testsupport::tap(t.child("BtConfirmarLote")));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !t.painel(); }));
        ASSERT_TRUE(t.quieta());
        EXPECT_EQ(t.caixa(), "");
        EXPECT_TRUE(testsupport::plainMessages(t.form.get()).isEmpty());
        EXPECT_EQ(t.server.requests("ENDERECAETQNADOCA").size(), 1u);
    }
}

// The panel's dock address through the timing table of the scan fields: no read is joined, cut or lost.
TEST(TFrmSeparacaoLeitura, NoReadOnThePanelsDockAddressIsJoinedCutOrLost)
{
    Leitura t(kVariantes[0], 2);
    serveEndereco(t, "A01-R02-N03");
    QLineEdit* campo = t.edit("EdEnderecamento");
    const testsupport::CampoEmLeitura alvo{t.server, t.form->Leitor(), t.tela(), campo, [&] {
                                               testsupport::leituras::respondeMensagens(t.form.get());
                                               t.quieta();
                                               if (!t.painel())
                                                   t.escaneia("789");
                                               testsupport::waitUntil([&] {
                                                   return testsupport::noAnimationRuns(t.form.get()) &&
                                                          testsupport::reachable(campo);
                                               });
                                               campo->setFocus(Qt::OtherFocusReason);
                                           }};
    EXPECT_GE(testsupport::RodaCasosDeLeitura(alvo), 3);
}
