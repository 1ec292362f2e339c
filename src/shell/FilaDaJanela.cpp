/*
 * Makes one blocking X11 request, then lets Qt dispatch what has arrived.
 */
#include "shell/FilaDaJanela.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <cstdlib>

#include <xcb/xcb.h>

void LeFilaDaJanela()
{
    // Only the wait matters: the focus reply is freed unread, and free accepts the null a failed
    // request gives.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t* conexao = x11->connection())
            std::free(xcb_get_input_focus_reply(conexao, xcb_get_input_focus(conexao), nullptr));
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}
