/*
 * Downloads the operator's counts and the products to recount into local tables, lists the counts,
 * and turns a chosen row into the key that other queries filter by. A row from
 * AbreConsultaCTEDisponivel goes to ContagemDaLinha, which fills a TCTE; CondicaoCTE then supplies
 * the SQL text and BindCTE its values, so both must name the same four parameters. ContagemParcial
 * travels with the key but takes no part in the filter.
 */
#include "inventory/InventarioContagens.h"

#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace inventory {

// Company comes before sequence and location comes last, after the text; the three are plain ints,
// so a swapped pair compiles and selects another count.
void TCTE::SetCTE(const std::string& ADtContagem, int ACodemp, int ASequencia, const std::string& AContagemParcial,
                  int ACodlocal)
{
    DTContagem = ADtContagem;
    Codemp = ACodemp;
    Sequencia = ASequencia;
    ContagemParcial = AContagemParcial;
    Codlocal = ACodlocal;
}

std::string CondicaoCTE(std::string_view alias)
{
    std::string p = alias.empty() ? std::string() : std::string(alias) + ".";
    return p + "DTCONTAGEM = :DTCONTAGEM AND " + p + "SEQUENCIA = :SEQUENCIA AND " + p + "CODEMP = :CODEMP AND " + p +
           "CODLOCAL = :CODLOCAL";
}

void BindCTE(SqlQuery& query, const TCTE& cte)
{
    query.bind(":DTCONTAGEM", cte.DTContagem);
    query.bind(":SEQUENCIA", cte.Sequencia);
    query.bind(":CODEMP", cte.Codemp);
    query.bind(":CODLOCAL", cte.Codlocal);
}

namespace {

using C = ColumnConversion;

const DownloadColumn kCab[] = {
    {"DTCONTAGEM", C::Text},   {"SEQUENCIA", C::WholeOrZero}, {"CODEMP", C::WholeOrZero},
    {"NOMEFANTASIA", C::Text}, {"CODLOCAL", C::WholeOrZero},  {"DESCRLOCAL", C::Text},
    {"DISPONIVEL", C::Text},   {"CONTAGEMPARCIAL", C::Text},
};
const DownloadColumn kRec[] = {
    {"DTCONTAGEM", C::Text},      {"SEQUENCIA", C::WholeOrZero}, {"CODEMP", C::WholeOrZero},
    {"CODLOCAL", C::WholeOrZero}, {"CODPROD", C::WholeOrZero},   {"DESCRPROD", C::Text},
    {"CONTROLE", C::Text},        {"LOCALIZACAO", C::Text},      {"TIPCONTEST", C::Text},
    {"RECONTAR", C::Text},
};

}  // namespace

void BaixaContagens(TConnWS& client, TDMConn& db, int codOperador)
{
    client.GetServer(TConnWS::kServerClass, "INVENTARIO", UrlPath{codOperador});
    ReplaceTableRows(db, client.reply(), DownloadTable{"TBINVENTCAB", kCab, {}, true});
}

void BaixaRecontagens(TConnWS& client, TDMConn& db, int codOperador)
{
    client.GetServer(TConnWS::kServerClass, "INVENTARIOREC", UrlPath{codOperador});
    ReplaceTableRows(db, client.reply(), DownloadTable{"TBINVENTREC", kRec, {}, true});
}

std::vector<Linha> AbreConsultaCTEDisponivel(TDMConn& db)
{
    // Sorting uses the stored date, since dd/mm/yyyy text would order by day first.
    SqlQuery q(db, "SELECT DTCONTAGEM, STRFTIME('%d/%m/%Y', DTCONTAGEM) AS DTCONTAGEM_datetime, CODEMP, NOMEFANTASIA, "
                   "SEQUENCIA, CODLOCAL, DESCRLOCAL, CONTAGEMPARCIAL FROM TBINVENTCAB "
                   "ORDER BY DTCONTAGEM DESC, SEQUENCIA DESC, CODEMP");
    return LinhasDaConsulta(q);
}

TCTE ContagemDaLinha(const Linha& row)
{
    TCTE cte;
    cte.SetCTE(TextoDaLinha(row, "DTCONTAGEM"), InteiroDaLinha(row, "CODEMP"), InteiroDaLinha(row, "SEQUENCIA"),
               TextoDaLinha(row, "CONTAGEMPARCIAL"), InteiroDaLinha(row, "CODLOCAL"));
    return cte;
}

std::string TituloContagem(const TCTE& cte)
{
    return FormataDataBR(cte.DTContagem) + " - EMPRESA: " + std::to_string(cte.Codemp) +
           "\nLOCAL: " + std::to_string(cte.Codlocal) + " - SEQUÊNCIA: " + std::to_string(cte.Sequencia);
}

}  // namespace inventory
