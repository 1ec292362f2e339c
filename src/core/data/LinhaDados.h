#pragma once

// The one reader of row values: the members of a reply row or of a local row (RegistroParaJSON) read as
// text, as a whole number or as a decimal number, the same on every device and in every operation.
//
// The rule:
// - text: a text as it is; a whole number as its digits; a decimal number as the shortest text that reads
//   back as the same number, in plain digits with a point ("10.0" is "10", 12.5 is "12.5"); true or false;
//   an absent member or a JSON null is empty.
// - whole number: a JSON number without fraction ("10", 10.0, 1e3); a text of one, blanks around it ignored,
//   also with a fraction of zeros after a point or a comma ("10.0", "10,0") or written as a decimal that is
//   whole ("1e3"). No value is narrowed: one outside the range of the result is refused.
// - decimal number: a JSON number; a text read by StrParaFloat (a point or a comma is the decimal mark,
//   "1e3" is 1000; a thousands separator makes it no number).
// - A number read as a double (every decimal, and a whole number written as a decimal) is a number only
//   while its whole part has at most 15 digits (ParteInteiraExata): beyond, the double may hold another
//   whole part than the one written. A whole number written in plain digits is read exactly instead, to
//   the range of 64 bits.
// - An absent member, a JSON null and a blank text read 0 as a number. Any other value where a number
//   belongs ("abc", 25 digits, 1e15 as a decimal, 10.5 as a whole number, true) is refused with an
//   AppError naming the value and the field: "'abc' não é um valor inteiro válido (NUNOTA)", "'abc' não é
//   um valor decimal válido (QUANTIDADE)". The reply (or the step) that holds it is then refused as a whole: callers
//   read every value before they store anything.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Linha = nlohmann::ordered_json;

// The shortest text that reads back as the number, in plain digits with a point below 1e21 and from 1e-7
// up ("10", "12.5", "0.0001"), in exponent form beyond.
std::string TextoDoDecimal(double value);

// Whether a double holds the number's whole part exactly as the rule above takes it: a finite number whose
// whole part has at most 15 digits (below 1e15 in magnitude).
bool ParteInteiraExata(double value);

// A JSON value as text, by the rule above.
std::string TextoDoValor(const nlohmann::ordered_json& value);

// A text as a whole number or a decimal number by the rule above; nothing when it is none (a blank text is
// none here: the field readers below read it as 0).
std::optional<std::int64_t> InteiroDoTexto(std::string_view text);
std::optional<double> DecimalDoTexto(std::string_view text);

// The same, for a value named by its field: a blank text reads 0, any other text that is no number throws
// the refusal naming the field.
std::int64_t InteiroDoCampo(std::string_view text, std::string_view campo);
double DecimalDoCampo(std::string_view text, std::string_view campo);

// The refusal texts.
std::string TextoInteiroInvalido(std::string_view valor, std::string_view campo);
std::string TextoDecimalInvalido(std::string_view valor, std::string_view campo);

// The members of a row. A row that is no object has no members.
std::string TextoDaLinha(const Linha& row, std::string_view key);
std::int64_t Inteiro64DaLinha(const Linha& row, std::string_view key);
// A whole number that must fit an int (the local keys and codes); one beyond is refused, never narrowed.
int InteiroDaLinha(const Linha& row, std::string_view key);
double DecimalDaLinha(const Linha& row, std::string_view key);
// The same for a member already found (nullptr: the row has none). A row of a known layout finds its
// member at its place among the members, or by its name when another stands there.
const Linha* MembroNoLugar(const Linha& row, std::string_view key, std::size_t lugar);
std::string TextoDoMembro(const Linha* value);
std::int64_t Inteiro64DoMembro(const Linha* value, std::string_view key);
int InteiroDoMembro(const Linha* value, std::string_view key);
double DecimalDoMembro(const Linha* value, std::string_view key);

// What the operator types in a quantity field, read as Brazilian Portuguese with the marks it is typed
// with: the comma is the decimal mark and points group the thousands ("1.234,5", "1.000", "2,5"); a single
// point that groups nothing is read as the decimal mark a hardware keypad types ("1.5", "0.25"). A blank
// text, and any text that is none of these ("1,2,3", "1.23.4"), gives the default. A number the program
// shows is never read back through this: it keeps its value.
double QuantidadeDigitada(std::string_view texto, double padrao);
// Where the decimal mark of a typed quantity stands in the text as QuantidadeDigitada reads it (the comma, or
// a single point that groups nothing); npos when the text has none.
std::size_t MarcaDecimalDigitada(std::string_view texto);
