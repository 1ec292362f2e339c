#pragma once

// The end of a dispatch conference: the comparison of what was requested against what was conferred,
// the balance of mixed products, and the upload: the pending conferred items posted one at a time to
// EXPEDEETQDADOCA, then the close EXPEDICAOFINALIZA.

#include <string>
#include <vector>

#include "core/server/EnvioPendentes.h"
#include "dispatch/ExpedicaoComum.h"

class TConnWS;
class TDMConn;

namespace dispatch {

// Whether the work (company and load exact, order 0 = every order of the load) holds a conferred item.
bool PossuiItensConferidos(TDMConn& db, const ChaveDocumento& trabalho);

// The comparison of the conference: the requested rows of the company and the work with the quantity
// conferred of the same product and control (QTDCONF, 0 when nothing was conferred; STATUS "SOLICITADO"),
// and the conferred rows nothing requested (QTDNEG 0, QTDCONF the row's QTDNEG; STATUS "NÃO SOLICITADO").
// Columns CODEMP, ORDEMCARGA, NUNOTA, NUNOTAORIG, CODPROD, DESCRPROD, CONTROLE, CODVOLPRO, CODBARRASPRO,
// QTDNEG, QTDCONF, STATUS.
struct Comparativo {
    std::vector<Linha> solicitados;
    std::vector<Linha> naoSolicitados;
};
Comparativo ComparativoConferencia(TDMConn& db, const ChaveDocumento& pedido);

// Whether a row of the comparison differs: a product requested and not conferred counts too.
bool Diverge(const Linha& row);
// Whether the conference has a difference between requested and conferred.
bool PossuiDiferencas(TDMConn& db, const ChaveDocumento& pedido);

// How a comparison row is drawn.
enum class CorComparativo { NaoSolicitado, Diferente, Igual };
CorComparativo CorDaLinha(const Linha& row);
// CODPROD + four blanks + DESCRPROD, then " " + CONTROLE when there is one, then a line with the
// barcode when it is not the product code.
std::string TextoComparativo(const Linha& row);
// The comparison's title: "Ordem de Carga: 12 - Pedido: 345".
std::string TituloComparativo(int AOrdemCarga, int ANunota);

// The balance of mixed products (QTDMISTURA units of each product make one kit): balanced, or the text
// of the differences (" Produto " + name, a line break, " DIFERENÇA: " + quantity; entries apart by a
// blank line).
struct Balanceamento {
    bool balanceado = true;
    std::string texto;
};
Balanceamento VerificaBalanceamento(TDMConn& db, const ChaveDocumento& pedido);

// Marks the unsent items of the work, and of the pallet label and the item key when each
// is neither empty nor "0", with the reason and the send state, in one transaction.
void SetStatus(TDMConn& db, const ChaveDocumento& trabalho, const std::string& AIDPallet, const std::string& AIdMobile,
               const std::string& AMotivoNaoEnvio, const std::string& AEnviado);

// The reason an item or the close keeps when the server's reply carries no CODSTATUS.
inline constexpr const char* kNaoEnviado = envio::kNaoEnviado;

// Posts the pending items of the work (and of the pallet label, when given) one at a time to
// EXPEDEETQDADOCA, each with "CODUSU": every unsent item is pending again first; "100" marks the item sent,
// another CODSTATUS stops the send with the reply's STATUS ("Não Enviado" when it has none) and leaves the
// item pending, a reply without CODSTATUS marks it "Não Enviado".
void SetServerExpedicao(TConnWS& client, TDMConn& db, const ChaveDocumento& trabalho, const std::string& AIDPallet,
                        int codOperador);

// The number of items of the work the server has not accepted yet.
int ItensNaoEnviados(TDMConn& db, const ChaveDocumento& trabalho);

// Posts the close of the conference to EXPEDICAOFINALIZA (the first item of the work, with "CODUSU"). The
// close goes only when the server accepted every item; a refused or unanswered close raises its text, and
// the conference stays open on the device.
void SetServerFinalizaExpedicao(TConnWS& client, TDMConn& db, const ChaveDocumento& trabalho, int codOperador);

}  // namespace dispatch
