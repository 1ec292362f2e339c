/*
 * Turns the conferred items of a work into label rows, each row into an id and the texts of a
 * card, and stores a confirmed id back on the items. dadosEtiqueta runs the shared query;
 * GetDadosEtiquetaPedido and GetDadosEtiquetaVolume choose its columns, and with them how many
 * rows come back. The card builders work on those rows alone and need no connection.
 * ConfirmaEtiquetas writes ETQVOLUME, the column PossuiEtiquetaImpressa and SituacaoEtiquetaPedido
 * read to tell how the order stands.
 */
#include "dispatch/EtiquetasExpedicao.h"

#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "platform/AppError.h"

namespace dispatch {

namespace {

bool definido(const std::string& valor) { return TemEtiqueta(valor); }

// A text that yields no whole number counts as not set, the same as 0, so CartaoVolume passes over
// it.
bool numeroNaoZero(const std::string& valor)
{
    const auto n = WholeNumber(TrimBlanks(valor));
    return n && *n != 0;
}

// DISTINCT folds the items into one row for each combination of `colunas`, so adding a column
// there can multiply the labels. `colunas` goes into the SQL as text and must stay a fixed list
// written in the code.
std::vector<Linha> dadosEtiqueta(TDMConn& db, const ChaveDocumento& lista, const char* colunas)
{
    SqlQuery q(
        db, std::string("SELECT DISTINCT ") + colunas +
                " FROM TBEXPEDEITENSEXPEDIDOS IE INNER JOIN TBEXPEDEIDPCAB CAB ON CAB.CODEMP = IE.CODEMP "
                "AND CAB.ORDEMCARGA = IE.ORDEMCARGA AND CAB.NUNOTA = IE.NUNOTA AND CAB.SEQUENCIACOL = IE.SEQUENCIACOL "
                "WHERE " +
                DoTrabalho("IE.") + " AND IE.SEQUENCIACOL = :SEQUENCIACOL ORDER BY IE.IDVOLUMECX");
    BindTrabalho(q, lista);
    q.bind("SEQUENCIACOL", lista.SEQUENCIACOL);
    std::vector<Linha> linhas = LinhasDaConsulta(q);
    // Callers can count on at least one row, as an empty result leaves by the exception.
    if (linhas.empty())
        throw AppError("Dados de Itens Expedidos não localizado!");
    return linhas;
}

}  // namespace

// With CODEMP 1, ORDEMCARGA 25 and NUNOTA 340 the id is "10000250000340"; with NUNOTA 0 it is
// "1000025", and with ORDEMCARGA 0 just "340".
std::string IdEtiquetaPedido(const Linha& row)
{
    std::string nunota = TextoDaLinha(row, "NUNOTA");
    const std::string carga = TextoDaLinha(row, "ORDEMCARGA");
    const std::string codemp = TextoDaLinha(row, "CODEMP");
    if (definido(nunota) && !definido(carga))
        return nunota;
    if (!definido(nunota) && definido(carga))
        return codemp + "0000" + carga;
    if (definido(nunota) && definido(carga))
        return codemp + "0000" + carga + "0000" + nunota;
    return {};
}

// No separator goes between the parts: company 1, load 0, order 340 and volume 3 give "103403".
std::string IdEtiquetaVolume(const Linha& row)
{
    return TextoDaLinha(row, "CODEMP") + TextoDaLinha(row, "ORDEMCARGA") + TextoDaLinha(row, "NUNOTA") +
           TextoDaLinha(row, "IDVOLUMECX");
}

// The top bar follows the same three cases as IdEtiquetaPedido, so a row with neither order nor
// load has an empty id, no top bar and no volume count. The row needs the QTDVOL that
// GetDadosEtiquetaPedido adds.
CartaoEtiqueta CartaoPedido(const Linha& row)
{
    CartaoEtiqueta c;
    c.id = IdEtiquetaPedido(row);
    const std::string nunota = TextoDaLinha(row, "NUNOTA");
    const std::string carga = TextoDaLinha(row, "ORDEMCARGA");
    const std::string codemp = TextoDaLinha(row, "CODEMP");
    if (definido(nunota) && !definido(carga))
        c.topo = " NRO. ÚNICO " + nunota;
    else if (!definido(nunota) && definido(carga))
        c.topo = " EMPRESA " + codemp + "     CARGA " + carga;
    else if (definido(nunota) && definido(carga))
        c.topo = " EMPRESA " + codemp + "     CARGA " + carga + " NRO. ÚNICO " + nunota;
    if (!c.topo.empty())
        c.rodape = " QUANTIDADE DE VOLUMES " + TextoDaLinha(row, "QTDVOL");
    c.parceiro = TextoDaLinha(row, "CODPARC") + "   " + TextoDaLinha(row, "NOMEPARC");
    return c;
}

// The order takes the top bar when there is one, and the load shows only without it. The rows of
// GetDadosEtiquetaVolume carry an empty CODPROD, which leaves the product line empty.
CartaoEtiqueta CartaoVolume(const Linha& row)
{
    CartaoEtiqueta c;
    c.id = IdEtiquetaVolume(row);
    const std::string nunota = TextoDaLinha(row, "NUNOTA");
    const std::string carga = TextoDaLinha(row, "ORDEMCARGA");
    if (numeroNaoZero(nunota))
        c.topo = " NRO. ÚNICO \n" + nunota;
    else if (numeroNaoZero(carga))
        c.topo = " CARGA \n" + carga;
    c.rodape = "VOLUME " + TextoDaLinha(row, "IDVOLUMECX");
    c.parceiro = TextoDaLinha(row, "CODPARC") + "   " + TextoDaLinha(row, "NOMEPARC");
    if (!TrimBlanks(TextoDaLinha(row, "CODPROD")).empty())
        c.produto = TextoDaLinha(row, "CODPROD") + "   " + TextoDaLinha(row, "DESCRPROD");
    return c;
}

std::vector<Linha> GetDadosEtiquetaPedido(TDMConn& db, const ChaveDocumento& lista)
{
    std::vector<Linha> linhas =
        dadosEtiqueta(db, lista, "CAB.CODPARC, CAB.NOMEPARC, IE.CODEMP, IE.ORDEMCARGA, IE.NUNOTA");
    // The count is taken once for the whole work and copied to each row, so with several headers
    // each label shows the total of the work. Negative keys are passed as 0.
    const int volumes = QTDVOL(db, {lista.CODEMP, lista.ORDEMCARGA > 0 ? lista.ORDEMCARGA : 0,
                                    lista.NUNOTA > 0 ? lista.NUNOTA : 0, lista.SEQUENCIACOL});
    for (Linha& l : linhas)
        l["QTDVOL"] = volumes;
    return linhas;
}

std::vector<Linha> GetDadosEtiquetaVolume(TDMConn& db, const ChaveDocumento& lista)
{
    return dadosEtiqueta(db, lista,
                         "CAB.CODPARC, CAB.NOMEPARC, IE.IDVOLUMECX, IE.CODEMP, IE.ORDEMCARGA, IE.NUNOTA, "
                         "'' AS CODPROD, '' AS DESCRPROD");
}

// Keys are compared exactly here, unlike in DoTrabalho: NUNOTA 0 matches only items stored with 0,
// not every order of the load.
void ConfirmaEtiquetas(TDMConn& db, const ChaveDocumento& lista, const std::vector<Linha>& etiquetas)
{
    db.transaction([&] {
        for (const Linha& etiqueta : etiquetas) {
            SqlQuery q(db, "UPDATE TBEXPEDEITENSEXPEDIDOS SET ETQVOLUME = :ETQVOLUME WHERE CODEMP = :CODEMP "
                           "AND ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA AND (IDVOLUMECX = :IDVOLUMECX OR "
                           ":IDVOLUMECX IS NULL)");
            BindEtqVolume(q, "ETQVOLUME", TextoDaLinha(etiqueta, "IDETQ"));
            q.bind("CODEMP", lista.CODEMP).bind("ORDEMCARGA", lista.ORDEMCARGA).bind("NUNOTA", lista.NUNOTA);
            // A NULL volume opens the condition to all items of the order. A label with IDVOLUMECX
            // 2 reaches only the items of volume 2.
            if (etiqueta.contains("IDVOLUMECX"))
                q.bind("IDVOLUMECX", InteiroDaLinha(etiqueta, "IDVOLUMECX"));
            else
                q.bindNull("IDVOLUMECX");
            q.exec();
        }
    });
}

bool PossuiEtiquetaImpressa(TDMConn& db, const ChaveDocumento& pedido)
{
    SqlQuery q(db, "SELECT 1 FROM TBEXPEDEITENSEXPEDIDOS WHERE CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA "
                   "AND NUNOTA = :NUNOTA AND ETQVOLUME IS NOT NULL LIMIT 1");
    q.bind("CODEMP", pedido.CODEMP).bind("ORDEMCARGA", pedido.ORDEMCARGA).bind("NUNOTA", pedido.NUNOTA);
    return q.next();
}

EtiquetaDoPedido SituacaoEtiquetaPedido(TDMConn& db, const ChaveDocumento& pedido)
{
    // Both sums come from one pass over the items. With three items, two of them labelled, they
    // are 2 and 1, so both flags are true and emDia() is false. SUM over no rows gives NULL, which
    // IFNULL turns into 0: an order without items has both flags false and is not up to date
    // either.
    SqlQuery q(
        db, std::string("SELECT IFNULL(SUM(CASE WHEN IFNULL(") + kEtqVolumeTexto +
                ", '') <> '' THEN 1 ELSE 0 END), 0), "
                "IFNULL(SUM(CASE WHEN IFNULL(" +
                kEtqVolumeTexto +
                ", '') = '' THEN 1 ELSE 0 END), 0) "
                "FROM TBEXPEDEITENSEXPEDIDOS WHERE CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA");
    q.bind("CODEMP", pedido.CODEMP).bind("ORDEMCARGA", pedido.ORDEMCARGA).bind("NUNOTA", pedido.NUNOTA);
    EtiquetaDoPedido e;
    if (q.next()) {
        e.confirmada = q.asInt(0) > 0;
        e.itemSemEtiqueta = q.asInt(1) > 0;
    }
    return e;
}

}  // namespace dispatch
