// The device's own keys on an operation screen: the hardware Back key does what the screen gave the page
// (or the panel over it) that shows, once, and the scanner's focus key gives the focus to the scan field;
// what holds the keys over the screen keeps them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <string>

#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"

using namespace testsupport;

namespace {

// Two pages: the first with a scan field and a button, the second with a panel and a lookup that show
// over it. Each Back action counts its runs.
class TelaTeclas : public TTelaOperacao {
public:
    explicit TelaTeclas(TContextoTela& contexto)
        : TTelaOperacao(contexto, Vida::Mantem, QStringLiteral("TelaTeclas"), FalhaWorker::MensagemSimples)
    {
        auto* v = new QVBoxLayout(this);
        abas = new QStackedWidget(this);
        v->addWidget(abas);
        paginaA = new QWidget;
        auto* va = new QVBoxLayout(paginaA);
        campo = new QLineEdit(paginaA);
        campo->setObjectName("EdLeitura");
        botao = new QPushButton(QStringLiteral("Botão"), paginaA);
        botao->setMinimumHeight(48);
        va->addWidget(campo);
        va->addWidget(botao);
        va->addStretch(1);
        abas->addWidget(paginaA);
        paginaB = new QWidget;
        auto* vb = new QVBoxLayout(paginaB);
        painel = new QWidget(paginaB);
        busca = new QWidget(paginaB);
        vb->addWidget(painel);
        vb->addWidget(busca);
        painel->hide();
        busca->hide();
        abas->addWidget(paginaB);

        NaTeclaVoltar(busca, nullptr);
        NaTeclaVoltar(
            painel, [this] { ++feitos["painel"]; }, [this] { return painelAceita; });
        NaTeclaVoltar(paginaA, [this] { ++feitos["A"]; });
        NaTeclaVoltar(paginaB, [this] { ++feitos["B"]; });
        FocoNaTeclaDoLeitor(campo, [this] { return focoAceita; });
    }

    QStackedWidget* abas;
    QWidget* paginaA;
    QWidget* paginaB;
    QLineEdit* campo;
    QPushButton* botao;
    QWidget* painel;
    QWidget* busca;
    bool painelAceita = true;
    bool focoAceita = true;
    std::map<std::string, int> feitos;
};

struct Teclas : ::testing::Test {
    Shell shell;
    TelaTeclas* tela = nullptr;

    void SetUp() override
    {
        shell.enrol();
        shell.start();
        shell.login("MARIA", "0042");
        tela = new TelaTeclas(shell.form->Contexto());
        tela->Abrir();
        ASSERT_TRUE(waitUntil([&] { return tela->isVisible(); }));
    }

    // A key of the device to whatever has the focus, the window when nothing has.
    static QWidget* alvo(QWidget* janela)
    {
        QWidget* foco = QApplication::focusWidget();
        return foco ? foco : janela;
    }
    void voltar()
    {
        QTest::keyClick(alvo(tela->window()), Qt::Key_Back);
        QApplication::processEvents();
    }
    void teclaDoLeitor()
    {
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier);
        QApplication::sendEvent(alvo(tela->window()), &solta);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(Teclas, BackRunsOnceWhatThePageOrThePanelOverItWasGiven)
{
    enum class Foco { Campo, Botao, Janela };
    struct Caso {
        const char* nome;
        int pagina;
        bool painel;
        bool painelAceita;
        bool busca;
        Foco foco;
        const char* esperado;  // the action that runs, or nullptr
    };
    const Caso casos[] = {
        {"primeira página, foco no campo", 0, false, true, false, Foco::Campo, "A"},
        {"primeira página, foco num botão", 0, false, true, false, Foco::Botao, "A"},
        {"primeira página, foco na janela", 0, false, true, false, Foco::Janela, "A"},
        {"segunda página", 1, false, true, false, Foco::Janela, "B"},
        {"painel sobre a segunda página", 1, true, true, false, Foco::Janela, "painel"},
        {"painel que não aceita: a página", 1, true, false, false, Foco::Janela, "B"},
        {"busca aberta guarda a tecla", 1, true, true, true, Foco::Janela, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tela->feitos.clear();
        tela->abas->setCurrentIndex(c.pagina);
        tela->painel->setVisible(c.painel);
        tela->busca->setVisible(c.busca);
        tela->painelAceita = c.painelAceita;
        QApplication::processEvents();
        switch (c.foco) {
        case Foco::Campo:
            tela->campo->setFocus();
            break;
        case Foco::Botao:
            tela->botao->setFocus();
            break;
        case Foco::Janela:
            if (QWidget* f = QApplication::focusWidget())
                f->clearFocus();
            break;
        }
        QApplication::processEvents();
        voltar();
        int total = 0;
        for (const auto& [nome, n] : tela->feitos)
            total += n;
        if (c.esperado) {
            EXPECT_EQ(tela->feitos[c.esperado], 1);
            EXPECT_EQ(total, 1) << "one action, once, for one key";
        } else {
            EXPECT_EQ(total, 0);
        }
    }
}

TEST_F(Teclas, ABoxOrTheOnScreenKeyboardOverTheScreenKeepsTheBackKey)
{
    // The on-screen keyboard open on the scan field.
    ASSERT_TRUE(tap(tela->campo));
    AbrirTeclado(tela->teclado, tela->HostTeclado(), tela->campo, ttInteger, QStringLiteral("Código"), 0);
    ASSERT_TRUE(waitUntil([&] { return tela->TecladoVisivel(); }));
    voltar();
    EXPECT_EQ(tela->feitos["A"], 0);
    FecharTeclado(tela->teclado);
    ASSERT_TRUE(waitUntil([&] { return !tela->TecladoVisivel(); }));

    // A message box over the window.
    tela->Contexto().NovaMensagem().KelmShowmsg(tela->window(), QStringLiteral("AVISO"), QStringLiteral("Mensagem"),
                                                {mbOk}, {QStringLiteral("OK")}, {});
    QWidget* ok = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        ok = tela->window()->findChild<QWidget*>("KELMSHOWBTN0");
        return ok && reachable(ok);
    }));
    // The box holds the keys once its focus field has the focus.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* f = QApplication::focusWidget();
        return f && f->objectName() == "PMSG_Setfocus";
    }));
    // Back is the box's: it answers the notice as its OK does, and the page does not go back.
    voltar();
    EXPECT_EQ(tela->feitos["A"], 0);
    EXPECT_EQ(tela->Contexto().Mensagem(), nullptr);

    // Shown again, a tap on OK answers it.
    tela->Contexto().NovaMensagem().KelmShowmsg(tela->window(), QStringLiteral("AVISO"), QStringLiteral("Mensagem"),
                                                {mbOk}, {QStringLiteral("OK")}, {});
    ASSERT_TRUE(waitUntil([&] {
        ok = tela->window()->findChild<QWidget*>("KELMSHOWBTN0");
        QWidget* f = QApplication::focusWidget();
        return ok && reachable(ok) && f && f->objectName() == "PMSG_Setfocus";
    }));
    ASSERT_TRUE(tap(ok));
    QApplication::processEvents();
    EXPECT_EQ(tela->feitos["A"], 0);

    // Nothing over the screen any more: the key is the page's again.
    voltar();
    EXPECT_EQ(tela->feitos["A"], 1);

    // A closed screen takes no key.
    tela->Fechar();
    QApplication::processEvents();
    QTest::keyClick(shell.form.get(), Qt::Key_Back);
    EXPECT_EQ(tela->feitos["A"], 1);
}

TEST_F(Teclas, TheScannersFocusKeyGivesTheFocusToTheScanFieldWhileAllowed)
{
    struct Caso {
        const char* nome;
        bool aceita;
        bool campoNaFoco;
    };
    const Caso casos[] = {
        {"permitido", true, true},
        {"não permitido agora", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tela->abas->setCurrentIndex(0);
        tela->focoAceita = c.aceita;
        tela->botao->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), tela->botao);
        teclaDoLeitor();
        EXPECT_EQ(QApplication::focusWidget() == tela->campo, c.campoNaFoco);
        EXPECT_TRUE(tela->feitos.empty()) << "the focus key is not Back";
    }
}
