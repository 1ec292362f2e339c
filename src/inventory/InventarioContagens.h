#pragma once

// Inventory counts: the download of the counts offered to the operator and of the products to recount,
// the counts list, and the key of the current count. Qt-free; every function runs on any thread.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/data/LinhaDados.h"
#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"

class SqlQuery;
class TConnWS;
class TDMConn;

namespace inventory {

using Linha = nlohmann::ordered_json;

// The current count: its key (date as the server sends it, sequence, company, location) and whether it
// is a partial count (a recount, "S").
struct TCTE {
    std::string DTContagem;
    int Codemp = 0;
    int Codlocal = 0;
    std::string ContagemParcial;
    int Sequencia = 0;

    void SetCTE(const std::string& ADtContagem, int ACodemp, int ASequencia, const std::string& AContagemParcial,
                int ACodlocal);
    bool Parcial() const { return ContagemParcial == "S"; }
};

// The condition of a row of the count (unqualified or with the alias given), with BindCTE's parameters.
std::string CondicaoCTE(std::string_view alias = {});
void BindCTE(SqlQuery& query, const TCTE& cte);

// The members of a row and the rows of a query are read by the shared row reader
// (core/data/LinhaDados.h): a value that is no number where one belongs is refused with a text naming the
// field.

using ::ConectaServidor;

// GET "INVENTARIO"/operator: replaces TBINVENTCAB. GET "INVENTARIOREC"/operator: replaces TBINVENTREC.
// Each table is replaced in one transaction; a failed download leaves it as it was.
void BaixaContagens(TConnWS& client, TDMConn& db, int codOperador);
void BaixaRecontagens(TConnWS& client, TDMConn& db, int codOperador);

// The counts, newest date first, then highest sequence, then company; DTCONTAGEM_datetime dd/mm/yyyy.
std::vector<Linha> AbreConsultaCTEDisponivel(TDMConn& db);

// The count chosen from a row of the counts list.
TCTE ContagemDaLinha(const Linha& row);

// Title of the products page: date - company, then location and sequence on a second line.
std::string TituloContagem(const TCTE& cte);

}  // namespace inventory
