#include "receiving/RegraUnidade.h"

#include <cmath>

#include "platform/AppError.h"

double QuantidadeNaUnidadePadrao(double qtd, const std::string& divideMultiplica, double fator)
{
    if (!std::isfinite(fator) || fator <= 0)
        throw AppError(kFatorUnidadeInvalido);
    return divideMultiplica == "D" ? qtd / fator : qtd * fator;
}
