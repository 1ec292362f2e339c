/*
 * Picks the single pallet action to offer, testing the pointer for null before reading the
 * pallet's number or status.
 */
#include "receiving/OpcoesPallet.h"

#include "receiving/Pallet.h"

namespace receiving {

std::optional<OpcaoPallet> OpcaoMenuProdutos(const TPallet* pallet, bool recebePorPallet)
{
    if (!recebePorPallet || !pallet || pallet->FNuPallet == 0)
        return std::nullopt;
    return pallet->FStatus == "A" ? OpcaoPallet::Fechar : OpcaoPallet::Abrir;
}

}  // namespace receiving
