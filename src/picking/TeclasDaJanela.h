#pragma once

// Hands a screen the key releases of its window as the application delivers them (to the control with
// the focus, or to the window when none has it): a line edit keeps its key releases, and the focus may be
// on the window's own content column, outside the screen. A key the screen's function takes (true) goes
// no further.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace picking {

class TTeclasDaJanela : public QObject {
public:
    // Child of the screen: it ends with it.
    TTeclasDaJanela(QWidget* tela, std::function<bool(const QKeyEvent*)> trata);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* tela_;
    std::function<bool(const QKeyEvent*)> trata_;
};

}  // namespace picking
