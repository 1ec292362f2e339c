#pragma once

// The conferred items of one product (outside any volume, or in one volume) and the deletion of an item
// that was not sent and does not lie in a closed volume. Also the label id a printed label gives the
// items it covers (ETQVOLUME).

#include <optional>
#include <string>
#include <vector>

#include "dispatch/ExpedicaoComum.h"

class SqlQuery;
class TDMConn;

namespace dispatch {

// The items of the product in the volume (0: outside volumes) of the work (DoTrabalho); for a
// serial-controlled product (kind S) those of that control only. Columns ORDEMCARGA, NUNOTA, IDVOLUMECX,
// CODPROD, DESCRPROD, CONTROLE, CODBARRA, CODEND, EDRCODBARRAS, DESCRENDRESUMIDA, IDPALLET, QTDNEG,
// QTDNEGVOA, CODVOL, CODOPERADOR, OPERADOR, IDMOBILE, ENVIADO, MOTIVONAOENVIO, DHBIPAGEM.
std::vector<Linha> AbreConsultaITENSSeparados(TDMConn& db, const ChaveDocumento& trabalho, int AIDVOLUMECX,
                                              int ACodprod, const std::string& AControle);

// Whether the item may be deleted: not sent and not in a closed volume. "Bipagem não localizada!" when
// the item is gone.
bool ItemExcluivel(TDMConn& db, const std::string& IDMOBILE);

// Deletes the item in one transaction, only when it was not sent. Returns whether a row went.
bool ExcluiBipagemLOCAL(TDMConn& db, const std::string& IDMOBILE);

// The texts of an item row: the badge (whole QTDNEGVOA, line break, CODVOL) and the label or barcode.
std::string BadgeItem(const Linha& row);
std::string TextoItem(const Linha& row);
// The detail of the deletion question: product, control, quantity and unit, and the pallet label.
std::string DetalheExclusao(const Linha& row);

// Label ids can exceed 64 bits: ETQVOLUME is written as the id's bytes, so that the column's numeric
// affinity never turns it into a rounded number, and read back as text (ids written as numbers before
// read the same). Every query that reads the column selects kEtqVolumeTexto.
inline constexpr const char* kEtqVolumeTexto = "CAST(ETQVOLUME AS TEXT)";
void BindEtqVolume(SqlQuery& query, const char* name, const std::string& id);
// Marks the item with the label id, and reads it back (empty when none).
void GravaEtqVolume(TDMConn& db, const std::string& IDMOBILE, const std::string& id);
std::string LerEtqVolume(TDMConn& db, const std::string& IDMOBILE);

}  // namespace dispatch
