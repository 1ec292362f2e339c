#pragma once

// What a screen test reads back: the toast on screen, the last plain message box of a form, and the
// server methods the scripted server was asked for.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "support/ScriptedServer.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Notificacao.h"

namespace testsupport {

// The text of the toast on screen; empty when none is.
inline QString toastText()
{
    QWidget* t = TLoading::current();
    auto* label = t ? t->findChild<QLabel*>("ToastLabel") : nullptr;
    return label ? label->text() : QString();
}

// The texts of the toasts shown while it lives, in order, though each has gone since: a check of a toast
// does not race its time on screen.
class ToastLog : public QObject {
public:
    ToastLog() { qApp->installEventFilter(this); }
    ~ToastLog() override { qApp->removeEventFilter(this); }
    ToastLog(const ToastLog&) = delete;
    ToastLog& operator=(const ToastLog&) = delete;

    QStringList shown;
    // The last one shown; empty when none was.
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ToastLayout"))
            if (auto* label = watched->findChild<QLabel*>("ToastLabel"))
                shown << label->text();
        return false;
    }
};

// The plain message boxes (MostraMensagemSimples) shown in the form's window, oldest first (an answered box is
// freed once control is back in an event loop: it is no longer counted).
inline QList<TKelmShowMessage*> plainMessages(QWidget* form)
{
    QList<TKelmShowMessage*> shown;
    for (TKelmShowMessage* box : form->window()->findChildren<TKelmShowMessage*>(QStringLiteral("PlainMessage")))
        if (box->FVisible())
            shown << box;
    return shown;
}

// The body text a message box shows (empty when it has none).
inline QString messageText(const TKelmShowMessage* box)
{
    const QLabel* body =
        box && box->layer() ? box->layer()->findChild<QLabel*>(QStringLiteral("KELMSHOWBODY")) : nullptr;
    return body ? body->text() : QString();
}

// The text of the last plain message box of the form (empty when none); the boxes are closed.
inline QString takePlainMessage(QWidget* form)
{
    auto boxes = plainMessages(form);
    QString text = boxes.isEmpty() ? QString() : messageText(boxes.last());
    qDeleteAll(form->window()->findChildren<TKelmShowMessage*>(QStringLiteral("PlainMessage")));
    return text;
}

// The server methods of the requests the server received, in order.
inline std::vector<std::string> serverMethods(const ScriptedServer& server)
{
    std::vector<std::string> names;
    for (const auto& r : server.requests())
        names.push_back(r.serverMethod);
    return names;
}

}  // namespace testsupport
