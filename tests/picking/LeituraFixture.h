#pragma once

// Replies of the scan lookup and server posts for the picking and requisition tests, screenshots and demo.

#include <nlohmann/json.hpp>

#include <string>

#include "PickingFixture.h"

namespace pickingtest {

// A data row of "SEPARACAOCODBARRAS": a product of unit UN, or of another unit with its factor.
inline json coletando(int codprod, const std::string& descr, const json& extra = json::object())
{
    return comExtra({{"CODPARC", "40"},
                     {"RAZAOSOCIAL", "MERCADO BOA VISTA LTDA"},
                     {"CODPROD", codprod},
                     {"DESCRPROD", descr},
                     {"NUNOTA", "9001"},
                     {"NUNOTAORIG", "0"},
                     {"SEQPED", "1"},
                     {"CODVOLPADRAO", "UN"},
                     {"DESCRVOLPADRAO", "UN"},
                     {"ATIVOPRO", "S"},
                     {"USALOCAL", "N"},
                     {"TIPCONTEST", "N"},
                     {"USALOTEDTVAL", "N"},
                     {"CODPRODMATRIZ", 0},
                     {"CONTROLE", ""},
                     {"CODVOL", "UN"},
                     {"DESCRVOLVOA", "UN"},
                     {"DIVIDEMULTIPLICA", "M"},
                     {"QUANTIDADEVOA", 1},
                     {"CODBARRA", "7891000100103"},
                     {"ATIVOVOA", "S"},
                     {"FORADELINHA", "N"},
                     {"CODEMP", "3"},
                     {"ESTOQUE", "100"},
                     {"LASTRO", 0},
                     {"CAMADAS", 0},
                     {"IDPALLET", ""},
                     {"QTDE", 0},
                     {"QTDEVOA", 0},
                     {"DTVAL", ""},
                     {"DECQTD", 0},
                     {"DECVLR", 2}},
                    extra);
}

// A pallet label of the product: QTDE units of CODVOL and QTDEVOA base units.
inline json etiqueta(int codprod, const std::string& descr, const std::string& idpallet, double qtde, double qtdevoa)
{
    return coletando(codprod, descr,
                     {{"IDPALLET", idpallet},
                      {"QTDE", qtde},
                      {"QTDEVOA", qtdevoa},
                      {"CODBARRA", ""},
                      {"CODVOL", "CX"},
                      {"DESCRVOLVOA", "CX"},
                      {"QUANTIDADEVOA", qtdevoa / qtde}});
}

// The reply of a post the server took, or refused with a text.
inline json aceito() { return {{"STATUS", "OK"}, {"CODSTATUS", "100"}}; }
inline json recusado(const std::string& status) { return {{"STATUS", status}, {"CODSTATUS", "300"}}; }

}  // namespace pickingtest
