// The unit rule: a quantity typed in a unit, in the standard unit, and the unit's label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/RegraUnidade.h"
#include "support/ErrorText.h"

using testsupport::errorOf;

// "M" multiplies by the factor and "D" divides by it, so 3 in a unit of 12 gives 36 or 0.25. An
// empty rule multiplies as "M" does.
TEST(RegraUnidade, MultipliesDividesAndRefusesAFactorOfZeroOrBelow)
{
    struct Caso {
        double qtd;
        const char* dm;
        double fator;
        double esperado;
    };
    for (const Caso& c : std::vector<Caso>{{3, "M", 12, 36},
                                           {3, "D", 12, 0.25},
                                           {3, "", 12, 36},
                                           {2, "M", 1, 2},
                                           {24, "D", 12, 2},
                                           {1.5, "M", 0.5, 0.75}})
        EXPECT_DOUBLE_EQ(QuantidadeNaUnidadePadrao(c.qtd, c.dm, c.fator), c.esperado) << c.dm << " " << c.fator;
    // Zero and negative factors are refused with the same text under both rules, so a division by
    // zero never yields a quantity.
    for (double fator : {0.0, -1.0})
        for (const char* dm : {"M", "D"})
            EXPECT_EQ(
                errorOf([&] { QuantidadeNaUnidadePadrao(3, dm, fator); }),
                "Fator de conversão da unidade inválido: deve ser maior que zero. Verifique o cadastro da unidade.");
}

// Inventory's factor: the one stored, and one standard unit for a unit stored without a factor.
TEST(RegraUnidade, InventoryCountsAUnitWithoutAFactorAsOneStandardUnit)
{
    struct Caso {
        double gravado;
        double fator;
    };
    // Only 0 is replaced by 1. The -2 comes back as stored, so callers must not expect this
    // function to correct a negative factor.
    for (const Caso& c : std::vector<Caso>{{0, 1}, {12, 12}, {1, 1}, {0.5, 0.5}, {-2, -2}})
        EXPECT_DOUBLE_EQ(FatorDoInventario(c.gravado), c.fator) << c.gravado;
    // The two functions chained: 0 becomes 1 and 3 * 1 stays 3, where the stored 0 would have
    // wiped out the count.
    EXPECT_DOUBLE_EQ(QuantidadeMultiplicada(3, FatorDoInventario(0)), 3);
}

TEST(RegraUnidade, TheLabelOfAUnit)
{
    // The default separators print a decimal comma and a thousands point, which the expected "2,5"
    // and "1.200" rely on.
    const Separadores br;
    struct Caso {
        bool padrao;
        const char* dm;
        double fator;
        std::string esperado;
    };
    // The standard unit shows its own name whatever the rule and factor. Other units need "M" or
    // "D": an empty rule gives no label here, although it multiplies in QuantidadeNaUnidadePadrao.
    const Caso casos[] = {
        {true, "M", 12, "UNIDADE"},
        {false, "M", 12, "CAIXA x 12 UNIDADE"},
        {false, "M", 2.5, "CAIXA x 2,5 UNIDADE"},
        {false, "M", 1200, "CAIXA x 1.200 UNIDADE"},
        {false, "D", 4, "CAIXA - UNIDADE / 4"},
        {false, "", 12, ""},
        {false, "X", 12, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RotuloUnidade(c.padrao, "CAIXA", "UNIDADE", c.dm, c.fator, br), c.esperado) << c.dm << " " << c.fator;

    // A unit that always multiplies names its factor only above 1.
    EXPECT_EQ(RotuloUnidadeMultiplicada("CAIXA", 12, "UNIDADE", br), "CAIXA x 12 UNIDADE");
    EXPECT_EQ(RotuloUnidadeMultiplicada("FARDO", 2.5, "KG", br), "FARDO x 2,5 KG");
    EXPECT_EQ(RotuloUnidadeMultiplicada("UNIDADE", 1, "UNIDADE", br), "UNIDADE");
    // A factor of 0 shows the bare name, in line with FatorDoInventario counting it as 1.
    EXPECT_EQ(RotuloUnidadeMultiplicada("UNIDADE", 0, "UNIDADE", br), "UNIDADE");
}

TEST(RegraUnidade, ATypedQuantityIsTakenAsTypedOrRefusedNamingTheUnitsRule)
{
    // casas is how many decimals the unit takes; 0 means whole quantities only.
    struct Caso {
        const char* digitado;
        int casas;
        const char* unidade;
        const char* recusa;  // null: taken
    };
    // A point groups thousands in "1.000" but is a decimal point in "12.5", hence refused when
    // casas is 0. An empty text is taken, a lone comma is not. Malformed input gets the "somente
    // números" text before any rule about decimals is named. The label "CAIXA x 12 UNIDADE" is cut
    // to "CAIXA" in the message.
    const std::vector<Caso> casos = {
        {"12", 0, "UN", nullptr},
        {"007", 0, "UN", nullptr},
        {"1.000", 0, "UN", nullptr},  // points that group thousands
        {"", 0, "UN", nullptr},
        {"12,5", 0, "UN", "A unidade UN aceita somente quantidades inteiras: \"12,5\" não foi aceita."},
        {"12.5", 0, "UN", "A unidade UN aceita somente quantidades inteiras: \"12.5\" não foi aceita."},
        {"1,", 0, "UN", "A unidade UN aceita somente quantidades inteiras: \"1,\" não foi aceita."},
        {",5", 0, "CAIXA x 12 UNIDADE", "A unidade CAIXA aceita somente quantidades inteiras: \",5\" não foi aceita."},
        {"3,5", 0, "", "Este campo aceita somente quantidades inteiras: \"3,5\" não foi aceita."},
        {"12,5", 3, "KG", nullptr},
        {"12.5", 3, "KG", nullptr},
        {"1,", 3, "KG", nullptr},
        {",5", 3, "KG", nullptr},
        {"007", 3, "KG", nullptr},
        {"1,2345", 3, "KG", "A unidade KG aceita até 3 casas decimais: \"1,2345\" não foi aceita."},
        {"0,25", 1, "L", "A unidade L aceita até 1 casa decimal: \"0,25\" não foi aceita."},
        {"1,2,3", 3, "KG", "Quantidade \"1,2,3\" inválida: informe somente números."},
        {",", 3, "KG", "Quantidade \",\" inválida: informe somente números."},
        {"3a6", 0, "UN", "Quantidade \"3a6\" inválida: informe somente números."},
        {"-4", 0, "UN", "Quantidade \"-4\" inválida: informe somente números."},
    };
    for (const Caso& c : casos) {
        const std::optional<std::string> recusa = RecusaDaQuantidade(c.digitado, c.casas, c.unidade);
        // For a row that must be refused, value_or turns a wrongly taken quantity into "(taken)",
        // so the comparison fails with a readable value instead of reading an empty optional.
        if (c.recusa)
            EXPECT_EQ(recusa.value_or("(taken)"), c.recusa) << "'" << c.digitado << "' in " << c.unidade;
        else
            EXPECT_FALSE(recusa.has_value())
                << "'" << c.digitado << "' in " << c.unidade << ": " << recusa.value_or("");
    }
}
