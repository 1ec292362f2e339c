#pragma once

// Closing a pick on the server once every picked line was accepted: picking posts one journal row of
// the pick to "SEPARACAOFINALIZA", requisitions the requisition's header row to
// "ATENDEREQUISICAOFINALIZA". A refusal raises the server's STATUS and changes nothing, so the pick
// stays open to be finalised again.

#include <string>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class TConnWS;
class TDMConn;

namespace picking {

// The outcome of a close the server did not refuse.
struct Fechamento {
    bool aceito = false;  // CODSTATUS "100"; false when the reply had no CODSTATUS
    int Nunota = 0;       // requisitions: the header's note and destination operation type
    int CodtipoperDestino = 0;
};

// Posts the close with a client whose connection test passed; the body is the row plus "CODUSU" (the
// operator, a number). Before anything is posted: a pick without journal rows raises
// " Não é possível finalizar separação sem produtos. " (requisitions: without a header row), and a pick
// with a row not yet accepted raises "Existem itens não enviados: finalize novamente para reenviá-los."
// A CODSTATUS other than "100" raises the reply's STATUS.
Fechamento FinalizaSeparacao(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& AConnWS, int codOperador,
                             const TPedido& pick);

}  // namespace picking
