/*
 * Builds the JSON that the put-away tests let the scripted server answer with. A row function
 * fills a complete record, the ones with an extra argument pass it through merged, and dados wraps
 * the finished rows into a reply that a test registers for one server method. Nothing is shared
 * between calls, so a test may change or erase keys of a row it received without touching another
 * test's data.
 */
#pragma once

// Server rows of the put-away methods, every key present; `extra` overrides or adds members.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

#include "support/ScriptedServer.h"

namespace armazenagemtest {

using json = nlohmann::ordered_json;

// A GET reply of these rows and the status record.
inline testsupport::ScriptedReply dados(std::initializer_list<json> rows)
{
    // Starting from an explicit array makes a call without rows yield an empty array; a default
    // json value would stay null.
    json array = json::array();
    for (const json& row : rows)
        array.push_back(row);
    return testsupport::ScriptedReply::rows(array);
}

// The row is taken by value and returned, so the caller's row stays as it was. Keys already
// present are overwritten and new ones are added at the end, but no key can be removed: a test
// that needs an incomplete row erases the key afterwards. A nested value is replaced whole, not
// merged.
inline json merged(json row, const json& extra)
{
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// A data row of "ARMAZENAGEMCODETQ": pallet 5501 of note 9001 stored at "RUA 01 | A-01-02".
inline json etiqueta(const json& extra = json::object())
{
    // The quantities agree with each other: 12 FD of 10 units are the 120 UN in QTDE. One test
    // searches the dumped text for QUANTIDADEVOA followed by 10, so that value must stay a plain
    // integer. TIPCONTEST is absent on purpose of the control type test, which adds it case by
    // case and also needs a row without it.
    return merged({{"IDPALLET", "5501"},
                   {"NUNOTA", 9001},
                   {"SEQPED", 2},
                   {"CODPARC", 40},
                   {"RAZAOSOCIAL", "DISTRIBUIDORA VALE DO PARAÍBA LTDA"},
                   {"ULTPALLET", "N"},
                   {"CODPROD", 10},
                   {"CONTROLE", "L-2024"},
                   {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                   {"QTDE", 120},
                   {"CODVOLPADRAO", "UN"},
                   {"QTDEVOA", 12},
                   {"CODVOL", "FD"},
                   {"DIVIDEMULTIPLICA", "M"},
                   {"QUANTIDADEVOA", 10},
                   {"CODBARRA", ""},
                   {"NROAMAR", 0},
                   {"PECAAMAR", 0},
                   {"LASTRO", 10},
                   {"CAMADAS", 5},
                   {"IDIPROC", 0},
                   {"STATUS", 1},
                   {"DTFAB", "10/07/2024"},
                   {"QTDDEPALLETS", 1},
                   {"CODEND", 300},
                   {"EDRCODBARRAS", ""},
                   {"DESCRENDRESUMIDA", "DOCA 02"},
                   {"DESCRENDRESUMIDAPAI", "RECEBIMENTO"},
                   {"CODLOCAL", 101},
                   {"CODEMP", 3}},
                  extra);
}

// A row of "ARMAZENAGEMSUGEREAGRUPADOR" (the keys of TBENDXPALLET).
inline json sugestao(int codend, const std::string& tipo, int pai, const std::string& descr,
                     const std::string& descrPai, const std::string& barras, const json& extra = json::object())
{
    // CODENDPAI holds the CODEND of the parent row, which is how tests build a tree of places.
    // Note, partner and pallet start empty or zero, so a row belongs to none of them until extra
    // sets it.
    return merged({{"CODEND", codend},
                   {"DESCRENDRESUMIDA", descr},
                   {"EDRCODBARRAS", barras},
                   {"EDRTIPO", tipo},
                   {"CODENDPAI", pai},
                   {"DESCRENDRESUMIDAPAI", descrPai},
                   {"ALTURA", 1.2},
                   {"LARGURA", 1},
                   {"COMPRIMENTO", 1.2},
                   {"IDPALLET", ""},
                   {"QTDDEPALLETS", 0},
                   {"IDPALLETULTIMO", ""},
                   {"CODENDULTIMO", 0},
                   {"DESCRENDULTIMO", ""},
                   {"NUNOTA", 0},
                   {"CODPARC", 0},
                   {"RAZAOSOCIAL", ""},
                   {"ULTPALLET", "N"},
                   {"CODPROD", 0},
                   {"CONTROLE", ""},
                   {"DESCRPROD", ""},
                   {"QTDE", 0},
                   {"CODVOLPADRAO", ""},
                   {"CODBARRA", ""},
                   {"QTDEVOA", 0},
                   {"CODVOL", ""},
                   {"PECAAMAR", 0},
                   {"LASTRO", 0},
                   {"CAMADAS", 0},
                   {"STATUS", ""},
                   {"CODLOCAL", 101},
                   {"CODEMP", 3}},
                  extra);
}

// A row of "ENDERECOARMAZEM" (TBWEND).
inline json enderecoArmazem(const std::string& barras, const std::string& descr, const std::string& descrPai)
{
    // The scanned code goes into CODBARRAS, the member a lookup result is matched on, while CODEND
    // stays 410 for every row.
    return {
        {"CODEND", 410},   {"DESCRENDRESUMIDA", descr},       {"ANALITICO", "S"},    {"TIPO", "E"}, {"ATIVO", "S"},
        {"CODENDPAI", 41}, {"DESCRENDRESUMIDAPAI", descrPai}, {"CODBARRAS", barras}, {"CODEMP", 3}, {"CODLOCAL", 101}};
}

// A row of "ARMAZENAGEMTAREFADISPONIVEL".
inline json tarefa(const std::string& idpallet, int codprod, const std::string& descrprod, int codend,
                   const std::string& descrend)
{
    // QTDNEG is sent as text, not as a number, so reading it back as 12.5 also covers the
    // conversion.
    return {{"CODEMP", 3},          {"ORDEMCARGA", 0},        {"NUNOTA", 9001}, {"CODOPERADOR", 12},
            {"CODPROD", codprod},   {"DESCRPROD", descrprod}, {"CONTROLE", ""}, {"CODVOL", "FD"},
            {"IDPALLET", idpallet}, {"QTDNEG", "12.5"},       {"CODBARRA", ""}, {"CODEND", codend},
            {"DESCREND", descrend}};
}

// A row of "ArmazenagemPRODUTIVIDADE".
inline json movimento(const std::string& idpallet, int entrou, const std::string& dh, const std::string& end,
                      const std::string& endPai, const json& extra = json::object())
{
    // The sign of entrou decides the direction: 1 gives ENTRADA, while -1, and 0 as well, give
    // SAÍDA. An entry and an exit with the same pallet and time describe one move.
    return merged({{"DTREFERENCIA", "2024-07-15"},
                   {"IDPALLET", idpallet},
                   {"NUNOTA", "9001"},
                   {"SEQPED", "2"},
                   {"EDRDESCRENDRESUMIDA", end},
                   {"EDRDESCRENDRESUMIDAPAI", endPai},
                   {"ESEATUALEST", entrou},
                   {"ESEATUALESTDESC", entrou > 0 ? "ENTRADA" : "SAÍDA"},
                   {"CODPARC", 40},
                   {"RAZAOSOCIAL", "DISTRIBUIDORA VALE DO PARAÍBA LTDA"},
                   {"CODPROD", 10},
                   {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                   {"CONTROLE", "L-2024"},
                   {"ETQCODVOL", "FD"},
                   {"ETQQTDVOA", "1234.5"},
                   {"DHALTER", dh}},
                  extra);
}

}  // namespace armazenagemtest
