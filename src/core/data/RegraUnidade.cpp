#include "core/data/RegraUnidade.h"

#include <cmath>
#include <cstdio>

#include "platform/AppError.h"

double QuantidadeNaUnidadePadrao(double qtd, const std::string& divideMultiplica, double fator)
{
    if (!std::isfinite(fator) || fator <= 0)
        throw AppError(kFatorUnidadeInvalido);
    return divideMultiplica == "D" ? qtd / fator : qtd * fator;
}

std::string FormataQuantidade(double valor, const Separadores& separadores)
{
    if (!std::isfinite(valor))
        return {};
    const double milesimos = std::round(std::fabs(valor) * 1000.0);
    if (milesimos >= 9.0e15) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", valor);
        return buffer;
    }
    const auto total = static_cast<long long>(milesimos);
    const std::string inteiro = std::to_string(total / 1000);
    std::string out = (valor < 0 && total != 0) ? "-" : "";
    for (std::size_t i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            out += separadores.milhar;
        out += inteiro[i];
    }
    std::string decimais = std::to_string(1000 + total % 1000).substr(1);
    while (!decimais.empty() && decimais.back() == '0')
        decimais.pop_back();
    if (!decimais.empty())
        out += separadores.decimal + decimais;
    return out;
}

std::string RotuloUnidade(bool unidadePadrao, const std::string& descrVol, const std::string& descrVolPadrao,
                          const std::string& divideMultiplica, double fator, const Separadores& separadores)
{
    if (unidadePadrao)
        return descrVolPadrao;
    if (divideMultiplica == "M")
        return descrVol + " x " + FormataQuantidade(fator, separadores) + " " + descrVolPadrao;
    if (divideMultiplica == "D")
        return descrVol + " - " + descrVolPadrao + " / " + FormataQuantidade(fator, separadores);
    return {};
}

std::string RotuloUnidadeMultiplicada(const std::string& descrVol, double fator, const std::string& descrVolPadrao,
                                      const Separadores& separadores)
{
    std::string t = descrVol;
    if (fator > 1)
        t += " x " + FormataQuantidade(fator, separadores) + " " + descrVolPadrao;
    return t;
}
