#pragma once

#include <QString>

class QKeyEvent;

namespace toolkit {

// Tells a scanner's read from a hand's typing by the pace of its keys, on the key events' own clock. A
// scanner types its keys less than the pace apart (kIntervaloMs unless the settings give another,
// "scanner/intervalms"); a hand never keeps that pace for more than two keys (a fast hand sometimes rolls
// two keys into one another). So kTeclasDaRajada keys in a row at the pace, the Enter counted, are a
// scanner's: from there on the keys are one read until its Enter, whatever its length, and a pause inside
// it (a packet gap, a composed character) shorter than kPausaMs keeps it whole. A key without a time (0) is
// a hand's.
namespace rajada {
inline constexpr int kIntervaloMs = 35;
inline constexpr int kTeclasDaRajada = 3;
// The longest pause inside a read, and the longest wait for its Enter.
inline constexpr int kPausaMs = 400;
// The pace a setting may give, in ms: a faster one would take a scanner's keys for a hand's, a slower one a
// hand's for a scanner's.
inline constexpr int kIntervaloMinimoMs = 10;
inline constexpr int kIntervaloMaximoMs = 90;

// The pace set in the settings' value (whole ms within the limits above), else kIntervaloMs.
int IntervaloDoValor(const QString& valor);

// The key at `instante` follows the one at `anterior` at the scanner's pace.
constexpr bool Seguida(unsigned long long anterior, unsigned long long instante, int intervalo = kIntervaloMs)
{
    return anterior != 0 && instante != 0 && instante >= anterior &&
           instante - anterior < static_cast<unsigned long long>(intervalo);
}
}  // namespace rajada

// A key that can be part of a read: Enter, or a printable character without a command modifier.
bool TeclaDeLeitura(const QKeyEvent* key);
// Enter: the Enter keys, or a key that types a carriage return or a line feed.
bool TeclaEnter(const QKeyEvent* key);
// A key that only modifies the next (Shift and the like, a dead accent, Compose): a scanner sends them
// inside a read of capitals or accented letters.
bool TeclaModificadora(const QKeyEvent* key);

}  // namespace toolkit
