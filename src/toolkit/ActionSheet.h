#pragma once

#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QString>

#include <functional>

class QLabel;
class QPropertyAnimation;
class QWidget;

namespace toolkit {
class Overlay;
class RoundRect;
class SheetLayer;
}  // namespace toolkit

// Callback of an option; the sender is the option's caption.
using TExecutaClick = std::function<void(QObject* sender)>;

// Bottom action menu: the parent is dimmed and a white card with a title and one line per option slides
// up from the bottom, with a separate "Cancelar" card below it. Touching the dimmed area or "Cancelar"
// hides it; touching an option runs its callback, which hides the sheet itself. The caller owns the
// sheet; destroying it removes its controls. Main thread only.
// The colours of the sheet's options, by role as the program's buttons: an action (the program's green),
// an action that deletes or gives up (its red). Both read on the sheet's white.
inline constexpr QRgb kCorOpcao = 0xFF14483B;
inline constexpr QRgb kCorOpcaoDestrutiva = 0xFFB3261E;

class TActionSheet {
public:
    // Builds the hidden sheet on AObjPai, or on Frm when AObjPai is null.
    TActionSheet(QWidget* Frm, QWidget* AObjPai = nullptr);
    ~TActionSheet();
    TActionSheet(const TActionSheet&) = delete;
    TActionSheet& operator=(const TActionSheet&) = delete;

    // An option: its caption and what it runs. What the option acts on is captured by the callback.
    void AddItem(const QString& itemText, TExecutaClick ACallBack, QRgb fontTextColor, int fontSize);
    void ShowMenu();
    void HideMenu();
    void ClickBackground(QObject* Sender = nullptr);

    QString TitleMenuText = QStringLiteral("Escolha uma opção");
    int TitleFontSize = 15;
    QRgb TitleFontColor = 0xFF6B6B6B;  // grey, dark enough to read on white
    QString CancelMenuText = QStringLiteral("Cancelar");
    int CancelFontSize = 17;
    QRgb CancelFontColor = kCorOpcao;
    double BackgroundOpacity = 0.5;
    QRgb MenuColor = 0xFFFFFFFF;
    int Tag = 0;

    bool visible() const { return shown_; }

private:
    void styleLabel(QLabel* label, int size, QRgb colour);

    QPointer<toolkit::Overlay> rectFundo;
    QPointer<toolkit::SheetLayer> lyt;
    QPointer<toolkit::RoundRect> rectMenu;
    QPointer<toolkit::RoundRect> rectCancelar;
    QPointer<QLabel> lblTitulo;
    QPointer<QLabel> lblCanc;
    QPointer<QPropertyAnimation> ani;
    QPointer<QPropertyAnimation> slide_;
    int alturaItems = 0;
    int menuHeight_ = 0;
    bool shown_ = false;
};
