#pragma once

// Addresses and sending of the pick lines of the picking and requisition screens: the address written
// into every line of a pick (the dock of the finalisation, or the address of the grouped mode), the dock
// search, the storage-address lookup, the suggested addresses of a requisition, the send state of the
// lines and the sender that posts pending lines one at a time.

#include <string>
#include <vector>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class TConnWS;
class TDMConn;

namespace picking {

inline constexpr const char* kEnderecoNaoInformado = "Endereço não informado corretamente";

// Writes CODEND 0, EDRCODBARRAS = the code and DESCRENDRESUMIDA = the description into every journal
// line of the pick (its load on the picking screen, order, location and task), sent or not, cuts
// included, in one transaction. A blank code: kEnderecoNaoInformado, nothing written.
void AtribuiEnderecosNaFinalizacao(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                   const std::string& ACodigo, const std::string& ADescricao);

// The dock search: GET "SEPARAPESQUISADOCAS" / filter / (status-checked); the whole reply array, status
// record last ("Nenhum dado encontrado" when there is none).
struct TBuscaDocas {
    static Linha GetBuscaDocas(TConnWS& client, const std::string& AFiltroDocas);
    // The docks of a reply: the rows before the status record when its CODSTATUS is 100; otherwise
    // fails with its STATUS.
    static std::vector<Linha> ListaBuscaDocas(const Linha& AReply);
};

// The storage address of a code: downloaded into TBWEND (ENDERECOARMAZEM), then its row as an object;
// an empty object when the code is unknown.
Linha BuscaEndereco(TDMConn& db, TConnWS& client, int codOperador, const std::string& ACodigo);

// The suggested addresses of a requisition's product: "ARMAZENAGEMSUGEREAGRUPADOR" operator / IDPALLET / 0
// / "N" / into TBENDXPALLET, then the addresses of the product and control there (company, product and
// control compared where given), grouped by address with their quantity, by EDRCODBARRAS.
std::vector<Linha> ListaEnderecos(TDMConn& db, TConnWS& client, int codOperador, int ACodemp, int ANunota, int ACodparc,
                                  const std::string& AControle, const std::string& ACodprod,
                                  const std::string& AIdPallet);
std::vector<Linha> AbreConsultaEND(TDMConn& db, int ACodemp, int ANunota, const std::string& AControle,
                                   const std::string& ACodprod, const std::string& ACodRua, int ACodparc);

// The send-state update of the pick's unsent lines (a sent line is never changed): all of them, or those
// of one IDMOBILE / IDPALLET (empty or "0": any). The location is compared only on the picking screen and
// only when not empty.
void AtualizaEnvioItens(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick, const std::string& AEnviado,
                        const std::string& AMotivo, const std::string& AIdMobile = {},
                        const std::string& AIdPallet = {});

// Sends the pending lines of the pick, one at a time, with a client whose connection test passed: a
// start mark the server has not taken yet goes first; then every unsent line becomes pending again and
// each is posted alone to the screen's send method and marked sent ("S"), or refused ("N" with the
// reply's STATUS, "Não Enviado" when the reply has no CODSTATUS), which stops the send with that reason.
// A transport failure leaves the line pending. The lines go with "CODUSU" = the operator's code.
void EnviaItensSeparados(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick,
                         int codOperador);

}  // namespace picking
