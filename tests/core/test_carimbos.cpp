// The quantities a scan is recorded with, the same for every operation that scans.
#include <gtest/gtest.h>

#include "core/data/Carimbos.h"

// A label's figures pass through, QTD to QTDNEGVOA and QTDVOA to QTDNEG.
TEST(QuantidadesLidas, ALabelBringsItsOwnQuantitiesAnyOtherReadCountsOneOfItsUnit)
{
    struct Caso {
        const char* nome;
        bool etiqueta;
        double qtd, qtdVoa, fator;
        double qtdNegVoa, qtdNeg;
    };
    const Caso casos[] = {
        {"a pallet label: its QTD in the unit read, its QTDVOA in the base unit", true, 4, 48, 12, 4, 48},
        {"a pallet label with fractions", true, 2.5, 7.5, 3, 2.5, 7.5},
        {"a product read of a box of 12", false, 4, 48, 12, 1, 12},
        {"a product read of the base unit", false, 0, 0, 1, 1, 1},
        {"a product read of a unit with a fractional factor", false, 0, 0, 0.25, 1, 0.25},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The box of 12 gets the same 4 and 48 as the first label, yet must give 1 and 12: without
        // a label the quantities passed in are ignored and the result is one unit and its factor.
        const QuantidadesDaLeitura q = QuantidadesLidas(c.etiqueta, c.qtd, c.qtdVoa, c.fator);
        EXPECT_DOUBLE_EQ(q.QTDNEGVOA, c.qtdNegVoa);
        EXPECT_DOUBLE_EQ(q.QTDNEG, c.qtdNeg);
    }
}
