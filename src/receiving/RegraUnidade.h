#pragma once

// The unit rule of receiving: a quantity typed in a unit becomes a quantity in the product's standard
// unit. The unit's DIVIDEMULTIPLICA says how: "D" divides by the unit's factor, anything else ("M", or
// empty, read as "M") multiplies. A factor of 0 or below is refused with a Portuguese text (AppError),
// never divided by nor multiplied into a zero quantity. Counted items and occurrences use this one rule.

#include <string>

inline constexpr const char* kFatorUnidadeInvalido =
    "Fator de conversão da unidade inválido: deve ser maior que zero. Verifique o cadastro da unidade.";

double QuantidadeNaUnidadePadrao(double qtd, const std::string& divideMultiplica, double fator);

namespace receiving {
using ::QuantidadeNaUnidadePadrao;
}  // namespace receiving
