/*
 * Reads, labels and deletes rows of the journal table named by the screen's definition.
 * AbreConsultaITENSSeparados fetches a product's rows, and TextosDoItemSeparado turns one of them
 * into display text. IDMOBILE and IDPALLET then lead from a row back to the table:
 * AcaoDoItemSeparado looks the row up again and says which deletion applies. The cut deletion is
 * split into three steps (sent check, server, device) that the ExcluiOcorrencia template in the
 * header chains, and an exception from the server step keeps the device rows in place.
 */
#include "picking/ItensSeparados.h"

#include "core/data/GetReply.h"
#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "picking/RegraControle.h"

namespace picking {

using ::LinhasDaConsulta;
using ::TextoDaLinha;

namespace {

std::string aparado(const Linha& row, std::string_view key) { return std::string(TrimBlanks(TextoDaLinha(row, key))); }

}  // namespace

std::vector<Linha> AbreConsultaITENSSeparados(const DefinicaoSeparacao& def, TDMConn& db, const TITENSSeparados& p)
{
    const char* colunas[] = {"ORDEMCARGA",     "NUNOTA",    "LOCALIZACAO",  "CODPROD",          "DESCRPROD", "CONTROLE",
                             "CODBARRA",       "CODEND",    "EDRCODBARRAS", "DESCRENDRESUMIDA", "IDPALLET",  "QTDNEG",
                             "QTDNEGVOA",      "CODVOL",    "CODOPERADOR",  "OPERADOR",         "IDMOBILE",  "ENVIADO",
                             "MOTIVONAOENVIO", "DHBIPAGEM", "OCORRENCIA"};
    std::string sql = "SELECT ";
    for (const char* c : colunas) {
        // Without a load, ORDEMCARGA has to stay out of the column list, the filter, the ordering
        // and the bindings alike. The comCarga tests in this function must agree, or a parameter
        // would be bound that the SQL does not name.
        if (!def.comCarga() && std::string_view(c) == "ORDEMCARGA")
            continue;
        // "SELECT " is 7 characters long, so a longer text means that a column is already there.
        // The comma thus stays right when ORDEMCARGA is skipped: "SELECT S.NUNOTA, S.LOCALIZACAO".
        sql += std::string(sql.size() > 7 ? ", S." : "S.") + c;
    }
    // The product's control stands in for the item row, so that a row counts here as it counts in the
    // product list.
    sql += " FROM " + std::string(def.tabelaSeparados) +
           " S CROSS JOIN (SELECT :CONTROLE AS CONTROLE) I"
           " WHERE IFNULL(S.OCORRENCIA,'N') = :OCORRENCIA AND S.SEQUENCIACOL = :SEQUENCIACOL AND S.CODEMP = :CODEMP";
    if (def.comCarga())
        sql += " AND (S.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    // A parameter bound to null makes its "IS NULL" half true and so switches that filter off.
    sql += " AND (S.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) AND (S.LOCALIZACAO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)"
           " AND S.CODPROD = :CODPROD AND " +
           RegraControle("S", "I");
    sql += def.comCarga() ? " ORDER BY S.ORDEMCARGA, S.NUNOTA, S.CODPROD, S.CONTROLE, S.DESCRENDRESUMIDA"
                          : " ORDER BY S.NUNOTA, S.CODPROD, S.CONTROLE, S.DESCRENDRESUMIDA";
    SqlQuery q(db, sql);
    // Any value other than "S" asks for the picks, in line with the IFNULL in the filter, which
    // counts a row without OCORRENCIA as a pick.
    q.bind("OCORRENCIA", p.Ocorrencia == "S" ? "S" : "N");
    q.bind("SEQUENCIACOL", p.SequenciaCol).bind("CODEMP", p.CodEmp);
    if (def.comCarga())
        BindNumeroOuNulo(q, "ORDEMCARGA", p.OrdemCarga);
    BindNumeroOuNulo(q, "NUNOTA", p.Nunota);
    // A blank location lists the rows of all locations; otherwise the trimmed text must equal the
    // column.
    if (TrimBlanks(p.Localizacao).empty())
        q.bindNull("LOCALIZACAO");
    else
        q.bind("LOCALIZACAO", TrimBlanks(p.Localizacao));
    q.bind("CODPROD", p.Codprod);
    q.bind("CONTROLE", p.Controle);
    return LinhasDaConsulta(q);
}

TextosItemSeparado TextosDoItemSeparado(const Linha& row, const Separadores& sep)
{
    TextosItemSeparado t;
    const std::string pallet = aparado(row, "IDPALLET");
    // The test uses the trimmed pallet but the row shows the stored text: " 0 " counts as no
    // pallet and gives CODBARRA.
    t.codigo = (pallet.empty() || pallet == "0") ? TextoDaLinha(row, "CODBARRA") : TextoDaLinha(row, "IDPALLET");
    // The carriage return splits number and unit into two lines when painted: 12 with CODVOL "CX"
    // gives "12\rCX".
    t.quantidade = FormataQuantidade(DecimalDaLinha(row, "QTDNEGVOA"), sep) + "\r" + TextoDaLinha(row, "CODVOL");
    t.endereco = TextoDaLinha(row, "DESCRENDRESUMIDA");
    t.enviado = TextoDaLinha(row, "ENVIADO") == "S";
    t.ocorrencia = TextoDaLinha(row, "OCORRENCIA") == "S";
    return t;
}

AcaoItemSeparado AcaoDoItemSeparado(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdMobile,
                                    const std::string& AIdPallet)
{
    SqlQuery q(db, "SELECT IFNULL(ENVIADO,'N') ENVIADO, IFNULL(OCORRENCIA,'N') OCORRENCIA FROM " +
                       std::string(def.tabelaSeparados) + " WHERE IDMOBILE = :IDMOBILE AND IDPALLET = :IDPALLET");
    q.bind("IDMOBILE", AIdMobile).bind("IDPALLET", AIdPallet);
    if (!q.next())
        throw AppError("Bipagem não localizada!");
    // The cut test comes before the sent test, so a cut that was already sent still offers its
    // deletion; in the other order it would end in Nada.
    if (q.asString("OCORRENCIA") == "S")
        return AcaoItemSeparado::ExcluiOcorrencia;
    if (q.asString("ENVIADO") != "S")
        return AcaoItemSeparado::ExcluiBipagem;
    return AcaoItemSeparado::Nada;
}

void ExcluiBipagemLOCAL(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdPallet,
                        const std::string& AIdMobile)
{
    db.transaction([&] {
        // The sent test is repeated inside the DELETE because the row may have been sent since
        // AcaoDoItemSeparado read it. Such a row then no longer matches and stays.
        SqlQuery q(db, "DELETE FROM " + std::string(def.tabelaSeparados) +
                           " WHERE IDMOBILE = :IDMOBILE AND IDPALLET = :IDPALLET AND IFNULL(ENVIADO,'N') <> 'S'");
        q.bind("IDMOBILE", AIdMobile).bind("IDPALLET", AIdPallet);
        q.exec();
    });
}

bool OcorrenciaEnviada(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdMobile)
{
    SqlQuery q(db, "SELECT 1 FROM " + std::string(def.tabelaSeparados) +
                       " WHERE IDMOBILE = :IDMOBILE AND IFNULL(ENVIADO,'N') = 'S' LIMIT 1");
    q.bind("IDMOBILE", AIdMobile);
    return q.next();
}

void ExcluiOcorrenciaSERVER(TConnWS& AConnWS, const std::string& AIdMobile)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::array();
    body.push_back({{"IDMOBILE", AIdMobile}});
    const nlohmann::ordered_json reply = AConnWS.PostServer(TConnWS::kServerClass, "EXCLUIRCORRENCIA", body);
    const auto status = reply.find("STATUS");
    // Tested first because the error text below dereferences this iterator. A reply that is not an
    // object ends here too, since find then gives end().
    if (status == reply.end())
        throw AppError("Não foi possível excluir a ocorrência no servidor");
    // A STATUS that is not text is shown as its JSON, so 7 appears as "7"; get<std::string> would
    // throw a type error on it.
    if (StatusCodeOf(reply) != 100)
        throw AppError(status->is_string() ? StatusShown(status->get<std::string>()) : status->dump());
}

void ExcluiOcorrenciaLOCAL(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdMobile)
{
    db.transaction([&] {
        // ENVIADO is not tested here, unlike in ExcluiBipagemLOCAL: a sent cut must also go once
        // the server has accepted.
        SqlQuery q(db, "DELETE FROM " + std::string(def.tabelaSeparados) + " WHERE IDMOBILE = :IDMOBILE");
        q.bind("IDMOBILE", AIdMobile);
        q.exec();
    });
}

}  // namespace picking
