/*
 * Converts typed quantities to the standard unit, writes quantities and unit labels for display,
 * and checks what the operator typed against the decimals a unit takes. The label functions write
 * their factor through FormataQuantidade, with the separators the caller passes.
 * RecusaDaQuantidade leaves the reading of the text to QuantidadeDigitada and
 * MarcaDecimalDigitada, so its verdict follows the same reading of comma and point.
 */
#include "core/data/RegraUnidade.h"

#include <cmath>
#include <cstdio>

#include "core/data/LinhaDados.h"
#include "platform/AppError.h"

double QuantidadeNaUnidadePadrao(double qtd, const std::string& divideMultiplica, double fator)
{
    // NaN compares false with everything and would pass the second test alone, hence isfinite.
    if (!std::isfinite(fator) || fator <= 0)
        throw AppError(kFatorUnidadeInvalido);
    // With a factor of 12, a quantity of 24 gives 2 under "D" and 288 otherwise.
    return divideMultiplica == "D" ? qtd / fator : qtd * fator;
}

std::string FormataQuantidade(double valor, const Separadores& separadores)
{
    if (!std::isfinite(valor))
        return {};
    // Counting in thousandths rounds once for both parts, so 1.9996 becomes 2000 and shows as "2".
    const double milesimos = std::round(std::fabs(valor) * 1000.0);
    // Past this size the number is written without grouping or decimals, which keeps the cast
    // below within the range of long long.
    if (milesimos >= 9.0e15) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", valor);
        return buffer;
    }
    const auto total = static_cast<long long>(milesimos);
    const std::string inteiro = std::to_string(total / 1000);
    // -0.0004 rounds to zero thousandths and shows as "0", not "-0".
    std::string out = (valor < 0 && total != 0) ? "-" : "";
    for (std::size_t i = 0; i < inteiro.size(); ++i) {
        // A separator goes where a multiple of three digits remains: in "1234" before the 2,
        // giving "1.234". At i = 0 none is written, so "123" stays bare.
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            out += separadores.milhar;
        out += inteiro[i];
    }
    // Adding 1000 keeps the leading zeros: a remainder of 5 gives "1005", then "005". Trailing
    // zeros go next, so 500 leaves "5" and 0 leaves no decimal mark.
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

namespace {

// The unit's own description: the label up to its factor ("CAIXA" of "CAIXA x 12 UNIDADE").
std::string descricaoDaUnidade(std::string_view unidade)
{
    // Handles both label forms: "CAIXA - UNIDADE / 12" also gives "CAIXA".
    for (std::string_view corte : {" x ", " - "})
        if (const auto at = unidade.find(corte); at != std::string_view::npos)
            unidade = unidade.substr(0, at);
    while (!unidade.empty() && unidade.front() == ' ')
        unidade.remove_prefix(1);
    while (!unidade.empty() && unidade.back() == ' ')
        unidade.remove_suffix(1);
    return std::string(unidade);
}

}  // namespace

std::optional<std::string> RecusaDaQuantidade(std::string_view texto, int casasDecimais, std::string_view unidade)
{
    std::string_view t = texto;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (t.empty())
        return std::nullopt;
    const std::string digitado = "\"" + std::string(t) + "\"";
    // NaN as the default marks an unreadable text; a default of 0 could not be told from a typed
    // 0.
    if (std::isnan(QuantidadeDigitada(t, std::nan(""))))
        return "Quantidade " + digitado + " inválida: informe somente números.";
    const std::string descricao = descricaoDaUnidade(unidade);
    const std::string quem = descricao.empty() ? std::string("Este campo") : "A unidade " + descricao;
    const std::size_t marca = MarcaDecimalDigitada(t);
    if (marca == std::string_view::npos)
        return std::nullopt;
    if (casasDecimais <= 0)
        return quem + " aceita somente quantidades inteiras: " + digitado + " não foi aceita.";
    // Counted on the trimmed text the mark was found in, as a trailing blank would pass for a
    // digit. "2,75" has size 4 and its mark at 1, so 2 decimals.
    const std::size_t casas = t.size() - marca - 1;
    if (casas > static_cast<std::size_t>(casasDecimais))
        return quem + " aceita até " + std::to_string(casasDecimais) +
               (casasDecimais == 1 ? " casa decimal: " : " casas decimais: ") + digitado + " não foi aceita.";
    return std::nullopt;
}
