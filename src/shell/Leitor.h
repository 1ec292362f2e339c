#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <vector>

#include "shell/ClassificadorLeitura.h"
#include "shell/RotaLeitura.h"

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;
class TContextoTela;
class TTelaOperacao;

// The one reader of the scanner, ahead of every widget of the main window (the first of the application's
// filters, toolkit::LugarDoFiltro::Leitor, while the window is up). It feeds every key to the classifier
// (TClassificadorLeitura: its rules, on the keys' own clock) and carries out what it says:
// - every key goes where it goes at once, a hand's and a scanner's alike: to the focused field, or, with no
//   text field focused, to the page's scan field. Only a key for a control that is no field (a button, the
//   window) waits until its run is told, and is given then if the run was a hand's;
// - while a run is open, what each field it reached held before it is kept. At the Enter of a run that is a
//   scanner's read, each such field is put back the way a hand's edit goes (a line edit's or a box's edit by
//   undoing the run's own step, a memo by editing what the run changed), so that every handler of the field
//   sees its old value again; text, value, cursor and selection are as they were, and a line edit's earlier
//   undo steps stay. A quantity field of the screen that a handler of the read's keys changed (a quantity
//   computed from the field they reached) is put back after them. Then the read is judged once, from what the
//   window shows then: handed whole to the field that takes it (its text replaced by the read's keys and the
//   Enter given at once), or refused whole with a red toast naming the reason and the failure sound. The
//   read's Enter never reaches a widget on its own;
// - a scanner's read that stops before its Enter is taken back and refused whole once the pause has passed,
//   every key the window system still held for the window read first; the rest of it is dropped; one that
//   ends in Tab is refused, telling the scanner must end its codes with Enter;
// - the keys a hand typed before a read are not the read's: they stay where they were typed;
// - a hand's run is never taken back.
// The on-screen keys, the device's keys without text (the scanner's focus key, Back) and what the screens do
// with them are left alone.
class TLeitor : public QObject {
    Q_OBJECT
public:
    using TelaAtiva = std::function<TTelaOperacao*()>;
    // Where a read goes on the main form's page shown, wherever the focus is: the field that takes it (the
    // connection text's memo), with what opens it when it does not show yet (on the first configuration
    // page), or no field (the field the operator is in takes it then, else it is refused).
    using CampoDaPagina = std::function<TDestinoLeitura()>;

    // The pace is the settings' "scanner/intervalms" (teclas::IntervaloDoValor).
    TLeitor(TContextoTela& contexto, TelaAtiva telaAtiva, CampoDaPagina campoDaPagina, QObject* parent = nullptr);
    ~TLeitor() override;

    void Ativa(bool ativa);
    bool Ativo() const { return ativo_; }

    // Where a whole read would go now, or why it would be refused.
    TDestinoLeitura Destino() const;
    // Keys wait for their run to be told (they were for a control that is no field).
    bool Retendo() const { return !retidas_.empty(); }
    // A run is open: a pause without keys would end it.
    bool Aguardando() const { return classificador_.Aguardando(); }

    // The clock (ms) by which no key came for a pause; a monotonic clock of its own unless one is given
    // (tests step theirs).
    using Relogio = std::function<qint64()>;
    void DefineRelogio(Relogio relogio) { relogio_ = std::move(relogio); }
    // What reads in every key the window system still holds for the window before a run is taken for
    // stopped (LeFilaDaJanela unless tests give their own queue).
    using LeituraDaFila = std::function<void()>;
    void DefineFila(LeituraDaFila leFila) { leFila_ = std::move(leFila); }
    // The scanner's pace (ms between two keys of a read).
    void DefineIntervalo(int ms) { classificador_.DefineIntervalo(ms); }

    // The refusal of a read that stopped before its Enter.
    static const QString& TextoLeituraIncompleta();
    // The refusal of a read that ended in Tab.
    static const QString& TextoLeituraEmTab();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key as it came, to be given (a held key) or typed again (a read's).
    struct Tecla {
        QPointer<QWidget> alvo;
        int codigo = 0;
        Qt::KeyboardModifiers modificadores;
        QString texto;
        unsigned long long instante = 0;
        bool solta = false;
        bool repeticao = false;
    };
    // What a field held when the run reached it.
    struct Guardado {
        QPointer<QWidget> campo;
        // The line edit its keys edit (the field, or the edit of a spin or date box), if any.
        QPointer<QLineEdit> edicao;
        QVariant valor;
        QString texto;
        int cursor = 0;
        // The selection's other end (the cursor when nothing is selected).
        int ancora = 0;
        bool modificado = false;
        // The field's value is more than its edit's text (a spin or date box, a memo): `valor` holds it.
        bool comValor = true;
        // Watched only: one of the screen's quantity fields, put back when a handler of the run's keys
        // changed it (`mudou`).
        bool vigiado = false;
        bool mudou = false;
    };
    // A quantity field watched through a key, and its text before it.
    struct Vigiado {
        QPointer<QLineEdit> campo;
        QString texto;
    };
    struct Soltura {
        int codigo = 0;
        qint64 quando = 0;
    };

    bool daJanela(const QWidget* w) const;
    bool pressao(QWidget* alvo, const QKeyEvent* key);
    bool soltura(const QKeyEvent* key);
    void textoDoMetodo(QObject* watched, const QInputMethodEvent* event);
    // Where a key for `alvo` goes: the page's scan field when `alvo` is no text field, else `alvo`.
    QWidget* destinoDaTecla(QWidget* alvo) const;
    void termina(TClassificadorLeitura::Fim fim);
    void abre();
    // `alcancado`: the run's keys reach the field (else it is only watched).
    void guarda(QWidget* campo, bool alcancado = true);
    // A run's key delivered to `destino` with the screen's quantity fields watched (false: none to watch,
    // the key not delivered).
    bool entregaVigiando(QWidget* alvo, QWidget* destino, const Tecla& tecla);
    // Each field the run reached back as it was.
    void tomaDeVolta();
    void soltaRetidas();
    void descartaRetidas();
    void recusa(const QString& texto);
    void julga();
    void entrega(QWidget* campo, const std::vector<Tecla>& leitura);
    // The read's characters (every key before its closing Enter) into `texto`, when the line edit takes them
    // as one edit exactly as it takes them key by key.
    static bool caracteresDaLeitura(const QLineEdit* edit, const std::vector<Tecla>& leitura, QString& texto);
    void envia(QWidget* alvo, const Tecla& tecla, bool comSoltura);
    // A release still to come of a key that reached no widget.
    void engoleSoltura(int codigo);
    void rearma();
    void silencio();
    qint64 agora() const;

    TContextoTela& contexto_;
    TelaAtiva telaAtiva_;
    CampoDaPagina campoDaPagina_;
    bool ativo_ = false;
    TClassificadorLeitura classificador_;
    // The run open: its characters (a read's keys), the fields it reached, the keys it holds.
    std::vector<Tecla> leitura_;
    std::vector<Guardado> guardados_;
    std::vector<Tecla> retidas_;
    std::vector<Soltura> soltas_;
    std::vector<Vigiado> vigiados_;
    // The characters of the read handed on (kept to reuse its buffer).
    QString texto_;
    QTimer silencio_;
    QElapsedTimer relogioProprio_;
    Relogio relogio_;
    qint64 chegada_ = 0;
    int chegadas_ = 0;
    bool sincronizando_ = false;
    bool olhouDeNovo_ = false;
    LeituraDaFila leFila_;
    // Keys this reader gives on (and their way up to the window's parents) pass.
    int passando_ = 0;
};
