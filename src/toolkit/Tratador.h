#pragma once

// The one way a handler runs: a control's signal connected here (LigaGuardado), and what the toolkit runs
// for the program (an option of the action sheet, a button of the message box, a screen's one-shot timer,
// a tap on a row of a list) or a screen's own entry that is no signal (an event filter's tap, the Back
// key), through ExecutaTratador. The shell installs its guard once (a failure is shown as the screen's
// own error); until then a failure is only logged. No handler runs any other way, so none can be
// registered unguarded.

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace toolkit {

// Runs the handler for the control `contexto` (the screen's failure display is found from it); it lets
// no exception through.
using GuardaDeTratador = void (*)(QObject* contexto, const std::function<void()>& tratador) noexcept;

// Installs the guard; a second call changes nothing. Main thread only.
void InstalaGuarda(GuardaDeTratador guarda);

// Runs the handler through the installed guard. Main thread only.
void ExecutaTratador(QObject* contexto, const std::function<void()>& tratador) noexcept;

namespace detalhe {

// Calls the handler with the signal's arguments, or with none when it takes none. A template of its own,
// so that the call without arguments depends on the handler's type and is not checked for a handler
// that takes them.
template <class Handler, class... Args> void Chama(const Handler& tratador, const Args&... argumentos)
{
    if constexpr (std::is_invocable_v<const Handler&, const Args&...>)
        tratador(argumentos...);
    else
        tratador();
}

}  // namespace detalhe

// Connects a signal to a handler of `receptor` (the connection goes with it) that runs through the guard,
// for `contexto`'s screen: a part of a screen whose failures are those of the screen it serves. The
// handler takes the signal's arguments, or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection LigaGuardado(Sender* emissor, Signal sinal, QObject* receptor, QObject* contexto,
                                     Handler tratador, Qt::ConnectionType tipo = Qt::AutoConnection)
{
    return QObject::connect(
        emissor, sinal, receptor,
        [contexto, tratador = std::move(tratador)](const auto&... argumentos) {
            ExecutaTratador(contexto, [&] { detalhe::Chama(tratador, argumentos...); });
        },
        tipo);
}

// The same for a handler of `contexto` itself: the connection goes with it.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection LigaGuardado(Sender* emissor, Signal sinal, QObject* contexto, Handler tratador,
                                     Qt::ConnectionType tipo = Qt::AutoConnection)
{
    return LigaGuardado(emissor, sinal, contexto, contexto, std::move(tratador), tipo);
}

}  // namespace toolkit
