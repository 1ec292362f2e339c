/*
 * Filters the application's events so that requests for the platform keyboard are dropped while
 * automatic showing is off; explicit showing and hiding go straight to the input method, whatever
 * that switch says.
 */
#include "toolkit/VirtualKeyboard.h"
#include "toolkit/FiltrosAplicacao.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>

namespace vkeyboard {

namespace {

// Swallows the widgets' requests for the software input panel while automatic showing is off.
class RequestFilter : public QObject {
public:
    bool always = true;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!always && event->type() == QEvent::RequestSoftwareInputPanel)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

RequestFilter* filter()
{
    // Built on first use, when the application object must already exist: it becomes the filter's
    // parent and deletes it.
    static RequestFilter* instance = [] {
        auto* f = new RequestFilter;
        f->setParent(QCoreApplication::instance());
        toolkit::InstalaFiltro(f, toolkit::LugarDoFiltro::PedidoDeTeclado);
        return f;
    }();
    return instance;
}

}  // namespace

void setAutoShow(bool always) { filter()->always = always; }

bool autoShow() { return filter()->always; }

void show() { QGuiApplication::inputMethod()->show(); }

void hide() { QGuiApplication::inputMethod()->hide(); }

}  // namespace vkeyboard
