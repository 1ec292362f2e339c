// The scanner's one reader on its own, on the key clock the tests step: a table of reads and of a hand's
// typing, each met by the scan bar, a question box, a quantity field, an address field and the docks field.
// A read of any length at the scanner's pace is one read (a pause inside it included), handed whole to the
// field that takes it or refused whole; a hand's keys reach their field unchanged; no button is pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/BarraLeitura.h"
#include "shell/ClassificadorLeitura.h"
#include "shell/FilaDaJanela.h"
#include "shell/Leitor.h"
#include "shell/Maiusculas.h"
#include "shell/MenuScreens.h"
#include "shell/TelaOperacao.h"
#include "support/Leituras.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Tratador.h"

using namespace testsupport;

namespace {

// A screen with each kind of field that takes a read: the page's scan bar and a quantity field under it,
// an address panel and a docks panel (each a field whose read waits for a pause before its lookup).
class TelaDeLeitura : public TTelaOperacao {
public:
    explicit TelaDeLeitura(TContextoTela& contexto)
        : TTelaOperacao(contexto, Vida::Libera, "TelaDeLeitura", FalhaWorker::MensagemSimples)
    {
        auto* v = new QVBoxLayout(this);
        pagina = new QWidget(this);
        auto* pv = new QVBoxLayout(pagina);
        TBarraLeitura::Opcoes o;
        o.nome = "RecBarraLeitor";
        barra = new TBarraLeitura(*this, pagina, pagina, o);
        toolkit::LigaGuardado(barra, &TBarraLeitura::lido, this,
                              [this](const QString& codigo) { lidos.push_back(codigo); });
        pv->addWidget(barra);
        qtde = new QLineEdit(pagina);
        qtde->setObjectName("EdQtdeLeitor");
        CampoDeQuantidade(qtde, 0);
        pv->addWidget(qtde);
        // A field no read goes to, and a button whose handler takes what the quantity field shows.
        obs = new QLineEdit(pagina);
        obs->setObjectName("EdObsLeitor");
        pv->addWidget(obs);
        connect(obs, &QLineEdit::returnPressed, this, [this] { entersObs.push_back(obs->text()); });
        ok = new QPushButton(QStringLiteral("OK"), pagina);
        ok->setObjectName("BtOkLeitor");
        pv->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] { qtdeNoClique.push_back(qtde->text()); });
        pv->addStretch(1);
        v->addWidget(pagina);
        endereco = painel("LayEnderecoLeitor", "EdEnderecoLeitor", v);
        doca = painel("LayDocaLeitor", "EdDocaLeitor", v);
    }

    struct Campo {
        QWidget* painel = nullptr;
        QLineEdit* edit = nullptr;
        QTimer* pausa = nullptr;
        // The text the field held at each of its Enters.
        std::vector<QString> enters;
    };

    QWidget* pagina = nullptr;
    TBarraLeitura* barra = nullptr;
    QLineEdit* qtde = nullptr;
    QLineEdit* obs = nullptr;
    QPushButton* ok = nullptr;
    Campo endereco;
    Campo doca;
    std::vector<QString> lidos;
    std::vector<QString> entersObs;
    std::vector<QString> qtdeNoClique;

private:
    Campo painel(const char* nome, const char* campo, QVBoxLayout* v)
    {
        Campo c;
        c.painel = new QWidget(this);
        c.painel->setObjectName(nome);
        auto* pv = new QVBoxLayout(c.painel);
        c.edit = new QLineEdit(c.painel);
        c.edit->setObjectName(campo);
        pv->addWidget(c.edit);
        pv->addStretch(1);
        v->addWidget(c.painel);
        c.painel->hide();
        c.pausa = new QTimer(c.painel);
        c.pausa->setSingleShot(true);
        c.pausa->setInterval(50);
        auto* enters = campo == std::string("EdEnderecoLeitor") ? &endereco.enters : &doca.enters;
        QLineEdit* edit = c.edit;
        QTimer* pausa = c.pausa;
        connect(c.edit, &QLineEdit::returnPressed, this, [enters, edit, pausa] {
            enters->push_back(edit->text());
            pausa->start();
        });
        RegistraLeitura(c.painel, c.edit, [pausa] { return pausa->isActive(); });
        return c;
    }
};

enum class Onde { Barra, Caixa, Quantidade, Endereco, Doca, Obs };

const char* nomeDe(Onde o)
{
    switch (o) {
    case Onde::Barra:
        return "barra";
    case Onde::Caixa:
        return "caixa";
    case Onde::Quantidade:
        return "quantidade";
    case Onde::Endereco:
        return "endereço";
    case Onde::Doca:
        return "doca";
    case Onde::Obs:
        return "campo sem leitura";
    }
    return "";
}

// One key as the hardware sends it.
struct Tecla {
    int codigo;
    QString texto;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    quint64 antes = 5;  // ms after the key before it
    bool repeticao = false;
    bool modificadora = false;  // a Shift or a dead key: a press now, its release after the next key
};

std::vector<Tecla> teclas(const QString& texto, quint64 ritmo, std::vector<std::pair<int, quint64>> pausas = {},
                          bool enter = true)
{
    std::vector<Tecla> t;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        quint64 antes = ritmo;
        for (const auto& [onde, ms] : pausas)
            if (onde == i)
                antes = ms;
        t.push_back({codigoDaTecla(c), QString(c), Qt::NoModifier, antes});
    }
    if (enter) {
        quint64 antes = ritmo;
        for (const auto& [onde, ms] : pausas)
            if (onde == texto.size())
                antes = ms;
        t.push_back({Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, antes});
    }
    return t;
}

struct Caso {
    std::string nome;
    std::vector<Tecla> teclas;
    // A read (handed whole or refused whole), or a hand's typing (these characters reach the field).
    std::optional<QString> leitura;
    QString digitado;
    int intervalo = TClassificadorLeitura::kIntervaloMs;
    // A read that never ends in its Enter: refused whole wherever it comes.
    bool incompleta = false;
};

std::vector<Caso> casos()
{
    const QString c13 = QStringLiteral("7891000100700");
    const QString c40 = QStringLiteral("7891000100700789100010080078910001009001");
    std::vector<Caso> v;
    v.push_back({"2 caracteres a 5 ms", teclas("42", 5), QStringLiteral("42"), {}});
    v.push_back({"5 caracteres a 5 ms", teclas("90060", 5), QStringLiteral("90060"), {}});
    v.push_back({"13 caracteres a 5 ms", teclas(c13, 5), c13, {}});
    v.push_back({"40 caracteres a 5 ms", teclas(c40, 5), c40, {}});
    v.push_back({"13 caracteres a 20 ms", teclas(c13, 20), c13, {}});
    v.push_back({"5 caracteres a 20 ms", teclas("DC-01", 20), QStringLiteral("DC-01"), {}});
    v.push_back({"13 caracteres a 40 ms, ritmo 50", teclas(c13, 40), c13, {}, 50});
    v.push_back({"5 caracteres a 40 ms, ritmo 50", teclas("90060", 40), QStringLiteral("90060"), {}, 50});
    for (quint64 pausa : {60ull, 200ull})
        for (int onde : {3, 7, 13}) {
            v.push_back(
                {"13 caracteres, pausa de " + std::to_string(pausa) + " ms antes da tecla " + std::to_string(onde + 1),
                 teclas(c13, 5, {{onde, pausa}}),
                 c13,
                 {}});
        }
    v.push_back(
        {"5 caracteres, pausa de 200 ms antes da 4ª", teclas("90060", 5, {{3, 200}}), QStringLiteral("90060"), {}});
    v.push_back({"duas pausas no meio", teclas(c13, 5, {{4, 120}, {9, 200}}), c13, {}});
    // Capitals with Shift, and an accented letter composed from a dead key, inside a QR label.
    {
        std::vector<Tecla> t;
        const QString texto = QStringLiteral("{\"P\":\"AÇÚCAR\"}");
        for (QChar c : texto) {
            if (c == u'Ú') {
                t.push_back({Qt::Key_Dead_Acute, QString(), Qt::NoModifier, 5, false, true});
                t.push_back({Qt::Key_U, QString(c), Qt::ShiftModifier, 5});
                continue;
            }
            if (c.isUpper()) {
                t.push_back({Qt::Key_Shift, QString(), Qt::ShiftModifier, 5, false, true});
                t.push_back({codigoDaTecla(c), QString(c), Qt::ShiftModifier, 5});
                continue;
            }
            t.push_back({c == u'Ç' ? int(Qt::Key_Ccedilla) : codigoDaTecla(c), QString(c), Qt::NoModifier, 5});
        }
        t.push_back({Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, 5});
        v.push_back({"rótulo QR com maiúsculas e acentos", t, texto, {}});
    }
    // A character the window system could not name (key 0, no text) inside a read, and one the input method
    // composes: the read stays whole.
    {
        std::vector<Tecla> t = teclas("MUARELA-7", 5);
        t.insert(t.begin() + 2, Tecla{0, QString(), Qt::NoModifier, 0});
        v.push_back({"tecla sem código no meio da leitura", t, QStringLiteral("MUARELA-7"), {}});
    }
    v.push_back(
        {"leitura sem Enter", teclas(c13, 5, {}, false), std::nullopt, {}, TClassificadorLeitura::kIntervaloMs, true});
    // A hand: key by key, two keys rolled into one another, a key held down.
    v.push_back({"mão a 150 ms", teclas("123", 150, {}, false), std::nullopt, QStringLiteral("123")});
    v.push_back(
        {"mão com duas teclas roladas", teclas("12", 15, {{0, 150}}, false), std::nullopt, QStringLiteral("12")});
    v.push_back(
        {"mão, duas roladas e outra", teclas("124", 15, {{2, 150}}, false), std::nullopt, QStringLiteral("124")});
    v.push_back(
        {"6 teclas a 40 ms no ritmo de 35", teclas("789100", 40, {}, false), std::nullopt, QStringLiteral("789100")});
    {
        // The first repeat comes once the key has been held for the repeat delay, then one every 30 ms.
        std::vector<Tecla> t{{Qt::Key_5, "5", Qt::NoModifier, 150}};
        for (int i = 0; i < 4; ++i)
            t.push_back({Qt::Key_5, "5", Qt::NoModifier, i == 0 ? 500ull : 30ull, true});
        v.push_back({"tecla mantida", t, std::nullopt, QStringLiteral("55555")});
    }
    return v;
}

struct Leitor : ::testing::Test {
    Shell shell;
    QPointer<TelaDeLeitura> tela;

    void SetUp() override
    {
        shell.enrol();
        shell.start();
        shell.login("MARIA", "0042");
        TMenuScreens::Register(MenuEntry::Recebimento, [this](TContextoTela& contexto) {
            tela = new TelaDeLeitura(contexto);
            tela->Abrir();
        });
        shell.clickAndWaitWorker("BtMenuRecebimento");
        ASSERT_TRUE(waitUntil([this] { return tela && tela->isVisible(); }));
    }
    void TearDown() override
    {
        shell.form->Leitor().DefineIntervalo(TClassificadorLeitura::kIntervaloMs);
        TMenuScreens::Clear();
    }

    QWidget* janela() const { return tela->window(); }

    // Nothing held, nothing pending: the clock goes on as a quiet moment does.
    bool sossego()
    {
        return waitUntil([this] {
            if (shell.form->Leitor().Aguardando() || shell.form->Leitor().Retendo()) {
                relogioDasTeclas() += 25;
                return false;
            }
            return !tela->barra->Aguardando() && !tela->endereco.pausa->isActive() && !tela->doca.pausa->isActive();
        });
    }

    void envia(const std::vector<Tecla>& ts)
    {
        quint64 instante = proximaLeitura();
        std::optional<Tecla> solta;
        for (const Tecla& t : ts) {
            instante += t.antes;
            relogioDasTeclas() = instante;
            QWidget* foco = QApplication::focusWidget();
            QWidget* alvo = foco ? foco : janela();
            QKeyEvent press(QEvent::KeyPress, t.codigo, t.mods, t.texto, t.repeticao);
            press.setTimestamp(instante);
            QApplication::sendEvent(alvo, &press);
            if (t.modificadora) {
                solta = t;
                continue;
            }
            foco = QApplication::focusWidget();
            QKeyEvent release(QEvent::KeyRelease, t.codigo, t.mods, t.texto, t.repeticao);
            release.setTimestamp(instante);
            QApplication::sendEvent(foco ? foco : janela(), &release);
            if (solta) {
                QKeyEvent r(QEvent::KeyRelease, solta->codigo, Qt::NoModifier, solta->texto);
                r.setTimestamp(instante);
                QApplication::sendEvent(foco ? foco : janela(), &r);
                solta.reset();
            }
            QApplication::processEvents();
        }
    }

    // Brings the screen to the situation, each field holding what the operator typed before.
    bool prepara(Onde onde, bool& respondida)
    {
        shell.form->Contexto().FechaMensagem();
        tela->endereco.painel->setVisible(onde == Onde::Endereco);
        tela->doca.painel->setVisible(onde == Onde::Doca);
        tela->lidos.clear();
        tela->entersObs.clear();
        tela->qtdeNoClique.clear();
        tela->endereco.enters.clear();
        tela->doca.enters.clear();
        for (QLineEdit* e : {tela->qtde, tela->endereco.edit, tela->doca.edit, tela->barra->Campo(), tela->obs}) {
            e->clear();
        }
        QTest::keyClicks(tela->qtde, "3");
        QTest::keyClicks(tela->obs, "OLD");
        QTest::keyClicks(tela->endereco.edit, "OLD");
        QTest::keyClicks(tela->doca.edit, "DC-09");
        switch (onde) {
        case Onde::Barra:
            tela->barra->Campo()->setFocus();
            break;
        case Onde::Quantidade:
            tela->qtde->setFocus();
            break;
        case Onde::Endereco:
            tela->endereco.edit->setFocus();
            break;
        case Onde::Doca:
            tela->doca.edit->setFocus();
            break;
        case Onde::Obs:
            tela->obs->setFocus();
            break;
        case Onde::Caixa:
            shell.form->Contexto().NovaMensagem().KelmShowmsg(
                janela(), QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja continuar?"), {mbNo, mbYes}, {"Não", "Sim"},
                {[&] { respondida = true; }, [&] { respondida = true; }});
            // The box's focus field holds the keys once it has the focus.
            if (!waitUntil([] { return TRotaLeitura::Sumidouro(QApplication::focusWidget()); }))
                return false;
            break;
        }
        return sossego();
    }
};

}  // namespace

TEST_F(Leitor, AReadOfAnyLengthAtTheScannersPaceIsOneReadAndAHandsKeysReachTheirField)
{
    TLeitor& leitor = shell.form->Leitor();
    leituras::Observador observador(leitor);
    for (const Caso& c : casos()) {
        for (Onde onde : {Onde::Barra, Onde::Caixa, Onde::Quantidade, Onde::Endereco, Onde::Doca}) {
            SCOPED_TRACE(c.nome + ", " + nomeDe(onde));
            leitor.DefineIntervalo(c.intervalo);
            bool respondida = false;
            ASSERT_TRUE(prepara(onde, respondida));
            ToastLog toasts;
            observador.botoes.clear();
            envia(c.teclas);
            ASSERT_TRUE(sossego());
            QApplication::processEvents();
            const bool caixa = onde == Onde::Caixa;
            EXPECT_EQ(caixa, shell.form->Contexto().Mensagem() != nullptr) << "the box stays up, and only it";
            EXPECT_FALSE(respondida);
            EXPECT_TRUE(observador.botoes.isEmpty()) << observador.botoes.join(",").toStdString();
            const QString qtde = tela->qtde->text();
            const QString endereco = tela->endereco.edit->text();
            const QString doca = tela->doca.edit->text();
            if (c.incompleta) {
                EXPECT_EQ(toasts.shown, QStringList{TLeitor::TextoLeituraIncompleta()});
                EXPECT_TRUE(tela->lidos.empty());
                EXPECT_EQ(qtde, "3");
                EXPECT_EQ(endereco, "OLD");
                EXPECT_EQ(doca, "DC-09");
                EXPECT_EQ(tela->barra->Campo()->text(), "");
                continue;
            }
            if (c.leitura) {
                const QString& lida = *c.leitura;
                EXPECT_EQ(qtde, "3");
                EXPECT_EQ(tela->lidos, onde == Onde::Barra ? std::vector<QString>{lida} : std::vector<QString>{});
                EXPECT_EQ(endereco, onde == Onde::Endereco ? lida : QStringLiteral("OLD"));
                EXPECT_EQ(tela->endereco.enters,
                          onde == Onde::Endereco ? std::vector<QString>{lida} : std::vector<QString>{});
                EXPECT_EQ(doca, onde == Onde::Doca ? lida : QStringLiteral("DC-09"));
                EXPECT_EQ(tela->doca.enters, onde == Onde::Doca ? std::vector<QString>{lida} : std::vector<QString>{});
                if (caixa)
                    EXPECT_EQ(toasts.shown, QStringList{TRotaLeitura::TextoLeituraNaMensagem()});
                else if (onde == Onde::Quantidade)
                    EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
                else
                    EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
                continue;
            }
            // A hand's keys, in order, into the field the operator is in (the box keeps them).
            EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
            EXPECT_TRUE(tela->lidos.empty());
            EXPECT_EQ(qtde, onde == Onde::Quantidade ? "3" + c.digitado : QStringLiteral("3"));
            EXPECT_EQ(endereco, onde == Onde::Endereco ? "OLD" + c.digitado : QStringLiteral("OLD"));
            EXPECT_EQ(doca, onde == Onde::Doca ? "DC-09" + c.digitado : QStringLiteral("DC-09"));
            EXPECT_EQ(tela->barra->Campo()->text(), onde == Onde::Barra ? c.digitado : QString());
        }
    }
}

TEST_F(Leitor, AHandsKeyRolledIntoItsEnterIsTypedAndEntered)
{
    bool respondida = false;
    ASSERT_TRUE(prepara(Onde::Endereco, respondida));
    envia(teclas("5", 150, {{1, 20}}));
    ASSERT_TRUE(sossego());
    EXPECT_EQ(tela->endereco.enters, std::vector<QString>{"OLD5"});
}

TEST_F(Leitor, ReleasesEatenByTheKeyboardNeverFillTheReadersState)
{
    // The on-screen keyboard open on the scan field eats every key-up behind the reader.
    bool respondida = false;
    ASSERT_TRUE(prepara(Onde::Barra, respondida));
    AbrirTeclado(tela->teclado, tela->HostTeclado(), tela->barra->Campo(), ttTexto, QStringLiteral("Código"), 0);
    ASSERT_TRUE(waitUntil([this] { return tela->TecladoVisivel(); }));
    for (int i = 0; i < 30; ++i) {
        envia(teclas(QStringLiteral("7891000100%1").arg(i, 3, 10, QLatin1Char('0')), 5));
        ASSERT_TRUE(sossego());
    }
    // Had the reader missed the key-ups, it would now swallow those of a hand's keys.
    FecharTeclado(tela->teclado);
    ASSERT_TRUE(waitUntil([this] { return !tela->TecladoVisivel(); }));
    tela->barra->Campo()->setFocus();
    tela->lidos.clear();
    tela->barra->Campo()->clear();
    struct Solturas : QObject {
        int n = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::KeyRelease && qobject_cast<QLineEdit*>(o))
                ++n;
            return false;
        }
    } solturas;
    tela->barra->Campo()->installEventFilter(&solturas);
    ASSERT_TRUE(digitaComoMao(janela(), QStringLiteral("789")));
    EXPECT_EQ(solturas.n, 3);
    EXPECT_EQ(tela->barra->Campo()->text(), "789");
}

TEST_F(Leitor, ACharacterComposedByTheInputMethodInsideAReadStaysInIt)
{
    bool respondida = false;
    ASSERT_TRUE(prepara(Onde::Endereco, respondida));
    quint64 instante = proximaLeitura();
    instante = teclasComoLeitor(janela(), QStringLiteral("MU"), instante);
    QInputMethodEvent composto;
    composto.setCommitString(QStringLiteral("Ç"));
    QApplication::sendEvent(QApplication::focusWidget(), &composto);
    instante = teclasComoLeitor(janela(), QStringLiteral("ARELA"), instante);
    teclaDeHardware(janela(), Qt::Key_Return, QStringLiteral("\r"), instante);
    ASSERT_TRUE(sossego());
    EXPECT_EQ(tela->endereco.enters, std::vector<QString>{QStringLiteral("MUÇARELA")});
    EXPECT_EQ(tela->endereco.edit->text(), QStringLiteral("MUÇARELA"));
}

namespace {

// A key press and release as the window system hands them to the window: each reaches whatever has the
// focus then. A doubled character's release and its next press come flagged as a repeat, as the window
// system flags the queued keys that share a time.
void daJanela(QWidget* janela, int codigo, const QString& texto, quint64 instante, bool soltaRepete, bool pressaoRepete)
{
    QWindow* w = janela->windowHandle();
    QKeyEvent press(QEvent::KeyPress, codigo, Qt::NoModifier, texto, pressaoRepete);
    press.setTimestamp(instante);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, codigo, Qt::NoModifier, texto, soltaRepete);
    release.setTimestamp(instante + 1);
    QCoreApplication::sendEvent(w, &release);
}

struct TeclaNaFila {
    int codigo;
    QString texto;
    quint64 instante;
    bool soltaRepete = false;
    bool pressaoRepete = false;
};

// A read's keys 5 ms apart by their clock (the gaps given before keys 1 to 4 where given), its Enter last; the
// second of each doubled character flagged as the window system flags queued keys.
std::vector<TeclaNaFila> leituraNaFila(const QString& codigo, quint64 inicio, bool repeticoes,
                                       const std::vector<quint64>& primeiras = {})
{
    std::vector<TeclaNaFila> v;
    quint64 t = inicio;
    for (int i = 0; i <= codigo.size(); ++i) {
        if (i > 0)
            t += i - 1 < static_cast<int>(primeiras.size()) ? primeiras[i - 1] : 5;
        if (i == codigo.size()) {
            v.push_back({Qt::Key_Return, QStringLiteral("\r"), t});
            break;
        }
        const QChar c = codigo.at(i);
        const bool dobrada = repeticoes && i > 0 && codigo.at(i - 1) == c;
        if (dobrada)
            v.back().soltaRepete = true;
        v.push_back({codigoDaTecla(c), QString(c), t, false, dobrada});
    }
    return v;
}

}  // namespace

TEST_F(Leitor, KeysQueuedWhileTheProgramIsHeldUpAreOneWholeRead)
{
    // The program is held up at a point of the read (before its first key, after its first, second or sixth
    // key, before its Enter) while the rest of its keys wait in the queue; the reader's pause runs out meanwhile
    // on its own clock.
    TLeitor& leitor = shell.form->Leitor();
    leitor.DefineRelogio({});
    struct Fila {
        QWidget* janela;
        std::vector<TeclaNaFila> teclas;
        std::size_t proxima = 0;
        void entrega()
        {
            for (; proxima < teclas.size(); ++proxima) {
                const TeclaNaFila& t = teclas[proxima];
                daJanela(janela, t.codigo, t.texto, t.instante, t.soltaRepete, t.pressaoRepete);
            }
        }
    } fila{janela(), {}};
    leitor.DefineFila([&fila] { fila.entrega(); });
    const QString c13 = QStringLiteral("7891000100700");
    struct Caso {
        Onde onde;
        int antes;  // keys that reach the program before it is held up
        unsigned long ms;
        bool repeticoes;
        std::vector<quint64> primeiras;
    };
    std::vector<Caso> casos;
    for (unsigned long ms : {100ul, 500ul, 1500ul})
        for (int antes : {0, 1, 2, 6, 13})
            casos.push_back({Onde::Barra, antes, ms, true, {}});
    for (Onde onde : {Onde::Endereco, Onde::Quantidade, Onde::Caixa})
        for (int antes : {1, 6})
            casos.push_back({onde, antes, 500, true, {}});
    casos.push_back({Onde::Barra, 0, 0, false, {40, 45, 49}});
    casos.push_back({Onde::Barra, 2, 500, true, {40, 45, 49}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(nomeDe(c.onde)) + ", " + std::to_string(c.antes) + " teclas, " + std::to_string(c.ms) +
                     " ms" + (c.primeiras.empty() ? "" : ", oscilação no início"));
        bool respondida = false;
        ASSERT_TRUE(prepara(c.onde, respondida));
        ToastLog toasts;
        const std::vector<TeclaNaFila> teclas = leituraNaFila(c13, proximaLeitura(), c.repeticoes, c.primeiras);
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.antes); ++i)
            daJanela(janela(), teclas[i].codigo, teclas[i].texto, teclas[i].instante, teclas[i].soltaRepete,
                     teclas[i].pressaoRepete);
        // The rest waits in the window system: it reaches the program at once when the program asks the window
        // system for what it holds, else only a while after the program runs again (the window system's own
        // reader is slow to get to it), well after the reader's pause has run out.
        fila.teclas.assign(teclas.begin() + c.antes, teclas.end());
        fila.proxima = 0;
        const int depois = static_cast<int>(c.ms) + 200;
        QTimer atrasada;
        atrasada.setSingleShot(true);
        QObject::connect(&atrasada, &QTimer::timeout, [&fila] { fila.entrega(); });
        atrasada.start(depois);
        QThread::msleep(c.ms);
        switch (c.onde) {
        case Onde::Barra:
            EXPECT_TRUE(waitUntil([&] { return !tela->lidos.empty() || !toasts.shown.isEmpty(); }));
            EXPECT_EQ(tela->lidos, std::vector<QString>{c13});
            EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
            break;
        case Onde::Endereco:
            EXPECT_TRUE(waitUntil([&] { return !tela->endereco.enters.empty() || !toasts.shown.isEmpty(); }));
            EXPECT_EQ(tela->endereco.enters, std::vector<QString>{c13});
            EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
            break;
        case Onde::Quantidade:
            EXPECT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
            EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
            break;
        case Onde::Caixa:
            EXPECT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
            EXPECT_EQ(toasts.shown, QStringList{TRotaLeitura::TextoLeituraNaMensagem()});
            EXPECT_NE(shell.form->Contexto().Mensagem(), nullptr);
            EXPECT_FALSE(respondida);
            break;
        default:
            break;
        }
        ASSERT_TRUE(sossego());
        EXPECT_EQ(tela->qtde->text(), "3");
        EXPECT_EQ(tela->obs->text(), "OLD");
        EXPECT_EQ(toasts.shown.size(), c.onde == Onde::Barra || c.onde == Onde::Endereco ? 0 : 1);
    }
    leitor.DefineFila(LeFilaDaJanela);
    LigaAoRelogioDasTeclas(leitor);
}

TEST_F(Leitor, AHandsKeyReachesItsFieldBeforeTheTapThatFollowsIt)
{
    // A hand types 5 into the quantity field holding 3 and taps OK at once: OK sees 35, and it stays.
    bool respondida = false;
    ASSERT_TRUE(prepara(Onde::Quantidade, respondida));
    ToastLog toasts;
    teclaDeHardware(janela(), Qt::Key_5, QStringLiteral("5"), proximaLeitura());
    ASSERT_TRUE(tap(tela->ok));
    EXPECT_EQ(tela->qtdeNoClique, std::vector<QString>{QStringLiteral("35")});
    ASSERT_TRUE(sossego());
    EXPECT_EQ(tela->qtde->text(), "35");
    EXPECT_TRUE(toasts.shown.isEmpty());

    // A button has the focus: a hand's key goes to the page's scan field at once, and a tap on another field
    // right after it keeps the focus there.
    ASSERT_TRUE(prepara(Onde::Endereco, respondida));
    tela->ok->setFocus();
    teclaDeHardware(janela(), Qt::Key_7, QStringLiteral("7"), proximaLeitura());
    EXPECT_EQ(tela->barra->Campo()->text(), "7");
    ASSERT_TRUE(tap(tela->obs));
    ASSERT_TRUE(sossego());
    EXPECT_EQ(QApplication::focusWidget(), tela->obs);
    EXPECT_EQ(tela->barra->Campo()->text(), "7");
    EXPECT_TRUE(tela->lidos.empty());
}

TEST_F(Leitor, KeysRolledInsideAHandsTypingAreTypedAndNeverARead)
{
    // Slow keys, then three rolled (or one and two rolled with the Enter), in a field a read goes to and in one
    // no read goes to: all typed there, the Enter the field's own, nothing handed on, nothing refused.
    struct Caso {
        const char* nome;
        std::vector<Tecla> teclas;
        QString digitado;
        bool enter;
    };
    auto rolada = [](const QString& lentas, const QString& roladas, bool enter) {
        std::vector<Tecla> t = teclas(lentas, 150, {}, false);
        for (const Tecla& r : teclas(roladas, 15, {{0, 150}}, enter))
            t.push_back(r);
        return t;
    };
    const std::vector<Caso> casos{
        {"trinca rolada com Enter", rolada("abc", "def", true), QStringLiteral("abcdef"), true},
        {"trinca rolada sem Enter", rolada("abc", "def", false), QStringLiteral("abcdef"), false},
        {"uma, duas roladas e o Enter", rolada("x1", "2", true), QStringLiteral("x12"), true},
    };
    for (const Caso& c : casos)
        for (Onde onde : {Onde::Endereco, Onde::Obs}) {
            SCOPED_TRACE(std::string(c.nome) + ", " + nomeDe(onde));
            bool respondida = false;
            ASSERT_TRUE(prepara(onde, respondida));
            ToastLog toasts;
            envia(c.teclas);
            ASSERT_TRUE(sossego());
            const QString esperado = QStringLiteral("OLD") + c.digitado;
            QLineEdit* campo = onde == Onde::Obs ? tela->obs : tela->endereco.edit;
            const std::vector<QString>& enters = onde == Onde::Obs ? tela->entersObs : tela->endereco.enters;
            EXPECT_EQ(campo->text(), esperado);
            EXPECT_EQ(enters, c.enter ? std::vector<QString>{esperado} : std::vector<QString>{});
            EXPECT_TRUE(tela->lidos.empty());
            EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
        }
}

TEST_F(Leitor, AReadInsideAHandsTypingIsWholeAndWhatTheHandTypedStays)
{
    // A hand's key, Enter, BackSpace or key held down, then a 13-digit read 50 to 350 ms later: the scan field
    // gets the whole code once, the quantity field keeps what the hand typed and refuses the read, a box's
    // button is never pressed by the read.
    const QString c13 = QStringLiteral("7891000100700");
    struct DaMao {
        const char* nome;
        std::vector<Tecla> teclas;
        QString qtde;  // what the quantity field holding 3 shows after the hand's keys
        QString obs;   // what a field no read goes to, holding OLD, shows after them
    };
    std::vector<Tecla> mantida{{Qt::Key_5, "5", Qt::NoModifier, 150}};
    for (int i = 0; i < 3; ++i)
        mantida.push_back({Qt::Key_5, "5", Qt::NoModifier, i == 0 ? 500ull : 30ull, true});
    const std::vector<DaMao> maos{
        {"tecla", teclas("5", 150, {}, false), QStringLiteral("35"), QStringLiteral("OLD5")},
        {"Enter", {{Qt::Key_Return, "\r", Qt::NoModifier, 150}}, QStringLiteral("3"), QStringLiteral("OLD")},
        {"BackSpace", {{Qt::Key_Backspace, "\b", Qt::NoModifier, 150}}, QString(), QStringLiteral("OL")},
        {"tecla mantida", mantida, QStringLiteral("35555"), QStringLiteral("OLD5555")},
    };
    for (const DaMao& m : maos)
        for (quint64 ms : {50ull, 150ull, 250ull, 350ull})
            for (Onde onde : {Onde::Barra, Onde::Quantidade, Onde::Obs, Onde::Caixa}) {
                if (onde == Onde::Caixa && m.nome == std::string("Enter"))
                    continue;  // a hand's Enter on a box is the hand's answer
                SCOPED_TRACE(std::string(m.nome) + ", leitura " + std::to_string(ms) + " ms depois, " + nomeDe(onde));
                bool respondida = false;
                ASSERT_TRUE(prepara(onde, respondida));
                ToastLog toasts;
                std::vector<Tecla> t = m.teclas;
                for (const Tecla& k : teclas(c13, 5, {{0, ms}}))
                    t.push_back(k);
                envia(t);
                ASSERT_TRUE(sossego());
                switch (onde) {
                case Onde::Barra:
                    EXPECT_EQ(tela->lidos, std::vector<QString>{c13});
                    EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
                    break;
                case Onde::Quantidade:
                    EXPECT_EQ(tela->qtde->text(), m.qtde);
                    EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
                    EXPECT_TRUE(tela->lidos.empty());
                    break;
                case Onde::Obs:
                    // The read goes to the page's scan field; the hand's Enter was the field's own, once.
                    EXPECT_EQ(tela->obs->text(), m.obs);
                    EXPECT_EQ(tela->lidos, std::vector<QString>{c13});
                    EXPECT_EQ(tela->entersObs.size(), m.nome == std::string("Enter") ? 1u : 0u);
                    EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
                    break;
                default:
                    EXPECT_EQ(toasts.shown, QStringList{TRotaLeitura::TextoLeituraNaMensagem()});
                    EXPECT_NE(shell.form->Contexto().Mensagem(), nullptr);
                    EXPECT_FALSE(respondida);
                    break;
                }
            }
}

TEST_F(Leitor, TheEndsOfARead)
{
    const QString c13 = QStringLiteral("7891000100700");
    bool respondida = false;
    // CR+LF: the line feed is the read's; a second read 350 ms later is a read too.
    ASSERT_TRUE(prepara(Onde::Barra, respondida));
    {
        ToastLog toasts;
        std::vector<Tecla> t = teclas(c13, 5);
        t.push_back({Qt::Key_Return, "\n", Qt::NoModifier, 5});
        envia(t);
        ASSERT_TRUE(waitUntil([this] { return !tela->lidos.empty(); }));
        ASSERT_TRUE(waitUntil([this] { return !tela->barra->Aguardando(); }));
        t.front().antes = 350;
        envia(t);
        ASSERT_TRUE(sossego());
        EXPECT_EQ(tela->lidos, (std::vector<QString>{c13, c13}));
        EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
    }
    // Tab: refused whole with the text that says how to set the scanner up; the focus stays.
    for (Onde onde : {Onde::Barra, Onde::Endereco}) {
        SCOPED_TRACE(nomeDe(onde));
        ASSERT_TRUE(prepara(onde, respondida));
        QWidget* foco = QApplication::focusWidget();
        ToastLog toasts;
        std::vector<Tecla> t = teclas(c13, 5, {}, false);
        t.push_back({Qt::Key_Tab, "\t", Qt::NoModifier, 5});
        envia(t);
        ASSERT_TRUE(sossego());
        EXPECT_EQ(toasts.shown, QStringList{TLeitor::TextoLeituraEmTab()});
        EXPECT_TRUE(tela->lidos.empty());
        EXPECT_TRUE(tela->endereco.enters.empty());
        EXPECT_EQ(tela->endereco.edit->text(), "OLD");
        EXPECT_EQ(tela->barra->Campo()->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), foco);
    }
    // A pause a little over the limit inside a read: the head is refused, its rest is never looked up.
    for (quint64 pausa : {420ull, 550ull}) {
        SCOPED_TRACE(pausa);
        ASSERT_TRUE(prepara(Onde::Barra, respondida));
        ToastLog toasts;
        envia(teclas(c13, 5, {{7, pausa}}));
        ASSERT_TRUE(sossego());
        EXPECT_EQ(toasts.shown, QStringList{TLeitor::TextoLeituraIncompleta()});
        EXPECT_TRUE(tela->lidos.empty());
        EXPECT_EQ(tela->barra->Campo()->text(), "");
    }
}

TEST_F(Leitor, AFieldAReadsKeysReachedIsPutBackAsAHandsEditWouldAndEveryHandlerSeesItsOldValue)
{
    // Fields the operator is in when a read comes (it goes to the page's scan field): each shows, holds and
    // tells its handlers what it held before, with its cursor, selection and undo history.
    const QString c13 = QStringLiteral("7891000100700");
    auto* filtro = new QLineEdit(tela->pagina);
    QString filtrado;
    QObject::connect(filtro, &QLineEdit::textEdited, filtro, [&filtrado](const QString& t) { filtrado = t; });
    auto* contagem = new QSpinBox(tela->pagina);
    contagem->setRange(0, 999999);
    contagem->setKeyboardTracking(false);
    auto* acompanha = new QSpinBox(tela->pagina);
    acompanha->setRange(0, 999999);
    int valorVisto = -1;
    QObject::connect(acompanha, &QSpinBox::valueChanged, acompanha, [&valorVisto](int v) { valorVisto = v; });
    auto* data = new QDateEdit(QDate(2026, 12, 18), tela->pagina);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* memo = new QPlainTextEdit(tela->pagina);
    for (QWidget* w : std::initializer_list<QWidget*>{filtro, contagem, acompanha, data, memo}) {
        tela->pagina->layout()->addWidget(w);
        w->show();
    }
    bool respondida = false;
    const auto leNoCampo = [&](QWidget* campo, const std::function<void()>& noCampo = {}) {
        ASSERT_TRUE(prepara(Onde::Barra, respondida));
        campo->setFocus();
        ASSERT_TRUE(waitUntil([campo] { return QApplication::focusWidget() == campo; }));
        if (noCampo)
            noCampo();
        tela->lidos.clear();
        envia(teclas(c13, 5));
        ASSERT_TRUE(sossego());
        EXPECT_EQ(tela->lidos, std::vector<QString>{c13});
    };
    {
        SCOPED_TRACE("campo com filtro, seleção e desfazer");
        ASSERT_TRUE(prepara(Onde::Barra, respondida));
        filtro->setFocus();
        envia(teclas("AR", 150, {}, false));
        envia(teclas("ROZ", 150, {}, false));
        ASSERT_TRUE(sossego());
        leNoCampo(filtro);
        EXPECT_EQ(filtro->text(), "ARROZ");
        EXPECT_EQ(filtrado, "ARROZ");
        filtro->undo();
        EXPECT_NE(filtro->text(), "ARROZ") << "the hand's own typing is still there to undo";
        EXPECT_TRUE(filtro->text().startsWith(QStringLiteral("AR")));
    }
    {
        // The read is refused there and the focus stays: the selection is as it was.
        SCOPED_TRACE("quantidade com seleção");
        ASSERT_TRUE(prepara(Onde::Quantidade, respondida));
        envia(teclas("45", 150, {}, false));
        ASSERT_TRUE(sossego());
        tela->qtde->setSelection(3, -2);
        envia(teclas(c13, 5));
        ASSERT_TRUE(sossego());
        EXPECT_EQ(tela->qtde->text(), "345");
        EXPECT_EQ(tela->qtde->selectedText(), "45");
        EXPECT_EQ(tela->qtde->cursorPosition(), 1);
    }
    {
        SCOPED_TRACE("caixa de número sem acompanhar o teclado");
        contagem->setValue(7);
        leNoCampo(contagem);
        EXPECT_EQ(contagem->value(), 7);
        EXPECT_EQ(contagem->text(), "7");
    }
    {
        SCOPED_TRACE("caixa de número que acompanha o teclado");
        acompanha->setValue(12);
        valorVisto = -1;
        leNoCampo(acompanha);
        EXPECT_EQ(acompanha->value(), 12);
        EXPECT_EQ(acompanha->text(), "12");
        EXPECT_TRUE(valorVisto == -1 || valorVisto == 12) << valorVisto;
    }
    {
        SCOPED_TRACE("caixa de data");
        leNoCampo(data);
        EXPECT_EQ(data->date(), QDate(2026, 12, 18));
        EXPECT_EQ(data->text(), "18/12/2026");
    }
    {
        SCOPED_TRACE("memo");
        memo->setPlainText(QStringLiteral("linha 1\nlinha 2"));
        int mudancas = 0;
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [&mudancas] { ++mudancas; });
        leNoCampo(memo, [memo] {
            QTextCursor c = memo->textCursor();
            c.setPosition(2);
            c.setPosition(5, QTextCursor::KeepAnchor);
            memo->setTextCursor(c);
        });
        EXPECT_EQ(memo->toPlainText(), "linha 1\nlinha 2");
        EXPECT_EQ(memo->textCursor().anchor(), 2);
        EXPECT_EQ(memo->textCursor().position(), 5);
        EXPECT_GE(mudancas, 2) << "the read's keys and the put-back both told";
    }
}

// A read handed whole to a field leaves there what its keys typed by hand would leave, whatever rule the
// field has for what is typed (none, upper case, a length limit); its handlers see the field's old value
// again, then the read, and the field's Enter sees the read.
TEST_F(Leitor, AReadHandedToAFieldIsWhatItsKeysWouldTypeThere)
{
    struct Regra {
        const char* nome;
        std::function<void(QLineEdit*)> aplica;
        QString leitura;
    };
    const Regra regras[] = {
        {"sem regra", [](QLineEdit*) {}, QStringLiteral("A01-R02-N03")},
        {"maiúsculas", [](QLineEdit* e) { e->setValidator(new telaui::Maiusculas(e)); }, QStringLiteral("a01-r02-n03")},
        {"até 5 caracteres", [](QLineEdit* e) { e->setMaxLength(5); }, QStringLiteral("A01-R02-N03")},
    };
    QLineEdit* campo = tela->endereco.edit;
    for (const Regra& r : regras) {
        SCOPED_TRACE(r.nome);
        QLineEdit aMao;
        r.aplica(&aMao);
        QTest::keyClicks(&aMao, r.leitura);
        bool respondida = false;
        ASSERT_TRUE(prepara(Onde::Endereco, respondida));
        ASSERT_EQ(campo->text(), "OLD");
        r.aplica(campo);
        QStringList vistos;
        const QMetaObject::Connection c =
            QObject::connect(campo, &QLineEdit::textChanged, campo, [&vistos](const QString& t) { vistos << t; });
        envia(teclas(r.leitura, 5));
        ASSERT_TRUE(sossego());
        QObject::disconnect(c);
        EXPECT_EQ(tela->endereco.enters, std::vector<QString>{aMao.text()});
        EXPECT_EQ(campo->text(), aMao.text());
        ASSERT_FALSE(vistos.isEmpty());
        EXPECT_EQ(vistos.back(), aMao.text());
        const qsizetype antigo = vistos.lastIndexOf(QStringLiteral("OLD"));
        EXPECT_GE(antigo, 1) << "the old value is told again after the read's own keys: "
                             << vistos.join('|').toStdString();
        campo->setValidator(nullptr);
        campo->setMaxLength(32767);
    }
}

TEST_F(Leitor, AQuantityAHandlerOfTheReadsKeysChangedIsPutBackAndOneTheProgramSetMeanwhileStays)
{
    // The screen computes its quantity from the field the operator is in, as receiving's lastro and camadas do.
    const QString c13 = QStringLiteral("7891000100700");
    QObject::connect(tela->obs, &QLineEdit::textChanged, tela->obs,
                     [this](const QString& t) { tela->qtde->setText(QString::number(t.size() * 2)); });
    bool respondida = false;
    ASSERT_TRUE(prepara(Onde::Obs, respondida));
    tela->obs->clear();
    tela->qtde->clear();
    QTest::keyClicks(tela->qtde, "3");
    tela->obs->setFocus();
    envia(teclas(c13, 5));
    ASSERT_TRUE(sossego());
    EXPECT_EQ(tela->lidos, std::vector<QString>{c13});
    EXPECT_EQ(tela->obs->text(), "");
    EXPECT_EQ(tela->qtde->text(), "3") << "the quantity the operator typed, not the one computed meanwhile";
    EXPECT_TRUE(tela->qtde->isModified());

    // Work that ends between two of the read's keys sets the quantity: that stays.
    tela->lidos.clear();
    quint64 instante = teclasComoLeitor(janela(), c13.left(5), proximaLeitura());
    tela->qtde->setText(QStringLiteral("40"));
    instante = teclasComoLeitor(janela(), c13.mid(5), instante);
    teclaDeHardware(janela(), Qt::Key_Return, QStringLiteral("\r"), instante);
    ASSERT_TRUE(sossego());
    EXPECT_EQ(tela->lidos, std::vector<QString>{c13});
    EXPECT_EQ(tela->obs->text(), "");
    EXPECT_EQ(tela->qtde->text(), "40");
}
