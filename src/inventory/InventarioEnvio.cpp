/*
 * Sends the pending lines of a count to the server one at a time and asks the server to close the
 * count. EnviaInventario first picks the pending lines, then hands envio::EnviaPendentes two
 * callbacks: one builds the next request through CorpoInventario, the other marks an accepted line
 * as sent. TBINVENTITE.ENVIADO is the shared state: a line leaves the pending set when it becomes
 * 'S', and null counts as 'N'. FinalizaContagem does not check for pending lines itself;
 * PossuiPendentes answers that question for a caller.
 */
#include "inventory/InventarioEnvio.h"

#include "core/data/GetReply.h"
#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/EnvioPendentes.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace inventory {

Linha CorpoInventario(TDMConn& db, const std::string& dtContagem, const std::string& idMobile)
{
    // DTCONTAGEM is both a column and a result alias here. In WHERE, SQLite resolves the name to
    // the column first, so the bound value is compared with the stored date and not with the
    // dd/mm/yyyy text.
    SqlQuery q(db, "SELECT STRFTIME('%d/%m/%Y', DTCONTAGEM) AS DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, QTD, "
                   "CODVOLPADRAO, QTDVOA, CODVOL, STRFTIME('%d/%m/%Y', DTVAL) AS DTVAL, CONTROLE, CODUSU, IDMOBILE, "
                   "ENDERECO, CODBARRAS, ORDEMCARGA, PALLET, TIPCONTEST, IDPALLET FROM TBINVENTITE "
                   "WHERE DTCONTAGEM = :DTCONTAGEM AND IDMOBILE = :IDMOBILE AND IFNULL(ENVIADO,'N') = 'N'");
    q.bind(":DTCONTAGEM", dtContagem);
    q.bind(":IDMOBILE", idMobile);
    Linha body = Linha::array();
    DataSetParaJSONArray(q, body);
    // The STATUS object is in the array even when the query gave no row, so one element means
    // nothing to send and two mean one line plus its status.
    if (body.size() < 2)
        return Linha::array();
    return body;
}

namespace {

// The replies that accept a line.
const std::vector<envio::Aceite> kAceites = {{100, std::string("OK")}, {4, {}}};

// The line is found by count date and IDMOBILE alone, the same pair CorpoInventario reads by;
// sequence, company and location are not compared.
void marcaLinhaEnviada(TDMConn& db, const TCTE& cte, const std::string& idMobile)
{
    db.transaction([&] {
        SqlQuery q(db, "UPDATE TBINVENTITE SET ENVIADO = 'S' WHERE DTCONTAGEM = :DTCONTAGEM AND IDMOBILE = :IDMOBILE");
        q.bind(":DTCONTAGEM", cte.DTContagem);
        q.bind(":IDMOBILE", idMobile);
        q.exec();
    });
}

}  // namespace

bool MarcaEnviado(TDMConn& db, const TCTE& cte, const std::string& idMobile, long long codStatus,
                  const std::string& status)
{
    // The decision comes before any write: 100 with "OK" passes, 100 with another text does not,
    // and 4 passes whatever the text.
    if (!envio::Aceita(kAceites, codStatus, status))
        return false;
    marcaLinhaEnviada(db, cte, idMobile);
    return true;
}

ResultadoEnvio EnviaInventario(TConnWS& client, TDMConn& db, const TCTE& cte)
{
    // Blanks the stored reason on the unsent lines of all counts, not just this one. The selection
    // below takes only lines with a blank reason, so without this step a line that kept one would
    // be left out.
    db.transaction([&] {
        SqlQuery q(db, "UPDATE TBINVENTITE SET MOTIVONAOENVIO = '' WHERE IFNULL(ENVIADO,'N') <> 'S'");
        q.exec();
    });
    struct Selecionada {
        std::string idMobile, codProd;
    };
    // The keys are copied to memory and the query ends with its block, before the sending starts
    // to update the same table.
    std::vector<Selecionada> selecionadas;
    {
        SqlQuery q(db,
                   "SELECT IDMOBILE, CODPROD FROM TBINVENTITE WHERE " + CondicaoCTE() +
                       " AND IFNULL(ENVIADO,'N') <> 'S' AND IFNULL(MOTIVONAOENVIO,'') = '' ORDER BY CODPROD, CONTROLE");
        BindCTE(q, cte);
        while (q.next())
            selecionadas.push_back({q.asString(0), q.asString(1)});
    }
    if (selecionadas.empty())
        throw AppError("Não possui dados para envio");

    envio::RegraEnvio regra;
    regra.metodo = "INVENTARIO";
    regra.aceites = kAceites;
    // A line not accepted stays pending, unmarked, and the send goes on with the next line; the reasons
    // are told together at the end.
    regra.recusa = {.marca = false, .para = false, .textoPadrao = "recusado pelo servidor"};
    regra.semStatus = {.marca = false, .para = false, .textoPadrao = GetReply::kIncompleteReply};
    regra.exigeStatus = true;
    regra.codigoInvalidoRecusa = true;
    // IDMOBILE must stay the same name here and in the line object built below, whose value is
    // also the request's key.
    regra.campoDaLinha = "IDMOBILE";
    regra.outraLinha = "resposta de outra bipagem";

    std::size_t seguinte = 0;
    envio::PassosEnvio passos;
    // The index moves on before the body is built, so a line that stopped being pending since the
    // selection is skipped and not tried again. An empty optional tells the sender that the list
    // is finished.
    passos.proximo = [&]() -> std::optional<envio::Pendente> {
        while (seguinte < selecionadas.size()) {
            const Selecionada& s = selecionadas[seguinte++];
            Linha body = CorpoInventario(db, cte.DTContagem, s.idMobile);
            if (body.empty())
                continue;
            envio::Pendente p;
            p.linha = Linha::object({{"IDMOBILE", s.idMobile}, {"CODPROD", s.codProd}});
            p.corpo = std::move(body);
            p.chave = s.idMobile;
            return p;
        }
        return std::nullopt;
    };
    passos.marca = [&](const envio::Pendente& p, bool, const std::string&) {
        marcaLinhaEnviada(db, cte, TextoDaLinha(p.linha, "IDMOBILE"));
        return true;
    };
    const envio::ResultadoEnvio enviado = envio::EnviaPendentes(client, regra, passos);
    ResultadoEnvio r;
    r.enviadas = enviado.enviadas;
    // A refusal with the default text reads, for product 10, "Produto 10: recusado pelo servidor".
    for (const envio::RecusaAnotada& recusa : enviado.recusadas)
        r.recusadas.push_back("Produto " + TextoDaLinha(recusa.pendente.linha, "CODPROD") + ": " + recusa.texto);
    return r;
}

std::string TextoRecusas(const ResultadoEnvio& r)
{
    if (r.recusadas.empty())
        return {};
    std::string t = "Itens não enviados (continuam pendentes):";
    for (const std::string& s : r.recusadas)
        t += "\n" + s;
    return t;
}

bool PossuiPendentes(TDMConn& db, const TCTE& cte)
{
    SqlQuery q(db, "SELECT 1 FROM TBINVENTITE WHERE " + CondicaoCTE() + " AND IFNULL(ENVIADO,'N') = 'N' LIMIT 1");
    BindCTE(q, cte);
    return q.next();
}

Linha CorpoCTEOPE(const TCTE& cte, int codOperador)
{
    Linha o = Linha::object();
    o["DTCONTAGEM"] = FormataDataBR(cte.DTContagem);
    o["SEQUENCIA"] = std::to_string(cte.Sequencia);
    o["CODEMP"] = std::to_string(cte.Codemp);
    o["CODLOCAL"] = std::to_string(cte.Codlocal);
    o["CODOPE"] = std::to_string(codOperador);
    // STATUS sits inside the single object here, whereas a line's body carries it as a separate
    // last element.
    o["STATUS"] = "OK";
    return Linha::array({o});
}

bool FinalizaContagem(TConnWS& client, TDMConn& db, const TCTE& cte, int codOperador)
{
    const Linha reply = client.PostServer(TConnWS::kServerClass, "CTEOPE", CorpoCTEOPE(cte, codOperador));
    // A reply that does not say whether the count was closed is told to the operator, never taken silently.
    if (!reply.contains("CODSTATUS"))
        throw AppError("O servidor não confirmou a finalização da contagem: confira a contagem e finalize de novo.");
    // A code that cannot be read as a number counts as 0 and is refused like any other value than
    // 100. A STATUS of "OK" is left out of the message because it would contradict it.
    if (StatusCodeValue(TextoDaLinha(reply, "CODSTATUS")).value_or(0) != 100) {
        std::string t = "Não foi possível finalizar a contagem";
        const std::string status = TextoDaLinha(reply, "STATUS");
        if (!status.empty() && status != "OK")
            t += "\n" + status;
        throw AppError(t);
    }
    BaixaContagens(client, db, codOperador);
    BaixaRecontagens(client, db, codOperador);
    return true;
}

}  // namespace inventory
