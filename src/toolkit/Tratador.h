#pragma once

// The one way the toolkit runs a handler the program gave it: an option of the action sheet, a button of
// the message box, a screen's one-shot timer, a tap on a row of a list. The shell installs its guard once
// (a failure is shown as the screen's own error); until then a failure is only logged. No handler given
// to those controls runs any other way, so none can be registered unguarded.

#include <QObject>

#include <functional>
#include <utility>

namespace toolkit {

// Runs the handler for the control `contexto` (the screen's failure display is found from it); it lets
// no exception through.
using GuardaDeTratador = void (*)(QObject* contexto, const std::function<void()>& tratador) noexcept;

// Installs the guard; a second call changes nothing. Main thread only.
void InstalaGuarda(GuardaDeTratador guarda);

// Runs the handler through the installed guard. Main thread only.
void ExecutaTratador(QObject* contexto, const std::function<void()>& tratador) noexcept;

// Connects a signal to a handler that runs through the guard, for `contexto`'s screen; the connection
// goes with `contexto`.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection LigaGuardado(Sender* emissor, Signal sinal, QObject* contexto, Handler tratador)
{
    return QObject::connect(emissor, sinal, contexto, [contexto, tratador = std::move(tratador)] {
        ExecutaTratador(contexto, tratador);
    });
}

}  // namespace toolkit
