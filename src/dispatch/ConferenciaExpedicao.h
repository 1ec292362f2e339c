#pragma once

// A scan at dispatch: the request of the scanned code (EXPEDICAOCODBARRAS, or a cut label through
// SEPARACAOCODBARRASITENSSEPARADOS) into the scratch table TBVOACOLETANDO, the screen switches that
// refuse or confirm scans, the item being composed, its check against what the conference requests,
// its recording in the journal TBEXPEDEITENSEXPEDIDOS and the conference's start mark
// (EXPEDICAOSETDHINICIO). Also the product search by name (SEPARAPESQUISAPROD).

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/server/UrlPath.h"
#include "dispatch/ExpedicaoComum.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace dispatch {

// The screen name of the dispatch switches in TBCFTEL.
inline constexpr const char* kTelaConferencia = "CONFERESAIDA";
// The upper-cased names of the two scan edits, as the scan's origin.
inline constexpr const char* kOrigemProduto = "EDCODBARRAS";
inline constexpr const char* kOrigemVolume = "EDCODBARRASVOLUME";

// A switch of the dispatch screen; a failed lookup counts as off.
bool ChaveAtiva(TDMConn& db, const std::string& OBJETO, const std::string& OBJETIVO);

// The path of EXPEDICAOCODBARRAS: operator / code / load or 0 / order or 0 / " " / " " / 0 / product /.
// The load goes only for a whole load (NUNOTA 0).
UrlPath CaminhoCodBarras(int codOperador, const std::string& ACodBarras, int ACodprod, int ANunota, int AOrdemCarga);
// Replaces TBVOACOLETANDO with the reply's data rows, in one transaction.
void GravarVolumesColetando(TDMConn& db, const GetReply& reply);
// GET of the scanned code (trimmed), then GravarVolumesColetando.
void GetExpedeCodBarras(TConnWS& client, TDMConn& db, int codOperador, const std::string& ACodBarras, int ACodprod,
                        int ANunota, int AOrdemCarga);

// The path of SEPARACAOCODBARRASITENSSEPARADOS: operator / code / company / load or 0 / order or 0 / "" /.
UrlPath CaminhoCodBarrasCorte(int codOperador, const std::string& ACodBarras, int ACodemp, int ANunota,
                              int AOrdemCarga);
void GetCodBarrasCorte(TConnWS& client, TDMConn& db, int codOperador, const std::string& ACodBarras,
                       const ChaveDocumento& lista);

// The refusal the switches make of the scan now in the scratch table (the text of the "VALIDAÇÃO" box),
// or nothing when the scan goes on to the panel.
std::optional<std::string> RecusaDoScan(TDMConn& db, const ChaveDocumento& pedido, const std::string& origem);

// The item being composed from the first scratch row.
struct ItemExpedicao {
    Linha linha = Linha::object();  // the first scratch row
    std::string CODPROD, DESCRPROD, TIPCONTEST, USALOTEDTVAL, CODVOLPADRAO, DESCRVOLPADRAO;
    int NUNOTA = 0, NUNOTAORIG = 0, SEQUENCIAORIG = 0;
    std::string CODPARC, RAZAOSOCIAL, IDPALLET, CODBARRA;
    double QTD = 0, QTDVOA = 0;
    std::string CONTROLE;
    Linha linhaUnidade = Linha::object();
    std::string CODVOL, DESCRVOL;
    double QUANTIDADE = 0;
    double QTDNEGVOA = 0, QTDNEG = 0;
    std::string IDMOBILE;
    std::string EDRCODBARRAS, DESCRENDRESUMIDA;
    bool corte = false;
    std::string origem;
    bool loteProposto = false;  // the lot came from the requested items (the lot button is enabled)
    Linha linhaLote = Linha::object();

    bool etiqueta() const { return TemEtiqueta(IDPALLET); }
    // The unit as the panel shows it: DESCRVOL, and for a factor above 1 " x " + factor + " " + DESCRVOLPADRAO.
    std::string TextoUnidade() const;
    // Kinds of control: with a control of its own (P, S, V, I), with a lot (L, E), without (N, O, C).
    bool usaControle() const;
    bool usaLote() const;
    // The quantity typed in the panel (points removed, then read as a number; 0 when none).
    void DefineQuantidade(const std::string& texto);
};

// Composes the item of the first scratch row (the panel's values). A pallet label already in the journal
// (of any conference) raises etiquetaRepetida. The lot of a lot-controlled product without one is
// proposed from the requested items of the conference (lista). Thread: any.
ItemExpedicao CompoeItem(TDMConn& db, const ChaveDocumento& lista, bool corte, const std::string& origem,
                         int codOperador, const std::string& etiquetaRepetida);

// The lot chosen in the lot picker, checked against the requested items; empty when not requested.
std::string LoteRequisitado(TDMConn& db, const ChaveDocumento& lista, const std::string& CODPROD,
                            const std::string& CONTROLE);

// Whether the composed item is confirmed without the operator (the panel's automatic confirmation).
bool ConfirmaAutomatico(TDMConn& db, const std::string& origem, double QUANTIDADE);

// The check of the composed item against the conference. Refusals (missing lot or serial, no quantity)
// raise their text; an item the conference does not request, or more than requested, is a divergence.
struct Divergencia {
    bool divergente = false;
    std::string texto;
};
Divergencia ValidaQuantidadeSolicitada(TDMConn& db, const ChaveDocumento& pedido, const ItemExpedicao& item);

// The next volume number of a conference: its highest PALLET + 1.
int GetUltimoPallet(TDMConn& db, const ChaveDocumento& pedido);

// Records the item in one transaction: with the unit-volume rule (a unit of factor 1 scanned on the product
// edit while "CRIA VOLUME DE UNIDADE" is on) a new closed volume first, which then holds the item;
// otherwise the item goes into volume idVolume (0: outside any volume). Returns the item's volume.
int GravaItemExpedido(TDMConn& db, const ChaveDocumento& pedido, const ItemExpedicao& item, int idVolume);

// The body of EXPEDICAOSETDHINICIO: one object of texts CODEMP, NUNOTA, ORDEMCARGA, CODOPERADOR, POSSUIPRODUTO.
nlohmann::ordered_json CorpoInicioExpedicao(const ChaveDocumento& lista, int codOperador,
                                            const std::string& APossuiProduto);
void PostExpedicaoSetDhInicio(TConnWS& client, const nlohmann::ordered_json& body);
// After a recording: tells the server the conference started when it holds exactly one item ("S"), or none
// ("N"); with more items nothing is sent. The client is made only when a request goes out.
void AtualizaInicioExpedicao(TDMConn& db, const std::function<std::unique_ptr<TConnWS>()>& novoCliente,
                             const ChaveDocumento& lista, int codOperador);

// The product search by name: GET "SEPARAPESQUISAPROD" / text / load / order /, the data rows.
std::vector<Linha> GetBuscaProdutos(TConnWS& client, const std::string& texto, int AOrdemCarga, int ANunota);

}  // namespace dispatch
