/*
 * Checks that a list row belongs to a pallet and deletes one counted item of it.
 */
#include "receiving/ProdutosConferidos.h"

#include "core/db/TDMConn.h"
#include "receiving/Pallet.h"

namespace receiving {

bool LinhaDoPallet(const Linha& row, const TPallet& pallet)
{
    return InteiroDaLinha(row, "CODEMP") == pallet.FCodEmp && InteiroDaLinha(row, "NUNOTA") == pallet.FNunota &&
           InteiroDaLinha(row, "ORDEMCARGA") == pallet.FOrdemCarga && InteiroDaLinha(row, "PALLET") == pallet.FNuPallet;
}

void ExcluirProdutoContado(TDMConn& db, const TPallet& pallet, int ASequenciaColTel)
{
    db.transaction([&] {
        SqlQuery q(db, std::string("DELETE FROM TBENTRADASITENSCONFERIDOS WHERE ") + kDaChave +
                           " AND PALLET = :PALLET AND SEQUENCIACOLTEL = :SEQUENCIACOLTEL");
        BindChave(q, pallet.chave());
        // Key, pallet and sequence are matched together: deleting sequence 3 of pallet 2 leaves
        // sequence 3 of pallet 1. No match deletes nothing and raises no error.
        q.bind("PALLET", pallet.FNuPallet).bind("SEQUENCIACOLTEL", ASequenciaColTel);
        q.exec();
    });
}

}  // namespace receiving
