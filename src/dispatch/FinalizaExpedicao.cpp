/*
 * Compares what was requested with what was conferred, checks the kits of mixed products, and
 * sends the conference to the server. The comparison and the balance only read the tables. The
 * upload works through ENVIADO and MOTIVONAOENVIO on the conferred items: SetStatus writes them,
 * and the send and the count of unsent items select by them. SetServerExpedicao has to run before
 * SetServerFinalizaExpedicao, which refuses to close while an item is still unsent.
 */
#include "dispatch/FinalizaExpedicao.h"

#include <cmath>
#include <limits>

#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/EnvioPendentes.h"
#include "core/server/TConnWS.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "platform/AppError.h"

namespace dispatch {

namespace {

// The quantity conferred of a requested row: the conferred items of the work with its product and control.
const std::string kConferidoDoSolicitado = "IFNULL((SELECT SUM(E.QTDNEG) FROM TBEXPEDEITENSEXPEDIDOS E WHERE " +
                                           DoTrabalho("E.") +
                                           " AND E.CODPROD = I.CODPROD "
                                           "AND IFNULL(E.CONTROLE,'') = IFNULL(I.CONTROLE,'')), 0)";

}  // namespace

bool PossuiItensConferidos(TDMConn& db, const ChaveDocumento& trabalho)
{
    SqlQuery q(db, "SELECT 1 FROM TBEXPEDEITENSEXPEDIDOS WHERE " + DoTrabalho() + " LIMIT 1");
    BindTrabalho(q, trabalho);
    return q.next();
}

// Two queries cover the two sides: requested rows with their conferred sum, then conferred rows
// that match no request by product and control. A NULL control equals an empty one in both, so a
// product without control is not listed as unrequested by mistake.
Comparativo ComparativoConferencia(TDMConn& db, const ChaveDocumento& pedido)
{
    Comparativo c;
    {
        SqlQuery q(db, std::string("SELECT I.CODEMP, I.ORDEMCARGA, I.NUNOTA, I.NUNOTAORIG, I.CODPROD, I.DESCRPROD, "
                                   "I.CONTROLE, I.CODVOLPRO, I.CODBARRASPRO, I.QTDNEG, ") +
                           kConferidoDoSolicitado + " AS QTDCONF, 'SOLICITADO' AS STATUS FROM TBEXPEDEITE I WHERE " +
                           DoTrabalho("I.") + " AND I.CODPROD <> 0");
        // One bind serves both the outer condition and the subquery, because they use the same
        // parameter names.
        BindTrabalho(q, pedido);
        c.solicitados = LinhasDaConsulta(q);
    }
    {
        // The columns are renamed to those of the requested rows, so Diverge, CorDaLinha and
        // TextoComparativo can read either list.
        SqlQuery q(db, "SELECT E.CODEMP, E.ORDEMCARGA, E.NUNOTA, 0 AS NUNOTAORIG, E.CODPROD, E.DESCRPROD, E.CONTROLE, "
                       "E.CODVOL AS CODVOLPRO, E.CODBARRA AS CODBARRASPRO, 0 AS QTDNEG, E.QTDNEG AS QTDCONF, "
                       "'NÃO SOLICITADO' AS STATUS FROM TBEXPEDEITENSEXPEDIDOS E WHERE " +
                           DoTrabalho("E.") + " AND NOT EXISTS (SELECT 1 FROM TBEXPEDEITE I WHERE " + DoTrabalho("I.") +
                           " AND I.CODPROD = E.CODPROD AND IFNULL(I.CONTROLE,'') = IFNULL(E.CONTROLE,''))");
        BindTrabalho(q, pedido);
        c.naoSolicitados = LinhasDaConsulta(q);
    }
    return c;
}

// The comparison is exact, with no tolerance: 9.999 conferred against 10 requested differs.
bool Diverge(const Linha& row) { return DecimalDaLinha(row, "QTDCONF") != DecimalDaLinha(row, "QTDNEG"); }

bool PossuiDiferencas(TDMConn& db, const ChaveDocumento& pedido)
{
    const Comparativo c = ComparativoConferencia(db, pedido);
    for (const auto* linhas : {&c.solicitados, &c.naoSolicitados})
        for (const Linha& row : *linhas)
            if (Diverge(row))
                return true;
    return false;
}

// The zero request is tested first; otherwise an unrequested row with a conferred quantity would
// come out as Diferente.
CorComparativo CorDaLinha(const Linha& row)
{
    if (DecimalDaLinha(row, "QTDNEG") == 0)
        return CorComparativo::NaoSolicitado;
    return Diverge(row) ? CorComparativo::Diferente : CorComparativo::Igual;
}

// Product 10, name ARROZ, control L1 and barcode 789 give "10    ARROZ L1" and a second line
// "789". With barcode 10 the second line is left out.
std::string TextoComparativo(const Linha& row)
{
    const std::string codprod(TrimBlanks(TextoDaLinha(row, "CODPROD")));
    const std::string controle(TrimBlanks(TextoDaLinha(row, "CONTROLE")));
    const std::string codbarras(TrimBlanks(TextoDaLinha(row, "CODBARRASPRO")));
    std::string texto = codprod + "    " + std::string(TrimBlanks(TextoDaLinha(row, "DESCRPROD")));
    if (!controle.empty())
        texto += " " + controle;
    if (codbarras != codprod)
        texto += "\n" + codbarras;
    return texto;
}

std::string TituloComparativo(int AOrdemCarga, int ANunota) { return TituloPedido(AOrdemCarga, ANunota); }

// The number of kits comes from one product and the others are measured against it. If products A
// and B mix 2 and 3 units a kit and 4 and 9 were separated, A gives 2 kits, B should have 6, and
// the text reports a difference of 3 for B. A shortage shows as a negative quantity.
Balanceamento VerificaBalanceamento(TDMConn& db, const ChaveDocumento& pedido)
{
    // The ascending order matters: it makes the first mixed row the one with the smallest
    // separated quantity, from which the kits are counted. Separated items count only when
    // OCORRENCIA is 'N' or NULL. Those with TIPCONTEST 'S' must also match the control, while the
    // others count for the product under any control.
    SqlQuery q(
        db, "SELECT I.CODPROD, I.DESCRPROD, I.CONTROLE, IFNULL(I.QTDMISTURA,0) AS QTDMISTURA, SUM(I.QTDNEG) AS QTDNEG, "
            "SUM(I.QTDNEGVOA) AS QTDNEGVOA, IFNULL((SELECT SUM(IFNULL(E.QTDNEG,0)) FROM TBEXPEDEITENSEXPEDIDOS E "
            "WHERE E.CODEMP = I.CODEMP AND IFNULL(E.ORDEMCARGA,0) = :ORDEMCARGA AND (E.NUNOTA = :NUNOTA OR :NUNOTA IS "
            "NULL) "
            "AND E.CODPROD = I.CODPROD AND IFNULL(E.OCORRENCIA,'N') = 'N' "
            "AND (IFNULL(E.TIPCONTEST,'') <> 'S' OR IFNULL(E.CONTROLE,'') = IFNULL(I.CONTROLE,''))), 0) AS QTDSEPARADA "
            "FROM TBEXPEDEITE I WHERE I.CODEMP = :CODEMP AND IFNULL(I.ORDEMCARGA,0) = :ORDEMCARGA "
            "AND (I.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) AND (I.LOCALIZACAOPRO = :LOCALIZACAO OR :LOCALIZACAO IS NULL) "
            "GROUP BY I.CODPROD, I.CONTROLE, I.QTDMISTURA ORDER BY QTDSEPARADA");
    BindTrabalho(q, pedido);
    // NULL switches the location filter off, so the balance covers all locations.
    q.bindNull("LOCALIZACAO");
    const std::vector<Linha> linhas = LinhasDaConsulta(q);

    // Picking a row with a non-zero QTDMISTURA also keeps the division below from dividing by
    // zero. Without such a row there is nothing to balance and the default, balanced, is returned.
    const Linha* primeira = nullptr;
    for (const Linha& l : linhas)
        if (DecimalDaLinha(l, "QTDMISTURA") != 0) {
            primeira = &l;
            break;
        }
    Balanceamento b;
    if (!primeira)
        return b;
    // Only whole kits count: 5 separated at 2 a kit make 2 kits, and the product itself is then
    // reported with a difference of 1.
    const double kits = std::trunc(DecimalDaLinha(*primeira, "QTDSEPARADA") / DecimalDaLinha(*primeira, "QTDMISTURA"));
    for (const Linha& l : linhas) {
        const double esperado = DecimalDaLinha(l, "QTDMISTURA") * kits;
        const double separada = DecimalDaLinha(l, "QTDSEPARADA");
        if (separada == esperado)
            continue;
        if (!b.texto.empty())
            b.texto += "\n\n";
        b.texto += " Produto " + TextoDaLinha(l, "DESCRPROD") + "\n DIFERENÇA: " + Quantidade(separada - esperado);
    }
    b.balanceado = b.texto.empty();
    return b;
}

// An item already marked 'S' is never touched again here, so a later reset to 'N' cannot send it
// twice. An empty label or item key does not match empty values; it drops that filter and widens
// the update to the whole work.
void SetStatus(TDMConn& db, const ChaveDocumento& trabalho, const std::string& AIDPallet, const std::string& AIdMobile,
               const std::string& AMotivoNaoEnvio, const std::string& AEnviado)
{
    db.transaction([&] {
        std::string sql = "UPDATE TBEXPEDEITENSEXPEDIDOS SET MOTIVONAOENVIO = :MOTIVO, ENVIADO = :ENVIADO WHERE " +
                          DoTrabalho() + " AND IFNULL(ENVIADO,'') <> 'S'";
        const bool porEtiqueta = TemEtiqueta(AIDPallet);
        const bool porItem = TemEtiqueta(AIdMobile);
        if (porEtiqueta)
            sql += " AND IDPALLET = :IDPALLET";
        if (porItem)
            sql += " AND IDMOBILE = :IDMOBILE";
        SqlQuery q(db, sql);
        q.bind("MOTIVO", AMotivoNaoEnvio).bind("ENVIADO", AEnviado);
        BindTrabalho(q, trabalho);
        // A parameter is bound only when its condition was added to the SQL, so these tests must
        // stay paired with the ones above.
        if (porEtiqueta)
            q.bind("IDPALLET", AIDPallet);
        if (porItem)
            q.bind("IDMOBILE", AIdMobile);
        q.exec();
    });
}

void SetServerExpedicao(TConnWS& client, TDMConn& db, const ChaveDocumento& trabalho, const std::string& AIDPallet,
                        int codOperador)
{
    // Clears the reasons left by an earlier send; the query below skips items that have one, so
    // without this step they would not be tried again.
    SetStatus(db, trabalho, AIDPallet, "", "", "N");
    const bool porEtiqueta = TemEtiqueta(AIDPallet);
    // Takes one item at a time. An item leaves this selection when it is marked 'S' or receives a
    // reason, which is how the next run of the same query moves on to another item.
    const std::string sql =
        std::string(
            "SELECT CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, IDVOLUMECX, IDMOBILE, CODPROD, DESCRPROD, CONTROLE, "
            "CODBARRA, EDRCODBARRAS AS DOCA, CODEND, DESCRENDRESUMIDA, IDPALLET, QTDNEG, QTDNEGVOA, CODVOL, "
            "CODOPERADOR, OPERADOR, TIPCONTEST, IFNULL(OCORRENCIA,'N') AS OCORRENCIA, ") +
        kEtqVolumeTexto +
        " AS ETQVOLUME FROM TBEXPEDEITENSEXPEDIDOS WHERE IFNULL(ENVIADO,'') <> 'S' AND IFNULL(MOTIVONAOENVIO,'') = '' "
        "AND CODPROD <> 0 AND CODPROD <> '' AND " +
        DoTrabalho() + " AND (IDPALLET = :IDPALLET OR :IDPALLET IS NULL) LIMIT 1";
    envio::RegraEnvio regra;
    regra.metodo = "EXPEDEETQDADOCA";
    // A refusal stops the send and leaves the item pending; a reply that does not say marks the item
    // "Não Enviado" and the send goes on with the next one.
    regra.recusa = {.marca = false, .para = true, .textoPadrao = kNaoEnviado};
    regra.semStatus = {.marca = true, .para = false, .textoPadrao = kNaoEnviado};
    envio::PassosEnvio passos;
    passos.proximo = [&]() -> std::optional<envio::Pendente> {
        SqlQuery q(db, sql);
        BindTrabalho(q, trabalho);
        if (porEtiqueta)
            q.bind("IDPALLET", AIDPallet);
        else
            q.bindNull("IDPALLET");
        if (!q.next())
            return std::nullopt;
        envio::Pendente p;
        p.linha = Linha::object();
        RegistroParaJSON(q, p.linha);
        // The key is the stored row alone; CODUSU is added afterwards, only to the copy that is
        // posted.
        p.chave = p.linha.dump();
        Linha item = p.linha;
        item["CODUSU"] = codOperador;
        p.corpo = nlohmann::ordered_json::array({std::move(item)});
        return p;
    };
    passos.marca = [&](const envio::Pendente& p, bool aceito, const std::string& motivo) {
        // Only the posted item takes the result: an item without a key of its own would mark the whole
        // work, so the send stops there instead.
        const std::string idmobile = TextoDaLinha(p.linha, "IDMOBILE");
        if (!TemEtiqueta(idmobile))
            return false;
        // An item not accepted stays 'N' with its reason, which keeps it out of the rest of this
        // send but still counted by ItensNaoEnviados.
        SetStatus(db, trabalho, TextoDaLinha(p.linha, "IDPALLET"), idmobile, motivo, aceito ? "S" : "N");
        return true;
    };
    envio::EnviaPendentes(client, regra, passos);
}

// Uses the same product filter as the send, so a row with CODPROD 0, which is never posted, does
// not block the close. The reason is not looked at.
int ItensNaoEnviados(TDMConn& db, const ChaveDocumento& trabalho)
{
    SqlQuery q(db, "SELECT COUNT(1) FROM TBEXPEDEITENSEXPEDIDOS WHERE IFNULL(ENVIADO,'') <> 'S' "
                   "AND CODPROD <> 0 AND CODPROD <> '' AND " +
                       DoTrabalho());
    BindTrabalho(q, trabalho);
    // COUNT returns one row even when nothing matches, so the result of next() needs no test.
    q.next();
    return static_cast<int>(q.asInt(0));
}

// The checks run from local to remote: an empty work and unsent items are refused before anything
// is posted. Any exception leaves before the final SetStatus, so the item marks stay as they were
// and the close can be tried again.
void SetServerFinalizaExpedicao(TConnWS& client, TDMConn& db, const ChaveDocumento& trabalho, int codOperador)
{
    Linha row = Linha::object();
    {
        SqlQuery q(
            db, std::string("SELECT CODPROD, DESCRPROD, CONTROLE, CODBARRA, EDRCODBARRAS AS DOCA, CODEND, "
                            "DESCRENDRESUMIDA, IDPALLET, CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, IDVOLUMECX, QTDNEG, "
                            "QTDNEGVOA, CODVOL, CODOPERADOR, OPERADOR, TIPCONTEST, IDMOBILE, OCORRENCIA "
                            "FROM TBEXPEDEITENSEXPEDIDOS WHERE CODPROD <> 0 AND CODPROD <> '' AND ") +
                    DoTrabalho() + " LIMIT 1");
        BindTrabalho(q, trabalho);
        if (!q.next())
            throw AppError(" Não é possível finalizar Conferencia sem produtos. ");
        RegistroParaJSON(q, row);
    }
    // One unsent item reads "1 item não foi enviado.", three read "3 itens não foram enviados."
    if (const int pendentes = ItensNaoEnviados(db, trabalho); pendentes > 0)
        throw AppError("Conferência não finalizada: " + std::to_string(pendentes) +
                       (pendentes == 1 ? " item não foi enviado." : " itens não foram enviados."));
    Linha corpo = row;
    corpo["CODUSU"] = codOperador;
    const nlohmann::ordered_json reply =
        client.PostServer(TConnWS::kServerClass, "EXPEDICAOFINALIZA", nlohmann::ordered_json::array({corpo}));
    // The missing code is handled apart, so that the user gets a fixed text rather than a STATUS
    // that may be empty.
    if (!reply.contains("CODSTATUS"))
        throw AppError(std::string("Conferência não finalizada: ") + kNaoEnviado);
    if (StatusCodeOf(reply) != 100)
        throw AppError(TextoStatus(reply));
    // The counted items are already 'S' at this point, so this reaches only rows the count leaves
    // out, such as those with CODPROD 0.
    SetStatus(db, trabalho, "", "", "", "S");
}

}  // namespace dispatch
