#pragma once

// The counted products list of the current pallet: deleting one counted item from its row menu. The
// sequences of the remaining items are not renumbered; the next item still takes the highest + 1.

#include "receiving/EntradaComum.h"

class TDMConn;

namespace receiving {

class TPallet;

// The row belongs to the pallet (CODEMP, NUNOTA, ORDEMCARGA and PALLET match); otherwise the screen
// refuses it with "Dados de produto incorreta".
bool LinhaDoPallet(const Linha& row, const TPallet& pallet);

// Deletes the counted item of the pallet with that SEQUENCIACOLTEL, in one transaction.
void ExcluirProdutoContado(TDMConn& db, const TPallet& pallet, int ASequenciaColTel);

}  // namespace receiving
