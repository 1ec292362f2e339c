// The unit rule: a quantity typed in a unit, in the standard unit.
#include <gtest/gtest.h>

#include <vector>

#include "receiving/RegraUnidade.h"
#include "support/ErrorText.h"

using testsupport::errorOf;

TEST(RegraUnidade, MultipliesDividesAndRefusesAFactorOfZeroOrBelow)
{
    struct Caso {
        double qtd;
        const char* dm;
        double fator;
        double esperado;
    };
    for (const Caso& c : std::vector<Caso>{{3, "M", 12, 36}, {3, "D", 12, 0.25}, {3, "", 12, 36}, {2, "M", 1, 2},
                                           {24, "D", 12, 2}, {1.5, "M", 0.5, 0.75}})
        EXPECT_DOUBLE_EQ(QuantidadeNaUnidadePadrao(c.qtd, c.dm, c.fator), c.esperado) << c.dm << " " << c.fator;
    for (double fator : {0.0, -1.0})
        for (const char* dm : {"M", "D"})
            EXPECT_EQ(errorOf([&] { QuantidadeNaUnidadePadrao(3, dm, fator); }), kFatorUnidadeInvalido);
}
