#pragma once

// The order and volume labels of a dispatch conference: their ids (the text of the QR code the loading
// screen scans back; the server decodes them, so their format never changes), the texts of their cards,
// the data rows they are made from, and the confirmation that stores the order label's id on the items.

#include <string>
#include <vector>

#include "dispatch/ExpedicaoComum.h"

class TDMConn;

namespace dispatch {

// Order label: NUNOTA alone; CODEMP + "0000" + ORDEMCARGA for a load; both joined by "0000" for an order
// of a load; empty when neither is set (a value is set when it is neither empty nor "0"). All digits are
// kept: an id can exceed what a 64-bit number holds.
std::string IdEtiquetaPedido(const Linha& row);
// Volume label: CODEMP, ORDEMCARGA, NUNOTA and IDVOLUMECX joined as the row gives them ("0" included).
std::string IdEtiquetaVolume(const Linha& row);

// The texts of a label card.
struct CartaoEtiqueta {
    std::string id;        // the QR code's text
    std::string topo;      // top bar
    std::string rodape;    // bottom bar
    std::string parceiro;  // partner line
    std::string produto;   // product line
};
CartaoEtiqueta CartaoPedido(const Linha& row);
CartaoEtiqueta CartaoVolume(const Linha& row);

// The data of the order label of the work: one row a header of the conferred items (partner, company,
// load, order) with QTDVOL, the volumes of the work (each volume once, each loose item as one).
// "Dados de Itens Expedidos não localizado!" when no conferred item joins a downloaded header.
std::vector<Linha> GetDadosEtiquetaPedido(TDMConn& db, const ChaveDocumento& lista);
// The data of the volume labels: one row a volume number (0 for the items outside volumes).
std::vector<Linha> GetDadosEtiquetaVolume(TDMConn& db, const ChaveDocumento& lista);

// "CONFIRMAR ETIQUETAS": stores each confirmed label's id (its JSON {"IDETQ": id}, with "IDVOLUMECX" for
// one volume only) on the conferred items of the work, sent or not, in one transaction.
void ConfirmaEtiquetas(TDMConn& db, const ChaveDocumento& lista, const std::vector<Linha>& etiquetas);

// Whether an order label was confirmed for the order (exact keys).
bool PossuiEtiquetaImpressa(TDMConn& db, const ChaveDocumento& pedido);

// The order label against every conferred item of the order (exact keys): whether a label was confirmed on
// any item, and whether an item has no label id (conferred after the label, or never labelled). A label
// is current only when it covers every item: a volume added after it is not on the printed count.
struct EtiquetaDoPedido {
    bool confirmada = false;
    bool itemSemEtiqueta = false;
    bool emDia() const { return confirmada && !itemSemEtiqueta; }
};
EtiquetaDoPedido SituacaoEtiquetaPedido(TDMConn& db, const ChaveDocumento& pedido);

}  // namespace dispatch
