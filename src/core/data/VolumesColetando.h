#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/data/TableDownload.h"

class GetReply;
class TDMConn;

// The scratch table TBVOACOLETANDO: the rows the last scanned code's lookup returned, read by the
// compose-lot panels and the product, control and unit lookups. Every operation fills it through this one
// definition, each with the column map of its own lookup: the reply's data rows replace the table in one
// transaction; a value that is no number where one belongs fails the whole reply, and the table keeps the
// rows it had. What a member a row lacks means is the one thing the lookups' contracts differ in, so it is
// stated by each caller: picking, put-away and inventory refuse such a row (Recusa); receiving, dispatch
// and transfers read it as the row reader reads an absent member, empty text or 0 (LeVazio), except in a
// strict column.
enum class MembroAusente { Recusa, LeVazio };
DownloadTable TabelaVolumesColetando(std::span<const DownloadColumn> colunas, MembroAusente ausente);
std::size_t GravaVolumesColetando(TDMConn& db, const GetReply& reply, std::span<const DownloadColumn> colunas,
                                  MembroAusente ausente);
// Empties the scratch table (one transaction).
void LimpaVolumesColetando(TDMConn& db);

// The columns of the scratch table TBVOACOLETANDO that the barcode lookups of the dispatch, picking and
// requisition screens fill from their replies (SEQPED into SEQUENCIAORIG, QUANTIDADEVOA into QUANTIDADE,
// QTDE into QTD, QTDEVOA into QTDVOA; CODPROD and CODPRODMATRIZ must be whole numbers): the one
// description of those columns, which another lookup's map is made from (below).
std::span<const DownloadColumn> ColunasVolumesColetando();

// One column of another lookup's map, named by its column: as ColunasVolumesColetando describes it, except
// for the conversion or the reply's member the lookup gives (its own name is given as the member where the
// description reads another). A column the description lacks gives its conversion.
struct ColunaColetando {
    std::string_view coluna;
    std::optional<ColumnConversion> conversion = {};
    std::string_view member = {};
};
// The map of a lookup that fills those columns, in that order. A column the description lacks without a
// conversion is a mistake of the program (std::logic_error).
std::vector<DownloadColumn> ColunasVolumesColetando(std::span<const ColunaColetando> colunas);
