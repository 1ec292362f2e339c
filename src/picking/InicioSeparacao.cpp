/*
 * Tells the server that work on a pick has begun, and keeps the message in TBSEPARAINICIOPENDENTE
 * when that fails. AtualizaInicioSeparacao counts the pick's journal lines, builds the body and
 * posts it; on failure guardaInicio stores that body, and ReenviaInicioPendente later posts the
 * stored text again. A kept mark is deleted only after a post succeeded. Saving, finding and
 * deleting share inicioDaPick and bindInicio, so all three address the same row.
 */
#include "picking/InicioSeparacao.h"

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace picking {

using ::TextoDaLinha;

namespace {

// One trimmed form of the location serves both the journal count and the key of the kept mark; if
// they differed, a saved mark could not be found again.
std::string localDaPick(const TPedido& pick) { return std::string(TrimBlanks(pick.Localizacao)); }

// The journal lines of one pick, exactly: task, company, load (picking), order and location.
std::string daPick(const DefinicaoSeparacao& def)
{
    std::string f = "SEQUENCIACOL = :SEQUENCIACOL AND CODEMP = :CODEMP AND NUNOTA = :NUNOTA"
                    " AND IFNULL(LOCALIZACAO,'') = :LOCALIZACAO";
    if (def.comCarga())
        f += " AND ORDEMCARGA = :ORDEMCARGA";
    return f;
}

void bindPick(SqlQuery& q, const DefinicaoSeparacao& def, const TPedido& pick)
{
    q.bind("SEQUENCIACOL", pick.Sequenciacol).bind("CODEMP", pick.Codemp).bind("NUNOTA", pick.Nunota);
    q.bind("LOCALIZACAO", localDaPick(pick));
    // Bound only with a load, matching daPick, which adds the placeholder under the same test.
    if (def.comCarga())
        q.bind("ORDEMCARGA", pick.OrdemCarga);
}

// The kept start mark of a pick (picking and requisitions apart by their method).
std::string inicioDaPick()
{
    return "METODO = :METODO AND CODEMP = :CODEMP AND SEQUENCIACOL = :SEQUENCIACOL AND ORDEMCARGA = :ORDEMCARGA"
           " AND NUNOTA = :NUNOTA AND LOCALIZACAO = :LOCALIZACAO";
}

void bindInicio(SqlQuery& q, const DefinicaoSeparacao& def, const TPedido& pick)
{
    q.bind("METODO", def.metodoInicio).bind("CODEMP", pick.Codemp).bind("SEQUENCIACOL", pick.Sequenciacol);
    // Requisitions have no load and use 0, so the key is compared by plain equality and never
    // meets a NULL.
    q.bind("ORDEMCARGA", def.comCarga() ? pick.OrdemCarga : 0).bind("NUNOTA", pick.Nunota);
    q.bind("LOCALIZACAO", localDaPick(pick));
}

void esqueceInicio(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    db.transaction([&] {
        SqlQuery q(db, "DELETE FROM TBSEPARAINICIOPENDENTE WHERE " + inicioDaPick());
        bindInicio(q, def, pick);
        q.exec();
    });
}

void guardaInicio(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick, const nlohmann::ordered_json& body)
{
    // Delete and insert share one transaction, so a pick has at most one kept mark, and a failed
    // insert leaves the previous one in place.
    db.transaction([&] {
        {
            SqlQuery q(db, "DELETE FROM TBSEPARAINICIOPENDENTE WHERE " + inicioDaPick());
            bindInicio(q, def, pick);
            q.exec();
        }
        SqlQuery q(db,
                   "INSERT INTO TBSEPARAINICIOPENDENTE (METODO, CODEMP, SEQUENCIACOL, ORDEMCARGA, NUNOTA, LOCALIZACAO,"
                   " CORPO) VALUES (:METODO, :CODEMP, :SEQUENCIACOL, :ORDEMCARGA, :NUNOTA, :LOCALIZACAO, :CORPO)");
        bindInicio(q, def, pick);
        q.bind("CORPO", body.dump());
        q.exec();
    });
}

}  // namespace

nlohmann::ordered_json CorpoInicioSeparacao(const DefinicaoSeparacao& def, const TPedido& pick, int codOperador,
                                            const std::string& APossuiProduto)
{
    // Numbers are written as texts here, unlike the numeric CODUSU of the line and close bodies.
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["CODEMP"] = std::to_string(pick.Codemp);
    o["NUNOTA"] = std::to_string(pick.Nunota);
    if (def.comCarga())
        o["ORDEMCARGA"] = std::to_string(pick.OrdemCarga);
    o["LOCALIZACAO"] = pick.Localizacao;
    o["SEQUENCIACOL"] = std::to_string(pick.Sequenciacol);
    o["CODOPERADOR"] = std::to_string(codOperador);
    o["POSSUIPRODUTO"] = APossuiProduto;
    return nlohmann::ordered_json::array({o});
}

void PostSeparacaoSetDhInicio(const DefinicaoSeparacao& def, TConnWS& client, const nlohmann::ordered_json& body)
{
    const nlohmann::ordered_json reply = client.PostServer(TConnWS::kServerClass, std::string(def.metodoInicio), body);
    // The shape is checked first, because the status text is needed for the message if the code
    // turns out not to be 100.
    if (!reply.is_object() || !reply.contains("STATUS"))
        throw AppError("Não foi possível Alterar o Inicio da Separação");
    if (StatusCodeOf(reply) != 100)
        throw AppError(StatusShown(TextoDaLinha(reply, "STATUS")));
}

void AtualizaInicioSeparacao(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick,
                             int codOperador)
{
    std::int64_t linhas = 0;
    {
        SqlQuery q(db, "SELECT COUNT(1) FROM " + std::string(def.tabelaSeparados) + " WHERE " + daPick(def));
        bindPick(q, def, pick);
        q.next();
        linhas = q.asInt(0);
    }
    // From the second line on nothing is posted, and a mark kept earlier stays as it is. With 0
    // lines the body says "N", with 1 it says "S", and with 2 the method ends here.
    if (linhas > 1)
        return;
    const nlohmann::ordered_json body = CorpoInicioSeparacao(def, pick, codOperador, linhas == 0 ? "N" : "S");
    try {
        PostSeparacaoSetDhInicio(def, client, body);
    } catch (const std::exception&) {
        // Refusals land here as well as transport failures, since PostSeparacaoSetDhInicio raises
        // both. The body is kept before the exception goes on to the caller.
        guardaInicio(def, db, pick, body);
        throw;
    }
    // Also removes a mark left by an earlier failure, which would otherwise be posted later with
    // an outdated POSSUIPRODUTO.
    esqueceInicio(def, db, pick);
}

bool InicioPendente(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    SqlQuery q(db, "SELECT 1 FROM TBSEPARAINICIOPENDENTE WHERE " + inicioDaPick());
    bindInicio(q, def, pick);
    return q.next();
}

void ReenviaInicioPendente(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick)
{
    std::string corpo;
    {
        SqlQuery q(db, "SELECT CORPO FROM TBSEPARAINICIOPENDENTE WHERE " + inicioDaPick());
        bindInicio(q, def, pick);
        // No kept mark is the normal case and not an error, so the sender can call this for any
        // pick.
        if (!q.next())
            return;
        corpo = q.asString(0);
    }
    // Posts the body exactly as kept, with the operator and POSSUIPRODUTO of that moment. If this
    // raises, the delete below is not reached and the mark waits for the next send.
    PostSeparacaoSetDhInicio(def, client, nlohmann::ordered_json::parse(corpo));
    esqueceInicio(def, db, pick);
}

}  // namespace picking
