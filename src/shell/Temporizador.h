#pragma once

// The screens' one-shot timers: a scan handed on a moment after its last key, a list refreshed after a
// pause, a send held until the screen is free.

#include <functional>

class QTimer;
class QWidget;

namespace telaui {

// How long a scan field waits after its last change before it hands the code on: a scanner types a whole
// code well inside it, a person typing on the keys pauses longer.
inline constexpr int kAtrasoDaLeitura = 450;

// A one-shot timer owned by `dono`, named for the tests, that fires at its interval to the millisecond. It
// stops itself before it acts, so the action may start it again; a failure of the action reaches a plain
// message over `dono`.
QTimer* timerUnico(QWidget* dono, const char* nome, int intervalo, std::function<void()> acao);

}  // namespace telaui
