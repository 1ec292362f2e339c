// Times a read's answer on the operation screens: from the read's Enter, typed as the scanner types it at
// the window of the main form, to the end of the repaint that first shows the answer whole, against the
// scripted application server on 127.0.0.1 keeping its connections alive. The answer is the compose-lot
// panel (receiving, inventory, picking) or the toast of a product the lookup did not find (inventory).
// Beside each figure: the scan field's pause and the time the answer is to take to appear (none: a panel and
// a refusal's toast show whole at once), and the time beyond both, as a ratio of the pause. For a toast, the
// time from its cause (the lookup's end) to its full colour on screen is printed beside its floor, the end
// of the first repaint after that cause, against the aim: full colour within 100 ms of its cause. The figure is the
// median of several reads, each on its own (the panel closed and the screen idle before the next).
// Where the time goes is printed under it: the pause as it ran, the lookup's worker (connection test and
// request included) up to the end of its continuation, the first repaint of the answer after it and its
// appearing, and the requests and connections of a read.
// Prints the figures; asserts nothing about time.
#include <QAbstractAnimation>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TelaInventarioFixture.h"
#include "picking/LeituraFixture.h"
#include "picking/TelaSeparacaoFixture.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/TelaEntradaFixture.h"
#include "shell/Temporizador.h"
#include "toolkit/Notificacao.h"

using namespace testsupport;

namespace {

constexpr int kLeituras = 15;
// The aim for a refusal's toast: at its full colour within this many ms of its cause.
constexpr double kAlvoCorPlenaMs = 100.0;

// The times of one read, in ms from its Enter.
struct Tempos {
    double pausa = 0;     // the scan field's pause ran out and the lookup started
    double trabalho = 0;  // the lookup's worker and its continuation ended
    double inicio = 0;    // the repaint that first drew the answer (a toast still faint) ended
    double resposta = 0;  // the repaint that shows the answer whole ended
};

// How an answer is told on screen: a widget of it painted, and painted whole (a toast faded in).
struct Resposta {
    std::function<bool(QWidget*)> desenhada;
    std::function<bool(QWidget*)> inteira;
};

// Watches the application's paint events for the answer: at the first paint of a widget of it, and at
// the first that shows it whole, the end of that repaint is noted (a call queued behind it).
class Vigia : public QObject {
public:
    explicit Vigia(const Resposta& resposta) : resposta_(resposta) {}
    std::function<void()> aoComecar;
    std::function<void()> aoDesenhar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!comecou_ && resposta_.desenhada(w)) {
            comecou_ = true;
            QMetaObject::invokeMethod(
                this, [this] { aoComecar(); }, Qt::QueuedConnection);
        }
        if (comecou_ && !inteira_ && resposta_.inteira(w)) {
            inteira_ = true;
            QMetaObject::invokeMethod(
                this, [this] { aoDesenhar(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const Resposta& resposta_;
    bool comecou_ = false;
    bool inteira_ = false;
};

// One read of the code at the window, its Enter timed; false when no answer came.
bool umaLeitura(QWidget* janela, const QString& codigo, QTimer* pausa, FormWorker& worker, const Resposta& resposta,
                Tempos& tempos)
{
    const quint64 enter = teclasComoLeitor(janela, codigo, proximaLeitura());
    QElapsedTimer relogio;
    QEventLoop laco;
    bool respondeu = false;
    const auto agora = [&relogio] { return relogio.nsecsElapsed() / 1e6; };
    Vigia vigia(resposta);
    vigia.aoComecar = [&] { tempos.inicio = agora(); };
    vigia.aoDesenhar = [&] {
        tempos.resposta = agora();
        respondeu = true;
        laco.quit();
    };
    QMetaObject::Connection c1 = QObject::connect(pausa, &QTimer::timeout, [&] { tempos.pausa = agora(); });
    QMetaObject::Connection c2 = QObject::connect(&worker, &FormWorker::ended, [&] { tempos.trabalho = agora(); });
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, &laco, &QEventLoop::quit);
    qApp->installEventFilter(&vigia);
    relogio.start();
    teclaDeHardware(janela, Qt::Key_Return, QStringLiteral("\r"), enter);
    prazo.start(kWaitMs);
    if (!respondeu)
        laco.exec();
    qApp->removeEventFilter(&vigia);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    return respondeu;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// What one case reads and how it tells its answer.
struct Caso {
    const char* nome;
    QWidget* janela;
    ScriptedServer& server;
    QString codigo;
    QTimer* pausa;
    FormWorker& worker;
    // How long the answer is to take to appear once drawn (0: at once).
    double entrada;
    // Whether the answer is a toast (its time to full colour is printed).
    bool toast;
    Resposta resposta;
    // Brings the screen back to its scan field, idle, before a read.
    std::function<bool()> prepara;
};

// Reads the code kLeituras times, each on its own, and prints the line of the case.
void mede(const Caso& c)
{
    std::vector<double> resposta, ate, trabalho, desenho, aparecer, corPlena, piso;
    const int conexoes = c.server.connectionsAccepted();
    const std::size_t pedidos = c.server.requests().size();
    for (int i = 0; i < kLeituras; ++i) {
        Tempos t;
        if (!c.prepara() || !umaLeitura(c.janela, c.codigo, c.pausa, c.worker, c.resposta, t)) {
            std::printf("%s: no answer on read %d\n", c.nome, i + 1);
            return;
        }
        resposta.push_back(t.resposta);
        ate.push_back(t.pausa);
        trabalho.push_back(t.trabalho - t.pausa);
        desenho.push_back(t.inicio - t.trabalho);
        aparecer.push_back(t.resposta - t.inicio);
        corPlena.push_back(t.resposta - t.trabalho);
        piso.push_back(t.inicio - t.trabalho);
    }
    const double pausa = c.pausa->interval();
    const double r = mediana(resposta);
    const double alem = r - pausa - c.entrada;
    std::printf("%-44s answer %6.1f ms (%.1f-%.1f)  pause %3.0f ms  appearing %3.0f ms  beyond %5.1f ms  ratio %.2f\n",
                c.nome, r, *std::min_element(resposta.begin(), resposta.end()),
                *std::max_element(resposta.begin(), resposta.end()), pausa, c.entrada, alem, alem / pausa);
    std::printf("%-44s   pause out and lookup started %.1f, lookup and continuation %.1f, first drawn %.1f, appeared "
                "%.1f ms later;"
                " %.1f requests and %.1f connections a read\n",
                "", mediana(ate), mediana(trabalho), mediana(desenho), mediana(aparecer),
                double(c.server.requests().size() - pedidos) / kLeituras,
                double(c.server.connectionsAccepted() - conexoes) / kLeituras);
    if (c.toast)
        std::printf("%-44s   from its cause to full colour %.1f ms (%.1f-%.1f)  its floor %.1f ms (the first repaint "
                    "after it)  beyond %.1f ms  (aim: full colour within %.0f ms)\n",
                    "", mediana(corPlena), *std::min_element(corPlena.begin(), corPlena.end()),
                    *std::max_element(corPlena.begin(), corPlena.end()), mediana(piso),
                    mediana(corPlena) - mediana(piso), kAlvoCorPlenaMs);
}

// The compose-lot panel: drawn, and so whole, at its first paint once it shows.
Resposta painel(QWidget* tela)
{
    const auto pintado = [tela](QWidget* w) {
        QWidget* p = tela->findChild<QWidget*>(QStringLiteral("LayCompoeLote"));
        return p && p->isVisible() && (w == p || p->isAncestorOf(w));
    };
    return {pintado, pintado};
}

// A new toast with the text: drawn at its first paint, whole once it is at its full opacity.
Resposta toast(const QString& texto, QPointer<QWidget>& anterior)
{
    const auto pintado = [texto, &anterior](QWidget* w) {
        if (w->objectName() != QLatin1String("ToastBand") || !w->parentWidget() || w->parentWidget() == anterior)
            return false;
        auto* rotulo = w->findChild<QLabel*>(QStringLiteral("ToastLabel"));
        return rotulo && rotulo->text() == texto;
    };
    const auto inteiro = [pintado](QWidget* w) {
        auto* efeito = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        return pintado(w) && (!efeito || efeito->opacity() >= 1.0);
    };
    return {pintado, inteiro};
}

// A read of the screen ends with nothing left running and the scan field's timer idle.
bool quieta(TTelaOperacao* tela)
{
    return waitUntil([tela] {
        for (QTimer* t : tela->findChildren<QTimer*>())
            if (t->objectName() == QLatin1String("TimerCodBarras") && t->isActive())
                return false;
        return !tela->Worker().running();
    });
}

// Closes the panel with its back button, the screen then idle.
bool fechaPainel(TTelaOperacao* tela, const char* voltar)
{
    QWidget* p = tela->findChild<QWidget*>(QStringLiteral("LayCompoeLote"));
    if (p && p->isVisible() && !tocaQuandoLivre(tela->findChild<QWidget*>(QString::fromUtf8(voltar))))
        return false;
    runQueued();
    return quieta(tela);
}

void leRecebimento()
{
    using namespace receivingtest;
    TelaEntrada t(false);
    t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volumeColetando()})));
    t.start();
    if (!t.abre()) {
        std::printf("receiving: the screen did not open\n");
        return;
    }
    int row = -1;
    for (int r = 0; r < t.lista("lvCargaNota")->model()->rowCount(); ++r)
        if (receiving::ChaveDaLinha(t.tagString("lvCargaNota", r)) == kNota9001)
            row = r;
    if (!t.tocaLinha("lvCargaNota", row) || !t.espera() || t.pagina() != "tbProdutos") {
        std::printf("receiving: no counted-items page\n");
        return;
    }
    t.server.keepConnectionsAlive(true);
    TTelaOperacao* tela = t.tela();
    mede({"receiving, compose panel", t.form.get(), t.server, QStringLiteral("789"), t.child<QTimer>("TimerCodBarras"),
          tela->Worker(), 0, false, painel(tela), [&] { return fechaPainel(tela, "BtVoltarCompoeLote"); }});
}

void leInventario()
{
    using namespace inventariotest;
    Tela t;
    t.naContagem();
    TTelaOperacao* tela = t.tela();
    if (!tela || t.camada() != "LayProdutosGERAL") {
        std::printf("inventory: no products page\n");
        return;
    }
    t.server.keepConnectionsAlive(true);
    mede({"inventory, compose panel", t.form.get(), t.server, QStringLiteral("789"), t.child<QTimer>("TimerCodBarras"),
          tela->Worker(), 0, false, painel(tela), [&] { return fechaPainel(tela, "BtCompoeLoteVoltar"); }});

    // A code the lookup does not find: the screen's toast.
    t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows());
    QPointer<QWidget> anterior;
    mede({"inventory, toast \"Produto não Cadastrado!\"", t.form.get(), t.server, QStringLiteral("789"),
          t.child<QTimer>("TimerCodBarras"), tela->Worker(), 0, true,
          toast(QStringLiteral("Produto não Cadastrado!"), anterior), [&] {
              anterior = TLoading::current();
              return fechaPainel(tela, "BtCompoeLoteVoltar");
          }});
}

void leSeparacao()
{
    using namespace pickingtest;
    TelaSeparacao t(1);
    t.server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows(json::array({coletando(10, "ARROZ")})));
    t.start();
    if (!t.abre(kTelaSeparacao.entrada) ||
        !t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", kTelaSeparacao.nunota)) ||
        !t.espera()) {
        std::printf("picking: the product list did not open\n");
        return;
    }
    t.server.keepConnectionsAlive(true);
    TTelaOperacao* tela = t.tela();
    mede({"picking, compose panel", t.form.get(), t.server, QStringLiteral("17891000100700"),
          t.child<QTimer>("TimerCodBarras"), tela->Worker(), 0, false, painel(tela),
          [&] { return fechaPainel(tela, "BtVoltarCompoeLote"); }});
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is named (xcb, to time a real window on an X display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One screen only when named (receiving, inventory, picking).
    const std::string so = argc > 1 ? argv[1] : "";
    std::printf("a read's Enter to its answer drawn, median of %d reads (scripted server on 127.0.0.1)\n", kLeituras);
    if (so.empty() || so == "receiving")
        leRecebimento();
    if (so.empty() || so == "inventory")
        leInventario();
    if (so.empty() || so == "picking")
        leSeparacao();
    return 0;
}
