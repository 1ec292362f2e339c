#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "toolkit/KeyboardRules.h"

namespace toolkit {
// Every key of both layouts is as tall as a gloved finger's target.
inline constexpr int kAlturaDaTecla = 46;
// The keys' frame: four rows of keys 2 px apart within 1 px margins, 2 px above them and the 44 px band
// of the close key under them (on the letter layout also delete, space and OK).
inline constexpr int kAlturaDasTeclas = 2 + (4 * kAlturaDaTecla + 3 * 2 + 2) + 44;
// The strip the keyboard takes at the bottom of its host: the keys and 5 px under them.
inline constexpr int kAlturaDoTeclado = kAlturaDasTeclas + 5;
class RoundRect;
class KeyboardStrip;
}  // namespace toolkit
class QHBoxLayout;

// Whether the key event being handled comes from the on-screen keys rather than from hardware (a
// keyboard or the scanner).
bool TeclaDaTela();

using TProc = std::function<void()>;

// While the keyboard is open, takes over the key handling of the host: the hardware Back key reaches no
// control of the host, the host itself gets no key press, and no control of the host gets a key release
// (so a screen's Back-key handling is suspended). A hardware Enter (the scanner ends every read with one)
// first runs aoEnter, which closes the keyboard, and then goes on to the field as it would without a
// keyboard. A tap on the host outside the keys and the field runs aoToqueFora once the tap has acted.
// Installing twice or removing twice changes nothing.
class TTecFormParent : public QObject {
    Q_OBJECT
public:
    TTecFormParent(QWidget* owner, TProc aoEnter, TProc aoToqueFora);
    ~TTecFormParent() override;

    QWidget* Owner() const { return FOwner; }
    void SetOwner(QWidget* owner);
    void Active(bool Activate);
    bool installed() const { return installed_; }

    // The keys and the field typed into: taps on them are no taps outside.
    QPointer<QWidget> Teclas;
    QPointer<QWidget> Alvo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> FOwner;
    bool installed_ = false;
    TProc aoEnter_;
    TProc aoToqueFora_;
};

// The keyboard's engine: builds the keys on the host and types into the bound control.
class TTecLayout : public QObject {
    Q_OBJECT
public:
    // `aoOk` runs after OK has closed the keys and the field has had its Enter, with the field typed into
    // (it may be gone by then); the keyboard itself may be gone too.
    explicit TTecLayout(QWidget* pOwner, std::function<void(QWidget* campo)> aoOk = {});
    ~TTecLayout() override;

    void SetFormat(TTecTypeFormat format) { FFormat = format; }
    TTecTypeFormat format() const { return FFormat; }
    void SetCasasDecimais(int value) { FCasasDecimais = value; }
    int casasDecimais() const { return FCasasDecimais; }

    void CriaEstrutura();
    void Open(QWidget* pComponent, const QString& pDescription, TProc pAfter);
    void Close();
    void DisposeOf();

    TTecFormParent* Owner() const { return owner_.get(); }
    QWidget* strip() const;
    const QString& ComponentValue() const { return componentValue_; }
    // Whether the keys are on screen (open and not closed since).
    bool Visivel() const;

private:
    void CriaTecladoNumerico();
    void CriaTecladoTexto();
    toolkit::RoundRect* criaTecla(QWidget* row, const QString& name, const QString& typed);
    toolkit::RoundRect* criaTeclaTexto(QWidget* row, const QString& caption);
    // The delete and space keys: an icon, and a long press that clears the field.
    toolkit::RoundRect* criaTeclaApagar(QWidget* row, const QString& name, const QString& typed, const QPixmap& icon,
                                        const QString& iconName);
    // The close key, in the band under the keys.
    void criaTeclaFechar(QHBoxLayout* row);
    // The OK key, the Enter of the field: bOk on both layouts (the caller lays it out).
    toolkit::RoundRect* criaTeclaOk(QWidget* row);
    void BtnOkClick();
    void ExibeTeclado();
    void SetValor(const QString& value);
    void TeclaClick(toolkit::RoundRect* key);
    void TeclaApagarGesture();

    int FCasasDecimais = 2;
    TTecTypeFormat FFormat = ttInteger;
    std::unique_ptr<TTecFormParent> owner_;
    QPointer<toolkit::KeyboardStrip> LayFundoH;
    QPointer<QWidget> ObjectFocus;
    QString componentValue_;
    TProc AfterExecute;
    std::function<void(QWidget* campo)> aoOk_;
};

// The on-screen keyboard drawn at the bottom of a host form or frame: a numeric pad (digits, delete, OK;
// a decimal comma for ttFloat) or a letter layout (rows of ten: digits, QWERTY with "Ç", comma, point,
// hyphen; delete, space and OK in the band under them), both with a close key under the keys; every key
// at least 44 x 44 px in a 480 px width. Every key reaches the field as the same key typed on
// a hardware keyboard: the field's validator, maximum length and edit signals (textEdited included) act
// on it alike. OK closes the keyboard and then gives the field an Enter; the close key only closes.
// While it shows, the host's content re-flows above it and the field typed into is scrolled into sight.
// Its keys never take the focus from the field typed into. Screens open and close it through
// AbrirTeclado / FecharTeclado.
class TTeclado {
public:
    // Builds the keys for the format on the host; the strip shows, the host is not hooked yet. `aoOk`
    // runs after each OK (TTecLayout).
    TTeclado(QWidget* pPai, TTecTypeFormat pFormat, std::function<void(QWidget* campo)> aoOk = {});
    ~TTeclado();
    TTeclado(const TTeclado&) = delete;
    TTeclado& operator=(const TTeclado&) = delete;

    // Runs Before, then binds the keyboard to the control with the typing rule of pFormat (the keys stay
    // those of the creation format) and hooks the host. After runs at every closing. pDescription is not
    // shown. Without an engine After runs at once.
    void Open(QWidget* pComponent, TTecTypeFormat pFormat, const QString& pDescription, TProc After = {},
              const TProc& Before = {});
    void Close();
    void SetCasasDecimais(int Value);
    void DisposeOfff();
    QWidget* Parent() const;
    // Whether the keys are on screen: a keyboard closed by its own keys stays allocated, hidden.
    bool Visivel() const;

    TTecLayout* LayoutKeyBoard() const { return layout_.get(); }

private:
    std::unique_ptr<TTecLayout> layout_;
};
