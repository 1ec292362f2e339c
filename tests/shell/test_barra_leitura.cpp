// The scan bar and the product search every operation screen uses, on a screen of their own: the pause
// hands a code on once, the on-screen keyboard holds the read while open and the send button sends at once,
// the camera shows as its parameter reads; the search refuses a short name, says when nothing was found and
// hands the product tapped on.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/db/TDMConn.h"
#include "shell/BarraLeitura.h"
#include "shell/MenuScreens.h"
#include "shell/PesquisaProdutos.h"
#include "shell/TelaOperacao.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Tratador.h"

using namespace testsupport;

namespace {

class TelaComBarra : public TTelaOperacao {
public:
    TelaComBarra(TContextoTela& contexto, const TBarraLeitura::Opcoes& opcoes)
        : TTelaOperacao(contexto, Vida::Libera, "TelaComBarra", FalhaWorker::MensagemSimples)
    {
        auto* v = new QVBoxLayout(this);
        barra = new TBarraLeitura(*this, this, this, opcoes);
        toolkit::LigaGuardado(barra, &TBarraLeitura::lido, this,
                              [this](const QString& codigo) { lidos.push_back(codigo); });
        v->addWidget(barra);
        v->addStretch(1);
        pesquisa = new TPesquisaProdutos(*this, this, {});
        toolkit::LigaGuardado(pesquisa, &TPesquisaProdutos::pesquisar, this,
                              [this](const std::string& nome) { nomes.push_back(nome); });
        toolkit::LigaGuardado(pesquisa, &TPesquisaProdutos::escolhido, this, [this](const nlohmann::ordered_json& p) {
            escolhidos.push_back(p["CODPROD"].get<int>());
        });
        toolkit::LigaGuardado(barra, &TBarraLeitura::pesquisar, this, [this] { pesquisa->Abrir(); });
    }
    TBarraLeitura* barra = nullptr;
    TPesquisaProdutos* pesquisa = nullptr;
    std::vector<QString> lidos;
    std::vector<std::string> nomes;
    std::vector<int> escolhidos;
};

struct Barra {
    Shell shell;
    QPointer<TelaComBarra> tela;

    explicit Barra(const TBarraLeitura::Opcoes& opcoes, const std::function<void(TDMConn&)>& prepara = {})
    {
        shell.enrol();
        shell.start();
        shell.login("MARIA", "0042");
        // After the login's downloads, which replace the parameters.
        if (prepara)
            prepara(shell.db());
        TMenuScreens::Register(MenuEntry::Recebimento, [this, opcoes](TContextoTela& contexto) {
            tela = new TelaComBarra(contexto, opcoes);
            tela->Abrir();
        });
        shell.clickAndWaitWorker("BtMenuRecebimento");
        EXPECT_TRUE(waitUntil([this] { return tela && tela->isVisible(); }));
    }
    ~Barra() { TMenuScreens::Clear(); }

    QLineEdit* campo() const { return tela->barra->Campo(); }
    // The pause has run out and whatever it handed on has been handled.
    bool pausaAcabou() const
    {
        const bool ok = waitUntil([this] { return !tela->barra->Aguardando(); });
        QApplication::processEvents();
        return ok;
    }
};

TBarraLeitura::Opcoes completa(TBarraLeitura::Pausa pausa)
{
    TBarraLeitura::Opcoes o;
    o.nome = "RecBarraTeste";
    o.teclado = "BtTecladoTeste";
    o.enviar = "BtEnviarTeste";
    o.camera = "BtCameraTeste";
    o.parametroCamera = "MODOCELULAR";
    o.pesquisa = "BtPesquisaTeste";
    o.limpar = "BtLimparTeste";
    o.timer = "TimerTeste";
    o.pausa = pausa;
    return o;
}

}  // namespace

TEST(TBarraLeitura, TheFieldHandsEachCodeOnOnceAfterItsPause)
{
    using P = TBarraLeitura::Pausa;
    struct Case {
        const char* nome;
        P pausa;
        int enters;  // Enter keys after the code
        bool limpa;  // the field is emptied as the code is handed on
        std::vector<QString> lidos;
    };
    const Case cases[] = {
        {"typed key by key, no Enter", P::AoMudar, 0, true, {"7891234"}},
        {"typed, then Enter", P::AoMudar, 1, true, {"7891234"}},
        {"typed, then Enter twice", P::AoMudar, 2, true, {"7891234"}},
        {"Enter only: typed without Enter", P::AoConfirmar, 0, true, {}},
        {"Enter only: typed, then Enter", P::AoConfirmar, 1, true, {"7891234"}},
        {"Enter only: Enter twice in the pause", P::AoConfirmar, 2, true, {"7891234"}},
        {"the screen empties the field itself", P::AoConfirmar, 1, false, {"7891234"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        TBarraLeitura::Opcoes o = completa(c.pausa);
        o.limpaAoEntregar = c.limpa;
        Barra t(o);
        ASSERT_TRUE(t.tela);
        digita(t.campo(), "7891234");
        for (int i = 0; i < c.enters; ++i)
            QTest::keyClick(t.campo(), Qt::Key_Return);
        ASSERT_TRUE(t.pausaAcabou());
        EXPECT_EQ(t.tela->lidos, c.lidos);
        const bool entregue = !c.lidos.empty();
        EXPECT_EQ(t.campo()->text(), entregue && c.limpa ? QString() : QStringLiteral("7891234"));
        // Nothing more comes of it afterwards: the pause is not started again by the emptied field.
        EXPECT_FALSE(t.tela->barra->Aguardando());
        EXPECT_EQ(t.tela->lidos.size(), c.lidos.size());
    }
}

TEST(TBarraLeitura, TheOpenKeyboardHoldsTheReadTheSendButtonSendsAtOnce)
{
    for (auto pausa : {TBarraLeitura::Pausa::AoMudar, TBarraLeitura::Pausa::AoConfirmar}) {
        SCOPED_TRACE(pausa == TBarraLeitura::Pausa::AoMudar ? "on change" : "on Enter");
        Barra t(completa(pausa));
        ASSERT_TRUE(t.tela);
        QWidget* janela = t.tela->window();
        ASSERT_TRUE(tap(t.tela->barra->Botao("BtTecladoTeste")));
        ASSERT_TRUE(waitUntil([&] { return t.tela->TecladoVisivel(); }));
        ASSERT_TRUE(tocaTeclas(janela, "4567"));
        EXPECT_EQ(t.campo()->text(), "4567");
        EXPECT_FALSE(t.tela->barra->Aguardando()) << "no pause while the keyboard is open";
        ASSERT_TRUE(tap(t.tela->barra->Botao("BtEnviarTeste")));
        EXPECT_EQ(t.tela->lidos, std::vector<QString>{"4567"}) << "the send button does not wait";
        EXPECT_EQ(t.campo()->text(), "");
        ASSERT_TRUE(t.pausaAcabou());
        EXPECT_EQ(t.tela->lidos.size(), 1u);

        // The keyboard's OK closes it and is the field's Enter: the code then goes after the pause.
        if (!t.tela->TecladoVisivel()) {
            ASSERT_TRUE(tap(t.tela->barra->Botao("BtTecladoTeste")));
        }
        ASSERT_TRUE(waitUntil([&] { return t.tela->TecladoVisivel(); }));
        ASSERT_TRUE(tocaTeclas(janela, "89"));
        ASSERT_TRUE(tocaOk(janela));
        ASSERT_TRUE(waitUntil([&] { return !t.tela->TecladoVisivel(); }));
        ASSERT_TRUE(t.pausaAcabou());
        EXPECT_EQ(t.tela->lidos, (std::vector<QString>{"4567", "89"}));
    }
}

TEST(TBarraLeitura, TheScreensWorkHoldsOrDropsARead)
{
    Barra t(completa(TBarraLeitura::Pausa::AoConfirmar));
    ASSERT_TRUE(t.tela);
    TBarraLeitura* b = t.tela->barra;
    // The operator's work holds the screen: an Enter is refused with its toast, the code dropped.
    t.tela->MarcaAtualizando(true);
    leNoCampo(t.campo(), "111");
    EXPECT_EQ(toastText(), QStringLiteral("Leitura não recebida: aguarde o fim da leitura anterior e leia o código "
                                          "novamente."));
    EXPECT_FALSE(b->Aguardando());
    EXPECT_EQ(t.campo()->text(), "");
    t.tela->MarcaAtualizando(false);

    // Work in the background (no wait shown, as a screen's idle refresh): the read is taken and waits for
    // the work's end, then goes once.
    t.tela->Worker().setOverlay({}, {});
    std::atomic<bool> solta{false};
    ASSERT_TRUE(t.tela->Executa([&solta](TTrabalho&) {
        while (!solta)
            QThread::msleep(2);
    }));
    t.tela->MarcaSegundoPlano(true);
    leNoCampo(t.campo(), "222");
    EXPECT_TRUE(b->LeituraPendente());
    ASSERT_TRUE(waitUntil([&] { return t.campo()->text().isEmpty(); }));
    // The pause runs out more than once while the work goes on; nothing is handed on meanwhile.
    const int pausas = 3;
    for (int i = 0; i < pausas; ++i) {
        QSignalSpy fim(b->Timer(), &QTimer::timeout);
        ASSERT_TRUE(waitUntil([&] { return fim.count() > 0; }));
        EXPECT_TRUE(t.tela->lidos.empty());
    }
    solta = true;
    ASSERT_TRUE(waitUntil([&] { return !t.tela->lidos.empty(); }));
    EXPECT_EQ(t.tela->lidos, std::vector<QString>{"222"});
    ASSERT_TRUE(t.pausaAcabou());
    EXPECT_EQ(t.tela->lidos.size(), 1u);

    // The operator's work that starts during the pause drops the read, with its toast.
    t.tela->Worker().setOverlay([&t](const QString& texto) { t.tela->FAguarde.Show(t.tela->window(), texto); },
                                [&t] { t.tela->FAguarde.Hide(); });
    std::atomic<bool> solta2{false};
    leNoCampo(t.campo(), "333");
    ASSERT_TRUE(b->LeituraPendente());
    ASSERT_TRUE(t.tela->Executa(
        [&solta2](TTrabalho&) {
            while (!solta2)
                QThread::msleep(2);
        },
        {}, {}, true));
    QSignalSpy fim(b->Timer(), &QTimer::timeout);
    ASSERT_TRUE(waitUntil([&] { return fim.count() > 0; }));
    EXPECT_FALSE(b->LeituraPendente());
    EXPECT_EQ(toastText(), QStringLiteral("Leitura não recebida: aguarde o fim da leitura anterior e leia o código "
                                          "novamente."));
    solta2 = true;
    ASSERT_TRUE(waitUntil([&] { return !t.tela->Worker().running(); }));
    EXPECT_EQ(t.tela->lidos.size(), 1u);

    // The clear button empties the field and stops the pause.
    bool limpou = false;
    const QObject vigia;
    QObject::connect(b, &TBarraLeitura::limpou, &vigia, [&limpou] { limpou = true; });
    digita(t.campo(), "444");
    ASSERT_TRUE(tap(b->Botao("BtLimparTeste")));
    EXPECT_TRUE(limpou);
    EXPECT_EQ(t.campo()->text(), "");
    EXPECT_FALSE(b->Aguardando());
    EXPECT_EQ(t.tela->lidos.size(), 1u);
}

TEST(TBarraLeitura, TheCameraShowsAsItsParameterReads)
{
    struct Case {
        const char* nome;
        const char* tipo;  // none: the parameter is not configured
        const char* logico;
        bool visivel;
    };
    const Case cases[] = {
        {"not configured", nullptr, nullptr, false},
        {"logical true", "L", "S", true},
        {"logical false", "L", "N", false},
        {"logical without value", "L", nullptr, false},
        {"unreadable (a list without options)", "C", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        Barra t(completa(TBarraLeitura::Pausa::AoConfirmar), [&c](TDMConn& db) {
            if (!c.tipo)
                return;
            SqlQuery q(db, "INSERT INTO TBPARAMETROS (CHAVE, TIPO, LOGICO, TEXTO, ORIGEM) "
                           "VALUES ('MODOCELULAR', :TIPO, :LOGICO, '', 'S')");
            q.bind("TIPO", c.tipo);
            if (c.logico)
                q.bind("LOGICO", c.logico);
            else
                q.bindNull("LOGICO");
            q.exec();
        });
        ASSERT_TRUE(t.tela);
        TBarraLeitura* b = t.tela->barra;
        b->MostraCamera(t.tela->DMConn());
        EXPECT_EQ(b->Camera()->isVisible(), c.visivel);
        if (c.visivel) {
            ASSERT_TRUE(tap(b->Camera()));
            EXPECT_TRUE(t.tela->lidos.empty()) << "the camera reads nothing";
        }
    }
}

TEST(TBarraLeitura, EveryButtonIsATouchTargetInsideTheBar)
{
    Barra t(completa(TBarraLeitura::Pausa::AoConfirmar));
    ASSERT_TRUE(t.tela);
    TBarraLeitura* b = t.tela->barra;
    b->Camera()->show();
    QApplication::processEvents();
    for (const char* nome : {"BtTecladoTeste", "BtEnviarTeste", "BtCameraTeste", "BtPesquisaTeste", "BtLimparTeste"}) {
        SCOPED_TRACE(nome);
        QPushButton* botao = b->Botao(nome);
        ASSERT_NE(botao, nullptr);
        EXPECT_GE(botao->width(), 44);
        EXPECT_GE(botao->height(), 44);
        EXPECT_TRUE(b->rect().contains(botao->geometry()));
        EXPECT_FALSE(botao->icon().isNull()) << "every button shows its drawing";
        EXPECT_TRUE(reachable(botao));
    }
    EXPECT_GT(t.campo()->width(), b->width() / 3) << "the field takes the room left";
}

TEST(TPesquisaProdutos, ANameTooShortIsRefusedNothingFoundIsSaidAndATappedProductIsHandedOn)
{
    Barra t(completa(TBarraLeitura::Pausa::AoConfirmar));
    ASSERT_TRUE(t.tela);
    TPesquisaProdutos* p = t.tela->pesquisa;
    ASSERT_TRUE(tap(t.tela->barra->Botao("BtPesquisaTeste")));
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->geometry(), t.tela->rect()) << "the overlay covers the page it lies over";
    auto* campo = p->findChild<QLineEdit*>("EdPesquisaConvenio");
    ASSERT_EQ(campo, p->Campo());

    struct Case {
        const char* digitado;
        std::vector<std::string> nomes;  // what reaches the screen's search
        bool recusado;                   // the red toast of a short name
    };
    const Case cases[] = {
        {"arro", {}, true},
        {"  arro  ", {}, true},
        {"arroz", {"ARROZ"}, false},
        {" feijao ", {"FEIJAO"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digitado);
        t.tela->nomes.clear();
        leNoCampo(campo, QString::fromUtf8(c.digitado));
        EXPECT_EQ(t.tela->nomes, c.nomes);
        if (c.recusado) {
            EXPECT_EQ(t.shell.toast(), "Nome do produto muito curto");
        }
    }

    auto* aviso = p->findChild<QLabel*>("LbPesquisaProdutoNaoLocalizado");
    ASSERT_NE(aviso, nullptr);
    p->NaoLocalizado();
    EXPECT_TRUE(aviso->isVisible()) << "a search that found nothing says so";
    p->Mostra(
        {{{"CODPROD", 10}, {"DESCRPROD", "ARROZ TIPO 1 5KG"}}, {{"CODPROD", 11}, {"DESCRPROD", "ARROZ INTEGRAL"}}});
    EXPECT_FALSE(aviso->isVisible());
    auto* lista = p->findChild<QAbstractItemView*>("LvBuscaProduto");
    ASSERT_EQ(lista->model()->rowCount(), 2);
    ASSERT_TRUE(tocaLinhaDaLista(t.tela->window(), lista, 1));
    EXPECT_EQ(t.tela->escolhidos, std::vector<int>{11});

    // A long description takes the lines it needs: its row grows instead of cutting it.
    const std::string longa = "ARROZ PARBOILIZADO TIPO 1 PACOTE DE CINCO QUILOS EMBALAGEM PLASTICA REFORCADA "
                              "CAIXA COM DEZ UNIDADES PARA VAREJO E ATACADO";
    p->Mostra({{{"CODPROD", 12}, {"DESCRPROD", "FEIJAO"}},
               {{"CODPROD", 13}, {"DESCRPROD", longa + " " + longa + " " + longa}}});
    QCoreApplication::processEvents();
    EXPECT_GT(lista->visualRect(lista->model()->index(1, 0)).height(),
              lista->visualRect(lista->model()->index(0, 0)).height());

    // Opened again, it shows none of the last search.
    ASSERT_TRUE(tap(p->findChild<QPushButton*>("BtPesquisaProdutosVoltar")));
    EXPECT_FALSE(p->isVisible());
    ASSERT_TRUE(tap(t.tela->barra->Botao("BtPesquisaTeste")));
    EXPECT_EQ(campo->text(), "");
    EXPECT_EQ(lista->model()->rowCount(), 0);
    EXPECT_FALSE(aviso->isVisible());
}

// The scanner's Enter may come a little after its last key (a scanner that sends its suffix later, the
// window system holding it up), or be a line feed: the read is still one, handed on whole with its Enter.
TEST(TBarraLeitura, AReadWhoseEnterComesLateOrAsALineFeedIsStillOneRead)
{
    Barra t(completa(TBarraLeitura::Pausa::AoConfirmar));
    ASSERT_TRUE(t.tela);
    QWidget* janela = t.tela->window();
    struct Caso {
        quint64 atraso;
        int tecla;
        const char* texto;
    };
    for (const Caso c : {Caso{5, Qt::Key_Return, "\r"}, Caso{60, Qt::Key_Return, "\r"}, Caso{300, Qt::Key_Enter, "\r"},
                         Caso{5, 0x0a, "\n"}}) {
        SCOPED_TRACE(std::to_string(c.atraso) + " ms, " + c.texto);
        t.tela->lidos.clear();
        const QString codigo =
            QStringLiteral("78910001%1").arg(c.atraso + static_cast<quint64>(c.tecla % 7), 5, 10, QLatin1Char('0'));
        const quint64 fim = teclasComoLeitor(janela, codigo, proximaLeitura());
        // Every key typed so far has reached the field; the Enter takes them back and hands the read once.
        EXPECT_EQ(t.campo()->text(), codigo);
        teclaDeHardware(janela, c.tecla, QString::fromLatin1(c.texto), fim - 5 + c.atraso);
        ASSERT_TRUE(t.pausaAcabou());
        EXPECT_EQ(t.tela->lidos, std::vector<QString>{codigo});
    }
}

TEST(TBarraLeitura, ABarThatTakesWhatIsTypedWaitsWhileTheReaderHasARunOpen)
{
    // The program is held up after the first keys of a read, long enough for the bar's own pause to fall due:
    // the bar waits for the reader, and the read reaches it whole once its rest comes.
    Barra t(completa(TBarraLeitura::Pausa::AoMudar));
    ASSERT_TRUE(t.tela);
    QWidget* janela = t.tela->window();
    const QString codigo = QStringLiteral("7891000100700");
    teclasComoLeitor(janela, codigo.left(6), proximaLeitura());
    ASSERT_TRUE(t.tela->barra->Aguardando());
    QThread::msleep(static_cast<unsigned long>(t.tela->barra->Timer()->interval()) + 100);
    EXPECT_TRUE(waitUntil([&] { return t.tela->barra->Timer()->remainingTime() > 100 || !t.tela->lidos.empty(); }));
    EXPECT_TRUE(t.tela->lidos.empty()) << t.tela->lidos.front().toStdString();
    const quint64 fim = teclasComoLeitor(janela, codigo.mid(6), relogioDasTeclas() + 5);
    teclaDeHardware(janela, Qt::Key_Return, QStringLiteral("\r"), fim);
    ASSERT_TRUE(t.pausaAcabou());
    EXPECT_EQ(t.tela->lidos, std::vector<QString>{codigo});
}
