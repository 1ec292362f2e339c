#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "toolkit/Rajada.h"

#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;
class TTelaOperacao;

// Where the scanner's reads go on an operation screen. Each page with a scan field registers it; while
// the screen is open:
// - the field of the page shown holds the focus whenever the page shows and again after every panel,
//   box, sheet, lookup or list tap, unless the operator is typing into another field, an overlay holds
//   the keys or the on-screen keyboard is open;
// - printable keys and Enter that arrive with no text field focused go to that field;
// - a read that cannot reach it (a panel covers the field, or a message box holds the keys) is refused
//   with a sound and a text when its Enter comes, never dropped in silence. Keys that arrive while the screen's worker runs are left to
//   the field's own rule (they are dropped);
// - the device's own keys, the hardware Back key and the scanner's focus key, do what the screen gave them.
class TRotaLeitura : public QObject {
    Q_OBJECT
public:
    explicit TRotaLeitura(TTelaOperacao& tela);
    ~TRotaLeitura() override;

    void Registra(QWidget* pagina, QLineEdit* campo);
    // The registered pages and fields, in order of registration.
    struct Entrada {
        QPointer<QWidget> pagina;
        QPointer<QLineEdit> campo;
    };
    const std::vector<Entrada>& Registrados() const { return entradas_; }
    // A panel shown in place of the page (a layer of its own, not over it) whose work a read must not
    // interrupt: while it shows, a read is refused as over a covered field.
    void Cobre(QWidget* painel);

    // On while the screen is open.
    void Ativa(bool ativa);
    // The scan field of the page shown, or null.
    QLineEdit* CampoDaPagina() const;
    // Gives the focus back to the page's scan field once the events now queued have run.
    void Refoca();

    // The scanner's focus key (a key-up with key code 0 and no character): it gives the focus to the field,
    // without the on-screen keyboard, wherever the focus was, while the field shows, is enabled and nothing
    // covers it, and `quando` (when given) allows. A box, sheet or keyboard that holds the keys keeps them.
    void FocaNaTeclaDoLeitor(QLineEdit* campo, std::function<bool()> quando = {});
    static bool TeclaDoLeitor(const QKeyEvent* key);

    // The hardware Back key (its key-up): the first entry, in the order given, whose widget shows and whose
    // `quando` (when given) allows runs its action, and the key goes no further; a null action keeps the
    // key and does nothing. The action does what the page's back arrow does, a running worker's rule
    // included; a box, sheet, popup or the on-screen keyboard that holds the keys keeps the key.
    void Voltar(QWidget* pagina, std::function<void()> acao, std::function<bool()> quando = {});

    static const QString& TextoLeituraCoberta();
    static const QString& TextoLeituraNaMensagem();
    // A read that comes while the last one waits for its pause or its lookup, or that was cut by it.
    static const QString& TextoLeituraEmAndamento();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refoca();
    bool podeReceber(QLineEdit* campo) const;
    bool naJanela(QObject* watched) const;
    void teclaDoLeitor(QObject* watched, const QKeyEvent* key);
    bool teclaVoltar(QObject* watched, const QKeyEvent* key);
    // The key was delivered as the application delivers it (to the focused control, or to the window when
    // none has the focus), to this screen, while nothing over it holds the keys.
    bool teclaDaTela(QObject* watched) const;
    // A read that cannot be taken: its keys go nowhere up to its Enter, which tells the operator why.
    void recusa(quint64 instante, const QString& texto);
    // A key of a read given to a registered scan field (not a scan bar's, which keeps its reads apart).
    void novaLeitura(QLineEdit* campo, const QKeyEvent* key);

    TTelaOperacao& tela_;
    std::vector<Entrada> entradas_;
    std::vector<QPointer<QWidget>> paineis_;
    struct FocoDoLeitor {
        QPointer<QLineEdit> campo;
        std::function<bool()> quando;
    };
    std::vector<FocoDoLeitor> focoDoLeitor_;
    struct Volta {
        QPointer<QWidget> pagina;
        std::function<void()> acao;
        std::function<bool()> quando;
    };
    std::vector<Volta> voltar_;
    QTimer timer_;
    QTimer fimDaEntrega_;
    bool ativa_ = false;
    bool reenviando_ = false;
    const QEvent* deCampo_ = nullptr;
    int teclaDeCampo_ = 0;
    toolkit::RajadaDeTeclas recusada_;
    QString recusa_;
    QPointer<QLineEdit> aposEnter_;
};
