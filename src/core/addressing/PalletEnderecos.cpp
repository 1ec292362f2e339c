/*
 * Moves pallet and address data between the server and the local tables. Downloads are a GET
 * followed by a table replacement driven by a constant column map; the Grava functions are
 * separate so that a reply fetched by another request can be stored the same way. The posts build
 * an array holding one object and share a single rule for judging the reply. The last two
 * functions read only local tables, so the suggested address depends on an earlier download.
 */
#include "core/addressing/PalletEnderecos.h"

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "core/data/TableDownload.h"
#include "platform/AppError.h"

namespace {

using C = ColumnConversion;

// Each entry gives the table's column, how its value is converted and, as a third item, the
// reply's key where that differs from the column. The zeros of WholeOrZero matter to readers of
// the table: a row without an order or company holds 0, which the address queries treat specially.
constexpr DownloadColumn kEnderecosPallet[] = {
    {"CODEND", C::WholeOrZero},
    {"DESCRENDRESUMIDA", C::Text},
    {"EDRCODBARRAS", C::Text},
    {"EDRTIPO", C::Text},
    {"CODENDPAI", C::WholeOrZero},
    {"DESCRENDRESUMIDAPAI", C::Text},
    {"ALTURA", C::Decimal},
    {"LARGURA", C::Decimal},
    {"COMPRIMENTO", C::Decimal},
    {"IDPALLET", C::Text},
    {"QTDDEPALLETS", C::WholeOrZero},
    {"IDPALLETULTIMO", C::Text},
    {"CODENDULTIMO", C::WholeOrZero},
    {"DESCRENDULTIMO", C::Text},
    {"NUNOTA", C::WholeOrZero},
    {"CODPARC", C::WholeOrZero},
    {"RAZAOSOCIAL", C::Text},
    {"ULTPALETE", C::Text, "ULTPALLET"},
    {"CODPROD", C::WholeOrZero},
    {"CONTROLE", C::Text},
    {"DESCRPROD", C::Text},
    {"QTD", C::Decimal, "QTDE"},
    {"CODVOLPADRAO", C::Text},
    {"CODBARRA", C::Text},
    {"QTDVOA", C::Decimal, "QTDEVOA"},
    {"CODVOL", C::Text},
    {"PECAAMAR", C::WholeOrZero},
    {"LASTRO", C::WholeOrZero},
    {"CAMADAS", C::WholeOrZero},
    {"STATUS", C::Text},
    {"CODLOCAL", C::WholeOrZero},
    {"CODEMP", C::WholeOrZero},
};

// NUNOTA is kept as text here, while TBENDXPALLET holds it as a whole number.
constexpr DownloadColumn kProdutividade[] = {
    {"DTREFERENCIA", C::Text},
    {"IDPALLET", C::Text},
    {"NUNOTA", C::Text},
    {"SEQPED", C::Text},
    {"EDRDESCRENDRESUMIDA", C::Text},
    {"EDRDESCRENDRESUMIDAPAI", C::Text},
    {"ESEATUALEST", C::WholeOrZero},
    {"ESEATUALESTDESC", C::Text},
    {"CODPARC", C::WholeOrZero},
    {"RAZAOSOCIAL", C::Text},
    {"CODPROD", C::WholeOrZero},
    {"DESCRPROD", C::Text},
    {"CONTROLE", C::Text},
    {"ETQCODVOL", C::Text},
    {"ETQQTDVOA", C::Decimal},
    {"DHALTER", C::Text},
};

// The map is tied to its table here, so a new column needs an entry in the map and a matching
// column in the table.
constexpr DownloadTable kTBENDXPALLET{"TBENDXPALLET", kEnderecosPallet, {}, true};
constexpr DownloadTable kTBENDXPRODUTIV{"TBENDXPRODUTIV", kProdutividade, {}, true};

// dump() would put quotes around a string, so strings are taken as they are and only other values
// are written as JSON: 12 gives "12" and null gives "null".
std::string memberText(const nlohmann::ordered_json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The common reply rule of the addressing posts.
void postAddressing(TConnWS& conn, const char* method, const nlohmann::ordered_json& body)
{
    // find returns end() for JSON that is no object as well as for an object without the key, so
    // both cases get the fixed message. Only then is the code compared with 100, the one value
    // accepted; with any other, the reply's own STATUS text becomes the error.
    const nlohmann::ordered_json reply = conn.PostServer(TConnWS::kServerClass, method, body);
    const auto status = reply.find("STATUS");
    if (status == reply.end())
        throw AppError("Não foi possível realizar o Endereçamento");
    if (StatusCodeOf(reply) != 100)
        throw AppError(StatusShown(memberText(*status)));
}

}  // namespace

void BaixaEnderecosPallet(TDMConn& db, TConnWS& AConnWS, int codOperador, std::int64_t A, const std::string& ATipo,
                          const std::string& P1, std::int64_t P2, std::int64_t P3, std::int64_t ACarga,
                          std::int64_t ANota1, std::int64_t ANota2)
{
    // The casts give every number one type, as std::int64_t is long on some platforms and long
    // long on others. The order of the elements is the order of the path.
    AConnWS.GetServer(TConnWS::kServerClass, "ARMAZENAGEMENDXPALLET",
                      {static_cast<long long>(codOperador), ATipo, static_cast<long long>(A), P1,
                       static_cast<long long>(P2), static_cast<long long>(P3), static_cast<long long>(ACarga),
                       static_cast<long long>(ANota1), static_cast<long long>(ANota2), ""});
    GravaEnderecosPallet(db, AConnWS.reply());
}

void GravaEnderecosPallet(TDMConn& db, const GetReply& reply) { ReplaceTableRows(db, reply, kTBENDXPALLET); }

void BaixaProdutividade(TDMConn& db, TConnWS& AConnWS, int codOperador, const std::string& AData,
                        const std::string& ATexto)
{
    AConnWS.GetServer(TConnWS::kServerClass, "ArmazenagemPRODUTIVIDADE",
                      {static_cast<long long>(codOperador), AData, ATexto, ""});
    GravaProdutividade(db, AConnWS.reply());
}

void GravaProdutividade(TDMConn& db, const GetReply& reply) { ReplaceTableRows(db, reply, kTBENDXPRODUTIV); }

void EnderecaPallet(TConnWS& AConnWS, int codOperador, const std::string& AIdPallet, const std::string& ACodProd,
                    const std::string& AControle, double AQtdNeg, const std::string& AEdrCodBarras)
{
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    // ordered_json writes the keys in the order they are added here.
    item["IDPALLET"] = AIdPallet;
    item["EDRCODBARRAS"] = AEdrCodBarras;
    item["CODPROD"] = ACodProd;
    item["CONTROLE"] = AControle;
    // The quantity goes as a JSON number, while the product and operator codes go as texts.
    item["QTDNEG"] = AQtdNeg;
    item["CODUSU"] = std::to_string(codOperador);
    // array() is called explicitly so that the body is a list with one object.
    postAddressing(AConnWS, "ENDERECAMENTOPALLET", nlohmann::ordered_json::array({item}));
}

void EnderecaEtiquetaDoca(TConnWS& AConnWS, int codOperador, const std::string& AIdPallet, const std::string& ADoca,
                          std::int64_t ACodEmp, std::int64_t ASequenciaCol, std::int64_t ANunota,
                          std::int64_t AOrdemCarga, bool ACorte)
{
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["IDPALLET"] = AIdPallet;
    item["DOCA"] = ADoca;
    item["CODEMP"] = std::to_string(ACodEmp);
    item["SEQUENCIACOL"] = std::to_string(ASequenciaCol);
    item["NUNOTA"] = std::to_string(ANunota);
    item["ORDEMCARGA"] = std::to_string(AOrdemCarga);
    // The pallet is sent under two keys, so a change to one value has to be made to both.
    item["IDMOBILE"] = AIdPallet;
    item["OCORRENCIA"] = ACorte ? "S" : "N";
    item["CODUSU"] = std::to_string(codOperador);
    postAddressing(AConnWS, "ENDERECAETQNADOCA", nlohmann::ordered_json::array({item}));
}

std::string EnderecoSugerido(TDMConn& db, std::int64_t ACodEmp, std::int64_t ANunota, std::int64_t ACodParc)
{
    // Each CASE gives 0 to a match and 1 to the rest, so matches sort first. For note 50 and
    // partner 7, a row of note 50 has 0 in the first key, a row of note 51 for partner 7 has 1 and
    // 0, and an unrelated row has 1 and 1. Pallets that tie are compared as texts, highest first.
    SqlQuery q(db, "SELECT DESCRENDRESUMIDAPAI, DESCRENDRESUMIDA FROM TBENDXPALLET "
                   "WHERE (:CODEMP = 0 OR CODEMP = :CODEMP) "
                   "ORDER BY CASE WHEN NUNOTA = :NUNOTA THEN 0 ELSE 1 END, "
                   "CASE WHEN CODPARC = :CODPARC THEN 0 ELSE 1 END, CAST(IDPALLET AS TEXT) DESC LIMIT 1");
    q.bind("CODEMP", ACodEmp).bind("NUNOTA", ANunota).bind("CODPARC", ACodParc);
    // The row must be fetched before its columns are tested. A NULL description in the first row
    // ends the search with an empty text; the next row is not tried.
    if (!q.next() || q.isNull(0) || q.isNull(1))
        return {};
    return q.asString(0) + "|" + q.asString(1);
}

void LerEnderecoJSON(TDMConn& db, nlohmann::ordered_json& AJSON, const std::string& ACodBarras)
{
    // An empty barcode switches the barcode condition off, so the first row with CODEND above -1
    // is enough.
    SqlQuery q(db, "SELECT * FROM TBWEND WHERE CODEND > -1 AND (:CODBARRAS = '' OR CODBARRAS = :CODBARRAS) "
                   "LIMIT 1");
    q.bind("CODBARRAS", ACodBarras);
    if (q.next())
        RegistroParaJSON(q, AJSON);
}
