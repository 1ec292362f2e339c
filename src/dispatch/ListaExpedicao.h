#pragma once

// The dispatch work: the loads and loose orders offered to the operator (EXPEDICAOCAB into
// TBEXPEDEIDPCAB), the orders of a load, the order header, and the requested items of the conference
// (EXPEDICAOITE into TBEXPEDEITE) with the list of what was conferred so far.

#include <string>
#include <vector>

#include "dispatch/ExpedicaoComum.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace dispatch {

// Replaces TBEXPEDEIDPCAB with the reply's data rows and drops the journal rows of work the server no
// longer offers, all in one transaction: a failed or cut-off download changes nothing. Journal rows of
// work still offered are kept, sent or not. Thread: the listing worker.
void GravarExpedeOCxNUNOTA(TDMConn& db, const GetReply& reply);
// GET "EXPEDICAOCAB" / operator, then GravarExpedeOCxNUNOTA.
void GetExpedeOCxNUNOTA(TConnWS& client, TDMConn& db, int codOperador);

// The work list: one line per load (NUNOTA 0) and per loose order, the operator's and the unassigned
// ones, restricted to that load or loose order when the number is not 0; in conference first, then the
// newest release (DHENVIO as a date and time) first; at most 50 lines. Columns CODEMP, EMP_NOMEFANTASIA,
// ORDEMCARGA, NUNOTA, SEQUENCIACOL, DTENVIO, HRENVIO, CODENDDOCA, DESCRENDRESUMIDA, CODPARC, NOMEPARC,
// CODSTATUSCOL, PLACA, MARCAMODELO.
std::vector<Linha> AbreConsultaOCExpedicao(TDMConn& db, int codOperador, int AOrdemcargaNunota);

// What the work-list line shows.
struct TextosLinhaOC {
    std::string badge;   // "PEDIDO\r" + NUNOTA or "CARGA\r" + ORDEMCARGA
    std::string dthr;    // DTENVIO + " " + HRENVIO
    std::string status;  // " EM CONFERÊNCIA " for CODSTATUSCOL "6"
    std::string parc;    // CODPARC + four blanks + NOMEPARC, empty without a partner
    std::string doca;    // DESCRENDRESUMIDA when a dock is set
    std::string placa;
    std::string marcaModelo;
};
TextosLinhaOC TextosDaLinhaOC(const Linha& row);

// Whether the load holds orders: the NUNOTA of the first header row of these keys (0 = any) is not 0.
bool PossuiFILHO(TDMConn& db, int codOperador, int ACodemp, int AOrdemCarga, int ANunota);

// What tapping a work-list line does.
enum class EscolhaLinha { AbreCargaInteira, ListaPedidos, AbrePedido, Nada };
EscolhaLinha EscolhaDaLinha(int AOrdemCarga, int ANunota, bool APossuiNunota);

// The orders of a load, by SEQCARGA, NUNOTA, CODPARC.
std::vector<Linha> AbreConsultaPedidos(TDMConn& db, int AOrdemCarga);

// The partner name of the first header row of the conference (GetDadosPedido); empty when none.
std::string NomeParcPedido(TDMConn& db, const ChaveDocumento& chave);

// The title of a conference: "Ordem de Carga: 12 - Pedido: 345", "Ordem de Carga: 12", "Pedido: 345".
std::string TituloPedido(int AOrdemCarga, int ANunota);

// The number of volumes of a conference: each volume once, each item outside a volume as one.
int QTDVOL(TDMConn& db, const ChaveDocumento& chave);

// Replaces TBEXPEDEITE with the reply's data rows in one transaction.
void GravarExpedeITE(TDMConn& db, const GetReply& reply);
// GET "EXPEDICAOITE" / operator / CODEMP / ORDEMCARGA / NUNOTA, then GravarExpedeITE.
void GetExpedeITE(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& chave);

// The product list: the volumes (highest number first), then the goods outside volumes grouped by
// product, control (kinds S and N), unit and occurrence, of the work (DoTrabalho).
std::vector<Linha> AbreConsultaProdutos(TDMConn& db, const ChaveDocumento& trabalho);

// The badge of a product-list line: QTDNEG alone, or PALLETS + " x " + QTDNEG when every scan of the group
// came from a pallet label, or PALLETS + " x " + the labelled quantity + " + " + QTDNEGPALLETQUE when
// both kinds were scanned.
std::string BadgeProduto(const Linha& row);

}  // namespace dispatch
