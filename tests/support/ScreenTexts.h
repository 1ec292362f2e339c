#pragma once

// What a screen test reads back: the toast on screen, the last plain message box of a form, and the
// server methods the scripted server was asked for.
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "support/ScriptedServer.h"
#include "toolkit/Notificacao.h"

namespace testsupport {

// The text of the toast on screen; empty when none is.
inline QString toastText()
{
    QWidget* t = TLoading::current();
    auto* label = t ? t->findChild<QLabel*>("ToastLabel") : nullptr;
    return label ? label->text() : QString();
}

// The text of the last plain message box of the form (empty when none); the boxes are closed.
inline QString takePlainMessage(QWidget* form)
{
    auto boxes = form->findChildren<QMessageBox*>("PlainMessage");
    QString text = boxes.isEmpty() ? QString() : boxes.last()->text();
    qDeleteAll(boxes);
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
