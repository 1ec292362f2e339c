#pragma once

// The finish of a load or note: the count check, the divergence check, the server's status answer and
// the upload of every pallet with its counted items and the note's occurrences. Nothing here writes a
// local table: counted items, pallets and occurrences stay as they are whether the send succeeds or
// fails.

#include <string>

#include "receiving/EntradaComum.h"

class TConnWS;
class TDMConn;

namespace receiving {

class TPallet;

// The counted items of the note (the four key values, every pallet); "Nenhuma conferencia realizada"
// when there is none. Thread: any.
void VerificaContagem(TDMConn& db, const ChaveDocumento& chave);

// The screen switches of the finish, CONFEREENTRADA / BTFINALIZAR / "VALIDA COMPARATIVO" and
// CONFEREENTRADA / BTFINALIZARCOMPARATIVO / "GERA OCORRÊNCIA DE NÃO SOLICITADO"; a failed reading is off.
bool ValidaComparativoLigado(TDMConn& db);
bool GeraOcorrenciaNaoSolicitadoLigado(TDMConn& db);

// True when the switch CONFEREENTRADA / BTFINALIZAR / "VALIDA COMPARATIVO" is on (a failed reading
// counts as off) and the note's comparison holds a divergence. Thread: any.
bool ValidaComparativoDivergente(TDMConn& db, const ChaveDocumento& chave);

// GET "ENTRADASSTATUSCARGANOTA" operator/company/load/note/sequence/: the last element's CODSTATUS must
// be 100, otherwise its STATUS text is raised. Thread: a worker.
void VerificaStatusCargaNota(TConnWS& client, int codOperador, const ChaveDocumento& chave);

// The body of "ENTRADASFINALIZA". Pallet mode: one object per pallet of the note that holds counted
// items, in pallet order (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, STATUS as the table holds them,
// CODOPERADOR as text, ROWSITE). Without pallets: one object of pallet 0, its key values as text. The last
// object carries ROWSOCO when the note has occurrences; every row array ends with {"STATUS":"OK"}.
// A body that would hold no object is refused with a text: nothing is sent. Thread: any.
Linha MontaCorpoFinaliza(TDMConn& db, const ChaveDocumento& chave, bool porPallet, int codOperador);

// The worker's body of the finish: the status answer, the body, then the POST. A reply without CODSTATUS
// is done; a CODSTATUS other than 100 raises the reply's STATUS. Thread: a worker, with its own client.
void EnviaContagem(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& chave);

// In pallet mode a count needs a real pallet: on pallet 0 (where the finish leaves the screen) the
// operator is asked to open or choose one, and nothing may be recorded. Thread: any.
void VerificaPalletDaContagem(bool porPallet, const TPallet& pallet);

}  // namespace receiving
