/*
 * Builds the server rows and the device records that the dispatch and loading tests start from.
 * The JSON builders return one complete row each, which a test wraps in an array and hands to the
 * scripted server. The insert helpers write straight into the device database under the same
 * document key, so a screen opened afterwards finds work already done. A last helper reads the
 * journal back as short strings, for comparing with what a test expects.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/db/TDMConn.h"
#include "dispatch/ExpedicaoComum.h"
#include "support/ServerFixture.h"

namespace dispatchtest {

using json = nlohmann::ordered_json;
using dispatch::ChaveDocumento;

// The operator signed in.
inline constexpr int kOperador = 12;

// The fields run CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL. ORDEMCARGA is 0 because the order
// belongs to no load; a load conferred as a whole has its number there and 0 in NUNOTA.
inline const ChaveDocumento kPedido345{1, 0, 345, 1};  // a loose order

// A data row of "EXPEDICAOCAB"; `extra` overrides or adds members.
inline json cabecalho(int codemp, int ordemcarga, int nunota, const json& extra = json::object())
{
    json row = {{"CODEMP", codemp},
                {"EMP_NOMEFANTASIA", "MATRIZ"},
                {"ORDEMCARGA", ordemcarga},
                {"NUNOTA", nunota},
                {"SEQUENCIACOL", 1},
                {"CODSTATUSCOL", 5},
                {"CODOPERADOR", 12},
                {"DHENVIO", "2026-12-15 08:30:00"},
                {"CODENDDOCA", "0"},
                {"DESCRENDRESUMIDA", ""},
                {"CODPARC", "501"},
                {"NOMEPARC", "MERCADO BOA VISTA"},
                {"SEQCARGA", 1},
                {"PLACA", ""},
                {"MARCAMODELO", ""}};
    // Assigning by key replaces a member where it stands and appends a new one at the end. For
    // example, {"CODPARC", "0"} replaces "501" and leaves the other defaults alone.
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// A requested item of "EXPEDICAOITE".
inline json itemPedido(const ChaveDocumento& k, int codprod, double qtdneg, const std::string& controle = "",
                       const std::string& tipcontest = "N")
{
    // QTDNEG and QTDNEGVOA both take qtdneg because the factor QUANTIDADEVOA is 1: 100 requested
    // reads as 100 in either unit.
    return {{"CODEMP", k.CODEMP},       {"ORDEMCARGA", k.ORDEMCARGA},
            {"NUNOTA", k.NUNOTA},       {"CODPRODPAI", ""},
            {"QTDMISTURA", 0},          {"CODPROD", codprod},
            {"DESCRPROD", "ARROZ 5KG"}, {"CONTROLE", controle},
            {"CODBARRASPRO", "789"},    {"SEQUENCIA", 1},
            {"QTDNEG", qtdneg},         {"CODVOL", "UN"},
            {"LOCALIZACAOPRO", ""},     {"CODVOLPRO", "UN"},
            {"TIPCONTEST", tipcontest}, {"DIVIDEMULTIPLICA", "M"},
            {"QUANTIDADEVOA", 1},       {"QTDNEGVOA", qtdneg}};
}

// A row of "EXPEDICAOCODBARRAS" (the scratch table): product 10 in unit CX of `fator` units.
inline json linhaCodBarras(int codprod, double fator, const json& extra = json::object())
{
    // The factor decides the unit: linhaCodBarras(10, 12) gives CX, CAIXA and QUANTIDADEVOA 12,
    // while a factor of 1 gives UN and UNIDADE. The standard unit stays UN in both cases.
    json row = {{"CODPARC", "501"},
                {"RAZAOSOCIAL", "MERCADO BOA VISTA"},
                {"CODPROD", codprod},
                {"DESCRPROD", "ARROZ 5KG"},
                {"NUNOTA", "345"},
                {"NUNOTAORIG", "300"},
                {"SEQPED", "2"},
                {"CODVOLPADRAO", "UN"},
                {"DESCRVOLPADRAO", "UNIDADE"},
                {"ATIVOPRO", "S"},
                {"USALOCAL", "N"},
                {"TIPCONTEST", "N"},
                {"USALOTEDTVAL", "N"},
                {"CODPRODMATRIZ", codprod},
                {"CONTROLE", ""},
                {"CODVOL", fator == 1 ? "UN" : "CX"},
                {"DESCRVOLVOA", fator == 1 ? "UNIDADE" : "CAIXA"},
                {"DIVIDEMULTIPLICA", "M"},
                {"QUANTIDADEVOA", fator},
                {"CODBARRA", "7891000"},
                {"ATIVOVOA", "S"},
                {"FORADELINHA", "N"},
                {"CODEMP", "1"},
                {"ESTOQUE", "100"},
                {"LASTRO", 5},
                {"CAMADAS", 4},
                {"IDPALLET", ""},
                {"QTDE", 0},
                {"QTDEVOA", 0},
                {"DTVAL", ""},
                {"DECQTD", 0},
                {"DECVLR", 2}};
    // Overrides come after the unit was derived from `fator`, so nothing is recomputed: a row that
    // changes QUANTIDADEVOA here keeps the CODVOL chosen above unless it overrides that too.
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// A journal row stored on the device.
inline void conferido(TDMConn& db, const ChaveDocumento& k, const std::string& idmobile, int volume,
                      const std::string& enviado = "", const std::string& codprod = "10", double qtdneg = 1,
                      const std::string& idpallet = "")
{
    // QTDNEG and QTDNEGVOA share one placeholder, so a single bind fills both; they agree because
    // the row's unit and its standard unit are both UN.
    SqlQuery q(
        db, "INSERT INTO TBEXPEDEITENSEXPEDIDOS (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODPROD, DESCRPROD, "
            "IDMOBILE, IDVOLUMECX, ENVIADO, QTDNEG, QTDNEGVOA, CODVOL, CODVOLPADRAO, TIPCONTEST, OCORRENCIA, IDPALLET) "
            "VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :SEQUENCIACOL, :CODPROD, 'ARROZ 5KG', :IDMOBILE, :VOL, "
            ":ENVIADO, :QTDNEG, :QTDNEG, 'UN', 'UN', 'N', 'N', :IDPALLET)");
    q.bind("CODEMP", k.CODEMP).bind("ORDEMCARGA", k.ORDEMCARGA).bind("NUNOTA", k.NUNOTA);
    q.bind("SEQUENCIACOL", k.SEQUENCIACOL).bind("CODPROD", codprod).bind("IDMOBILE", idmobile).bind("VOL", volume);
    q.bind("QTDNEG", qtdneg);
    // An empty `enviado` is stored as NULL, not as empty text.
    if (enviado.empty())
        q.bindNull("ENVIADO");
    else
        q.bind("ENVIADO", enviado);
    // Here the convention differs from ENVIADO: an empty string is stored as empty text, and only
    // the word "null" gives a database NULL, so a test can set up either state.
    if (idpallet == "null")
        q.bindNull("IDPALLET");
    else
        q.bind("IDPALLET", idpallet);
    q.exec();
}

// Adds a volume of the document to TBEXPEDEPALLET. `numero` is the number that journal rows carry
// in IDVOLUMECX; conferido() doesn't create this row, so a test that puts items in a volume adds
// both. Status "F" is a closed volume.
inline void volume(TDMConn& db, const ChaveDocumento& k, int numero, const std::string& status)
{
    SqlQuery q(db, "INSERT INTO TBEXPEDEPALLET (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, STATUS) "
                   "VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :SEQUENCIACOL, :PALLET, :STATUS)");
    q.bind("CODEMP", k.CODEMP).bind("ORDEMCARGA", k.ORDEMCARGA).bind("NUNOTA", k.NUNOTA);
    q.bind("SEQUENCIACOL", k.SEQUENCIACOL).bind("PALLET", numero).bind("STATUS", status);
    q.exec();
}

// Journal rows as "IDMOBILE@volume", ordered by IDMOBILE.
inline std::vector<std::string> jornal(TDMConn& db)
{
    // Rows of every document come back, as there is no filter on the key. Sorting by IDMOBILE
    // makes the result independent of insertion order: item a1 outside any volume reads "a1@0".
    return testsupport::firstColumn(
        db, "SELECT IDMOBILE || '@' || IDVOLUMECX FROM TBEXPEDEITENSEXPEDIDOS ORDER BY IDMOBILE");
}

}  // namespace dispatchtest
