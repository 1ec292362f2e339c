/*
 * Closes a pick on the server in one pass: refuse if a line is still unsent, build the body from
 * one local row, post it, and interpret the reply. Picking takes that row from the journal through
 * doPick, requisitions take it from the header table, and corpo shapes both alike. It is meant to
 * run after EnviaItensSeparados, whose ENVIADO marks the first check reads. Exceptions report a
 * refusal, while a reply without CODSTATUS comes back as a result with aceito false.
 */
#include "picking/FinalizaSeparacao.h"

#include <optional>

#include "core/data/GetReply.h"
#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/EnvioPendentes.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "picking/EnvioSeparacao.h"
#include "picking/ListaSeparaProdutos.h"

namespace picking {

namespace {

using json = nlohmann::ordered_json;

const char* const kSemProdutos = " Não é possível finalizar separação sem produtos. ";

// The pick's journal rows (alias S) with the conditions BindPick binds.
std::string doPick(const DefinicaoSeparacao& def)
{
    std::string f =
        " FROM " + std::string(def.tabelaSeparados) + " S WHERE S.SEQUENCIACOL = :SEQUENCIACOL AND S.CODEMP = :CODEMP";
    if (def.comCarga())
        f += " AND (S.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    // A value bound as NULL drops its condition, so an unset note or location widens the search
    // instead of finding nothing.
    return f +
           " AND (S.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) AND (S.LOCALIZACAO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)";
}

// The first row of the query as the close's body, or nothing.
std::optional<json> corpo(SqlQuery& q, int codOperador)
{
    // No row gives nullopt, which the caller turns into the error about missing products;
    // otherwise the body is an array holding exactly one object.
    if (!q.next())
        return std::nullopt;
    json row = json::object();
    RegistroParaJSON(q, row);
    row["CODUSU"] = codOperador;
    return json::array({std::move(row)});
}

}  // namespace

Fechamento FinalizaSeparacao(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& AConnWS, int codOperador,
                             const TPedido& pick)
{
    {
        // The close goes only after the server accepted every line the sender sends for this pick.
        std::string sql = "SELECT 1 FROM " + std::string(def.tabelaSeparados) +
                          " WHERE SEQUENCIACOL = :SEQUENCIACOL AND CODEMP = :CODEMP AND NUNOTA = :NUNOTA";
        if (def.comCarga())
            sql += " AND ORDEMCARGA = :ORDEMCARGA AND IFNULL(LOCALIZACAO,'') = :LOCALIZACAO";
        // One unsent line is enough to stop the close. A pick with no lines at all passes this
        // check and is caught later by the empty body.
        SqlQuery q(db, sql + " AND IFNULL(ENVIADO,'') <> 'S' LIMIT 1");
        q.bind("SEQUENCIACOL", pick.Sequenciacol).bind("CODEMP", pick.Codemp).bind("NUNOTA", pick.Nunota);
        if (def.comCarga())
            q.bind("ORDEMCARGA", pick.OrdemCarga).bind("LOCALIZACAO", TrimBlanks(pick.Localizacao));
        if (q.next())
            throw AppError("Existem itens não enviados: finalize novamente para reenviá-los.");
    }

    Fechamento f;
    std::optional<json> body;
    if (def.separacao) {
        // One row stands for the whole pick, the earliest by rowid among those without a refusal
        // reason.
        SqlQuery q(db, "SELECT S.CODPROD, S.DESCRPROD, S.CONTROLE, S.CODBARRA, S.EDRCODBARRAS AS DOCA, S.CODEND,"
                       " S.DESCRENDRESUMIDA, S.IDPALLET, S.CODEMP, S.NUNOTA, S.ORDEMCARGA, S.SEQUENCIACOL, S.QTDNEG,"
                       " S.QTDNEGVOA, S.CODVOL, S.LOCALIZACAO, S.CODOPERADOR, S.OPERADOR, S.TIPCONTEST, S.IDMOBILE" +
                           doPick(def) + " AND IFNULL(S.MOTIVONAOENVIO,'') = '' ORDER BY S.rowid LIMIT 1");
        BindPick(q, def, pick);
        body = corpo(q, codOperador);
    } else {
        SqlQuery q(
            db, "SELECT SEQUENCIACOL, CODEMP, NUNOTA, CODPARC, CODTIPOPER, CODTIPOPERDESTINO FROM " +
                    std::string(def.tabelaCab) +
                    " WHERE SEQUENCIACOL = :SEQUENCIACOL AND CODEMP = :CODEMP AND (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)"
                    " ORDER BY rowid LIMIT 1");
        q.bind("SEQUENCIACOL", pick.Sequenciacol).bind("CODEMP", pick.Codemp);
        BindNumeroOuNulo(q, "NUNOTA", pick.Nunota);
        body = corpo(q, codOperador);
        if (body) {
            // The note is read from the header row and not from the pick, since the query also
            // accepts a pick without a note. On the picking screen both fields stay 0.
            f.Nunota = InteiroDaLinha((*body)[0], "NUNOTA");
            f.CodtipoperDestino = InteiroDaLinha((*body)[0], "CODTIPOPERDESTINO");
        }
    }
    if (!body)
        throw AppError(kSemProdutos);

    const json reply = AConnWS.PostServer(TConnWS::kServerClass,
                                          def.separacao ? "SEPARACAOFINALIZA" : "ATENDEREQUISICAOFINALIZA", *body);
    // Tested before the status code, because a reply that does not say is neither a refusal nor an
    // acceptance: it returns without raising and aceito keeps its default.
    if (!reply.contains("CODSTATUS")) {
        AtualizaEnvioItens(def, db, pick, "N", envio::kNaoEnviado);
        return f;
    }
    if (StatusCodeOf(reply) != 100) {
        // STATUS may be absent or not a text. A missing one gives the fixed message, a text is
        // passed through StatusShown, and anything else is shown as JSON, so a number 7 reads "7".
        const auto status = reply.find("STATUS");
        throw AppError(status == reply.end() ? std::string("Separação não finalizada pelo servidor")
                       : status->is_string() ? StatusShown(status->get<std::string>())
                                             : status->dump());
    }
    AtualizaEnvioItens(def, db, pick, "S", "");
    f.aceito = true;
    return f;
}

}  // namespace picking
