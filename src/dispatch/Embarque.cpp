/*
 * Keeps the server's shipment data in two local tables and answers the loading queries from them.
 * GetEmbarqueCab refills the header table, from which ConsultaEmbarques builds the list to choose
 * from and AbreProdutos decides whether products are listed. A scanned label passes through
 * EnviarCodBarrasEmbarque, which looks in the local journal, asks the server and appends the rows
 * it returns. CorpoFinalizaEmbarque later gathers those rows for PostEmbarqueFinaliza to send.
 */
#include "dispatch/Embarque.h"

#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace dispatch {

namespace {

using C = ColumnConversion;

// The keys are stored as numbers with 0 for none because ConsultaEmbarques splits loads from
// orders by comparing ORDEMCARGA with 0; a NULL would satisfy neither "<> 0" nor "= 0" and the
// shipment would vanish from the list.
constexpr DownloadColumn kCabecalhos[] = {
    {"CODEMP", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"EMP_RAZAOABREV", C::Text},
};

constexpr DownloadColumn kItensEmbarcados[] = {
    {"CODEMP", C::Text},    {"NUNOTA", C::Text},    {"ORDEMCARGA", C::Text}, {"CODPROD", C::Text},
    {"DESCRPROD", C::Text}, {"CONTROLE", C::Text},  {"CODVOL", C::Text},     {"IDPALLET", C::Text},
    {"NUVOLUME", C::Text},  {"ETQVOLUME", C::Text}, {"QTDNEG", C::Decimal},  {"QTDNEGTELA", C::Decimal},
};

// The rows of the shipment: each key matched when it is not 0.
constexpr const char* kDoEmbarque =
    "(CODEMP = :CODEMP OR :CODEMP IS NULL) AND (ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL) "
    "AND (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)";

// Fills the three parameters of kDoEmbarque, so it goes with a query that contains that text. A
// key of 0 is bound as NULL and leaves its column open: load 88 with order 0 matches the rows of
// load 88 whatever their NUNOTA, and a shipment with all keys 0 matches the whole table.
void bindEmbarque(SqlQuery& q, const TEmbarque& e)
{
    BindOuNulo(q, "CODEMP", e.Codemp());
    BindOuNulo(q, "ORDEMCARGA", e.Ordemcarga());
    BindOuNulo(q, "NUNOTA", e.Nunota());
}

}  // namespace

// Reads one row and stops. A shipment without header rows gives false, the same answer as a header
// whose NUNOTA is 0.
bool TEmbarque::CargaPossuiNota(TDMConn& db) const
{
    SqlQuery q(db, std::string("SELECT DISTINCT CODEMP, ORDEMCARGA, NUNOTA FROM TBEMBARCACAB WHERE ") + kDoEmbarque);
    bindEmbarque(q, *this);
    return q.next() && q.asInt("NUNOTA") != 0;
}

void GetEmbarqueCab(TConnWS& client, TDMConn& db, int codOperador)
{
    // The request must come first: client.reply() below hands over the answer it left in the
    // client.
    client.GetServer(TConnWS::kServerClass, "EMBARQUECAB", {codOperador});
    ReplaceTableRows(db, client.reply(), DownloadTable{"TBEMBARCACAB", kCabecalhos});
}

std::vector<Linha> ConsultaEmbarques(TDMConn& db, int AOrdemcargaNunota)
{
    // The first half puts 0 in place of the order, so UNION folds a load's headers together: load
    // 88 of one company with orders 1, 2 and 3 comes out as one row. The second half keeps one row
    // per order without load. The ordering and the limit of 50 apply to both halves joined.
    SqlQuery q(db, "SELECT DISTINCT CODEMP, EMP_RAZAOABREV, ORDEMCARGA, 0 AS NUNOTA FROM TBEMBARCACAB "
                   "WHERE ORDEMCARGA <> 0 AND (ORDEMCARGA = :N OR :N IS NULL) "
                   "UNION SELECT DISTINCT CODEMP, EMP_RAZAOABREV, ORDEMCARGA, NUNOTA FROM TBEMBARCACAB "
                   "WHERE ORDEMCARGA = 0 AND (NUNOTA = :N OR :N IS NULL) "
                   "ORDER BY ORDEMCARGA DESC, NUNOTA DESC LIMIT 50 OFFSET 0");
    BindOuNulo(q, "N", AOrdemcargaNunota);
    return LinhasDaConsulta(q);
}

std::string TituloEmbarque(const Linha& row)
{
    // Relies on ConsultaEmbarques returning NUNOTA 0 for loads; a load row that kept its order
    // number would be titled as an order.
    if (InteiroDaLinha(row, "NUNOTA") != 0)
        return "PEDIDO " + TextoDaLinha(row, "NUNOTA");
    return "CARGA " + TextoDaLinha(row, "ORDEMCARGA");
}

bool AbreProdutos(TDMConn& db, const TEmbarque& embarque)
{
    // The load is tested first, so a shipment with both numbers is judged as a load. A load
    // without any header row also lists its products, since CargaPossuiNota is then false.
    if (embarque.Ordemcarga() != 0)
        return !embarque.CargaPossuiNota(db);
    return embarque.Nunota() != 0;
}

std::string TituloProdutos(const TEmbarque& embarque)
{
    std::string titulo;
    if (embarque.Codemp() != 0)
        titulo += "   EMPRESA " + std::to_string(embarque.Codemp());
    if (embarque.Ordemcarga() != 0)
        titulo += "   CARGA " + std::to_string(embarque.Ordemcarga());
    if (embarque.Nunota() != 0)
        titulo += "   PEDIDO " + std::to_string(embarque.Nunota());
    return titulo;
}

std::vector<Linha> ConsultaItensEmbarcados(TDMConn& db, const TEmbarque& embarque)
{
    SqlQuery q(db,
               "SELECT CODEMP, NUNOTA, ORDEMCARGA, CODPROD, DESCRPROD, CONTROLE, CODVOL, IDPALLET, QTDNEG, QTDNEGTELA, "
               "NUVOLUME, ETQVOLUME FROM TBEMBARCAITENSEMBARCADO WHERE CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA "
               "AND NUNOTA = :NUNOTA ORDER BY NUVOLUME, DESCRPROD");
    // The keys are compared as they are, not through kDoEmbarque: a 0 here selects rows that hold
    // 0 and is not an open key.
    q.bind("CODEMP", embarque.Codemp()).bind("ORDEMCARGA", embarque.Ordemcarga()).bind("NUNOTA", embarque.Nunota());
    return LinhasDaConsulta(q);
}

std::string QuantidadeEmbarcada(const Linha& row)
{
    return Quantidade(DecimalDaLinha(row, "QTDNEGTELA")) + " " + TextoDaLinha(row, "CODVOL");
}

void VerificaEtiquetaBipada(TDMConn& db, const TEmbarque& embarque, const std::string& ACodBarras)
{
    SqlQuery q(db, std::string("SELECT ETQVOLUME FROM TBEMBARCAITENSEMBARCADO WHERE ") + kDoEmbarque +
                       " AND ETQVOLUME = :ETQVOLUME");
    bindEmbarque(q, embarque);
    q.bind("ETQVOLUME", ACodBarras);
    // A match on a blank label does not count as scanned, so a blank code is not refused here even
    // when the journal has rows without a label.
    while (q.next())
        if (!TrimBlanks(q.asString(0)).empty())
            throw AppError(kEtiquetaJaBipada);
}

UrlPath CaminhoEmbarqueCodBarras(int codOperador, const TEmbarque& embarque, const std::string& ACodBarras)
{
    // The server reads these parts by position, so their order must stay; the empty last part
    // gives the path its closing slash.
    return {codOperador, embarque.Codemp(), embarque.Ordemcarga(), embarque.Nunota(), ACodBarras, ""};
}

void EnviarCodBarrasEmbarque(TConnWS& client, TDMConn& db, int codOperador, const TEmbarque& embarque,
                             const std::string& ACodBarras)
{
    // Checked before the request, so a repeated label neither reaches the server nor adds its rows
    // to the journal twice.
    VerificaEtiquetaBipada(db, embarque, ACodBarras);
    client.GetServer(TConnWS::kServerClass, "EMBARQUECODBARRAS",
                     CaminhoEmbarqueCodBarras(codOperador, embarque, ACodBarras));
    // The scanned rows are added to the journal: the download removes no row ("0 = 1").
    ReplaceTableRows(db, client.reply(), DownloadTable{"TBEMBARCAITENSEMBARCADO", kItensEmbarcados, "0 = 1"});
}

nlohmann::ordered_json CorpoFinalizaEmbarque(TDMConn& db, const TEmbarque& embarque, int codOperador)
{
    // The operator is selected as a bound parameter, which makes it a column of every row and so a
    // field of every object in the body.
    SqlQuery q(db, std::string("SELECT CODEMP, NUNOTA, ORDEMCARGA, CODPROD, DESCRPROD, :CODOPERADOR AS CODOPERADOR, "
                               "CONTROLE, CODVOL, IDPALLET, QTDNEG, QTDNEGTELA, NUVOLUME, ETQVOLUME "
                               "FROM TBEMBARCAITENSEMBARCADO WHERE ") +
                       kDoEmbarque);
    q.bind("CODOPERADOR", codOperador);
    bindEmbarque(q, embarque);
    nlohmann::ordered_json body = nlohmann::ordered_json::array();
    DataSetParaJSONArray(q, body);
    // DataSetParaJSONArray closes the array with its status object, so an empty shipment still
    // gives size 1 and a single scanned row gives size 2.
    if (body.size() <= 1)
        throw AppError("Não consta Etiqueta bipada!");
    return body;
}

void PostEmbarqueFinaliza(TConnWS& client, const nlohmann::ordered_json& body)
{
    const nlohmann::ordered_json reply = client.PostServer(TConnWS::kServerClass, "EMBARQUEFINALIZA", body);
    // The presence test stands first so that StatusCodeOf is not asked about a reply that has no
    // CODSTATUS.
    if (!reply.contains("CODSTATUS") || StatusCodeOf(reply) == 100)
        return;
    throw AppError(TextoStatus(reply));
}

}  // namespace dispatch
