#pragma once

// The unit rule, in one place: a quantity typed in a unit becomes a quantity in the product's standard
// unit, and the unit is labelled for the operator. The operations differ in how they apply it; each
// difference is named here:
// - receiving (counted items and occurrences): the unit's DIVIDEMULTIPLICA says how, "D" divides by the
//   unit's factor and anything else multiplies; a factor of 0 or below is refused with a Portuguese text
//   (AppError), never divided by nor multiplied into a zero quantity (QuantidadeNaUnidadePadrao). Its
//   label writes either form (RotuloUnidade), as the unit lookup's rows do.
// - picking and requisitions: always multiply by the factor, whatever DIVIDEMULTIPLICA holds
//   (QuantidadeMultiplicada); the label names the factor only when it is above 1 (RotuloUnidadeMultiplicada).
// - inventory: multiplies (QuantidadeMultiplicada) by the unit's factor as FatorDoInventario reads it: a
//   unit without a factor (0 or none) counts as one standard unit; its label is picking's.

#include <optional>
#include <string>
#include <string_view>

// The separators of the device's number format, for texts that show a quantity.
struct Separadores {
    std::string decimal = ",";
    std::string milhar = ".";
};

// A number with thousands grouped and at most three decimals, without trailing zeros ("###,##0.###").
std::string FormataQuantidade(double valor, const Separadores& separadores);

inline constexpr const char* kFatorUnidadeInvalido =
    "Fator de conversão da unidade inválido: deve ser maior que zero. Verifique o cadastro da unidade.";

// Receiving's conversion.
double QuantidadeNaUnidadePadrao(double qtd, const std::string& divideMultiplica, double fator);

// Picking's and inventory's conversion.
inline double QuantidadeMultiplicada(double qtd, double fator) { return qtd * fator; }

// Inventory's factor of a unit, from the factor stored for it (0 when none is): a unit without a factor
// counts as one standard unit.
inline double FatorDoInventario(double fatorGravado) { return fatorGravado == 0 ? 1 : fatorGravado; }

// The label of a unit: the standard unit's description for the standard unit; for a multiplying unit
// descrVol + " x " + factor + " " + descrVolPadrao; for a dividing one descrVol + " - " + descrVolPadrao +
// " / " + factor; otherwise empty. The factor is written as FormataQuantidade writes it.
std::string RotuloUnidade(bool unidadePadrao, const std::string& descrVol, const std::string& descrVolPadrao,
                          const std::string& divideMultiplica, double fator, const Separadores& separadores);

// The label of a unit that always multiplies: descrVol, followed by " x " + factor + " " + descrVolPadrao
// when the factor is above 1.
std::string RotuloUnidadeMultiplicada(const std::string& descrVol, double fator, const std::string& descrVolPadrao,
                                      const Separadores& separadores);

// The rule of a quantity the operator types, the same on every screen: a unit counted in whole numbers
// (`casasDecimais` 0) takes no decimal mark at all ("12,5", "12.5", "1," and ",5" are refused, never read
// as another number); a unit with decimals takes at most that many after its mark. `unidade` is the unit as
// the screen shows it ("UN", "CAIXA x 12 UNIDADE"): the refusal names its description. Nothing when the text
// is taken (a blank text too: each screen says what an empty quantity means); otherwise the Portuguese text
// that says why it is not.
std::optional<std::string> RecusaDaQuantidade(std::string_view texto, int casasDecimais, std::string_view unidade);
