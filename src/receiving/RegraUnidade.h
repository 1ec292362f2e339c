#pragma once

// The unit rule of receiving, shared by the counting and the occurrences: a quantity typed in a unit
// becomes the product's standard-unit quantity. 'M' multiplies by the unit's factor, 'D' divides by it;
// any other kind leaves the quantity as typed.

#include <string>

namespace receiving {

// The quantity in the standard unit. A factor of 0 or below is refused (AppError with a Portuguese text)
// instead of dividing by zero or giving a negative quantity. Thread: any.
double QuantidadeNaUnidadePadrao(double qtd, const std::string& divideMultiplica, double fator);

}  // namespace receiving
