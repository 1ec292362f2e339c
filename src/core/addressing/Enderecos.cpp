/*
 * Downloads address suggestions into TBENDXPALLET and reads them back at three levels: warehouses,
 * streets and addresses. BaixaSugestaoEnderecos has to run first, because the queries see only
 * what the last download stored and ask the server nothing. The table is the only state they
 * share. Each query leaves a filter open by binding NULL to its parameter, which the SQL tests
 * with "IS NULL OR". The last two queries share the street condition and differ in grouping.
 */
#include "core/addressing/Enderecos.h"

#include "core/addressing/PalletEnderecos.h"
#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"

namespace {

// A parent compared with :CODRUA as a number: CAST AS NUMERIC reads "20.0" and "20" as the same 20 on both
// sides (a CODEND of the subquery too), where a plain comparison with a TEXT column compares texts.
constexpr const char* kFiltroRua =
    "(:CODRUA IS NULL OR CAST(E.CODENDPAI AS NUMERIC) = :CODRUA OR CAST(E.CODENDPAI AS NUMERIC) IN "
    "(SELECT CAST(R.CODEND AS NUMERIC) FROM TBENDXPALLET R WHERE CAST(R.CODENDPAI AS NUMERIC) = :CODRUA))";

// A parent code as bound: blank as NULL, a whole number as that number, anything else as a text that no
// number equals.
void bindCodigo(SqlQuery& q, const char* name, const std::string& code)
{
    // Trimming comes first because WholeNumber takes no blanks: " 20 " is bound as the number 20,
    // while "20A" stays a text and matches no parent.
    const std::string_view t = TrimBlanks(code);
    if (t.empty())
        q.bindNull(name);
    else if (const auto whole = WholeNumber(t))
        q.bind(name, *whole);
    else
        q.bind(name, std::string(t));
}

// Company 0 stands for no filter here, so it is turned into NULL for the queries' "IS NULL" test.
// Bound as 0, it would keep only the rows whose CODEMP is 0.
void bindEmpresa(SqlQuery& q, std::int64_t codEmp)
{
    if (codEmp == 0)
        q.bindNull("CODEMP");
    else
        q.bind("CODEMP", codEmp);
}

}  // namespace

void BaixaSugestaoEnderecos(TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string& idPallet,
                            std::int64_t nunota, const std::string& flag)
{
    // The empty last element closes the path after the flag. The reply stays with the client, so
    // it is stored before conn makes another request.
    conn.GetServer(TConnWS::kServerClass, "ARMAZENAGEMSUGEREAGRUPADOR",
                   {static_cast<long long>(codOperador), idPallet, static_cast<long long>(nunota), flag, ""});
    // A reply of the status record alone means no address to suggest: the table is emptied.
    GravaEnderecosPallet(db, conn.reply());
}

std::vector<Linha> ArmazensSugeridos(TDMConn& db, std::int64_t codEmp)
{
    // Rows of company 0 belong to every company's list: for company 3, warehouses of 3 and of 0
    // are returned. DISTINCT is needed because a warehouse can appear on several rows of the
    // table.
    SqlQuery q(db, "SELECT DISTINCT CODEND, DESCRENDRESUMIDA FROM TBENDXPALLET WHERE EDRTIPO = 'A' AND "
                   "(:CODEMP IS NULL OR CODEMP = :CODEMP OR CODEMP = 0) ORDER BY DESCRENDRESUMIDA");
    bindEmpresa(q, codEmp);
    return LinhasDaConsulta(q);
}

std::vector<Linha> RuasSugeridas(TDMConn& db, const std::string& codArmazem)
{
    SqlQuery q(db, "SELECT DISTINCT CODEND, DESCRENDRESUMIDA FROM TBENDXPALLET WHERE EDRTIPO = 'R' AND "
                   "(:CODRUA IS NULL OR CAST(CODENDPAI AS NUMERIC) = :CODRUA) ORDER BY DESCRENDRESUMIDA");
    // The warehouse goes into the parameter named CODRUA because bindCodigo serves both levels;
    // here it is the parent of the streets.
    bindCodigo(q, "CODRUA", codArmazem);
    return LinhasDaConsulta(q);
}

std::vector<Linha> EnderecosSugeridos(TDMConn& db, const FiltroEnderecos& filtro)
{
    // The two subqueries count the rows of the same address for the note and the partner over the
    // whole table, not just the rows the outer filter keeps. The "<> 0" test makes the count 0
    // when no note or partner is given; otherwise rows stored with 0 for a missing number would be
    // counted.
    SqlQuery q(db, std::string("SELECT E.CODEND, E.DESCRENDRESUMIDA, E.EDRCODBARRAS, E.EDRTIPO, E.DESCRENDRESUMIDAPAI, "
                               "E.ALTURA, E.LARGURA, E.COMPRIMENTO, "
                               "(SELECT COUNT(1) FROM TBENDXPALLET X WHERE X.CODEND = E.CODEND AND :NUNOTA <> 0 AND "
                               "X.NUNOTA = :NUNOTA) AS QTDPALLETPEDIDO, "
                               "(SELECT COUNT(1) FROM TBENDXPALLET X WHERE X.CODEND = E.CODEND AND :CODPARC <> 0 AND "
                               "X.CODPARC = :CODPARC) AS QTDPALLETCODPARC "
                               "FROM TBENDXPALLET E WHERE ") +
                       kFiltroRua +
                       " AND (:CODEMP IS NULL OR E.CODEMP = :CODEMP) "
                       "GROUP BY E.CODEND, E.DESCRENDRESUMIDA, E.EDRCODBARRAS, E.ALTURA, E.LARGURA, E.COMPRIMENTO "
                       "ORDER BY E.EDRCODBARRAS");
    q.bind("NUNOTA", filtro.nunota).bind("CODPARC", filtro.codParc);
    bindCodigo(q, "CODRUA", filtro.codRua);
    // Unlike the warehouse list, the address lists compare the company strictly, so rows of
    // company 0 appear only when no company is given.
    bindEmpresa(q, filtro.codEmp);
    return LinhasDaConsulta(q);
}

std::vector<Linha> EnderecosSugeridosPorVolume(TDMConn& db, const FiltroEnderecos& filtro)
{
    // CODVOLPADRAO is part of the grouping, so quantities of different units are never added
    // together: 5 and 3 in one volume and 2 in another at the same address give two rows, 8 and 2.
    SqlQuery q(db, std::string("SELECT SUM(E.QTD) QTD, E.CODVOLPADRAO, E.CODEND, E.DESCRENDRESUMIDA, E.EDRCODBARRAS, "
                               "E.EDRTIPO, E.DESCRENDRESUMIDAPAI, E.ALTURA, E.LARGURA, E.COMPRIMENTO, "
                               "(SELECT COUNT(1) FROM TBENDXPALLET Y WHERE Y.CODEND = E.CODEND AND :NUNOTA <> 0 "
                               "AND Y.NUNOTA = :NUNOTA) QTDPALLETPEDIDO, "
                               "(SELECT COUNT(1) FROM TBENDXPALLET Y WHERE Y.CODEND = E.CODEND AND :CODPARC <> 0 "
                               "AND Y.CODPARC = :CODPARC) QTDPALLETCODPARC "
                               "FROM TBENDXPALLET E WHERE ") +
                       kFiltroRua +
                       " AND (:CODEMP IS NULL OR E.CODEMP = :CODEMP) AND (:CODPROD IS NULL OR E.CODPROD = :CODPROD)"
                       " AND (:CONTROLE IS NULL OR E.CONTROLE = :CONTROLE)"
                       " GROUP BY E.CODVOLPADRAO, E.CODEND, E.DESCRENDRESUMIDA, E.EDRCODBARRAS, E.ALTURA, E.LARGURA,"
                       " E.COMPRIMENTO ORDER BY E.EDRCODBARRAS");
    q.bind("NUNOTA", filtro.nunota).bind("CODPARC", filtro.codParc);
    bindCodigo(q, "CODRUA", filtro.codRua);
    bindEmpresa(q, filtro.codEmp);
    const std::string produto(TrimBlanks(filtro.codProd));
    // Both "" and "0" mean no product filter. Any other text is bound as a number, and 0 takes the
    // place of one that is no whole number.
    if (produto.empty() || produto == "0")
        q.bindNull("CODPROD");
    else
        q.bind("CODPROD", WholeNumber(produto).value_or(0));
    BindOuNulo(q, "CONTROLE", std::string(TrimBlanks(filtro.controle)));
    return LinhasDaConsulta(q);
}
