/*
 * Converts by the unit's factor: 24 with factor 12 gives 288 for "M" and 2 for "D".
 */
#include "receiving/RegraUnidade.h"

#include <cmath>

#include "platform/AppError.h"

namespace receiving {

double QuantidadeNaUnidadePadrao(double qtd, const std::string& divideMultiplica, double fator)
{
    if (divideMultiplica != "M" && divideMultiplica != "D")
        return qtd;
    // NaN would pass a plain <= 0 test, so isfinite comes first.
    if (!std::isfinite(fator) || fator <= 0)
        throw AppError("Fator da unidade inválido (deve ser maior que zero): confira o cadastro da unidade.");
    return divideMultiplica == "M" ? qtd * fator : qtd / fator;
}

}  // namespace receiving
