#include "inventory/InventarioEnvio.h"

#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace inventario {

Linha CorpoInventario(TDMConn& db, const std::string& dtContagem, const std::string& idMobile)
{
    SqlQuery q(db,
               "SELECT STRFTIME('%d/%m/%Y', DTCONTAGEM) AS DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, QTD, "
               "CODVOLPADRAO, QTDVOA, CODVOL, STRFTIME('%d/%m/%Y', DTVAL) AS DTVAL, CONTROLE, CODUSU, IDMOBILE, "
               "ENDERECO, CODBARRAS, ORDEMCARGA, PALLET, TIPCONTEST, IDPALLET FROM TBINVENTITE "
               "WHERE DTCONTAGEM = :DTCONTAGEM AND IDMOBILE = :IDMOBILE AND IFNULL(ENVIADO,'N') = 'N'");
    q.bind(":DTCONTAGEM", dtContagem);
    q.bind(":IDMOBILE", idMobile);
    Linha body = Linha::array();
    DataSetParaJSONArray(q, body);
    if (body.size() < 2)
        return Linha::array();
    return body;
}

bool MarcaEnviado(TDMConn& db, const TCTE& cte, const std::string& idMobile, long long codStatus,
                  const std::string& status)
{
    if (!((codStatus == 100 && status == "OK") || codStatus == 4))
        return false;
    db.transaction([&] {
        SqlQuery q(db, "UPDATE TBINVENTITE SET ENVIADO = 'S' WHERE DTCONTAGEM = :DTCONTAGEM AND IDMOBILE = :IDMOBILE");
        q.bind(":DTCONTAGEM", cte.DTContagem);
        q.bind(":IDMOBILE", idMobile);
        q.exec();
    });
    return true;
}

namespace {

std::string Texto(const Linha& reply, const char* key)
{
    return TextoDe(reply, key);
}

}  // namespace

ResultadoEnvio EnviaInventario(TConnWS& client, TDMConn& db, const TCTE& cte)
{
    db.transaction([&] {
        SqlQuery q(db, "UPDATE TBINVENTITE SET MOTIVONAOENVIO = '' WHERE IFNULL(ENVIADO,'N') <> 'S'");
        q.exec();
    });
    struct Pendente {
        std::string idMobile, codProd;
    };
    std::vector<Pendente> pendentes;
    {
        SqlQuery q(db, "SELECT IDMOBILE, CODPROD FROM TBINVENTITE WHERE " + CondicaoCTE() +
                           " AND IFNULL(ENVIADO,'N') <> 'S' AND IFNULL(MOTIVONAOENVIO,'') = '' ORDER BY CODPROD, CONTROLE");
        BindCTE(q, cte);
        while (q.next())
            pendentes.push_back({q.asString(0), q.asString(1)});
    }
    if (pendentes.empty())
        throw AppError("Não possui dados para envio");
    ResultadoEnvio r;
    for (const Pendente& p : pendentes) {
        const Linha body = CorpoInventario(db, cte.DTContagem, p.idMobile);
        if (body.empty())
            continue;
        const Linha reply = client.PostServer(TConnWS::kServerClass, "INVENTARIO", body);
        const std::string idMobile(TrimBlanks(Texto(reply, "IDMOBILE")));
        const std::string status = Texto(reply, "STATUS");
        const auto codStatus = StatusCodeValue(Texto(reply, "CODSTATUS"));
        std::string motivo;
        if (!reply.contains("STATUS") || !reply.contains("CODSTATUS"))
            motivo = "Servidor não respondeu!";
        else if (idMobile != TrimBlanks(p.idMobile))
            motivo = "resposta de outra bipagem";
        else if (!codStatus)
            motivo = "CODSTATUS inválido (" + Texto(reply, "CODSTATUS") + ")";
        else if (MarcaEnviado(db, cte, p.idMobile, *codStatus, status)) {
            ++r.enviadas;
            continue;
        } else
            motivo = status.empty() ? "recusado pelo servidor" : status;
        r.recusadas.push_back("Produto " + p.codProd + ": " + motivo);
    }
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
    o["STATUS"] = "OK";
    return Linha::array({o});
}

bool FinalizaContagem(TConnWS& client, TDMConn& db, const TCTE& cte, int codOperador)
{
    const Linha reply = client.PostServer(TConnWS::kServerClass, "CTEOPE", CorpoCTEOPE(cte, codOperador));
    // A reply that does not say whether the count was closed is told to the operator, never taken silently.
    if (!reply.contains("CODSTATUS"))
        throw AppError("O servidor não confirmou a finalização da contagem: confira a contagem e finalize de novo.");
    if (StatusCodeValue(TextoDe(reply, "CODSTATUS")).value_or(0) != 100) {
        std::string t = "Não foi possível finalizar a contagem";
        const std::string status = TextoDe(reply, "STATUS");
        if (!status.empty() && status != "OK")
            t += "\n" + status;
        throw AppError(t);
    }
    BaixaContagens(client, db, codOperador);
    BaixaRecontagens(client, db, codOperador);
    return true;
}

}  // namespace inventario
