// A lasting guard over the scan loop of every screen the program registers: on every page with a scan
// field, a read typed at the window (delivered as the platform delivers keys: to the control that has
// the focus, or to the window) reaches that page's scan field whole, with its Enter: after the page
// opens, after a message box's OK, after the on-screen keyboard was opened and closed, and after a tap
// on a row of the page's list. A read that comes while a message box is up is refused whole, and never
// answers the box; two reads close together reach the server as two whole codes, or the second is
// refused, never joined to the first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "TelasDoPrograma.h"
#include "shell/BarraLeitura.h"
#include "shell/FormWorker.h"
#include "shell/RotaLeitura.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/Leituras.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Funcoes.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/Caixas.h"
#include "toolkit/Teclado.h"

using namespace testsupport;

namespace {

// The text a field holds when its Enter comes.
class TextoNoEnter : public QObject {
public:
    explicit TextoNoEnter(QLineEdit* campo) : QObject(campo) { campo->installEventFilter(this); }
    QStringList lidos;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                lidos << static_cast<QLineEdit*>(watched)->text().trimmed();
        }
        return false;
    }
};

// Shows the page: every tab control above it turns to it.
bool mostra(QWidget* pagina)
{
    for (QWidget* w = pagina; w && w->parentWidget(); w = w->parentWidget())
        if (auto* abas = qobject_cast<QStackedWidget*>(w->parentWidget()))
            abas->setCurrentWidget(w);
    settle();
    return pagina->isVisible();
}

// The scan fields of the screen that show, each with its page shown in turn (a panel, shown only over its
// own work, is left to its screen's tests).
void CadaCampo(TTelaOperacao* tela, const std::function<void(QWidget* pagina, QLineEdit* campo)>& faz)
{
    for (const TRotaLeitura::Entrada& e : tela->Leitura().Registrados()) {
        QLineEdit* campo = e.campo.data();
        if (!e.pagina || !campo || !mostra(e.pagina) || !campo->isVisible())
            continue;
        faz(e.pagina, campo);
    }
}

// Leaves the screen as the operator found it: no box, no keyboard, no worker, an empty scan field. The read
// the field took last is not handed on (the guard checks where reads go, not what the screens do with them).
void arruma(TTelaOperacao* tela, QLineEdit* campo)
{
    if (auto* barra = qobject_cast<TBarraLeitura*>(campo->parentWidget()))
        barra->Para();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitUntil([&] { return !tela->Worker().running(); }));
        settle();
        QWidget* ok = nullptr;
        for (QWidget* b : tela->window()->findChildren<QWidget*>(QStringLiteral("KELMSHOWBTN0")))
            if (b->isVisible())
                ok = b;
        if (!ok)
            break;
        tap(ok);
    }
    FecharTeclado(tela->teclado);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Backspace);
    settle();
}

void confere(TTelaOperacao* tela, QLineEdit* campo, TextoNoEnter& enter, const QString& quando)
{
    const QString codigo = QStringLiteral("7891000100700");
    enter.lidos.clear();
    leNaJanela(tela->window(), codigo);
    // The read may be passed on later (after a keyboard's closing, say): its Enter is waited for, then
    // what else is queued runs before the exact check.
    waitUntil([&] { return !enter.lidos.isEmpty(); });
    settle();
    QWidget* foco = QApplication::focusWidget();
    EXPECT_EQ(enter.lidos, QStringList{codigo})
        << qPrintable(tela->objectName() + "/" + campo->objectName() + ", " + quando) << " (focus on "
        << (foco ? qPrintable(foco->objectName() + "/" + foco->metaObject()->className()) : "nothing") << ", toast "
        << qPrintable(toastText()) << ")";
    arruma(tela, campo);
}

// Every screen the menu opens, handed to `faz` and closed again.
void CadaTelaDoMenu(Shell& shell, const std::function<void(TTelaOperacao*)>& faz)
{
    for (MenuEntry entry : kEntradasDeTela) {
        TTelaOperacao* tela = AbreTela(shell, entry);
        if (!tela)
            continue;
        faz(tela);
        tela->Fechar();
        waitUntil([&] { return shell.form->TelaAtiva() == nullptr; });
    }
}

// Every scan field of every screen the menu opens, each screen closed after its fields.
void CadaCampoDeCadaTela(Shell& shell, const std::function<void(TTelaOperacao*, QWidget*, QLineEdit*)>& faz)
{
    CadaTelaDoMenu(shell, [&](TTelaOperacao* tela) {
        CadaCampo(tela, [&](QWidget* pagina, QLineEdit* campo) { faz(tela, pagina, campo); });
    });
}

// Every guard starts alike: the program's screens registered, the demo data served and an operator on the
// menu; a start that does not get there fails the guard before its body runs.
class ScanGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistraTodasAsTelas();
        EntraNoMenu(shell);
    }

    Shell shell;
};

// The box over the window, as the scan routing knows it, or null.
QWidget* caixaAberta(QWidget* janela) { return toolkit::CaixaAberta(janela); }

// Answers the box as a finger does: a tap on its first button.
bool respondeCaixa(QWidget* caixa)
{
    for (QWidget* w : caixa->findChildren<QWidget*>()) {
        const bool botao = qobject_cast<QAbstractButton*>(w) || w->objectName() == QLatin1String("KELMSHOWBTN0");
        if (botao && w->isVisible())
            return tocaQuandoLivre(w);
    }
    return false;
}

// A box the operator meets over a screen, shown over the window; `respostas` counts the answers given.
struct TipoDeCaixa {
    const char* nome;
    std::function<void(QWidget* janela, TKelmShowMessage& caixa, int& respostas)> mostra;
};

const QString kRecusadas = [] {
    QStringList linhas{QStringLiteral("Itens não enviados (continuam pendentes):")};
    for (int i = 0; i < 21; ++i)
        linhas << QStringLiteral("Produto %1: PRODUTO BLOQUEADO").arg(10 + i);
    return linhas.join(QLatin1Char('\n'));
}();

const TipoDeCaixa kCaixas[] = {
    {"a mensagem de um botão",
     [](QWidget* janela, TKelmShowMessage& caixa, int& respostas) {
         caixa.KelmShowmsg(janela, QStringLiteral("VALIDAÇÃO"), QStringLiteral("Produto bloqueado para inventário"),
                           {mbOk}, {"OK"}, {[&respostas] { ++respostas; }});
     }},
    {"a pergunta de dois botões",
     [](QWidget* janela, TKelmShowMessage& caixa, int& respostas) {
         caixa.KelmShowmsg(janela, QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja finalizar a contagem?"),
                           {mbNo, mbYes}, {"Não", "Sim"},
                           {[&respostas] { ++respostas; }, [&respostas] { ++respostas; }});
     }},
    {"a mensagem simples", [](QWidget* janela, TKelmShowMessage&,
                              int&) { MostraMensagemSimples(janela, QStringLiteral("Bipagem não localizada!")); }},
    {"a lista de linhas recusadas",
     [](QWidget* janela, TKelmShowMessage&, int&) { MostraMensagemSimples(janela, kRecusadas); }},
};

// The scan bar of the field, when the field is one.
TBarraLeitura* barraDe(QLineEdit* campo) { return qobject_cast<TBarraLeitura*>(campo->parentWidget()); }

// Nothing of the last read is pending: the pause over, the worker ended, no box left.
bool quieta(TTelaOperacao* tela, QLineEdit* campo)
{
    TBarraLeitura* barra = barraDe(campo);
    return !tela->Worker().running() && !(barra && barra->Aguardando());
}

// The codes that reached the server in the requests' paths (every segment that starts as the test's codes do).
std::vector<std::string> codigosNoServidor(const ScriptedServer& server)
{
    std::vector<std::string> codigos;
    for (const RecordedRequest& r : server.requests()) {
        const QString alvo = QString::fromStdString(r.target);
        for (const QString& parte : alvo.split(QRegularExpression(QStringLiteral("[/?&=]")), Qt::SkipEmptyParts))
            if (parte.startsWith(QLatin1String("7891")))
                codigos.push_back(parte.toStdString());
    }
    return codigos;
}

// On the page as it opens, after a message box's OK, after the on-screen keyboard was opened and closed,
// and after a tap on a row of the page's list, a read typed at the window reaches the field whole.
void TomaAsLeiturasDaJanela(Shell&, TTelaOperacao* tela, QWidget* pagina, QLineEdit* campo, int& contados)
{
    ++contados;
    TextoNoEnter enter(campo);
    arruma(tela, campo);
    EXPECT_EQ(QApplication::focusWidget(), campo) << qPrintable(tela->objectName() + "/" + campo->objectName());
    confere(tela, campo, enter, "ao abrir a página");

    TKelmShowMessage caixa;
    caixa.KelmShowmsg(tela->window(), QStringLiteral("VALIDAÇÃO"), QStringLiteral("Aviso"), {mbOk}, {"OK"}, {{}});
    settle();
    // While the box is up a read reaches nothing, and the operator is told.
    enter.lidos.clear();
    leNaJanela(tela->window(), QStringLiteral("7891000100700"));
    EXPECT_TRUE(enter.lidos.isEmpty());
    EXPECT_EQ(toastText(), TRotaLeitura::TextoLeituraNaMensagem());
    ASSERT_TRUE(tap(tela->window()->findChild<QWidget*>(QStringLiteral("KELMSHOWBTN0"))));
    settle();
    confere(tela, campo, enter, "depois do OK de uma mensagem");

    AbrirTeclado(tela->teclado, tela->HostTeclado(), campo, ttInteger, QString(), 0);
    settle();
    QWidget* fechar = nullptr;
    waitUntil([&] {
        fechar = nullptr;
        for (QWidget* k : tela->window()->findChildren<QWidget*>(QStringLiteral("cBtnFechar")))
            if (k->isVisible())
                fechar = k;
        return !fechar || reachable(fechar);
    });
    // (put-away's idle refresh may have closed it already)
    if (fechar) {
        EXPECT_TRUE(tap(fechar)) << qPrintable(tela->objectName() + "/" + campo->objectName());
    }
    settle();
    confere(tela, campo, enter, "depois de fechar o teclado");

    for (auto* lista : pagina->findChildren<QAbstractItemView*>()) {
        if (!lista->isVisible() || !lista->model() || lista->model()->rowCount() == 0)
            continue;
        tap(lista->viewport());
        settle();
        arruma(tela, campo);
        if (mostra(pagina) && reachable(campo))
            confere(tela, campo, enter, "depois de tocar numa linha da lista " + lista->objectName());
        break;
    }
}

// While a box is up (each kind the operator meets) a read is refused whole and leaves the box unanswered;
// once it is answered, the next read reaches the field whole.
void RecusaALeituraComCaixa(Shell&, TTelaOperacao* tela, QWidget*, QLineEdit* campo, int& contados)
{
    QWidget* janela = tela->window();
    TextoNoEnter enter(campo);
    arruma(tela, campo);
    for (const TipoDeCaixa& tipo : kCaixas) {
        const std::string onde = (tela->objectName() + "/" + campo->objectName()).toStdString() + ", " + tipo.nome;
        SCOPED_TRACE(onde);
        ++contados;
        TKelmShowMessage mensagem;
        int respostas = 0;
        tipo.mostra(janela, mensagem, respostas);
        ASSERT_TRUE(waitUntil([&] { return caixaAberta(janela) != nullptr; }));
        QWidget* caixa = caixaAberta(janela);
        enter.lidos.clear();
        leComoLeitor(janela, QStringLiteral("7891000100103"), proximaLeitura());
        EXPECT_TRUE(waitUntil([] { return toastText() == TRotaLeitura::TextoLeituraNaMensagem(); }));
        EXPECT_TRUE(enter.lidos.isEmpty()) << "the read reached the scan field";
        EXPECT_EQ(caixaAberta(janela), caixa) << "the read's Enter answered the box";
        EXPECT_TRUE(caixa->isVisible());
        EXPECT_EQ(respostas, 0);
        ASSERT_TRUE(respondeCaixa(caixa));
        ASSERT_TRUE(waitUntil([&] { return caixaAberta(janela) == nullptr; }));
        // (a box in a window of its own gives the activation back to the main window)
        if (QApplication::activeWindow() != janela)
            QApplication::setActiveWindow(janela);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == campo; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
        // The next read, once the box is answered, reaches the field whole.
        enter.lidos.clear();
        leComoLeitor(janela, QStringLiteral("7891000100202"), proximaLeitura());
        EXPECT_TRUE(waitUntil([&] { return !enter.lidos.isEmpty(); }));
        EXPECT_EQ(enter.lidos, QStringList{QStringLiteral("7891000100202")});
        arruma(tela, campo);
    }
}

// Two reads close together: what reaches the server is each code whole, or the second is refused with its
// toast; never one code made of both, never a part of one.
void NaoJuntaNemCortaDuasLeituras(Shell& shell, TTelaOperacao* tela, QWidget* pagina, QLineEdit* campo, int& contados)
{
    const std::set<std::string> lidos{"7891000100103", "7891000100202"};
    QWidget* janela = tela->window();
    const std::string onde = (tela->objectName() + "/" + campo->objectName()).toStdString();
    SCOPED_TRACE(onde);
    TextoNoEnter enter(campo);
    arruma(tela, campo);
    ++contados;
    shell.server.clearRequests();
    // The second read starts 100 ms after the first one's Enter, by the scanner's clock; both are
    // typed before the pause of the first has ended.
    const quint64 fim = leComoLeitor(janela, QStringLiteral("7891000100103"), proximaLeitura());
    leComoLeitor(janela, QStringLiteral("7891000100202"), fim + 100);
    EXPECT_TRUE(waitUntil([&] { return quieta(tela, campo); }, 15000));
    for (const QString& l : enter.lidos)
        EXPECT_TRUE(lidos.count(l.toStdString()) || l.isEmpty()) << "the field held " << l.toStdString();
    for (const std::string& c : codigosNoServidor(shell.server))
        EXPECT_TRUE(lidos.count(c)) << "the server was asked for " << c;
    arruma(tela, campo);
    mostra(pagina);
}

// The scan fields' keyboard types the codes that hold letters, "/", "-" and blanks: tapped on its keys, the
// code reaches the field whole with the keyboard's OK (counted: the fields with that keyboard).
void LeOCodigoComLetrasDoTeclado(Shell&, TTelaOperacao* tela, QWidget*, QLineEdit* campo, int& contados)
{
    const QString codigo = QStringLiteral("PLT 000060/601-A");
    QWidget* janela = tela->window();
    TBarraLeitura* barra = barraDe(campo);
    QWidget* botao = nullptr;
    for (auto* b : barra ? barra->findChildren<QPushButton*>() : QList<QPushButton*>())
        if (b->accessibleName() == QLatin1String("Teclado") && b->isVisible())
            botao = b;
    if (!botao)
        return;
    SCOPED_TRACE((tela->objectName() + "/" + campo->objectName()).toStdString());
    ++contados;
    TextoNoEnter enter(campo);
    arruma(tela, campo);
    ASSERT_TRUE(tocaQuandoLivre(botao));
    ASSERT_TRUE(waitUntil([&] { return teclaNaTela(janela, QStringLiteral("cBtnBarra")) != nullptr; }))
        << "the letter keyboard with its \"/\"";
    ASSERT_TRUE(tocaTeclas(janela, codigo));
    EXPECT_EQ(campo->text(), codigo);
    ASSERT_TRUE(tocaOk(janela));
    EXPECT_TRUE(waitUntil([&] { return !enter.lidos.isEmpty(); }));
    EXPECT_EQ(enter.lidos, QStringList{codigo});
    EXPECT_TRUE(waitUntil([&] { return quieta(tela, campo); }, 15000));
    arruma(tela, campo);
}

// The guards over every scan field of every screen, one case a guard: each meets more fields (or fields
// and boxes) than its minimum, so that a screen whose fields are no longer found fails it.
struct CasoPorCampo {
    const char* nome;
    int minimo;
    void (*faz)(Shell& shell, TTelaOperacao* tela, QWidget* pagina, QLineEdit* campo, int& contados);
};

void PrintTo(const CasoPorCampo& caso, std::ostream* os) { *os << caso.nome; }

const CasoPorCampo kPorCampo[] = {
    {"TakesTheReadsTypedAtTheWindow", 5, &TomaAsLeiturasDaJanela},
    {"RefusesWholeAReadWhileABoxIsUpAndLeavesTheBoxUnanswered", 20, &RecusaALeituraComCaixa},
    {"NeverJoinsNorCutsTwoReadsCloseTogether", 5, &NaoJuntaNemCortaDuasLeituras},
    {"ReadsACodeWithLettersTypedOnItsKeyboard", 5, &LeOCodigoComLetrasDoTeclado},
};

class CampoDeCadaTela : public ScanGuard, public ::testing::WithParamInterface<CasoPorCampo> {};

}  // namespace

TEST_P(CampoDeCadaTela, EveryScanFieldOfEveryScreen)
{
    const CasoPorCampo& caso = GetParam();
    int contados = 0;
    CadaCampoDeCadaTela(shell, [&](TTelaOperacao* tela, QWidget* pagina, QLineEdit* campo) {
        caso.faz(shell, tela, pagina, campo, contados);
    });
    EXPECT_GT(contados, caso.minimo) << "the screens register their scan fields";
}

INSTANTIATE_TEST_SUITE_P(ScanGuard, CampoDeCadaTela, ::testing::ValuesIn(kPorCampo),
                         [](const ::testing::TestParamInfo<CasoPorCampo>& info) {
                             return std::string(info.param.nome);
                         });

// A person's Enter alone answers the box as before.
TEST_F(ScanGuard, APersonsEnterOnABoxStillAnswersIt)
{
    TTelaOperacao* tela = AbreTela(shell, MenuEntry::Inventario);
    ASSERT_TRUE(tela);
    QWidget* janela = tela->window();
    MostraMensagemSimples(janela, QStringLiteral("Bipagem não localizada!"));
    ASSERT_TRUE(waitUntil([&] { return caixaAberta(janela) != nullptr; }));
    QWidget* caixa = caixaAberta(janela);
    // The Enter key where the box has its focus, once the box holds it.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* foco = QApplication::focusWidget();
        return foco && caixa->isAncestorOf(foco);
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return caixaAberta(janela) == nullptr; }));
    EXPECT_NE(toastText(), TRotaLeitura::TextoLeituraNaMensagem());
}

// The options sheet holds the keys like a box: a read while it shows is refused whole with its toast, the
// sheet stays up and no option is run; once it is gone the next read reaches the field whole.
TEST_F(ScanGuard, AReadWhileTheOptionsSheetIsUpIsRefusedWhole)
{
    TTelaOperacao* tela = AbreTela(shell, MenuEntry::Separacao);
    ASSERT_TRUE(tela);
    QWidget* janela = tela->window();
    QLineEdit* campo = nullptr;
    CadaCampo(tela, [&](QWidget*, QLineEdit* c) {
        if (!campo)
            campo = c;
    });
    ASSERT_TRUE(campo);
    ASSERT_TRUE(waitUntil([&] { return campo->isVisible(); }));
    TextoNoEnter enter(campo);
    arruma(tela, campo);
    int escolhas = 0;
    TActionSheet menu(janela);
    menu.AddItem(
        QStringLiteral("Excluir item"), [&](QObject*) { ++escolhas; }, 0xFFD00000, 17);
    menu.ShowMenu();
    ASSERT_TRUE(waitUntil([&] { return caixaAberta(janela) != nullptr; }));
    leComoLeitor(janela, QStringLiteral("7891000100103"), proximaLeitura());
    EXPECT_TRUE(waitUntil([] { return toastText() == TRotaLeitura::TextoLeituraNaMensagem(); }));
    EXPECT_TRUE(enter.lidos.isEmpty()) << "the read reached the scan field";
    EXPECT_TRUE(menu.visible());
    EXPECT_EQ(escolhas, 0);
    menu.HideMenu();
    ASSERT_TRUE(waitUntil([&] { return caixaAberta(janela) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == campo; }));
    leComoLeitor(janela, QStringLiteral("7891000100202"), proximaLeitura());
    EXPECT_TRUE(waitUntil([&] { return !enter.lidos.isEmpty(); }));
    EXPECT_EQ(enter.lidos, QStringList{QStringLiteral("7891000100202")});
    arruma(tela, campo);
}

// Receiving's product search opens the keyboard when its field is tapped.
TEST_F(ScanGuard, TheProductSearchOpensItsKeyboardOnATap)
{
    TTelaOperacao* tela = AbreTela(shell, MenuEntry::Recebimento);
    ASSERT_TRUE(tela);
    bool tocou = false;
    CadaCampo(tela, [&](QWidget* pagina, QLineEdit*) {
        auto* pesquisa = pagina->findChild<QWidget*>(QStringLiteral("BtPesquisaProdCodBarras"));
        if (tocou || !pesquisa || !pesquisa->isVisible())
            return;
        tocou = true;
        ASSERT_TRUE(tocaQuandoLivre(pesquisa));
        auto* campo = tela->findChild<QLineEdit*>(QStringLiteral("EdPesquisaConvenio"));
        ASSERT_TRUE(campo);
        ASSERT_TRUE(waitUntil([&] { return reachable(campo); }));
        ASSERT_FALSE(tela->TecladoVisivel());
        ASSERT_TRUE(tap(campo));
        EXPECT_TRUE(waitUntil([&] { return tela->TecladoVisivel(); }));
        EXPECT_TRUE(waitUntil([&] { return teclaNaTela(tela->window(), QStringLiteral("cBtnQ")) != nullptr; }))
            << "the letter keyboard";
    });
    EXPECT_TRUE(tocou);
}


// Reads as the scanner makes them while the screen changes under them, on every scan field of every
// screen (tests/support/Leituras.h): one test a case.
class Leituras : public ScanGuard, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(Leituras, NoReadIsJoinedCutOrLostWhateverTheScreenDoesMeanwhile)
{
    const leituras::Caso& caso = leituras::Casos().at(GetParam());
    int campos = 0;
    CadaCampoDeCadaTela(shell, [&](TTelaOperacao* tela, QWidget* pagina, QLineEdit* campo) {
        SCOPED_TRACE((tela->objectName() + "/" + campo->objectName()).toStdString());
        ++campos;
        const CampoEmLeitura alvo{shell.server, shell.form->Leitor(), tela, campo, [&] {
                                      leituras::respondeMensagens(tela->window());
                                      arruma(tela, campo);
                                      mostra(pagina);
                                  }};
        RodaCasoDeLeitura(alvo, caso);
        arruma(tela, campo);
        mostra(pagina);
    });
    EXPECT_GT(campos, 5);
}

INSTANTIATE_TEST_SUITE_P(ScanGuard, Leituras, ::testing::Range<std::size_t>(0, leituras::Casos().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(leituras::Casos().at(info.param).nome);
                         });

// A read where no field takes it is refused whole with its toast: on every page of every screen without a
// scan field (receiving's pallets, the requisition's picked items among them), on the menu, and on the menu
// with its "SAIR" question up, which the read does not answer.
TEST_F(ScanGuard, AReadOnAPageWithoutAScanFieldIsRefusedWithItsToast)
{
    const QString semCampo = QStringLiteral("Leitura não recebida: esta página não tem campo de leitura. Abra a página "
                                            "de leitura e leia o código novamente.");
    QWidget* janela = shell.form.get();
    {
        ToastLog toasts;
        leNaJanela(janela, QStringLiteral("7891000100103"));
        EXPECT_EQ(toasts.last(), semCampo) << "on the menu";
        // The same when the scanner's Enter comes a little after its last key.
        toasts.shown.clear();
        const quint64 fim = teclasComoLeitor(janela, QStringLiteral("7891000100110"), proximaLeitura());
        teclaDeHardware(janela, Qt::Key_Return, QStringLiteral("\r"), fim + 60);
        EXPECT_EQ(toasts.last(), semCampo) << "on the menu, the Enter 60 ms after the last key";
        // "Sair" of the drawer.
        ASSERT_TRUE(tap(shell.child<QWidget>("BtMenu")));
        auto* lista = shell.child<QListWidget>("MvMenuPrincipalLista");
        ASSERT_TRUE(waitUntil([&] { return lista->isVisible() && noAnimationRuns(janela); }));
        const QRect sair = lista->visualItemRect(lista->item(2));
        tapAt(janela, lista->viewport()->mapTo(janela, sair.center()));
        ASSERT_TRUE(waitUntil([&] { return toolkit::CaixaAberta(janela) != nullptr; }));
        leNaJanela(janela, QStringLiteral("7891000100202"));
        EXPECT_EQ(toasts.last(),
                  QStringLiteral("Leitura não recebida: responda à mensagem e leia o código novamente."));
        EXPECT_NE(toolkit::CaixaAberta(janela), nullptr) << "the read answered the question";
        EXPECT_TRUE(janela->isVisible());
        QWidget* nao = nullptr;
        for (QWidget* b : janela->findChildren<QWidget*>(QStringLiteral("KELMSHOWBTN0")))
            if (b->isVisible())
                nao = b;
        ASSERT_TRUE(nao && tocaQuandoLivre(nao));
        ASSERT_TRUE(waitUntil([&] { return toolkit::CaixaAberta(janela) == nullptr; }));
    }
    int paginas = 0;
    CadaTelaDoMenu(shell, [&](TTelaOperacao* tela) {
        VisitaPaginas(tela, tela->objectName(), [&](QWidget* pagina, const QString& onde) {
            QWidget* foco = QApplication::focusWidget();
            const bool digitando = foco && foco->isVisible() && TRotaLeitura::CampoDeTexto(foco);
            if (!pagina->isVisible() || tela->Leitura().CampoDaPagina() || digitando || tela->Worker().running())
                return;
            SCOPED_TRACE(onde.toStdString());
            ++paginas;
            shell.server.clearRequests();
            ToastLog toasts;
            leNaJanela(janela, QStringLiteral("7891000100303"));
            EXPECT_EQ(toasts.last(), semCampo);
            EXPECT_TRUE(codigosNoServidor(shell.server).empty());
        });
    });
    EXPECT_GT(paginas, 3);
}
