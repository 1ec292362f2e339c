/*
 * Supplies fixed test inputs in two forms: rows written straight into a local database, and JSON
 * rows for a scripted server to send back. The two forms have to agree, since a scanned row names
 * company 3 and location 101, which must exist among the rows inserted by mestres. The JSON
 * builders for scans and addresses each return one row, which the caller wraps in an array to make
 * a reply. The addressing choice exists in both forms, downloaded or written directly, and both
 * must carry the same text.
 */
#pragma once

// What the transfer tests share: both variants, the master data of a device (companies, locations,
// operation types, the addressing parameter) and a scan reply of the application server.

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "core/db/TDMConn.h"
#include "transfers/TransfereVariante.h"

namespace transfertest {

using json = nlohmann::ordered_json;

// Holds plain pointers and owns nothing, so the variant and the name must outlive every copy that
// a parameterized test keeps.
struct Caso {
    const transfers::TransfereVariante* v;
    const char* nome;
};
inline const Caso kEmpresas{&transfers::VarianteEmpresas(), "Empresas"};
inline const Caso kLocais{&transfers::VarianteLocais(), "Locais"};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Caso; without it a
// failure would print the raw bytes of the struct.
inline void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Becomes the last part of a test's name, as in TelaTransfere.X/Empresas, so names must be unique
// within a suite and hold only letters, digits or underscores.
inline std::string nomeCaso(const Caso& c) { return c.nome; }

// Companies 1 (FILIAL SUL), 3 (MATRIZ) and 5 (ATACADO); locations 101 and 202; one operation type per
// variant table.
inline void mestres(TDMConn& db)
{
    // Only TBEMP is emptied first; the other rows are added to what their tables already hold, so
    // call this once per database.
    db.execute("DELETE FROM TBEMP; INSERT INTO TBEMP (CODEMP, NOMEFANTASIA, RAZAOSOCIAL, ATIVO) VALUES "
               "(3, 'MATRIZ', 'MATRIZ LTDA', 'S'), (1, 'FILIAL SUL', 'FILIAL SUL LTDA', 'S'), (5, 'ATACADO', 'ATACADO "
               "LTDA', 'S');"
               "INSERT INTO TBLOC (CODLOCAL, DESCRLOCAL) VALUES (101, 'DEPÓSITO CENTRAL'), (202, 'EXPEDIÇÃO');"
               "INSERT INTO TBTRANFEMPTOP (CODTIPOPER, DESCROPER) VALUES (1500, 'TRANSFERÊNCIA ENTRE EMPRESAS');"
               "INSERT INTO TBTRANFLOCALTOP (CODTIPOPER, DESCROPER, TIPMOV) VALUES (1600, 'TRANSFERÊNCIA ENTRE "
               "LOCAIS', 'T');");
}

// The list parameter UTILIZAENDERECAMENTO as the login downloads it, with the chosen line.
inline json parametroEnderecamento(int linha)
{
    // INTEIRO counts the lines of TEXTO from zero, split at CR LF: 0 is NÃO UTILIZA and 2 is the
    // grouped mode, in which the screen shows its address row.
    return {{"CHAVE", "UTILIZAENDERECAMENTO"},
            {"DESCRICAO", "ENDEREÇAMENTO"},
            {"TIPO", "C"},
            {"LOGICO", "N"},
            {"INTEIRO", linha},
            {"DATA", ""},
            {"TEXTO", "NÃO UTILIZA\r\nUTILIZA\r\nUTILIZA AGRUPADO POR CLIENTE x PRODUTO"},
            {"PARAMTEXTO", ""},
            {"ORDEMAPRESENTA", 1}};
}

inline void enderecamento(TDMConn& db, int linha)
{
    // Removing the old row first lets a test call this again to switch modes and still leave a
    // single row for the key.
    db.execute("DELETE FROM TBPARAMETROS WHERE CHAVE = 'UTILIZAENDERECAMENTO'");
    SqlQuery q(db,
               "INSERT INTO TBPARAMETROS (CHAVE, TIPO, INTEIRO, TEXTO) VALUES ('UTILIZAENDERECAMENTO', 'C', :I, :T)");
    q.bind("I", linha).bind("T", "NÃO UTILIZA\r\nUTILIZA\r\nUTILIZA AGRUPADO POR CLIENTE x PRODUTO");
    q.exec();
}

// A scan row: product 10 in the box of 12 (CX) of the standard unit UN; `extra` overrides members.
inline json linhaLeitura(const json& extra = json::object())
{
    // The factor 12 is deliberately distinguishable: the screen tests expect "CX x 1 UN", so
    // typing 3 gives a total of 3 UN, not 36.
    json row = {{"CODPROD", "10"},
                {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                {"CODVOLPADRAO", "UN"},
                {"DESCRVOLPADRAO", "UN"},
                {"ATIVOPRO", "S"},
                {"CODPARC", "0"},
                {"RAZAOSOCIAL", ""},
                {"USALOCAL", "N"},
                {"TIPCONTEST", "N"},
                {"USALOTEDTVAL", "N"},
                {"CODPRODMATRIZ", "10"},
                {"CONTROLE", ""},
                {"CODVOL", "CX"},
                {"DESCRVOLVOA", "CX"},
                {"DIVIDEMULTIPLICA", "M"},
                {"QUANTIDADE", 12},
                {"CODBARRA", "7891000100103"},
                {"ATIVOVOA", "S"},
                {"FORADELINHA", "N"},
                {"CODEMP", "3"},
                {"CODLOCAL", "101"},
                {"CODEND", "900"},
                {"DESCRENDRESUMIDA", "A-01-02"},
                {"DESCRENDRESUMIDAPAI", "RUA A"},
                {"ESTOQUE", "480"},
                {"LASTRO", "10"},
                {"CAMADAS", "4"},
                {"IDPALLET", "0"},
                {"QTDE", "0"},
                {"QTDEVOA", "0"},
                {"DTVAL", ""},
                {"DECQTD", "0"},
                {"DECVLR", "2"}};
    // An existing key keeps its position and takes the new value, while an unknown key is
    // appended. Passing IDPALLET "55" with QTDE and QTDEVOA "5" turns the loose box into a pallet
    // read.
    for (const auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// A row of the suggestions ("ARMAZENAGEMSUGEREAGRUPADOR"), with every key its writer reads.
inline json enderecoSugerido(int codend, const char* tipo, const char* pai, const char* descr, const char* barras,
                             int emp)
{
    // The text arguments must not be null, because each is turned into a JSON string. With tipo
    // "E" and descr "A-01-01" the picker lists "RUA A | A-01-01"; a "P" row is a heading that
    // shows descr alone. The parent's description stays RUA A whatever pai says.
    return json{{"CODEND", codend},
                {"DESCRENDRESUMIDA", descr},
                {"EDRCODBARRAS", barras},
                {"EDRTIPO", tipo},
                {"CODENDPAI", pai},
                {"DESCRENDRESUMIDAPAI", "RUA A"},
                {"ALTURA", 1},
                {"LARGURA", 1},
                {"COMPRIMENTO", 1},
                {"IDPALLET", ""},
                {"QTDDEPALLETS", 0},
                {"IDPALLETULTIMO", ""},
                {"CODENDULTIMO", 0},
                {"DESCRENDULTIMO", ""},
                {"NUNOTAORIG", 0},
                {"NUNOTA", 0},
                {"CODPARC", 0},
                {"RAZAOSOCIAL", ""},
                {"ULTPALLET", ""},
                {"CODPROD", 0},
                {"CONTROLE", ""},
                {"DESCRPROD", ""},
                {"QTDE", 0},
                {"CODVOLPADRAO", ""},
                {"CODBARRA", ""},
                {"QTDEVOA", 0},
                {"CODVOL", ""},
                {"NROAMAR", 0},
                {"PECAAMAR", 0},
                {"LASTRO", 0},
                {"CAMADAS", 0},
                {"STATUS", ""},
                {"CODLOCAL", 101},
                {"CODEMP", emp}};
}

}  // namespace transfertest
