/*
 * Builds server rows as JSON with a full set of default columns, and writes journal rows straight
 * into the local table, so that a caller states just the values its case needs. Most builders pass
 * their defaults through one merge step in which the caller's extra columns win. Rows belong
 * together through shared keys: company 3 everywhere, and SEQUENCIACOL 7 for picking or 9 for
 * requisitions. A header, its items and its journal rows must therefore be made for the same
 * screen and the same order number. The JSON builders touch no state, while the journal writer
 * needs a database that already has the tables.
 */
#pragma once

// Rows of the picking and requisition downloads and local tables, for the tests, the screenshots and
// the benchmark.

#include <nlohmann/json.hpp>

#include <string>

#include "core/db/TDMConn.h"
#include "picking/DefinicaoSeparacao.h"

namespace pickingtest {

using json = nlohmann::ordered_json;

// Takes the defaults by value and changes that copy. A column already present keeps its place and
// gets the new value, and an unknown one is appended at the end, because the JSON type keeps
// insertion order. For example, {{"SEQCARGA", 2}} turns a default of 1 into 2.
inline json comExtra(json row, const json& extra)
{
    // An empty object, or the null that a bare {} argument becomes, has no items, so the defaults
    // come back unchanged.
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// A data row of "SEPARACAOCAB": an order of a load, a whole load (nunota 0) or an order without a load
// (carga 0).
inline json cabSeparacao(int carga, int nunota, const std::string& status, const json& extra = json::object())
{
    // CODPARC follows the last digit of the order number, so neighbouring orders get different
    // customers: 9001 gives 41, 9002 gives 42, and a whole load with nunota 0 gives 40. NOMEPARC
    // does not follow it and stays the same unless extra replaces it.
    return comExtra({{"SEQUENCIACOL", 7},
                     {"CODEMP", 3},
                     {"ORDEMCARGA", carga},
                     {"NUNOTA", nunota},
                     {"LOCALIZACAO", ""},
                     {"DHENVIO", "2024-05-02 09:15:00"},
                     {"CODOPERADOR", 0},
                     {"CODENDDOCA", "55"},
                     {"DESCRENDRESUMIDA", "DOCA 03"},
                     {"CODPARC", 40 + nunota % 10},
                     {"NOMEPARC", "MERCADO BOA VISTA LTDA"},
                     {"SEQCARGA", 1},
                     {"CODSTATUSCOL", status},
                     {"TIPOPEDIDO", "P"},
                     {"TIPOPEDIDODESC", "PEDIDO DE VENDA"}},
                    extra);
}

// A data row of "ATENDEREQUISICAOCAB".
inline json cabRequisicao(int nunota, const std::string& status, const json& extra = json::object())
{
    // SEQUENCIACOL 9 is the value that item() and journal() use for a requisition; changing it
    // here alone would part the header from its rows.
    return comExtra({{"SEQUENCIACOL", 9},
                     {"CODEMP", 3},
                     {"NUNOTA", nunota},
                     {"DHENVIO", "2024-05-03 14:40:00"},
                     {"CODOPERADOR", 12},
                     {"CODPARC", 5},
                     {"NOMEPARC", "MANUTENÇÃO INDUSTRIAL"},
                     {"CODSTATUSCOL", status},
                     {"CODTIPOPER", 1200},
                     {"CODTIPOPERDESTINO", 1300}},
                    extra);
}

// A data row of "SEPARACAOITE" / "ATENDEREQUISICAOITE" (the requisition's has no ORDEMCARGA).
inline json item(const picking::DefinicaoSeparacao& def, int carga, int nunota, int codprod, const std::string& descr,
                 const json& qtdneg, const json& extra = json::object())
{
    // Started with the two leading columns so that ORDEMCARGA, when the definition has it, lands
    // third. For a requisition the key is absent altogether, not zero, and the carga argument is
    // ignored.
    json row = {{"SEQUENCIACOL", def.separacao ? 7 : 9}, {"CODEMP", 3}};
    if (def.separacao)
        row["ORDEMCARGA"] = carga;
    // The quantity is passed as JSON and copied as given into both QTDNEG and QTDNEGVOA. They
    // agree because the default unit is UN with factor 1; a caller that sets another factor in
    // extra has to set the matching quantity too.
    row.update(json{{"NUNOTA", nunota},     {"NUNOTAORIG", 0},    {"SEQUENCIAORIG", 0},       {"CODPRODPAI", 0},
                    {"QTDMISTURA", 0},      {"CODPROD", codprod}, {"DESCRPROD", descr},       {"CONTROLE", ""},
                    {"SEQUENCIA", 1},       {"QTDNEG", qtdneg},   {"CODVOL", "UN"},           {"DESCRVOL", "UNIDADE"},
                    {"LOCALIZACAOPRO", ""}, {"CODVOLPRO", "UN"},  {"DESCRVOLPRO", "UNIDADE"}, {"DIVIDEMULTIPLICA", "M"},
                    {"TIPCONTEST", "N"},    {"QUANTIDADEVOA", 1}, {"QTDNEGVOA", qtdneg},      {"QTDPALLET", 0}});
    // Merged last, so extra can replace even the columns filled from the arguments.
    return comExtra(row, extra);
}

// A data row of "SEPARACAOITENSSEPARADOS" (a pick the server has).
inline json separado(int carga, int nunota, int codprod, double qtd, const std::string& idmobile,
                     const json& extra = json::object())
{
    // SEQUENCIACOL is fixed at 7, so these rows match the picking screen's headers and not a
    // requisition's. OCORRENCIA is "N" by default; a caller passes "S" in extra for an occurrence.
    return comExtra({{"CODPROD", codprod},
                     {"DESCRPROD", "PRODUTO"},
                     {"CONTROLE", ""},
                     {"CODBARRA", "789"},
                     {"CODEND", 0},
                     {"EDRCODBARRAS", ""},
                     {"DESCRENDRESUMIDA", ""},
                     {"IDPALLET", ""},
                     {"NUNOTA", nunota},
                     {"ORDEMCARGA", carga},
                     {"SEQUENCIACOL", 7},
                     {"CODEMP", 3},
                     {"QTDNEG", qtd},
                     {"QTDNEGVOA", qtd},
                     {"CODVOL", "UN"},
                     {"LOCALIZACAO", ""},
                     {"CODOPERADOR", 12},
                     {"OPERADOR", "MARIA"},
                     {"TIPCONTEST", "N"},
                     {"IDMOBILE", idmobile},
                     {"DHALTER", "02/05/2024 10:00:00"},
                     {"OCORRENCIA", "N"}},
                    extra);
}

// A data row of "ARMAZENAGEMENDXPALLET".
inline json enderecoPallet(int codprod, const std::string& controle, const std::string& idpallet,
                           const std::string& edr, double qtde, int nunota = 0)
{
    // No extra columns are taken here. The address text is made from the barcode, so edr "A1"
    // reads "A-01-A1", and QTDE equals QTDEVOA because both units are UN.
    return {{"CODEND", 100},          {"DESCRENDRESUMIDA", "A-01-" + edr},
            {"EDRCODBARRAS", edr},    {"EDRTIPO", "E"},
            {"CODENDPAI", 10},        {"DESCRENDRESUMIDAPAI", "RUA A"},
            {"ALTURA", 1.2},          {"LARGURA", 1},
            {"COMPRIMENTO", 1.2},     {"IDPALLET", idpallet},
            {"QTDDEPALLETS", 1},      {"IDPALLETULTIMO", ""},
            {"CODENDULTIMO", 0},      {"DESCRENDULTIMO", ""},
            {"NUNOTA", nunota},       {"CODPARC", 0},
            {"RAZAOSOCIAL", ""},      {"ULTPALLET", "N"},
            {"CODPROD", codprod},     {"CONTROLE", controle},
            {"DESCRPROD", "PRODUTO"}, {"QTDE", qtde},
            {"CODVOLPADRAO", "UN"},   {"CODBARRA", ""},
            {"QTDEVOA", qtde},        {"CODVOL", "UN"},
            {"PECAAMAR", 0},          {"LASTRO", 0},
            {"CAMADAS", 0},           {"STATUS", ""},
            {"CODLOCAL", 1},          {"CODEMP", 3}};
}

// A row of the journal recorded on the device.
inline void journal(TDMConn& db, const picking::DefinicaoSeparacao& def, int carga, int nunota, int codprod,
                    double qtdneg, double qtdvoa, const std::string& enviado, const std::string& ocorrencia = "N",
                    const std::string& idmobile = "", const std::string& controle = "")
{
    // The ORDEMCARGA column and its :CARGA placeholder are both added last and under the same
    // condition, which keeps columns and values aligned. A new column has to be added to both
    // lists at the same position.
    std::string sql = "INSERT INTO " + std::string(def.tabelaSeparados) +
                      " (CODPROD, CONTROLE, NUNOTA, SEQUENCIACOL, CODEMP, QTDNEG, QTDNEGVOA, TIPCONTEST, IDMOBILE, "
                      "ENVIADO, OCORRENCIA" +
                      (def.separacao ? ", ORDEMCARGA" : "") +
                      ") VALUES (:CODPROD, :CONTROLE, :NUNOTA, :SEQ, 3, :QTDNEG, :QTDVOA, 'N', :IDMOBILE, :ENVIADO, "
                      ":OCORRENCIA" +
                      (def.separacao ? ", :CARGA" : "") + ")";
    SqlQuery q(db, sql);
    // The same 7 or 9 as in the downloaded rows, so the journal row joins the items of its own
    // screen.
    q.bind("CODPROD", codprod).bind("CONTROLE", controle).bind("NUNOTA", nunota).bind("SEQ", def.separacao ? 7 : 9);
    q.bind("QTDNEG", qtdneg).bind("QTDVOA", qtdvoa).bind("IDMOBILE", idmobile).bind("ENVIADO", enviado);
    q.bind("OCORRENCIA", ocorrencia);
    // The placeholder exists just for picking, so the bind depends on the same flag as the SQL
    // text.
    if (def.separacao)
        q.bind("CARGA", carga);
    q.exec();
}

}  // namespace pickingtest
