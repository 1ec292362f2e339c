/*
 * Filters the events of the whole application and passes on only the key releases addressed to the
 * focused widget or, without one, to the screen's window.
 */
#include "picking/TeclasDaJanela.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace picking {

TTeclasDaJanela::TTeclasDaJanela(QWidget* tela, std::function<bool(const QKeyEvent*)> trata)
    : QObject(tela), tela_(tela), trata_(std::move(trata))
{
    qApp->installEventFilter(this);
}

bool TTeclasDaJanela::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    QWidget* foco = QApplication::focusWidget();
    // An unaccepted key is offered to the parent widgets in turn; this test lets trata_ see it
    // once.
    if (watched != (foco ? static_cast<QObject*>(foco) : tela_->window()))
        return false;
    return trata_(static_cast<const QKeyEvent*>(event));
}

}  // namespace picking
