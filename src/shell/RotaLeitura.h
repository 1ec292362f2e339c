#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QKeyEvent;
class QLineEdit;

// Where a whole read goes on a screen: the field that takes it (a scan field, or the field or memo the
// operator is in where no scan field is), or why none does (the text of the red toast the reader shows).
struct TDestinoLeitura {
    TDestinoLeitura(QWidget* campoQueLe = nullptr, QString textoDaRecusa = {}, std::function<void()> abreAntes = {})
        : campo(campoQueLe), recusa(std::move(textoDaRecusa)), abre(std::move(abreAntes))
    {
    }

    QWidget* campo = nullptr;
    QString recusa;
    // A field on a page not shown yet: what opens its page as the operator's tap would, run before the read
    // is handed to the field (the first configuration page opens the connection text's). Empty when the
    // field shows.
    std::function<void()> abre;
};

// The screen a scan routing serves, as the routing sees it: whether it is open, whether its wait shows
// and how busy it is. The screens' base (TTelaOperacao) is one.
class TTelaDaRota : public QWidget {
public:
    explicit TTelaDaRota(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual bool aberta() const = 0;
    // The screen's wait overlay shows.
    virtual bool AguardeVisivel() const = 0;
    virtual bool Ocupada() const = 0;
    virtual bool SegundoPlano() const = 0;
    virtual bool Atualizando() const = 0;
};

// The scan fields of an operation screen and what the screen does with the device's keys. Each page with
// a scan field registers it; while the screen is open:
// - the field of the page shown holds the focus whenever the page shows and again after every panel,
//   box, sheet, lookup or list tap, unless the operator is typing into another field, an overlay holds
//   the keys or the on-screen keyboard is open;
// - the scanner's reader (TLeitor) asks Destino() where a whole read goes, and CampoParaTeclas() where a
//   hand's key goes that arrives with no text field focused;
// - the device's own keys, the hardware Back key and the scanner's focus key, do what the screen gave them.
class TRotaLeitura : public QObject {
    Q_OBJECT
public:
    explicit TRotaLeitura(TTelaDaRota& tela);
    ~TRotaLeitura() override;

    // `pendente` (when given) says the field's last read still waits for its pause or its lookup.
    void Registra(QWidget* pagina, QLineEdit* campo, std::function<bool()> pendente = {});
    // The registered pages and fields, in order of registration.
    struct Entrada {
        QPointer<QWidget> pagina;
        QPointer<QLineEdit> campo;
        std::function<bool()> pendente;
    };
    const std::vector<Entrada>& Registrados() const { return entradas_; }
    // A panel shown in place of the page (a layer of its own, not over it) whose work a read must not
    // interrupt: while it shows, a read is refused as over a covered field.
    void Cobre(QWidget* painel);
    // A page of its own shown over the screen's pages that takes no read (a page of labels, say): while it
    // shows, a read is refused as on a page without a scan field.
    void PaginaSemLeitura(QWidget* pagina);

    // On while the screen is open.
    void Ativa(bool ativa);
    // The scan field of the page shown, or null.
    QLineEdit* CampoDaPagina() const;
    // Gives the focus back to the page's scan field once the events now queued have run.
    void Refoca();

    // Where a whole read goes now, judged from what the screen shows (the reader has already refused it
    // while a box or the wait holds the keys).
    TDestinoLeitura Destino() const;
    // A read on one of the screen's fields still waits for its pause or its lookup.
    bool LeituraPendente() const;
    // The page's scan field for a hand's key that arrives at `alvo` (no text field), or null.
    QLineEdit* CampoParaTeclas(const QWidget* alvo) const;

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

    // The property a scan bar sets on its field (TBarraLeitura): while the screen works in the background
    // the field still takes a read, which waits there for the work's end.
    static constexpr const char* kCampoDaBarra = "campoDaBarra";

    // A control the operator types into: an editable field, memo or spin box.
    static bool CampoDeTexto(const QWidget* w);
    // The field of an overlay (the wait, a box) that holds the keys while it shows.
    static bool Sumidouro(const QWidget* w);

    // The reasons a read is refused, each told by its own text.
    static const QString& TextoLeituraCoberta();
    static const QString& TextoLeituraNaMensagem();
    // A read that comes while the wait shows, or while the last one waits for its pause or its lookup.
    static const QString& TextoLeituraEmAndamento();
    // A page with no field that takes a read.
    static const QString& TextoLeituraSemCampo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refoca();
    bool naJanela(QObject* watched) const;
    void teclaDoLeitor(QObject* watched, const QKeyEvent* key);
    bool teclaVoltar(QObject* watched, const QKeyEvent* key);
    // The key was delivered as the application delivers it (to the focused control, or to the window when
    // none has the focus), to this screen, while nothing over it holds the keys.
    bool teclaDaTela(QObject* watched) const;
    const Entrada* registrado(const QWidget* w) const;
    bool coberto(const QLineEdit* campo) const;

    TTelaDaRota& tela_;
    std::vector<Entrada> entradas_;
    std::vector<QPointer<QWidget>> paineis_;
    std::vector<QPointer<QWidget>> semLeitura_;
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
    bool ativa_ = false;
};
