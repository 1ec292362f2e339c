#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

namespace toolkit {

// Tells a scanner's read from a hand's typing by the time between its keys, on the key events' own clock:
// a scanner types a whole code faster than kIntervaloMs between two keys, a hand never does. A run of such
// keys, kTeclasDaLeitura of them or more, is a scanner's read. A key without a time (0) is a hand's.
namespace rajada {
inline constexpr unsigned long long kIntervaloMs = 35;
inline constexpr int kTeclasDaLeitura = 6;
// A scanner's read never stops this long between two of its keys.
inline constexpr unsigned long long kPausaMs = 500;

// The key at `instante` follows the one at `anterior` as a scanner's next key does.
constexpr bool Seguida(unsigned long long anterior, unsigned long long instante)
{
    return anterior != 0 && instante != 0 && instante >= anterior && instante - anterior < kIntervaloMs;
}
}  // namespace rajada

// A key that can be part of a read: Enter, or a printable character without a command modifier.
bool TeclaDeLeitura(const QKeyEvent* key);
// Enter: the Enter keys, or a key that types a carriage return or a line feed.
bool TeclaEnter(const QKeyEvent* key);
// A key that only modifies the next (Shift and the like): a scanner sends them inside a read of capitals.
bool TeclaModificadora(const QKeyEvent* key);

// Message boxes: every box that holds the keys over a window (the in-app message box, the plain message,
// a question, the action sheet) is marked when it is built; while one shows, the scanner's reader refuses
// a read whole and a person's keys answer the box.
void MarcaCaixa(QWidget* caixa);
// A box that stays on screen a moment after it was answered (a sheet sliding away) is unmarked then.
void DesmarcaCaixa(QWidget* caixa);
bool EhCaixa(const QWidget* w);
// The marked box shown over the window (inside it, or a window of its own over it), or null.
QWidget* CaixaAberta(const QWidget* janela);

}  // namespace toolkit
