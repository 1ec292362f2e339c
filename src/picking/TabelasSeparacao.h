#pragma once

// The local tables of picking and requisitions and their downloads: headers (the work handed to the
// operator), items of the open pick, and, on the picking screen, the server's picks of the open pick
// into the journal. Each download makes its request with a client whose connection test has passed and
// hands the checked reply to its writer; a refusal or an empty reply fails before anything changes.

#include <string>

#include "picking/DefinicaoSeparacao.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace picking {

// GET of the headers (SEPARACAOCAB / ATENDEREQUISICAOCAB) with the path operator, then the writer.
void GetSeparaOCxNUNOTA(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& AConnWS, int codOperador);
// Replaces every header row with the reply's data rows in one transaction; a data row that lacks a key
// fails and the table keeps the rows it had.
void GravarSeparaOCxNUNOTA(const DefinicaoSeparacao& def, TDMConn& db, const GetReply& reply);

// GET of the items: picking operator/CODEMP/SEQUENCIACOL/ORDEMCARGA/NUNOTA, requisitions
// operator/CODEMP/SEQUENCIACOL/NUNOTA; then the writer.
void GetSeparaITE(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& AConnWS, int codOperador, int ACodemp,
                  int ANunota, int AOrdemCarga, int ASequenciacol);
// Replaces every item row in one transaction. Quantities are read the same on every device.
void GravarSeparaITE(const DefinicaoSeparacao& def, TDMConn& db, const GetReply& reply);

// Picking only: GET of "SEPARACAOITENSSEPARADOS" with operator/CODEMP/SEQUENCIACOL/ORDEMCARGA/NUNOTA/
// LOCALIZACAO/ when the order is not 0, an empty path when it is; then the writer.
void GetSeparaItensSeparados(TDMConn& db, TConnWS& AConnWS, int codOperador, int ACodemp,
                             const std::string& ALocalizacao, int ANunota, int AOrdemCarga, int ASequenciacol);
// The server's picks (all sent, ENVIADO "S") replace the sent rows of the journal in one transaction. A
// row recorded on the device and not yet sent is never deleted or changed; a server pick that carries
// the IDMOBILE of such a row is the same pick and is not added a second time.
void GravarSeparaItensSeparados(TDMConn& db, const GetReply& reply);

}  // namespace picking
