// The screen runtime's busy state across a chain of workers: a worker started from the continuation of
// another keeps its busy mark until its own end, and a read that arrives meanwhile is dropped by the
// screen's rule, not kept for later.
// Where a handler's failure shows: on the form it was given for.
// A screen built ahead while the menu shows: the one its tile opens, reached by nothing before, and
// dropped when the session ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <functional>
#include <vector>

#include "ShellFixture.h"
#include "shell/BarraLeitura.h"
#include "shell/MenuScreens.h"
#include "platform/AppError.h"
#include "shell/TelaOperacao.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Tratador.h"

using namespace testsupport;

namespace {

// A screen whose reads follow the operation screens' rule: nothing is taken while the screen is marked
// busy.
class TelaEncadeada : public TTelaOperacao {
public:
    explicit TelaEncadeada(TContextoTela& contexto)
        : TTelaOperacao(contexto, Vida::Libera, "TelaEncadeada", FalhaWorker::MensagemSimples)
    {
        auto* v = new QVBoxLayout(this);
        TBarraLeitura::Opcoes o;
        o.nome = "RecBarraEncadeada";
        o.timer = "TimerEncadeada";
        o.pausa = TBarraLeitura::Pausa::AoConfirmar;
        barra = new TBarraLeitura(*this, this, this, o);
        toolkit::LigaGuardado(barra, &TBarraLeitura::lido, this, [this](const QString& codigo) {
            if (Atualizando())
                return;
            lidos.push_back(codigo);
        });
        v->addWidget(barra);
        v->addStretch(1);
        connect(&Worker(), &FormWorker::ended, this, [this] { ++fins; });
    }
    ~TelaEncadeada() override
    {
        if (aoSair)
            aoSair();
    }
    TBarraLeitura* barra = nullptr;
    std::function<void()> aoSair;  // the screen starts to go (before its worker is waited for)
    std::vector<QString> lidos;
    int fins = 0;
};

struct Encadeada {
    Shell shell;
    QPointer<TelaEncadeada> tela;

    Encadeada()
    {
        shell.enrol();
        shell.start();
        shell.login("MARIA", "0042");
        TMenuScreens::Register(MenuEntry::Recebimento, [this](TContextoTela& contexto) {
            tela = new TelaEncadeada(contexto);
            tela->Abrir();
        });
        shell.clickAndWaitWorker("BtMenuRecebimento");
        EXPECT_TRUE(waitUntil([this] { return tela && tela->isVisible(); }));
    }
    ~Encadeada() { TMenuScreens::Clear(); }

    bool pausaAcabou() const
    {
        const bool ok = waitUntil([this] { return !tela->barra->Aguardando(); }, 15000);
        QApplication::processEvents();
        return ok;
    }
};

}  // namespace

TEST(TTelaOperacao, AWorkerChainedFromAContinuationKeepsItsBusyMarkUntilItsOwnEndAndAReadMeanwhileIsDropped)
{
    struct Caso {
        const char* nome;
        bool marcaAoIniciar;  // the chained run is marked as it starts (else its body marks it)
    };
    const Caso casos[] = {
        {"marked as it starts", true},
        {"marked by its body", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Encadeada t;
        ASSERT_TRUE(t.tela);
        TelaEncadeada* tela = t.tela;
        auto solta = std::make_shared<std::atomic<bool>>(false);
        auto marcada = std::make_shared<std::atomic<bool>>(false);
        bool encadeou = false;
        ASSERT_TRUE(tela->Executa([](TTrabalho&) {},
                                  [&, tela, solta, marcada, marca = caso.marcaAoIniciar] {
                                      encadeou = tela->Executa(
                                          [solta, marcada, marca](TTrabalho& trabalho) {
                                              if (!marca)
                                                  trabalho.MarcaAtualizando();
                                              marcada->store(true);
                                              while (!solta->load())
                                                  QThread::msleep(5);
                                          },
                                          {}, {}, marca);
                                  },
                                  {}, true));
        // The first run has ended all through (its `ended` included) while the chained one waits.
        ASSERT_TRUE(waitUntil([&] { return tela->fins >= 1 && marcada->load(); }, 15000));
        ASSERT_TRUE(encadeou);
        EXPECT_TRUE(tela->Worker().running());
        EXPECT_TRUE(tela->Atualizando());
        EXPECT_TRUE(tela->Ocupada());

        leNoCampo(tela->barra->Campo(), "789111");
        ASSERT_TRUE(t.pausaAcabou());
        EXPECT_TRUE(tela->lidos.empty());
        EXPECT_TRUE(tela->Atualizando());

        solta->store(true);
        ASSERT_TRUE(waitUntil([&] { return tela->fins >= 2; }, 15000));
        EXPECT_FALSE(tela->Worker().running());
        EXPECT_FALSE(tela->Atualizando());
        EXPECT_FALSE(tela->Ocupada());
        // Dropped, not kept: the end of the chain hands nothing on.
        QApplication::processEvents();
        EXPECT_TRUE(tela->lidos.empty());

        // The next read, with the screen idle, is taken.
        leNoCampo(tela->barra->Campo(), "789222");
        ASSERT_TRUE(waitUntil([&] { return !tela->lidos.empty(); }, 15000));
        EXPECT_EQ(tela->lidos, std::vector<QString>{"789222"});
    }
}

TEST(TTelaOperacao, AConditionTheScreenGivesKeepsItBusyAndNoWorkerStartsWhileItHolds)
{
    Encadeada t;
    ASSERT_TRUE(t.tela);
    bool ocupada = true;
    t.tela->OcupadaTambemQuando([&ocupada] { return ocupada; });
    EXPECT_TRUE(t.tela->Ocupada());
    bool rodou = false;
    EXPECT_FALSE(t.tela->Executa([](TTrabalho&) {}, [&rodou] { rodou = true; }));
    ocupada = false;
    EXPECT_FALSE(t.tela->Ocupada());
    ASSERT_TRUE(t.tela->Executa([](TTrabalho&) {}, [&rodou] { rodou = true; }));
    EXPECT_TRUE(waitUntil([&] { return rodou && t.tela->fins >= 1; }, 15000));
    EXPECT_FALSE(t.tela->Worker().running());
}

// The main form goes while a screen's worker runs: the screen waits for its worker as it goes, and the
// worker, let go only then, still makes its client and tests the connection through the screen context,
// which must still be there (the going may break the test off: that is a failure the worker reports, not
// a crash).
TEST(TTelaOperacao, AWorkerStillRunningWhenTheMainFormGoesStillHasItsScreenContext)
{
    Encadeada t;
    ASSERT_TRUE(t.tela);
    std::atomic<bool> saindo = false;
    std::atomic<bool> terminou = false;
    t.tela->aoSair = [&saindo] { saindo = true; };
    ASSERT_TRUE(t.tela->Executa(
        [&saindo, &terminou](TTrabalho& trabalho) {
            QDeadlineTimer prazo(kWaitMs);
            while (!saindo && !prazo.hasExpired())
                QThread::msleep(5);
            try {
                trabalho.Cliente();
            } catch (const std::exception&) {
            }
            terminou = true;
        },
        [] {}));
    t.shell.form.reset();
    EXPECT_TRUE(saindo);
    EXPECT_TRUE(terminou) << "the worker ended before its screen went";
}

// A handler connected through the one hook gets its signal's arguments, and its failure shows where the
// form it was given for shows failures: a form with a worker of its own (a lookup, the main form) shows it
// itself, also while a screen shows over the main form; a part of a screen, and a layer standing on the
// window (as a sheet or box does), show it as the screen's error.
TEST(TTelaOperacao, AHandlersFailureShowsOnTheFormItWasGivenFor)
{
    Encadeada t;
    ASSERT_TRUE(t.tela);
    QStringList vistos;
    t.tela->Worker().setFailureDisplay([&vistos](const QString& texto) { vistos << "tela: " + texto; });
    t.shell.form->Worker().setFailureDisplay([&vistos](const QString& texto) { vistos << "principal: " + texto; });
    auto* busca = new QWidget(t.tela);
    auto* workerDaBusca = new FormWorker(busca);
    workerDaBusca->setFailureDisplay([&vistos](const QString& texto) { vistos << "busca: " + texto; });
    auto* painel = new QWidget(t.tela);
    auto* camada = new QWidget(t.tela->window());
    struct Caso {
        const char* onde;
        QObject* contexto;
        const char* mostrado;
    };
    const Caso casos[] = {
        {"a lookup with a worker of its own", busca, "busca: Falhou"},
        {"a control of a panel of the screen", new QPushButton(painel), "tela: Falhou"},
        {"the main form, while a screen shows over it", t.shell.form.get(), "principal: Falhou"},
        {"a layer standing on the window", new QPushButton(camada), "tela: Falhou"},
    };
    for (const Caso& c : casos) {
        vistos.clear();
        auto* botao = new QPushButton(painel);
        botao->setCheckable(true);
        bool marcado = false;
        toolkit::LigaGuardado(botao, &QPushButton::clicked, c.contexto, [&marcado](bool checked) {
            marcado = checked;
            throw AppError("Falhou");
        });
        botao->click();
        EXPECT_TRUE(marcado) << c.onde;
        EXPECT_EQ(vistos.join(" | ").toStdString(), c.mostrado) << c.onde;
        delete botao;
    }
}

namespace {

// A screen that counts its builds and its showings; each showing starts its work, as the operation
// screens' do.
class TelaContada : public TelaEncadeada {
public:
    TelaContada(TContextoTela& contexto, int& construidas) : TelaEncadeada(contexto) { ++construidas; }
    int mostrada = 0;

protected:
    void FormShow() override
    {
        ++mostrada;
        Executa([](TTrabalho&) {});
    }
};

// Receiving's entry opens a counted screen, built ahead while the menu shows, as the program registers
// receiving's; registered for the test's length.
struct EntradaContada {
    int construidas = 0;

    EntradaContada()
    {
        TMenuScreens::Register(
            MenuEntry::Recebimento,
            [this](TContextoTela& contexto) {
                contexto
                    .TelaDaEntrada<TTelaOperacao>(MenuEntry::Recebimento,
                                                  [&] { return new TelaContada(contexto, construidas); })
                    .Abrir();
            },
            [this](TContextoTela& contexto) {
                contexto.PreparaTela(MenuEntry::Recebimento, [&] { return new TelaContada(contexto, construidas); });
            });
    }
    ~EntradaContada() { TMenuScreens::Clear(); }
    EntradaContada(const EntradaContada&) = delete;
    EntradaContada& operator=(const EntradaContada&) = delete;
};

// The counted screen the main form holds, built ahead or open; null when there is none.
TelaContada* telaContada(Shell& shell)
{
    return dynamic_cast<TelaContada*>(shell.form->findChild<TTelaOperacao*>(QStringLiteral("TelaEncadeada")));
}

}  // namespace

// A screen slow to build is built ahead while the menu shows: hidden, closed, no key or read reaches it,
// its work does not start; the tile's tap opens that very screen (nothing is built while the operator
// waits) and its work starts; once it has closed, the next one is built ahead again.
TEST(TTelaOperacao, TheScreenBuiltAheadAtTheMenuIsTheOneItsTileOpensAndNothingReachesItBefore)
{
    Shell shell;
    EntradaContada entrada;
    int& construidas = entrada.construidas;
    shell.enrol();
    shell.start();
    shell.login("MARIA", "0042");
    TContextoTela& contexto = shell.form->Contexto();
    ASSERT_TRUE(waitUntil([&] { return contexto.TemTelaPreparada(MenuEntry::Recebimento); }));
    EXPECT_EQ(construidas, 1);
    QPointer<TelaContada> preparada = telaContada(shell);
    ASSERT_TRUE(preparada);
    EXPECT_FALSE(preparada->isVisible());
    EXPECT_FALSE(preparada->aberta());
    EXPECT_EQ(preparada->mostrada, 0);
    EXPECT_EQ(contexto.TelaDaEntrada(MenuEntry::Recebimento), nullptr) << "built ahead is not open";

    // The operator on the menu: a read and keys typed reach nothing of the hidden screen.
    leNaJanela(shell.form.get(), QStringLiteral("7891000100103"));
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : shell.form.get(), "12");
    QApplication::processEvents();
    EXPECT_TRUE(preparada->barra->Campo()->text().isEmpty());
    EXPECT_TRUE(preparada->lidos.empty());
    EXPECT_EQ(shell.page(), "TbMenu");

    shell.clickAndWaitWorker("BtMenuRecebimento");
    ASSERT_TRUE(waitUntil([&] { return preparada && preparada->isVisible() && preparada->fins >= 1; }));
    EXPECT_EQ(construidas, 1) << "the tap built a screen of its own";
    EXPECT_EQ(preparada->mostrada, 1);
    EXPECT_EQ(contexto.TelaDaEntrada(MenuEntry::Recebimento), preparada.data());
    EXPECT_FALSE(contexto.TemTelaPreparada(MenuEntry::Recebimento)) << "nothing is built while a screen shows";

    preparada->Fechar();
    EXPECT_EQ(shell.page(), "TbMenu");
    ASSERT_TRUE(waitUntil([&] { return !preparada && contexto.TemTelaPreparada(MenuEntry::Recebimento); }));
    EXPECT_EQ(construidas, 2);
    auto* seguinte = telaContada(shell);
    ASSERT_TRUE(seguinte);
    EXPECT_FALSE(seguinte->isVisible());
    EXPECT_EQ(seguinte->mostrada, 0);
}

// A screen built ahead is its session's: when the login page shows again (the session ends) it is deleted,
// never shown, and nothing is built while that page shows; the next operator's login builds a new one at
// the menu, which that operator's tap opens.
TEST(TTelaOperacao, AScreenBuiltAheadGoesWhenTheSessionEndsAndTheNextLoginBuildsItsOwn)
{
    Shell shell;
    shell.server.onGet("USUARIO", ScriptedReply::rows({{{"CODOPERADOR", 12},
                                                        {"CODUSU", 12},
                                                        {"CODGRUPO", 1},
                                                        {"NOMEUSU", "MARIA"},
                                                        {"SENHA", "0042"},
                                                        {"ATIVO", "S"},
                                                        {"CODEMPPREFERENCIAL", 3},
                                                        {"CODLOCALPADRAO", 101}},
                                                       {{"CODOPERADOR", 14},
                                                        {"CODUSU", 14},
                                                        {"CODGRUPO", 1},
                                                        {"NOMEUSU", "ANA"},
                                                        {"SENHA", "0055"},
                                                        {"ATIVO", "S"},
                                                        {"CODEMPPREFERENCIAL", 3},
                                                        {"CODLOCALPADRAO", 101}}}));
    EntradaContada entrada;
    shell.enrol();
    shell.start();
    shell.login("MARIA", "0042");
    TContextoTela& contexto = shell.form->Contexto();
    ASSERT_TRUE(waitUntil([&] { return contexto.TemTelaPreparada(MenuEntry::Recebimento); }));
    QPointer<TelaContada> daMaria = telaContada(shell);
    ASSERT_TRUE(daMaria);
    EXPECT_EQ(entrada.construidas, 1);

    // The session ends: the main form's login page shows again.
    shell.child<QStackedWidget>("TbCPrincipal")->setCurrentWidget(shell.child("TbLogin"));
    EXPECT_FALSE(daMaria) << "the screen built ahead in the session that ended is deleted at once";
    EXPECT_FALSE(contexto.TemTelaPreparada(MenuEntry::Recebimento));
    EXPECT_EQ(contexto.TelaDaEntrada(MenuEntry::Recebimento), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(telaContada(shell), nullptr) << "nothing is built while the login page shows";
    EXPECT_EQ(entrada.construidas, 1);

    shell.login("ANA", "0055");
    ASSERT_EQ(shell.page(), "TbMenu");
    EXPECT_EQ(contexto.Operador().NomeUsuario, "ANA");
    ASSERT_TRUE(waitUntil([&] { return contexto.TemTelaPreparada(MenuEntry::Recebimento); }));
    EXPECT_EQ(entrada.construidas, 2);
    QPointer<TelaContada> daAna = telaContada(shell);
    ASSERT_TRUE(daAna);
    EXPECT_FALSE(daAna->isVisible());
    EXPECT_FALSE(daAna->aberta());
    EXPECT_EQ(daAna->mostrada, 0);

    shell.clickAndWaitWorker("BtMenuRecebimento");
    ASSERT_TRUE(waitUntil([&] { return daAna && daAna->isVisible() && daAna->fins >= 1; }));
    EXPECT_EQ(entrada.construidas, 2) << "the tap built a screen of its own";
    EXPECT_EQ(daAna->mostrada, 1);
    EXPECT_EQ(contexto.TelaDaEntrada(MenuEntry::Recebimento), daAna.data());
}
