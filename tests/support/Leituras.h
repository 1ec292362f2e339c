#pragma once

// Reads as the scanner makes them while the screen changes under them, on one scan field of a screen: a
// table of timings (a read cut by the end of a held lookup, a box that comes in the middle of a read, 20
// reads while a lookup is held, a read with a quantity field focused, a read after a box or a panel
// closed). After every case each code the server received is a whole code that was read, no field holds
// a part of one, no key of a read reached a button, and every read not handed on got its toast.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "shell/BarraLeitura.h"
#include "shell/Leitor.h"
#include "shell/RotaLeitura.h"
#include "shell/TelaOperacao.h"
#include "support/ScreenTexts.h"
#include "support/ScriptedServer.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Caixas.h"
#include "toolkit/Teclado.h"

namespace testsupport {

// The reader tells a hand's key by the clock the tests' keys are stamped with (Touch.h).
inline void LigaAoRelogioDasTeclas(TLeitor& leitor)
{
    leitor.DefineRelogio([] { return static_cast<qint64>(relogioDasTeclas()); });
    leitorRetendo() = [l = QPointer<TLeitor>(&leitor)] { return l && l->Retendo(); };
}

// A scan field of an open screen, and how to bring it back to where a read starts its work.
struct CampoEmLeitura {
    ScriptedServer& server;
    TLeitor& leitor;
    TTelaOperacao* tela;
    QLineEdit* campo;
    // Brings the screen to the field's page with its work open (nothing over it), the focus on the field.
    std::function<void()> prepara;
};

namespace leituras {

// What reached the widgets past the scanner's reader (its filter runs after the reader's).
class Observador : public QObject {
public:
    explicit Observador(TLeitor& leitor)
    {
        qApp->installEventFilter(this);
        // The reader goes back ahead of this one.
        leitor.Ativa(false);
        leitor.Ativa(true);
    }
    ~Observador() override { qApp->removeEventFilter(this); }
    Observador(const Observador&) = delete;
    Observador& operator=(const Observador&) = delete;

    // The text of each field an Enter reached, as it reached it.
    QStringList enters;
    // The buttons a key reached.
    QStringList botoes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || TeclaDaTela())
            return false;
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (auto* b = qobject_cast<QAbstractButton*>(watched))
            botoes << b->objectName();
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && (k == Qt::Key_Return || k == Qt::Key_Enter))
            enters << e->text().trimmed();
        return false;
    }
};

inline bool ehRecusa(const QString& toast)
{
    return toast.startsWith(QStringLiteral("Leitura não recebida")) ||
           toast == QStringLiteral("Código lido no campo de quantidade: a quantidade não foi alterada. Leia o código "
                                   "no campo de leitura.");
}

// The codes of the requests' paths, every segment that starts as the reads' codes do.
inline QStringList codigosNoServidor(const ScriptedServer& server)
{
    QStringList codigos;
    for (const RecordedRequest& r : server.requests()) {
        const QString alvo = QString::fromStdString(r.target + " " + r.body);
        for (const QString& parte :
             alvo.split(QRegularExpression(QStringLiteral("[/?&=\" ,:\\[\\]{}]")), Qt::SkipEmptyParts))
            if (parte.startsWith(QLatin1String("78910001")))
                codigos << parte;
    }
    return codigos;
}

// The message boxes over the window, each answered by a finger on its first button.
inline bool respondeMensagens(QWidget* janela)
{
    for (int i = 0; i < 4; ++i) {
        runQueued();
        QWidget* ok = nullptr;
        for (QWidget* b : janela->findChildren<QWidget*>(QStringLiteral("KELMSHOWBTN0")))
            if (b->isVisible())
                ok = b;
        if (!ok)
            return true;
        if (!tocaQuandoLivre(ok))
            return false;
    }
    return true;
}

// One run of a case: the reads it typed.
struct Execucao {
    Execucao(const CampoEmLeitura& c, Observador& o)
        : alvo(c), tela(c.tela), campo(c.campo), janela(c.tela->window()), observa(o)
    {
    }
    const CampoEmLeitura& alvo;
    TTelaOperacao* tela;
    QLineEdit* campo;
    QWidget* janela;
    Observador& observa;
    ToastLog toasts;
    QStringList lidos;

    QString novoCodigo() const { return QStringLiteral("78910001%1").arg(lidos.size() + 1, 5, 10, QLatin1Char('0')); }
    // A whole read `depois` ms after the last key typed.
    void le(quint64 depois = 2000)
    {
        lidos << novoCodigo();
        leComoLeitor(janela, lidos.last(), relogioDasTeclas() + depois);
    }
    // The first half of a read; `termina` types its rest and its Enter 5 ms later by the scanner's clock.
    QString comeca(quint64 depois)
    {
        lidos << novoCodigo();
        teclasComoLeitor(janela, lidos.last().left(6), relogioDasTeclas() + depois);
        return lidos.last().mid(6);
    }
    void termina(const QString& resto)
    {
        const quint64 t = teclasComoLeitor(janela, resto, relogioDasTeclas() + 5);
        teclaDeHardware(janela, Qt::Key_Return, QStringLiteral("\r"), t);
        QApplication::processEvents();
    }
    bool pendente() const { return tela->Leitura().LeituraPendente(); }
    bool quieta() const
    {
        return waitUntil([&] { return !tela->Worker().running() && !pendente(); }, 30000);
    }
    // The pause over and the screen's work ended, or its request held at the gate.
    bool emEspera(const ReplyGate& gate) const
    {
        return waitUntil([&] { return gate.holding() || (!tela->Worker().running() && !pendente()); });
    }
};

struct Caso {
    const char* nome;
    // False: the case has nothing to show on this field (its work opens no quantity field, say).
    std::function<bool(Execucao&)> roda;
};

inline const std::vector<Caso>& Casos()
{
    static const std::vector<Caso> casos{
        {"CortadaPeloFimDaConsulta",
         [](Execucao& e) {
             ReplyGate gate;
             e.alvo.server.holdEvery(&gate);
             e.le();
             if (!e.emEspera(gate) || !gate.holding()) {
                 e.alvo.server.holdEvery(nullptr);
                 return false;
             }
             // The second read starts 100 ms after the first: its first half comes while the lookup is
             // held, its rest once the wait has gone and what the lookup opens is up.
             const QString resto = e.comeca(100);
             e.alvo.server.holdEvery(nullptr);
             gate.open();
             waitUntil([&] { return !e.tela->Worker().running(); });
             runQueued();
             e.termina(resto);
             return true;
         }},
        {"CaixaNoMeio",
         [](Execucao& e) {
             const QString resto = e.comeca(2000);
             MostraMensagemSimples(e.janela, QStringLiteral("Aviso do servidor"));
             runQueued();
             e.termina(resto);
             EXPECT_NE(toolkit::CaixaAberta(e.janela), nullptr) << "the read's Enter answered the box";
             EXPECT_EQ(e.toasts.last(),
                       QStringLiteral("Leitura não recebida: responda à mensagem e leia o código novamente."));
             return respondeMensagens(e.janela);
         }},
        {"VinteLeiturasComConsultaSegura",
         [](Execucao& e) {
             ReplyGate gate;
             e.alvo.server.holdEvery(&gate);
             for (int i = 0; i < 20; ++i) {
                 e.le(i == 0 ? 2000 : 30);
                 // The first read's pause runs out while the others come; halfway the lookup is let go.
                 if (i == 2 && e.emEspera(gate) && e.tela->FAguarde.FVisible()) {
                     // Under the wait a read is told to wait, not to answer a message.
                     e.le(30);
                     EXPECT_EQ(e.toasts.last(), QStringLiteral("Leitura não recebida: aguarde o fim da leitura "
                                                               "anterior e leia o código novamente."));
                 }
                 if (i == 10) {
                     e.alvo.server.holdEvery(nullptr);
                     gate.open();
                     waitUntil([&] { return !e.tela->Worker().running(); });
                 }
             }
             return true;
         }},
        {"CampoDeQuantidadeEmFoco",
         [](Execucao& e) {
             e.le();
             e.quieta();
             runQueued();
             auto* quantidade = qobject_cast<QLineEdit*>(QApplication::focusWidget());
             if (!quantidade || !toolkit::TCampoQuantidade::Eh(quantidade))
                 return false;
             const QString antes = quantidade->text();
             e.le(300);
             EXPECT_EQ(e.toasts.last(), QStringLiteral("Código lido no campo de quantidade: a quantidade não foi "
                                                       "alterada. Leia o código no campo de leitura."));
             EXPECT_EQ(quantidade->text(), antes);
             return true;
         }},
        {"DepoisDeCaixaOuPainel",
         [](Execucao& e) {
             MostraMensagemSimples(e.janela, QStringLiteral("Aviso do servidor"));
             if (!respondeMensagens(e.janela))
                 return false;
             waitUntil([&] { return QApplication::focusWidget() == e.campo; });
             const auto antes = e.observa.enters.size();
             e.le(1500);
             EXPECT_TRUE(waitUntil([&] { return e.observa.enters.size() > antes; }))
                 << "a read after a box was refused: " << e.toasts.last().toStdString();
             EXPECT_TRUE(e.observa.enters.contains(e.lidos.last()));
             // What the read opened is closed as the operator closes it; the next read, 1.5 s later, is taken.
             e.quieta();
             e.alvo.prepara();
             const auto depois = e.observa.enters.size();
             e.le(1500);
             EXPECT_TRUE(waitUntil([&] { return e.observa.enters.size() > depois; }))
                 << "a read after a panel was refused: " << e.toasts.last().toStdString();
             EXPECT_TRUE(e.observa.enters.contains(e.lidos.last()));
             return true;
         }},
    };
    return casos;
}

}  // namespace leituras

// Brings the screen back to the field as the operator does: the boxes answered, what lies over the
// field's page closed with the hardware Back key, the focus on the field.
inline void VoltaAoCampo(TTelaOperacao* tela, QLineEdit* campo)
{
    for (int i = 0; i < 4; ++i) {
        waitUntil([&] { return !tela->Worker().running() && !tela->Leitura().LeituraPendente(); });
        leituras::respondeMensagens(tela->window());
        if (tela->Leitura().CampoDaPagina() == campo && reachable(campo))
            break;
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent k(tipo, Qt::Key_Back, Qt::NoModifier);
            QWidget* foco = QApplication::focusWidget();
            QApplication::sendEvent(foco ? foco : tela->window(), &k);
        }
        runQueued();
    }
    waitUntil([&] { return noAnimationRuns(tela->window()) && reachable(campo); });
    if (QApplication::focusWidget() != campo)
        campo->setFocus(Qt::OtherFocusReason);
}

// Runs the case on the field and checks what came of its reads; false when the case had nothing to show.
inline bool RodaCasoDeLeitura(const CampoEmLeitura& alvo, const leituras::Caso& caso)
{
    using namespace leituras;
    SCOPED_TRACE(caso.nome);
    alvo.prepara();
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == alvo.campo; }))
        << "the focus on " << alvo.campo->objectName().toStdString();
    alvo.server.clearRequests();
    Observador observa(alvo.leitor);
    Execucao e(alvo, observa);
    const bool rodou = caso.roda(e);
    alvo.server.holdEvery(nullptr);
    EXPECT_TRUE(e.quieta());
    runQueued();
    // Each code the server was asked for is one read whole.
    for (const QString& c : codigosNoServidor(alvo.server)) {
        EXPECT_TRUE(e.lidos.contains(c)) << "the server was asked for " << c.toStdString();
    }
    // Each Enter reached a field holding a whole read (or nothing of one), never a part of one.
    for (const QString& t : observa.enters) {
        EXPECT_TRUE(e.lidos.contains(t) || !t.contains(QLatin1String("7891")))
            << "a field had " << t.toStdString() << " at its Enter";
    }
    for (auto* f : e.janela->findChildren<QLineEdit*>()) {
        if (f->isVisible() && f->text().contains(QLatin1String("7891"))) {
            EXPECT_TRUE(e.lidos.contains(f->text().trimmed()))
                << f->objectName().toStdString() << " holds " << f->text().toStdString();
        }
    }
    EXPECT_TRUE(observa.botoes.isEmpty()) << "a read's key reached " << observa.botoes.join(", ").toStdString();
    // Every read was handed on whole, or refused with its toast.
    qsizetype entregues = 0;
    for (const QString& l : e.lidos)
        entregues += observa.enters.contains(l) ? 1 : 0;
    qsizetype recusas = 0;
    for (const QString& t : e.toasts.shown)
        recusas += ehRecusa(t) ? 1 : 0;
    EXPECT_GE(entregues + recusas, e.lidos.size())
        << entregues << " handed on, " << recusas << " refused of " << e.lidos.size();
    respondeMensagens(e.janela);
    return rodou;
}

// Every case on the field; gives the cases that had something to show.
inline int RodaCasosDeLeitura(const CampoEmLeitura& alvo)
{
    int rodados = 0;
    for (const leituras::Caso& caso : leituras::Casos())
        rodados += RodaCasoDeLeitura(alvo, caso) ? 1 : 0;
    return rodados;
}

}  // namespace testsupport
