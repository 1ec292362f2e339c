#pragma once

#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

namespace toolkit {
class Overlay;
}

// Wait overlay: a half-transparent black layer over the whole form and, when there is a message, a
// small centred box titled "Por favor, aguarde!" with it. While it is up the platform keyboard is hidden
// and the focus rests on an invisible read-only field of the box that swallows every key, so scanner or
// keyboard input reaches no field of the screen. One instance serves one form. Main thread only.
class TAguarde {
public:
    TAguarde() = default;
    ~TAguarde();
    TAguarde(const TAguarde&) = delete;
    TAguarde& operator=(const TAguarde&) = delete;

    // Shows the overlay, or only replaces the message when it is already shown.
    void Show(QWidget* aParent, const QString& Msg);
    // Removes the overlay and its controls; nothing visible happens when it is not shown.
    void Hide();

    bool FVisible() const { return visible_; }

private:
    void buildBox(QWidget* box, const QString& Msg);

    bool visible_ = false;
    QPointer<toolkit::Overlay> PFundo;
    QPointer<QWidget> PAguarde;
    QPointer<QLineEdit> PSetfocus;
};
