#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;
class TContextoTela;
class TTelaOperacao;
struct TDestinoLeitura;

// The one reader of the scanner, ahead of every widget of the main window (an application event filter
// while the window is up). It tells a scanner's read from a hand's typing by the key events' own clock
// (toolkit::rajada) and holds a read's keys until its Enter, so that no widget ever receives a key of a
// read. At the Enter the whole read is judged once, from what the window shows then: handed whole to the
// field that takes it (the keys and the Enter given to it at once, nothing between them), or refused whole
// with a red toast naming the reason and the failure sound. A key that proves to be a hand's (no next key
// within the burst interval) goes to its target unchanged, at most that interval later; a hand's key that
// arrives with no text field focused goes to the page's scan field. The on-screen keys, the device's keys
// without text (the scanner's focus key, Back) and what the screens do with them are left alone.
class TLeitor : public QObject {
    Q_OBJECT
public:
    using TelaAtiva = std::function<TTelaOperacao*()>;

    TLeitor(TContextoTela& contexto, TelaAtiva telaAtiva, QObject* parent = nullptr);
    ~TLeitor() override;

    void Ativa(bool ativa);
    bool Ativo() const { return ativo_; }

    // Where a whole read would go now, or why it would be refused.
    TDestinoLeitura Destino() const;
    // Keys are held: a read under way, or a hand's key still to be told.
    bool Retendo() const { return !retidas_.empty(); }

    // The clock (ms) by which a key that no next one followed proves to be a hand's; a monotonic clock of
    // its own unless one is given (tests step theirs).
    using Relogio = std::function<qint64()>;
    void DefineRelogio(Relogio relogio) { relogio_ = std::move(relogio); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tecla {
        QPointer<QWidget> alvo;
        int codigo = 0;
        Qt::KeyboardModifiers modificadores;
        QString texto;
        unsigned long long instante = 0;
        bool solta = false;
        // The key code the key came with (its release carries it).
        int original = 0;
    };

    bool daJanela(const QWidget* w) const;
    int caracteres() const;
    void retem(QWidget* alvo, const QKeyEvent* key);
    // The keys held were a hand's: each goes to its target, in order.
    void devolve();
    void julga();
    void entrega(QWidget* campo, const std::vector<Tecla>& leitura);
    void daMao(QWidget* alvo, const Tecla& tecla);
    void envia(QWidget* alvo, const Tecla& tecla, bool comSoltura);
    void prova();
    qint64 agora() const;

    TContextoTela& contexto_;
    TelaAtiva telaAtiva_;
    bool ativo_ = false;
    // Keys held: the start of a read, or a hand's keys until the next one tells.
    std::vector<Tecla> retidas_;
    // Keys of reads already judged whose release is still to come.
    std::vector<int> soltas_;
    QTimer prova_;
    QElapsedTimer relogioProprio_;
    Relogio relogio_;
    qint64 chegada_ = 0;
    bool adiada_ = false;
    // Keys this reader gives on (and their way up to the window's parents) pass.
    int passando_ = 0;
};
