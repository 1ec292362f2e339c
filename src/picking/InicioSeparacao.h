#pragma once

// The start mark of a pick on the picking and requisition screens: the body posted to the screen's
// start-mark method, and the mark kept on the device (TBSEPARAINICIOPENDENTE) until the server accepts
// it. The confirmation posts it after a line is recorded; the sender posts a kept one before the first
// line.

#include <nlohmann/json.hpp>
#include <string>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class TConnWS;
class TDMConn;

namespace picking {

// The start-mark body: one object of texts CODEMP, NUNOTA, ORDEMCARGA (picking), LOCALIZACAO,
// SEQUENCIACOL, CODOPERADOR, POSSUIPRODUTO.
nlohmann::ordered_json CorpoInicioSeparacao(const DefinicaoSeparacao& def, const TPedido& pick, int codOperador,
                                            const std::string& APossuiProduto);
// POST of the body to the screen's start-mark method. A reply without STATUS: "Não foi possível Alterar o
// Inicio da Separação"; a CODSTATUS other than 100: its STATUS.
void PostSeparacaoSetDhInicio(const DefinicaoSeparacao& def, TConnWS& client, const nlohmann::ordered_json& body);

// The start mark after the journal of the pick changed: no line posts POSSUIPRODUTO "N", exactly one "S",
// more post nothing. A mark the server did not take is kept on the device (TBSEPARAINICIOPENDENTE) and
// the failure raised; a mark it took replaces any kept one.
void AtualizaInicioSeparacao(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick,
                             int codOperador);
// Posts the kept start mark of the pick, if any, and forgets it once the server took it; a failure is
// raised and the mark stays kept. The sender runs it before the first line.
void ReenviaInicioPendente(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick);
bool InicioPendente(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick);

}  // namespace picking
