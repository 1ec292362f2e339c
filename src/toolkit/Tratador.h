#pragma once

// The one way a handler runs: a signal connected here (LigaGuardado: a control's, a page's, a timer's),
// and what the toolkit runs for the program (an option of the action sheet, a button of the message box, a
// tap on a row of a list) or a screen's own entry that is no signal (an event filter's tap, the Back key),
// through ExecutaTratador. The shell installs its guard once (a failure is shown as the screen's
// own error); until then a failure is only logged. No handler runs any other way, so none can be
// registered unguarded.

#include <QObject>

#include <cstddef>
#include <functional>
#include <tuple>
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

template <class Handler, class Argumentos, class Indices> struct AceitaPrefixo;
template <class Handler, class Argumentos, std::size_t... I>
struct AceitaPrefixo<Handler, Argumentos, std::index_sequence<I...>>
    : std::is_invocable<const Handler&, std::tuple_element_t<I, Argumentos>...> {
};

// Calls the handler with the longest run of the signal's first arguments it takes, as a connection to a
// slot does (all of them, some, or none). A template of its own, so that each call is checked only for
// the handler's own type.
template <std::size_t N, class Handler, class Argumentos> void ChamaCom(const Handler& tratador, const Argumentos& a)
{
    if constexpr (AceitaPrefixo<Handler, Argumentos, std::make_index_sequence<N>>::value)
        [&]<std::size_t... I>(std::index_sequence<I...>) { tratador(std::get<I>(a)...); }
    (std::make_index_sequence<N>{});
    else
    {
        static_assert(N > 0, "o tratador não aceita os argumentos do sinal");
        if constexpr (N > 0)
            ChamaCom<N - 1>(tratador, a);
    }
}

template <class Handler, class... Args> void Chama(const Handler& tratador, const Args&... argumentos)
{
    ChamaCom<sizeof...(Args)>(tratador, std::tuple<const Args&...>(argumentos...));
}

}  // namespace detalhe

// Connects a signal to a handler of `receptor` (the connection goes with it) that runs through the guard,
// for `contexto`'s screen: a part of a screen whose failures are those of the screen it serves. The
// handler takes the signal's arguments, the first of them, or none.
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
