/*
 * Checks, from a table of cases, which option the counted-items menu offers: close for a pallet of
 * status "A", open for "F" or a blank status, and none for pallet number 0, outside pallet mode or
 * without a pallet.
 */
#include <gtest/gtest.h>

#include <optional>

#include "receiving/OpcoesPallet.h"
#include "receiving/Pallet.h"

using namespace receiving;

TEST(OpcaoMenuProdutos, OnlyARealPalletInPalletModeHasAnOptionAndItFollowsItsStatus)
{
    struct Case {
        int numero;
        const char* status;
        bool recebePorPallet;
        std::optional<OpcaoPallet> opcao;
    };
    const Case cases[] = {
        {2, "A", true, OpcaoPallet::Fechar}, {2, "F", true, OpcaoPallet::Abrir}, {2, "", true, OpcaoPallet::Abrir},
        {2, "A", false, std::nullopt},       {0, "", true, std::nullopt},
    };
    for (const auto& c : cases) {
        TPallet pallet;
        // Pallet number 0, the last argument, is the one used when counting without pallets.
        pallet.SetId(3, 0, 500, 2, c.numero);
        pallet.FStatus = c.status;
        EXPECT_EQ(OpcaoMenuProdutos(&pallet, c.recebePorPallet), c.opcao) << c.numero << c.status;
    }
    EXPECT_EQ(OpcaoMenuProdutos(nullptr, true), std::nullopt) << "no current pallet";
}
