#pragma once

// What the counted-items page's menu offers for the current pallet.

#include <optional>

namespace receiving {

class TPallet;

enum class OpcaoPallet { Abrir, Fechar };

// Receiving pallet by pallet, a real current pallet offers "FECHAR PALLET" while it is open ('A') and
// "ABRIR PALLET" otherwise. Without pallet mode, without a current pallet (a reopening was refused) or on
// pallet 0 there is no pallet option. Thread: any.
std::optional<OpcaoPallet> OpcaoMenuProdutos(const TPallet* pallet, bool recebePorPallet);

}  // namespace receiving
