#pragma once

#include <QString>

class QKeyEvent;

// What a key event is to the scanner's reader (TLeitor, TClassificadorLeitura).
namespace teclas {

// A key that can be part of a read: Enter, or a printable character without a command modifier.
bool DeLeitura(const QKeyEvent* key);
// Enter: the Enter keys, or a key that types a carriage return or a line feed.
bool Enter(const QKeyEvent* key);
// Tab on its own: the end of a read for a scanner set up to send it after its codes.
bool Tab(const QKeyEvent* key);
// A key that only modifies the next (Shift and the like, a dead accent, Compose), or one the window system
// could not name (no code, no text) that it sends for a character it composes: a scanner sends them inside a
// read of capitals or accented letters, and they go with it.
bool Modificadora(const QKeyEvent* key);

// The scanner's pace set in the settings' value (whole ms within the classifier's limits), else the default.
int IntervaloDoValor(const QString& valor);

}  // namespace teclas
