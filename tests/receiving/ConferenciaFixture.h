/*
 * Each helper runs a single INSERT on the caller's connection and adds one row, so a test builds
 * its scenario by calling them in sequence with the same document key. They share no state beyond
 * the database, and none reads or checks what another wrote. Rows line up through the key columns,
 * CODPROD and CONTROLE, so a non-default controle has to be passed identically to every helper
 * describing that item.
 */
#pragma once

// Small pieces of a conferred note stored on the device: ordered items, transfers, counted items and
// occurrences, each with only the columns the comparison and the finish read.

#include <string>

#include "ReceivingFixture.h"

namespace receivingtest {

inline void pedido(TDMConn& db, const ChaveDocumento& k, int codprod, double qtd, const std::string& controle = "",
                   const std::string& descr = "ARROZ TIPO 1 5KG")
{
    SqlQuery q(db, "INSERT INTO TBENTRADASITE (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODPROD, DESCRPROD, CONTROLE, "
                   "CODVOLPRO, CODBARRASPRO, QTDNEG) VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :SEQUENCIACOL, :CODPROD, "
                   ":DESCR, :CONTROLE, 'UN', :BARRAS, :QTD)");
    // Supplies the key placeholders, including SEQUENCIACOL, which the binds below do not set.
    receiving::BindChave(q, k);
    q.bind("CODPROD", codprod).bind("DESCR", descr).bind("CONTROLE", controle);
    // The barcode is derived from the product code, so 10 gives "78910"; conferido builds it the
    // same way, and the two must stay in step for codes to match.
    q.bind("BARRAS", "789" + std::to_string(codprod)).bind("QTD", qtd);
    q.exec();
}

inline void transferido(TDMConn& db, const ChaveDocumento& k, int codprod, const std::string& etiqueta, double qtd,
                        const std::string& controle = "")
{
    SqlQuery q(db, "INSERT INTO TBENTRADASXTRANSF (CODEMP, ORDEMCARGA, NUNOTA, CODPROD, CONTROLE, IDPALLET, QTDNEG) "
                   "VALUES (:CODEMP, :ORDEMCARGA, :NUNOTA, :CODPROD, :CONTROLE, :IDPALLET, :QTD)");
    // The key is bound by hand because this statement has no SEQUENCIACOL: transfers belong to the
    // note, not to one sequence of it.
    q.bind("CODEMP", k.CODEMP).bind("ORDEMCARGA", k.ORDEMCARGA).bind("NUNOTA", k.NUNOTA);
    q.bind("CODPROD", codprod).bind("CONTROLE", controle).bind("IDPALLET", etiqueta).bind("QTD", qtd);
    q.exec();
}

// A counted item with its product, quantity and pallet tag; the sequence is the pallet's next.
inline void conferido(TDMConn& db, const ChaveDocumento& k, int pallet, int codprod, double qtd,
                      const std::string& etiqueta = "", const std::string& controle = "", const std::string& dtval = "")
{
    // MAX without GROUP BY yields one row even when nothing matches, so the first item on a pallet
    // gets COALESCE(NULL, 0) + 1 = 1, and one whose highest is 3 gets 4. The WHERE keeps numbering
    // separate per key and pallet.
    SqlQuery q(db,
               "INSERT INTO TBENTRADASITENSCONFERIDOS (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, CODPROD, "
               "DESCRPROD, CODVOL, CODBARRAS, CONTROLE, QTDNEG, QTDCOLTEL, SEQUENCIACOLTEL, IDPALLET, DTVAL, LASTRO, "
               "CAMADAS) SELECT :CODEMP, :ORDEMCARGA, :NUNOTA, :SEQUENCIACOL, :PALLET, :CODPROD, 'FEIJÃO CARIOCA 1KG', "
               "'UN', :BARRAS, :CONTROLE, :QTD, :QTD, COALESCE(MAX(SEQUENCIACOLTEL), 0) + 1, :IDPALLET, :DTVAL, 4, 5 "
               "FROM TBENTRADASITENSCONFERIDOS WHERE CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA AND "
               "NUNOTA = :NUNOTA AND SEQUENCIACOL = :SEQUENCIACOL AND PALLET = :PALLET");
    receiving::BindChave(q, k);
    q.bind("PALLET", pallet).bind("CODPROD", codprod).bind("BARRAS", "789" + std::to_string(codprod));
    q.bind("CONTROLE", controle).bind("QTD", qtd).bind("IDPALLET", etiqueta).bind("DTVAL", dtval);
    q.exec();
}

// An occurrence: 'F' (shortage, added to the count) or 'S' (surplus, subtracted).
inline void ocorrencia(TDMConn& db, const ChaveDocumento& k, const std::string& nuoco, int codprod, double qtd,
                       const std::string& usadoQuando, const std::string& controle = "")
{
    // Both units are 'UN' with a multiplier of 1, which lets the same :QTD fill QTDOCOTELA and
    // QTDOCO.
    SqlQuery q(db,
               "INSERT INTO TBENTRADASOCO (NUOCO, CODEMP, ORDEMCARGA, NUNOTA, IDPALLET, CODPROD, DESCRPROD, CONTROLE, "
               "QTDOCOTELA, QTDOCO, CODVOL, DESCRVOL, QTDMULTIPLICAVOA, CODVOLPADRAO, DESCRVOLPADRAO, CODOCO, "
               "DESCOCO, CODACAO, DESCACAO, CODPARC, NOMEPARC, USADOQUANDO) VALUES (:NUOCO, :CODEMP, :ORDEMCARGA, "
               ":NUNOTA, '', :CODPROD, 'ARROZ TIPO 1 5KG', :CONTROLE, :QTD, :QTD, 'UN', 'UNIDADE', 1, 'UN', "
               "'UNIDADE', 4, 'AVARIA', 2, 'DEVOLVER', 0, '', :USADO)");
    q.bind("NUOCO", nuoco).bind("CODEMP", k.CODEMP).bind("ORDEMCARGA", k.ORDEMCARGA).bind("NUNOTA", k.NUNOTA);
    // The quantity is stored as passed, with no sign applied here; usadoQuando alone carries the
    // direction.
    q.bind("CODPROD", codprod).bind("CONTROLE", controle).bind("QTD", qtd).bind("USADO", usadoQuando);
    q.exec();
}

}  // namespace receivingtest
