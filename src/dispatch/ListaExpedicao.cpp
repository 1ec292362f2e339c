/*
 * Downloads the dispatch headers and requested items into local tables and answers the screens'
 * queries. The Get functions send the request and hand the client's reply to the matching Gravar
 * function, which replaces the table. The work list is read from the headers; PossuiFILHO and
 * EscolhaDaLinha then decide whether a chosen line leads to a list of orders, a whole load or one
 * order. The key of that work drives the product list and the volume count, which read the scan
 * journal TBEXPEDEITENSEXPEDIDOS rather than the downloaded items.
 */
#include "dispatch/ListaExpedicao.h"

#include <array>

#include "core/data/Conversions.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"

namespace dispatch {

namespace {

using C = ColumnConversion;

// ORDEMCARGA has to be stored as a number with 0 for none: kListaOC splits loads from loose orders
// by testing it against 0, and a NULL would fall into neither half.
constexpr DownloadColumn kCabecalho[] = {
    {"CODEMP", C::WholeOrZero},
    {"EMP_NOMEFANTASIA", C::Text},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"SEQUENCIACOL", C::WholeOrZero},
    {"CODSTATUSCOL", C::WholeOrZero},
    {"CODOPERADOR", C::WholeOrZero},
    {"DHENVIO", C::Text},
    {"CODENDDOCA", C::Text},
    {"DESCRENDRESUMIDA", C::Text},
    {"CODPARC", C::Text},
    {"NOMEPARC", C::Text},
    {"SEQCARGA", C::WholeOrZero},
    {"PLACA", C::Text},
    {"MARCAMODELO", C::Text},
};

constexpr DownloadColumn kItens[] = {
    {"CODEMP", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"CODPRODPAI", C::Text},
    {"QTDMISTURA", C::Decimal},
    {"CODPROD", C::WholeOrZero},
    {"DESCRPROD", C::Text},
    {"CONTROLE", C::Text},
    {"CODBARRASPRO", C::Text},
    {"SEQUENCIA", C::WholeOrZero},
    {"QTDNEG", C::Decimal},
    {"CODVOL", C::Text},
    {"LOCALIZACAOPRO", C::Text},
    {"CODVOLPRO", C::Text},
    {"TIPCONTEST", C::Text},
    {"DIVIDEMULTIPLICA", C::Text},
    {"QUANTIDADE", C::Decimal, "QUANTIDADEVOA"},
    {"QTDNEGVOA", C::Decimal},
};

// Conferred items of work the server no longer offers.
constexpr const char* kPodaJornal =
    "DELETE FROM TBEXPEDEITENSEXPEDIDOS WHERE NOT EXISTS (SELECT 1 FROM TBEXPEDEIDPCAB C "
    "WHERE C.CODEMP = TBEXPEDEITENSEXPEDIDOS.CODEMP AND C.ORDEMCARGA = TBEXPEDEITENSEXPEDIDOS.ORDEMCARGA "
    "AND C.NUNOTA = TBEXPEDEITENSEXPEDIDOS.NUNOTA)";

// The first half writes 0 as NUNOTA, so UNION folds the headers of one load into a single line
// when their other selected columns agree: load 12 with orders 345 and 346 appears once. DHORDEM
// repeats DHENVIO as year-month-day text because DTENVIO, starting with the day, would not sort by
// date. ORDER BY and LIMIT apply to both halves together.
constexpr const char* kListaOC =
    "SELECT CODEMP, EMP_NOMEFANTASIA, ORDEMCARGA, 0 AS NUNOTA, IFNULL(SEQUENCIACOL,1) AS SEQUENCIACOL, "
    "strftime('%d/%m/%Y',DHENVIO) AS DTENVIO, strftime('%H:%M:%S',DHENVIO) AS HRENVIO, CODENDDOCA, "
    "DESCRENDRESUMIDA, 0 AS CODPARC, '' AS NOMEPARC, CODSTATUSCOL, PLACA, MARCAMODELO, "
    "strftime('%Y-%m-%d %H:%M:%S',DHENVIO) AS DHORDEM "
    "FROM TBEXPEDEIDPCAB WHERE ORDEMCARGA <> 0 AND (ORDEMCARGA = :ORDEMCARGANUNOTA OR :ORDEMCARGANUNOTA IS NULL) "
    "AND (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0) "
    "UNION "
    "SELECT CODEMP, EMP_NOMEFANTASIA, ORDEMCARGA, NUNOTA, IFNULL(SEQUENCIACOL,1) AS SEQUENCIACOL, "
    "strftime('%d/%m/%Y',DHENVIO) AS DTENVIO, strftime('%H:%M:%S',DHENVIO) AS HRENVIO, CODENDDOCA, "
    "DESCRENDRESUMIDA, CODPARC, NOMEPARC, CODSTATUSCOL, PLACA, MARCAMODELO, "
    "strftime('%Y-%m-%d %H:%M:%S',DHENVIO) AS DHORDEM "
    "FROM TBEXPEDEIDPCAB WHERE ORDEMCARGA = 0 AND (NUNOTA = :ORDEMCARGANUNOTA OR :ORDEMCARGANUNOTA IS NULL) "
    "AND (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0) "
    "ORDER BY CODSTATUSCOL DESC, DHORDEM DESC LIMIT 50 OFFSET 0";

// A row scanned from a pallet label, and one without.
#define COM_ETIQUETA "TRIM(IFNULL(EX.IDPALLET,'')) NOT IN ('','0')"
#define SEM_ETIQUETA "TRIM(IFNULL(EX.IDPALLET,'')) IN ('','0')"

// Goods outside volumes and the volumes share one column layout, matched by position, so a column
// added to one half needs its counterpart in the other. Controls are told apart for kinds S and N;
// other kinds get NULL and merge. In the volume half, the DISTINCT subquery counts each product,
// control and occurrence once however often it was scanned, and the LEFT JOIN keeps a volume
// without items with a count of 0. Goods carry IDVOLUMECX 0, which the descending order puts after
// the volumes.
constexpr const char* kListaProdutos =
    "SELECT EX.CODPROD AS CODPROD, EX.DESCRPROD AS DESCRPROD, EX.CODPARC AS CODPARC, EX.NOMEPARC AS NOMEPARC, "
    "EX.NUNOTAETQ AS NUNOTAETQ, EX.NUNOTAORIGETQ AS NUNOTAORIGETQ, EX.SEQPEDETQ AS SEQPEDETQ, "
    "CASE WHEN EX.TIPCONTEST IN ('S','N') THEN EX.CONTROLE END AS CONTROLE, "
    "SUM(CASE WHEN " COM_ETIQUETA " THEN 1 ELSE 0 END) AS PALLETS, "
    "SUM(CASE WHEN " SEM_ETIQUETA " THEN IFNULL(EX.QTDNEG,0) ELSE 0 END) AS QTDNEGPALLETQUE, "
    "SUM(IFNULL(EX.QTDNEG,0)) AS QTDNEG, SUM(IFNULL(EX.QTDNEGVOA,0)) AS QTDNEGVOA, "
    "EX.CODVOLPADRAO AS CODVOLPADRAO, EX.DESCRVOLPADRAO AS DESCRVOLPADRAO, '' AS DESCRENDRESUMIDA, "
    "IFNULL(EX.IDVOLUMECX,0) AS IDVOLUMECX, '' AS STATUS, EX.OCORRENCIA AS OCORRENCIA "
    "FROM TBEXPEDEITENSEXPEDIDOS EX "
    "WHERE EX.CODEMP = :CODEMP AND IFNULL(EX.ORDEMCARGA,0) = :ORDEMCARGA AND (EX.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) "
    "AND IFNULL(EX.IDVOLUMECX,0) = 0 "
    "GROUP BY EX.CODPROD, EX.DESCRPROD, CASE WHEN EX.TIPCONTEST IN ('S','N') THEN EX.CONTROLE END, "
    "EX.CODVOLPADRAO, EX.DESCRVOLPADRAO, EX.IDVOLUMECX, EX.OCORRENCIA "
    "UNION ALL "
    "SELECT 0, ' VOLUME ' || PL.PALLET, 0, '', 0, 0, 0, '', 0, 0, COUNT(EX.IDVOLUMECX), COUNT(EX.IDVOLUMECX), "
    "'VL', 'Volume', '', PL.PALLET, PL.STATUS, EX.OCORRENCIA "
    "FROM TBEXPEDEPALLET PL LEFT JOIN (SELECT DISTINCT CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, IDVOLUMECX, CODPROD, "
    "CONTROLE, OCORRENCIA FROM TBEXPEDEITENSEXPEDIDOS) EX ON EX.CODEMP = PL.CODEMP AND EX.ORDEMCARGA = PL.ORDEMCARGA "
    "AND EX.NUNOTA = PL.NUNOTA AND EX.SEQUENCIACOL = PL.SEQUENCIACOL AND EX.IDVOLUMECX = PL.PALLET "
    "WHERE PL.CODEMP = :CODEMP AND IFNULL(PL.ORDEMCARGA,0) = :ORDEMCARGA AND (PL.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) "
    "GROUP BY PL.ORDEMCARGA, PL.NUNOTA, PL.SEQUENCIACOL, PL.PALLET "
    "ORDER BY IDVOLUMECX DESC, DESCRPROD, CODPROD";

#undef COM_ETIQUETA
#undef SEM_ETIQUETA

// Whole numbers of a list row as the badge reads them: a text that is not a whole number counts as 0.
long long inteiroDoBadge(const Linha& row, std::string_view key)
{
    const double value = DecimalDaLinha(row, key);
    return static_cast<long long>(value);
}

}  // namespace

void GravarExpedeOCxNUNOTA(TDMConn& db, const GetReply& reply)
{
    db.transaction([&] {
        ReplaceTableRows(db, reply, DownloadTable{"TBEXPEDEIDPCAB", kCabecalho});
        // The pruning has to follow the replacement, because it compares the journal with the
        // headers just stored. If no header is left, NOT EXISTS holds for each journal row and the
        // journal is emptied.
        SqlQuery(db, kPodaJornal).exec();
    });
}

void GetExpedeOCxNUNOTA(TConnWS& client, TDMConn& db, int codOperador)
{
    client.GetServer(TConnWS::kServerClass, "EXPEDICAOCAB", {codOperador});
    GravarExpedeOCxNUNOTA(db, client.reply());
}

std::vector<Linha> AbreConsultaOCExpedicao(TDMConn& db, int codOperador, int AOrdemcargaNunota)
{
    SqlQuery q(db, kListaOC);
    // 0 is bound as NULL, which switches the number filter off in both halves.
    BindOuNulo(q, "ORDEMCARGANUNOTA", AOrdemcargaNunota);
    q.bind("CODOPERADOR", codOperador);
    return LinhasDaConsulta(q);
}

TextosLinhaOC TextosDaLinhaOC(const Linha& row)
{
    TextosLinhaOC t;
    // Load lines carry the literal NUNOTA 0 from kListaOC, which is what separates the two badges.
    t.badge = InteiroDaLinha(row, "NUNOTA") != 0 ? "PEDIDO\r" + TextoDaLinha(row, "NUNOTA")
                                                 : "CARGA\r" + TextoDaLinha(row, "ORDEMCARGA");
    t.dthr = TextoDaLinha(row, "DTENVIO") + " " + TextoDaLinha(row, "HRENVIO");
    if (TrimBlanks(TextoDaLinha(row, "CODSTATUSCOL")) == "6")
        t.status = " EM CONFERÊNCIA ";
    if (!TextoDaLinha(row, "NOMEPARC").empty())
        t.parc = TextoDaLinha(row, "CODPARC") + "    " + TextoDaLinha(row, "NOMEPARC");
    if (InteiroDaLinha(row, "CODENDDOCA") != 0)
        t.doca = TextoDaLinha(row, "DESCRENDRESUMIDA");
    t.placa = TextoDaLinha(row, "PLACA");
    t.marcaModelo = TextoDaLinha(row, "MARCAMODELO");
    return t;
}

bool PossuiFILHO(TDMConn& db, int codOperador, int ACodemp, int AOrdemCarga, int ANunota)
{
    SqlQuery q(db, "SELECT DISTINCT CODEMP, ORDEMCARGA, NUNOTA FROM TBEXPEDEIDPCAB "
                   "WHERE (CODEMP = :CODEMP OR :CODEMP IS NULL) "
                   "AND (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0) "
                   "AND (ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL) AND (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)");
    BindOuNulo(q, "CODEMP", ACodemp);
    q.bind("CODOPERADOR", codOperador);
    BindOuNulo(q, "ORDEMCARGA", AOrdemCarga);
    BindOuNulo(q, "NUNOTA", ANunota);
    // Only the first row counts, and the query sets no order, so the answer stands for the whole
    // load when its headers are alike in having or lacking an order number.
    return q.next() && q.asInt("NUNOTA") != 0;
}

// The load takes precedence and ANunota is then ignored: load 12 with orders lists them, load 12
// without orders opens as a whole, load 0 with order 345 opens that order, and two zeros do
// nothing.
EscolhaLinha EscolhaDaLinha(int AOrdemCarga, int ANunota, bool APossuiNunota)
{
    if (AOrdemCarga != 0)
        return APossuiNunota ? EscolhaLinha::ListaPedidos : EscolhaLinha::AbreCargaInteira;
    if (ANunota != 0)
        return EscolhaLinha::AbrePedido;
    return EscolhaLinha::Nada;
}

std::vector<Linha> AbreConsultaPedidos(TDMConn& db, int AOrdemCarga)
{
    // The operator is not filtered here, unlike in the work list, so orders of the load assigned
    // to others are listed too.
    SqlQuery q(db,
               "SELECT DISTINCT CAB.CODEMP, CAB.SEQUENCIACOL, CAB.ORDEMCARGA, CAB.CODPARC, CAB.NOMEPARC, CAB.NUNOTA, "
               "CAB.SEQCARGA FROM TBEXPEDEIDPCAB CAB WHERE CAB.ORDEMCARGA = :ORDEMCARGA "
               " order by CAB.SEQCARGA, CAB.NUNOTA, CAB.CODPARC ");
    q.bind("ORDEMCARGA", AOrdemCarga);
    return LinhasDaConsulta(q);
}

std::string NomeParcPedido(TDMConn& db, const ChaveDocumento& chave)
{
    SqlQuery q(db, "SELECT CAB.* FROM TBEXPEDEIDPCAB CAB WHERE " + DoTrabalho("CAB."));
    BindTrabalho(q, chave);
    return q.next() ? q.asString("NOMEPARC") : std::string();
}

std::string TituloPedido(int AOrdemCarga, int ANunota)
{
    std::string titulo;
    if (AOrdemCarga != 0)
        titulo = "Ordem de Carga: " + std::to_string(AOrdemCarga);
    if (ANunota != 0) {
        if (!titulo.empty())
            titulo += " - ";
        titulo += "Pedido: " + std::to_string(ANunota);
    }
    return titulo;
}

int QTDVOL(TDMConn& db, const ChaveDocumento& chave)
{
    // Both branches yield one column of keys, volume numbers and the IDMOBILE of loose items,
    // which the outer query counts. Three scans in volumes 1, 1 and 2 plus two loose scans give 2
    // + 2 = 4. DoTrabalho appears twice with the same parameter names, so one BindTrabalho serves
    // both.
    SqlQuery q(db,
               "SELECT COUNT(1) AS QTDVOL FROM ("
               "SELECT DISTINCT IDVOLUMECX AS K FROM TBEXPEDEITENSEXPEDIDOS WHERE IFNULL(IDVOLUMECX,0) <> 0 AND " +
                   DoTrabalho() +
                   " UNION SELECT DISTINCT IDMOBILE FROM TBEXPEDEITENSEXPEDIDOS WHERE IFNULL(IDVOLUMECX,0) = 0 AND " +
                   DoTrabalho() + ")");
    BindTrabalho(q, chave);
    return q.next() ? static_cast<int>(q.asInt("QTDVOL")) : 0;
}

void GravarExpedeITE(TDMConn& db, const GetReply& reply)
{
    ReplaceTableRows(db, reply, DownloadTable{"TBEXPEDEITE", kItens});
}

void GetExpedeITE(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& chave)
{
    client.GetServer(TConnWS::kServerClass, "EXPEDICAOITE",
                     {codOperador, chave.CODEMP, chave.ORDEMCARGA, chave.NUNOTA});
    GravarExpedeITE(db, client.reply());
}

std::vector<Linha> AbreConsultaProdutos(TDMConn& db, const ChaveDocumento& trabalho)
{
    SqlQuery q(db, kListaProdutos);
    BindTrabalho(q, trabalho);
    return LinhasDaConsulta(q);
}

std::string BadgeProduto(const Linha& row)
{
    // QTDNEG covers labelled and unlabelled scans alike, so the unlabelled part is subtracted to
    // get the labelled one: 2 pallets, QTDNEG 30 and QTDNEGPALLETQUE 5 read "2 x 25 + 5"; with
    // nothing unlabelled it is "2 x 30", and without pallets "30". Volume lines have PALLETS 0 and
    // so show their item count alone.
    const double qtdneg = DecimalDaLinha(row, "QTDNEG");
    const long long pallets = inteiroDoBadge(row, "PALLETS");
    const double semEtiqueta = DecimalDaLinha(row, "QTDNEGPALLETQUE");
    if (pallets == 0)
        return Quantidade(qtdneg);
    const std::string inicio = std::to_string(pallets) + " x ";
    if (semEtiqueta == 0)
        return inicio + Quantidade(qtdneg);
    return inicio + Quantidade(qtdneg - semEtiqueta) + " + " + Quantidade(semEtiqueta);
}

}  // namespace dispatch
