#pragma once

#include <QString>

// Input formats of the on-screen keyboard. The format picks the layout (letters for ttTexto; letters for
// ttCodigo too, the codes' "/" in place of the comma, for the scan fields whose labels read "PLT 000060/601";
// the numeric pad for every other one, with a decimal comma for ttFloat) and what happens to the value at
// opening.
// The keys type as hardware keys do: what a field accepts is its own validator's. The document and
// phone formats carry no mask: they type as ttInteger.
enum TTecTypeFormat { ttFloat, ttInteger, ttCPF, ttCNPJ, ttCelular, ttTelefone, ttData, ttCEP, ttTexto, ttCodigo };

// The characters of the text that are digits 0-9, in order.
QString SomenteNumeros(const QString& text);

// The text cut to its first `count` characters, then padded on the right with "0" up to `count`.
QString CompletaZeros(const QString& text, int count);

// The value shown when the keyboard opens on a field. Only ttFloat changes a non-blank text: the part
// after the first decimal separator is cut or padded to `casasDecimais` digits (not rounded); a text
// without separator gets the separator and that many zeros.
QString TextoAoAbrir(TTecTypeFormat format, const QString& text, int casasDecimais, const QString& separador);
