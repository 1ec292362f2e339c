/*
 * Builds the rows that the receiving tests feed to the scripted server and to the device database,
 * and reads stored rows back as short strings. The JSON builders describe a complete server row
 * and let a test change only the members it cares about. The inserting helpers go straight to the
 * tables through BindChave, bypassing the receiving code, so a test can set up states that this
 * code itself would refuse. The readers print the whole document key in each row, which makes a
 * change to a neighbouring header visible in a plain vector comparison.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/db/TDMConn.h"
#include "receiving/EntradaComum.h"
#include "support/ServerFixture.h"

namespace receivingtest {

using json = nlohmann::ordered_json;
using receiving::ChaveDocumento;

// A data row of "ENTRADASCAB" for a header; `extra` overrides or adds members.
inline json cabecalho(const ChaveDocumento& k, const std::string& status, const json& extra = json::object())
{
    // NUNOTA 0 stands for a whole load and ORDEMCARGA 0 for a note without one. The collection
    // number of the key travels as ULTIMASEQUENCIACOL.
    json row = {{"CODEMP", k.CODEMP},
                {"EMP_NOMEFANTASIA", "MATRIZ"},
                {"ORDEMCARGA", k.ORDEMCARGA},
                {"NUNOTA", k.NUNOTA},
                {"DTINIC", "17/07/2023 08:05:09"},
                {"TIPMOV", "C"},
                {"CODPARCTRANSP", 30},
                {"PLACA", "ABC1D23"},
                {"TRANSPORTADOR", "TRANSPORTES SERRA AZUL LTDA"},
                {"CODPARC", 40},
                {"FORNECEDOR", "DISTRIBUIDORA VALE DO PARAÍBA LTDA"},
                {"TIPORODADODESC", "TRUCK"},
                {"CODOPERADOR", 7},
                {"CODSTATUSCOL", status},
                {"ULTIMASEQUENCIACOL", k.SEQUENCIACOL},
                {"CODENDDOCA", "12"},
                {"DESCRENDRESUMIDA", "DOCA 02"},
                {"PARCIAL", "N"}};
    // With ordered_json, assigning an existing key replaces its value in place, while a new key
    // goes to the end, so the member order stays predictable.
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// A data row of "ENTRADASCODBARRAS" (a scratch row of TBVOACOLETANDO): product 10 in its standard unit;
// `extra` overrides or adds members.
inline json volumeColetando(const json& extra = json::object())
{
    // The defaults are neutral: factor 1 with "M", no lot or validity control, and zero for what
    // was already counted.
    json row = {{"CODPROD", 10},
                {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                {"CODVOLPADRAO", "UN"},
                {"ATIVOPRO", "S"},
                {"USALOCAL", "N"},
                {"TIPCONTEST", "N"},
                {"USALOTEDTVAL", "N"},
                {"CODPRODMATRIZ", 0},
                {"CONTROLE", ""},
                {"CODVOL", "UN"},
                {"DIVIDEMULTIPLICA", "M"},
                {"QUANTIDADE", 1},
                {"CODBARRA", "789100"},
                {"DESCRVOLPADRAO", "UNIDADE"},
                {"DESCRVOLVOA", "UNIDADE"},
                {"LASTRO", 0},
                {"CAMADAS", 0},
                {"IDPALLET", "0"},
                {"QTD", 0},
                {"QTDVOA", 0},
                {"DTVAL", ""},
                {"FLGSOLICITADO", "S"}};
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// One counted item stored on the device.
inline void contado(TDMConn& db, const ChaveDocumento& k, int pallet, int seq, const std::string& dtval = "")
{
    // Product and quantities are fixed; rows differ by key, pallet, SEQUENCIACOLTEL and validity.
    // A validity is written as "yyyy-mm-dd", which the item list later shows as "dd/mm/yyyy".
    SqlQuery q(db, "INSERT INTO TBENTRADASITENSCONFERIDOS (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, CODPROD, "
                   "DESCRPROD, QTDNEG, QTDCOLTEL, SEQUENCIACOLTEL, DTVAL) VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, "
                   ":SEQUENCIACOL, :PALLET, 10, 'ARROZ TIPO 1 5KG', 2, 2, :SEQ, :DTVAL)");
    receiving::BindChave(q, k);
    q.bind("PALLET", pallet).bind("SEQ", seq).bind("DTVAL", dtval);
    q.exec();
}

// Stores a pallet with the given status ("A" open, "F" closed) without checking for another open
// one, so two open pallets can coexist under one header.
inline void pallet(TDMConn& db, const ChaveDocumento& k, int numero, const std::string& status)
{
    SqlQuery q(db, "INSERT INTO TBENTRADASPALLET (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, STATUS) "
                   "VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :SEQUENCIACOL, :PALLET, :STATUS)");
    receiving::BindChave(q, k);
    q.bind("PALLET", numero).bind("STATUS", status);
    q.exec();
}

// A header stored on the device, without a download.
inline void cabecalhoLocal(TDMConn& db, const ChaveDocumento& k, const std::string& status,
                           const std::string& fornecedor = "FRIGORÍFICO BOM SABOR S.A.")
{
    SqlQuery q(db, "INSERT INTO TBENTRADASCAB (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODSTATUSCOL, FORNECEDOR, "
                   "PLACA) VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :SEQUENCIACOL, :STATUS, :FORNECEDOR, 'QRT4E56')");
    receiving::BindChave(q, k);
    q.bind("STATUS", status).bind("FORNECEDOR", fornecedor);
    q.exec();
}

// Rows of the counted items and pallets as "CODEMP/ORDEMCARGA/NUNOTA/SEQUENCIACOL/PALLET" (+ more).
inline std::vector<std::string> itens(TDMConn& db)
{
    // Gives, for example, "3/500/0/2/1 #1", where the number after # is SEQUENCIACOLTEL. The ORDER
    // BY makes the result independent of insertion order.
    return testsupport::firstColumn(db, "SELECT CODEMP || '/' || ORDEMCARGA || '/' || NUNOTA || '/' || SEQUENCIACOL || "
                                        "'/' || PALLET || ' #' || SEQUENCIACOLTEL FROM TBENTRADASITENSCONFERIDOS "
                                        "ORDER BY CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, SEQUENCIACOLTEL");
}

// Gives, for example, "3/500/0/2/4 A": the key, the pallet and then its status.
inline std::vector<std::string> pallets(TDMConn& db)
{
    return testsupport::firstColumn(db, "SELECT CODEMP || '/' || ORDEMCARGA || '/' || NUNOTA || '/' || SEQUENCIACOL || "
                                        "'/' || PALLET || ' ' || STATUS FROM TBENTRADASPALLET "
                                        "ORDER BY CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET");
}

}  // namespace receivingtest
