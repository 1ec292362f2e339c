#pragma once

// A scan on the product page of the picking and requisition screens: the lookup of the scanned code (or
// of a product chosen by name or cut from the list) with the current pick, whose rows replace the
// scratch table TBVOACOLETANDO; the item being composed from those rows (product, control or lot, unit
// and its factor, quantities, the key of the line to record); and the product search by name.

#include <optional>
#include <string>
#include <vector>

#include "core/server/BuscaDefs.h"
#include "core/server/UrlPath.h"
#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace picking {

// The path of "SEPARACAOCODBARRAS": operator / code / two key segments / LOCALIZACAO / TIPOPEDIDO /
// CODPARC / CODPROD / (a final empty segment). The key segments: an order gives "0" and its NUNOTA (an
// order of a load too); a whole load (picking) its ORDEMCARGA and "0"; nothing "0" and "0". The code
// (trimmed) is one segment; a search or cut lookup sends it empty.
UrlPath CaminhoCodBarras(const DefinicaoSeparacao& def, int codOperador, const std::string& ACodBarras, int ACodprod,
                         const TPedido& pick);

// Replaces TBVOACOLETANDO with the reply's data rows in one transaction. Every data row must carry every
// key, and CODPROD and CODPRODMATRIZ must be whole numbers; otherwise the lookup fails and the table
// keeps the rows of the last lookup.
void GravarVolumesColetando(TDMConn& db, const GetReply& reply);

// GET of the lookup, then GravarVolumesColetando. Thread: a worker, with a client whose connection test
// has passed.
void GetSeparaCodBarras(const DefinicaoSeparacao& def, TConnWS& client, TDMConn& db, int codOperador,
                        const std::string& ACodBarras, int ACodprod, const TPedido& pick);

// The queries of the compose panel on the scratch table, each the first row as a JSON object
// (RegistroParaJSON), nothing when there is none.
// Products (by CODPROD and IDPALLET when given), by ATIVOPRO descending, DESCRPROD, CODPROD.
std::optional<Linha> ConsultaProdutoColetando(TDMConn& db, const std::optional<std::string>& ACodprod,
                                              const std::optional<std::string>& AIdPallet);
// CONTROLE and QUANTIDADE of the product; the control is compared only when given and the product's
// control type is "N" or "S".
std::optional<Linha> ConsultaControlesVolume(TDMConn& db, const std::string& ACodprod,
                                             const std::optional<std::string>& AControle,
                                             const std::string& ATipContest);
// CODVOL, DESCRVOL and QUANTIDADE of a unit of the product (the standard unit when the row has none, a
// factor of 1 when it has none); the control is compared only for control types "N" and "S", the unit
// only when given.
std::optional<Linha> ConsultaUnidadesProduto(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                                             const std::string& ATipContest, const std::optional<std::string>& ACodvol);
// The highest requested CONTROLE of the product in the pick's items (only that control when given);
// a whole load (NUNOTA 0) looks at every order of the load.
std::optional<Linha> ConsultaControlesPedido(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                             const std::string& ACodprod, const std::string& AControle);
// Whether the screen's journal already holds a line of this pallet label.
bool EtiquetaJaConferida(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdPallet);

// Whether a text names a pallet label (neither empty nor "0").
bool EhEtiqueta(const std::string& AIdPallet);

inline constexpr const char* kEtiquetaJaConferida = "Etiqueta já está Conferida!";

// The item being composed in the panel.
struct TItemSeparacao {
    Linha linhaProduto = Linha::object();   // the first scratch row (EdProduto, EdParceiro, LbPedidoxItem)
    Linha linhaControle = Linha::object();  // the control row (EdControle for control types "N" and "S")
    Linha linhaLote = Linha::object();      // the lot row (EdLote)
    Linha linhaUnidade = Linha::object();   // the unit row (EdUnidade)

    std::string CODPROD, DESCRPROD, TIPCONTEST, USALOTEDTVAL, DESCRVOLPADRAO, RAZAOSOCIAL, IDPALLET, CODBARRA;
    int NUNOTA = 0, SEQUENCIAORIG = 0;
    double QTDVOA = 0, QTD = 0;
    std::string CONTROLE;
    std::string CODVOL, DESCRVOL;
    double fator = 0;      // base units per CODVOL
    double QTDNEGVOA = 0;  // in CODVOL
    double QTDNEG = 0;     // in base units
    std::string IDMOBILE;
    std::string EDRCODBARRAS;      // the accepted storage address
    std::string DESCRENDRESUMIDA;  // its description, as shown under the address field
    bool OCORRENCIA = false;       // a cut
    bool loteLivre = false;        // the lot button is enabled (the scan brought no lot)

    bool etiqueta() const { return EhEtiqueta(IDPALLET); }
    // Control types with a control row (P, S, V, I), with a lot row (L, E).
    bool usaControle() const;
    bool usaLote() const;

    // The chosen unit, or the first unit of the product when none is given.
    void CarregaUnidade(TDMConn& db, const std::optional<std::string>& ACodvol);
    // A lot typed or chosen: one the pick requests stays; another becomes the highest requested lot of
    // the product; without requested lots the lot is empty.
    void CarregaLotePedido(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                           const std::string& AControle);
    // The quantity field: its number (an empty field counts as 1) in CODVOL, and in base units.
    void DefineQuantidade(const std::string& texto);
    // The unit field: DESCRVOL, and for a factor above 1 " x " + factor + " " + DESCRVOLPADRAO.
    std::string TextoUnidade(const Separadores& sep) const;
    // The total label: the number of the quantity field (1 when empty) times the factor, and the standard
    // unit's description; for a pallet label its quantity in base units.
    std::string TextoTotal(const std::string& textoQtde, const Separadores& sep) const;
    // The text of the quantity field for a pallet label: its QTD, in the unit the unit field shows.
    std::string TextoQtdeEtiqueta(const Separadores& sep) const;
    // The header label: CODBARRA, else the pallet label.
    std::string TextoCabecalho() const;
    // The order box: NUNOTA + " / " + SEQUENCIAORIG, empty for no order.
    std::string TextoPedidoItem() const;
};

// Composes the item of the first scratch row for the panel: product, control or lot, unit, a new
// IDMOBILE, and quantities (a pallet label's QTD and QTDVOA, otherwise one unit). A pallet label already
// in the journal fails with kEtiquetaJaConferida; a lookup that found nothing (an empty scratch table) with "Nenhum
// dado encontrado.".
TItemSeparacao CompoeItem(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick, bool AOcorrencia,
                          int codOperador);

// The lot picker of the panel: the requested lots of the product in the pick's items table (a whole
// load: every order of the load).
BuscaDef BuscaLotePedido(const DefinicaoSeparacao& def, const TPedido& pick, const std::string& ACodprod);

// The product search by name: GET "SEPARAPESQUISAPROD" / text / ORDEMCARGA (picking) / NUNOTA /; the
// whole reply array, status record last ("Nenhum dado encontrado" when there is none). Listing it is
// ListaBuscaProdutos (CODSTATUS 100, otherwise its STATUS).
Linha GetBuscaProdutos(const DefinicaoSeparacao& def, TConnWS& client, const std::string& texto, const TPedido& pick);

}  // namespace picking
