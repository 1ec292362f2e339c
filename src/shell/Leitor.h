#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;
class TContextoTela;
class TTelaOperacao;
struct TDestinoLeitura;

// The one reader of the scanner, ahead of every widget of the main window (the first of the application's
// filters, toolkit::LugarDoFiltro::Leitor, while the window is up). It tells a scanner's read from a hand's
// typing by the pace of the keys on the key events' own clock (toolkit::rajada) and holds a read's keys
// until its Enter, so that no widget ever receives a key of a read:
// - a read is kTeclasDaRajada keys in a row at the pace (its Enter counted) and whatever follows them, each
//   key less than kPausaMs after the one before, up to its Enter; so a read of any length is one, and a
//   pause inside it keeps it whole. The one or two keys that start a read after a quiet moment are held a
//   pause long for the rest, so that a pause right after them does not cut the read either;
// - at the Enter the whole read is judged once, from what the window shows then: handed whole to the field
//   that takes it (its text replaced by the read's keys and the Enter given at once), or refused whole with
//   a red toast naming the reason and the failure sound. A read that never ends in an Enter is refused
//   whole;
// - a hand's keys (no run at the pace, a key repeat, a key without a time) go to their target unchanged and
//   in order, at most a pause later; a hand's key that arrives with no text field focused goes to the
//   page's scan field.
// The on-screen keys, the device's keys without text (the scanner's focus key, Back) and what the screens
// do with them are left alone.
class TLeitor : public QObject {
    Q_OBJECT
public:
    using TelaAtiva = std::function<TTelaOperacao*()>;

    // The pace is the settings' "scanner/intervalms" (toolkit::rajada::IntervaloDoValor).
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
    // The scanner's pace (ms between two keys of a read).
    void DefineIntervalo(int ms) { intervalo_ = ms; }
    int Intervalo() const { return intervalo_; }

    // The refusal of a read that stopped before its Enter.
    static const QString& TextoLeituraIncompleta();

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
    struct Soltura {
        int codigo = 0;
        qint64 quando = 0;
    };

    bool daJanela(const QWidget* w) const;
    bool pressao(QWidget* alvo, const QKeyEvent* key);
    bool soltura(const QKeyEvent* key);
    bool textoDoMetodo(QObject* watched, const QInputMethodEvent* event);
    // A key that is not part of a read (a hand's, or no character): what was held goes first.
    void interrompe();
    void retem(QWidget* alvo, const QKeyEvent* key);
    // How long the keys held may wait for the next one from the last, and what they are then.
    int espera() const;
    void aguarda();
    // The keys held were a hand's: each goes to its target, in order.
    void devolve();
    void julga();
    void recusaIncompleta();
    // The keys of a read judged (handed on or refused) whose release is still to come.
    void guardaSolturas(const std::vector<Tecla>& leitura);
    // The keys held, taken as a whole read to judge.
    std::vector<Tecla> tomaLeitura();
    void entrega(QWidget* campo, const std::vector<Tecla>& leitura);
    void daMao(QWidget* alvo, const Tecla& tecla);
    void envia(QWidget* alvo, const Tecla& tecla, bool comSoltura);
    void prova();
    qint64 agora() const;

    TContextoTela& contexto_;
    TelaAtiva telaAtiva_;
    bool ativo_ = false;
    int intervalo_;
    // Keys held: the start of a read, or a hand's keys until the next one tells.
    std::vector<Tecla> retidas_;
    // What the keys held are so far: the keys of the last run at the pace, the runs held, whether they came
    // after a quiet moment, and whether they are a scanner's read.
    int naSequencia_ = 0;
    int sequencias_ = 0;
    bool aposSilencio_ = false;
    bool rajada_ = false;
    // The time of the last key of a read seen (held or given on).
    unsigned long long ultima_ = 0;
    std::vector<Soltura> soltas_;
    QTimer prova_;
    QElapsedTimer relogioProprio_;
    Relogio relogio_;
    qint64 chegada_ = 0;
    bool adiada_ = false;
    // Keys this reader gives on (and their way up to the window's parents) pass.
    int passando_ = 0;
};
