/*
 * Checks the conversion of a counted quantity to the standard unit: "M" multiplies by the factor,
 * "D" divides by it, and both refuse a factor that is not above zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "receiving/RegraUnidade.h"
#include "support/ErrorText.h"

using receiving::QuantidadeNaUnidadePadrao;

TEST(RegraUnidade, MultipliesOrDividesByTheFactorAndRefusesAFactorOfZeroOrBelow)
{
    struct Caso {
        double qtd;
        const char* tipo;
        double fator;
        double esperado;
    };
    // 2 "D" 4 gives 2 / 4 = 0.5. With a type other than "M" or "D" the factor is ignored, so 0 and
    // -1 raise no error.
    for (const Caso& c : {Caso{3, "M", 12, 36}, Caso{2, "D", 4, 0.5}, Caso{5, "M", 1, 5}, Caso{7, "", 0, 7},
                          Caso{7, "X", -1, 7}})
        EXPECT_DOUBLE_EQ(QuantidadeNaUnidadePadrao(c.qtd, c.tipo, c.fator), c.esperado) << c.qtd << c.tipo << c.fator;

    for (const auto& [tipo, fator] : {std::pair{"D", 0.0}, std::pair{"D", -4.0}, std::pair{"M", 0.0}})
        EXPECT_EQ(testsupport::errorOf([&] { QuantidadeNaUnidadePadrao(2, tipo, fator); }),
                  "Fator da unidade inválido (deve ser maior que zero): confira o cadastro da unidade.");
}
