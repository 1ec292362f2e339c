#pragma once

// What a screen test reads back: the toast on screen, the last plain message box of a form, and the
// server methods the scripted server was asked for.
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "support/ScriptedServer.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Widgets.h"

namespace testsupport {

// The text of the toast on screen; empty when none is.
inline QString toastText()
{
    QWidget* t = TLoading::current();
    auto* label = t ? t->findChild<QLabel*>("ToastLabel") : nullptr;
    return label ? label->text() : QString();
}

// How the operator sees the toast with that text on the window: empty when its band is drawn at its own
// colour (the pixel beside the text as the window draws it, and its opacity), else what is drawn instead.
inline QString toastACorPlena(QWidget* janela, const QString& texto)
{
    for (auto* faixa : janela->findChildren<toolkit::RoundRect*>(QStringLiteral("ToastBand"))) {
        auto* rotulo = faixa->findChild<QLabel*>(QStringLiteral("ToastLabel"));
        if (!rotulo || rotulo->text() != texto || !faixa->isVisible())
            continue;
        auto* efeito = qobject_cast<QGraphicsOpacityEffect*>(faixa->graphicsEffect());
        const double opacidade = efeito ? efeito->opacity() : 1.0;
        const QImage tela = janela->grab().toImage();
        const QPoint ponto = faixa->mapTo(janela, QPoint(6, faixa->height() / 2)) * tela.devicePixelRatio();
        const QRgb desenhado = tela.pixel(ponto);
        if (desenhado == faixa->fill() && opacidade >= 1.0)
            return {};
        return QStringLiteral("the toast \"%1\" drawn #%2 for its #%3 (opacity %4)")
            .arg(texto)
            .arg(desenhado, 8, 16, QLatin1Char('0'))
            .arg(faixa->fill(), 8, 16, QLatin1Char('0'))
            .arg(opacidade);
    }
    return QStringLiteral("no toast \"%1\"; now \"%2\"").arg(texto, toastText());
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
