#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class GetReply;
class TConnWS;
class TDMConn;

// Storage addresses and pallets shared by the operation screens: the address-and-pallet rows of an order
// (TBENDXPALLET), the operator's put-away productivity (TBENDXPRODUTIV), the posts that put a pallet on
// an address or a pallet label on a dock, the suggested address of a pallet and a warehouse address as a
// JSON object. The routines keep no state and run in the caller's thread (a screen's worker); each takes
// the server client it uses and the operator code it sends. Failures are AppError.

// GET of "ARMAZENAGEMENDXPALLET" with the path operator / ATipo / A / P1 / P2 / P3 / ACarga / ANota1 /
// ANota2 / (status-checked), then GravaEnderecosPallet with the reply. Picking passes 0, its order type,
// "", 0, 0, the load, the note and the note; requisitions 0, the order type, "", 0, 0, 0, 0 and the note.
void BaixaEnderecosPallet(TDMConn& db, TConnWS& AConnWS, int codOperador, std::int64_t A, const std::string& ATipo,
                          const std::string& P1, std::int64_t P2, std::int64_t P3, std::int64_t ACarga,
                          std::int64_t ANota1, std::int64_t ANota2);

// Replaces the rows of TBENDXPALLET with the reply's data rows in one transaction (also used for the
// replies of "ARMAZENAGEMSUGEREAGRUPADOR", which carry the same keys). "ULTPALLET" goes into ULTPALETE,
// "QTDE" into QTD and "QTDEVOA" into QTDVOA; whole numbers that are none give 0, decimals are read the
// same on every device, a JSON null in a text column is the text "null". A data row that lacks a key of
// the map fails before anything changes, so the table keeps its rows.
void GravaEnderecosPallet(TDMConn& db, const GetReply& reply);

// GET of "ArmazenagemPRODUTIVIDADE" with the path operator / AData / ATexto / (status-checked), then
// GravaProdutividade. The put-away screen passes today as "yyyymmdd" and "".
void BaixaProdutividade(TDMConn& db, TConnWS& AConnWS, int codOperador, const std::string& AData,
                        const std::string& ATexto);

// Replaces the rows of TBENDXPRODUTIV with the reply's data rows, as GravaEnderecosPallet does.
void GravaProdutividade(TDMConn& db, const GetReply& reply);

// POST to "ENDERECAMENTOPALLET" of [{IDPALLET, EDRCODBARRAS, CODPROD, CONTROLE, QTDNEG (a number),
// CODUSU}]. A reply without STATUS: "Não foi possível realizar o Endereçamento"; a CODSTATUS other than
// 100 (a number or a text; absent reads 0): the reply's STATUS text.
void EnderecaPallet(TConnWS& AConnWS, int codOperador, const std::string& AIdPallet, const std::string& ACodProd,
                    const std::string& AControle, double AQtdNeg, const std::string& AEdrCodBarras);

// POST to "ENDERECAETQNADOCA" of [{IDPALLET, DOCA, CODEMP, SEQUENCIACOL, NUNOTA, ORDEMCARGA, IDMOBILE (the
// pallet again), OCORRENCIA ("S" for a cut, else "N"), CODUSU}], all texts; the reply as EnderecaPallet.
void EnderecaEtiquetaDoca(TConnWS& AConnWS, int codOperador, const std::string& AIdPallet, const std::string& ADoca,
                          std::int64_t ACodEmp, std::int64_t ASequenciaCol, std::int64_t ANunota,
                          std::int64_t AOrdemCarga, bool ACorte);

// The suggested address of a pallet from TBENDXPALLET: DESCRENDRESUMIDAPAI + "|" + DESCRENDRESUMIDA of
// the first row of the company (every company when 0), rows of the note first, then of the partner,
// then by IDPALLET descending. Empty when there is no row or either description of it is NULL.
std::string EnderecoSugerido(TDMConn& db, std::int64_t ACodEmp, std::int64_t ANunota, std::int64_t ACodParc);

// Adds to the object every column of the first TBWEND row with CODEND > -1 and, when the barcode is not
// empty, CODBARRAS equal to it (RegistroParaJSON). The object stays as it was when no row matches.
void LerEnderecoJSON(TDMConn& db, nlohmann::ordered_json& AJSON, const std::string& ACodBarras);
