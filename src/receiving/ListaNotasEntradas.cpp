/*
 * Keeps the local copy of the receiving headers in step with the server and prepares them for
 * display. The header writer runs first: it replaces the headers and prunes the items and pallets
 * of those not in status '10'. The recount writers then read the stored header status and add rows
 * under headers in '9', so their result depends on the headers already being current.
 * AbreConsultaNotaOrdemCarga lists what was stored, and the free functions at the end turn a
 * listed row into label texts or into the document key used by later steps.
 */
#include "receiving/ListaNotasEntradas.h"

#include <array>

#include "core/data/Conversions.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"

namespace receiving {

namespace {

using C = ColumnConversion;

// Two columns take a reply member of another name: DHENVIO is read from DTINIC, and SEQUENCIACOL
// from ULTIMASEQUENCIACOL. The pruning matches on this SEQUENCIACOL, so a header whose sequence
// has moved on no longer keeps the items counted under the earlier one.
constexpr std::array<DownloadColumn, 18> kCabecalho = {{
    {"CODEMP", C::WholeOrZero},
    {"EMP_NOMEFANTASIA", C::Text},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"DHENVIO", C::Date, "DTINIC"},
    {"TIPMOV", C::Text},
    {"CODPARCTRANSP", C::WholeOrZero},
    {"PLACA", C::Text},
    {"TRANSPORTADOR", C::Text},
    {"CODPARC", C::WholeOrZero},
    {"FORNECEDOR", C::Text},
    {"TIPORODADODESC", C::Text},
    {"CODOPERADOR", C::WholeOrZero},
    {"CODSTATUSCOL", C::Text},
    {"SEQUENCIACOL", C::WholeOrZero, "ULTIMASEQUENCIACOL"},
    {"CODENDDOCA", C::Text},
    {"DESCRENDRESUMIDA", C::Text},
    {"PARCIAL", C::Text},
}};

constexpr std::array<DownloadColumn, 7> kRecontagem = {{
    {"CODEMP", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"SEQUENCIACOL", C::WholeOrZero},
    {"PALLET", C::WholeOrZero},
    {"CODPROD", C::WholeOrZero},
    {"CONTROLE", C::Text},
}};

// The same list creates the staging table, fills it and copies it into TBENTRADASITENSCONFERIDOS,
// so each name must exist in that table.
constexpr std::array<DownloadColumn, 25> kRecontaItens = {{
    {"CODEMP", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"SEQUENCIACOL", C::WholeOrZero},
    {"PALLET", C::WholeOrZero},
    {"CODPROD", C::WholeOrZero},
    {"SEQUENCIACOLTEL", C::WholeOrZero},
    {"DESCRPROD", C::Text},
    {"CODVOL", C::Text},
    {"DESCRVOL", C::Text},
    {"CODVOLPADRAO", C::Text},
    {"DESCRVOLPADRAO", C::Text},
    {"CONTROLE", C::Text},
    {"LASTRO", C::Text},
    {"CAMADAS", C::Text},
    {"CODBARRAS", C::Text},
    {"ULTIMABIPAGEM", C::Text},
    {"IDPALLET", C::Text},
    {"TIPCONTEST", C::Text},
    {"EDRCODBARRAS", C::Text},
    {"DESCRENDRESUMIDA", C::Text},
    {"DTVAL", C::Date},
    {"QTDNEG", C::Decimal},
    {"QTDCOLTEL", C::Decimal},
    {"QTDMULTIPLICAVOA", C::Decimal},
}};

// STATUS is absent because it does not come from the reply; GravarRecontaPALLET adds it as a
// constant while copying.
constexpr std::array<DownloadColumn, 5> kRecontaPallets = {{
    {"CODEMP", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"SEQUENCIACOL", C::WholeOrZero},
    {"PALLET", C::WholeOrZero},
}};

// Counted items and pallets of headers that are not in conference ('10') any more. The keys of the
// headers in conference are gathered first in a keyed table of the connection, so that each row is
// looked up there instead of being compared with every header.
constexpr const char* kEmConferenciaTabela =
    "CREATE TEMP TABLE IF NOT EXISTS EM_CONFERENCIA (CODEMP INTEGER, ORDEMCARGA INTEGER, NUNOTA INTEGER, "
    "SEQUENCIACOL INTEGER, PRIMARY KEY (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL))";
// OR IGNORE lets two headers with the same four keys share one entry instead of failing the whole
// transaction on the primary key.
constexpr const char* kEmConferenciaChaves =
    "INSERT OR IGNORE INTO temp.EM_CONFERENCIA SELECT CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL FROM TBENTRADASCAB "
    "WHERE CODSTATUSCOL = '10'";
// Whether a counted item or pallet (the table named) belongs to a header in conference.
std::string EmConferencia(const char* tabela)
{
    // The name goes into the SQL text as it is, so it must be a table name fixed in the code and
    // never a value from a reply. It also has to qualify the outer columns: a bare CODEMP inside
    // the subquery would mean C's own column and match any row.
    const std::string t(tabela);
    return "EXISTS (SELECT 1 FROM temp.EM_CONFERENCIA C WHERE C.CODEMP = " + t + ".CODEMP AND C.ORDEMCARGA = " + t +
           ".ORDEMCARGA AND C.NUNOTA = " + t + ".NUNOTA AND C.SEQUENCIACOL = " + t + ".SEQUENCIACOL)";
}

// A recount row is seeded only for a header available for conference again ('9'); its collection
// sequence is not compared.
constexpr const char* kCabecalhoEmStatus9 =
    " WHERE EXISTS (SELECT 1 FROM TBENTRADASCAB C WHERE C.CODEMP = R.CODEMP AND C.ORDEMCARGA = R.ORDEMCARGA "
    "AND C.NUNOTA = R.NUNOTA AND C.CODSTATUSCOL = '9')";

// Joins the table's column names, not the reply's member names. With the prefix "R." the result
// starts "R.CODEMP, R.ORDEMCARGA", in the same order as without it, which keeps the two sides of
// INSERT ... SELECT aligned.
std::string columnList(std::span<const DownloadColumn> columns, const char* prefix = "")
{
    std::string out;
    for (const auto& c : columns) {
        if (!out.empty())
            out += ", ";
        out += prefix;
        out += c.column;
    }
    return out;
}

// Stores the reply's rows in a staging table of the connection (same columns as the target), then
// copies those whose header is in status '9' into the target, all in one transaction. The staging
// table keeps the batch insert of the declarative download.
void InsereParaStatus9(TDMConn& db, const GetReply& reply, std::string_view alvo,
                       std::span<const DownloadColumn> columns, std::string_view extraColumns,
                       std::string_view extraValues)
{
    const std::string staging = "temp.RECONTA_" + std::string(alvo);
    const std::string list = columnList(columns);
    db.transaction([&] {
        // WHERE 0 selects no row, so this copies the column names alone. The table stays with the
        // connection and later downloads reuse it.
        db.execute("CREATE TEMP TABLE IF NOT EXISTS RECONTA_" + std::string(alvo) + " AS SELECT " + list + " FROM " +
                   std::string(alvo) + " WHERE 0");
        // With nothing staged, the copy and its index work are skipped.
        if (const std::size_t staged = ReplaceTableRows(db, reply, DownloadTable{staging, columns}); staged > 0)
            InsertWithIndexesRebuilt(db, std::string(alvo), staged, [&] {
                // extraColumns and extraValues must name the same number of items, each text
                // starting with a comma, because they are appended directly to the two lists. For
                // pallets they are ", STATUS" and ", 'F'".
                SqlQuery(db, "INSERT INTO " + std::string(alvo) + " (" + list + std::string(extraColumns) +
                                 ") SELECT " + columnList(columns, "R.") + std::string(extraValues) + " FROM " +
                                 staging + " R" + kCabecalhoEmStatus9)
                    .exec();
            });
        // Empties the staging table before the commit, so the connection does not keep a second
        // copy of the reply.
        SqlQuery(db, "DELETE FROM " + staging).exec();
    });
}

}  // namespace

void TListaNotasEntradas::Atualizar(TConnWS& client, int codOperador)
{
    // The order matters. If the recount items came before the headers, they would be tested
    // against the previous statuses, and the header writer would then delete them again, since a
    // header in '9' is not in '10'.
    ConectaServidor(client, db_);
    GetNotaOrdemCarga(client, codOperador);
    GetRecontagem(client, codOperador);
    GetRecontaITE(client, codOperador);
    GetRecontaPALLET(client, codOperador);
}

void TListaNotasEntradas::GetNotaOrdemCarga(TConnWS& client, int codOperador)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASCAB", {codOperador});
    GravarNotaOrdemCarga(client.reply());
}

void TListaNotasEntradas::GetRecontagem(TConnWS& client, int codOperador)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASREC", {codOperador});
    GravarRecontagem(client.reply());
}

void TListaNotasEntradas::GetRecontaITE(TConnWS& client, int codOperador)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASRECITE", {codOperador});
    GravarRecontaITE(client.reply());
}

void TListaNotasEntradas::GetRecontaPALLET(TConnWS& client, int codOperador)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASRECPALLET", {codOperador});
    GravarRecontaPALLET(client.reply());
}

void TListaNotasEntradas::GravarNotaOrdemCarga(const GetReply& reply)
{
    db_.transaction([&] {
        // The headers go in first because the keys gathered below must come from the new statuses.
        ReplaceTableRows(db_, reply, DownloadTable{"TBENTRADASCAB", kCabecalho});
        db_.execute(kEmConferenciaTabela);
        // The key table outlives the transaction on this connection, so it is cleared before use;
        // a leftover key would keep items of a header that has left conference.
        SqlQuery(db_, "DELETE FROM temp.EM_CONFERENCIA").exec();
        SqlQuery(db_, kEmConferenciaChaves).exec();
        // The condition names the rows to keep. When no header is in '10' the key table is empty,
        // and both tables lose their rows.
        DeleteRowsNotKept(db_, "TBENTRADASITENSCONFERIDOS", EmConferencia("TBENTRADASITENSCONFERIDOS"));
        DeleteRowsNotKept(db_, "TBENTRADASPALLET", EmConferencia("TBENTRADASPALLET"));
        SqlQuery(db_, "DELETE FROM temp.EM_CONFERENCIA").exec();
    });
}

void TListaNotasEntradas::GravarRecontagem(const GetReply& reply)
{
    ReplaceTableRows(db_, reply, DownloadTable{"TBENTRADASREC", kRecontagem});
}

void TListaNotasEntradas::GravarRecontaITE(const GetReply& reply)
{
    // Adding without deleting relies on GravarNotaOrdemCarga having run before: it removes the
    // rows seeded last time, because their headers are not in '10'. Two calls in a row would
    // insert the same items twice or meet a key conflict.
    InsereParaStatus9(db_, reply, "TBENTRADASITENSCONFERIDOS", kRecontaItens, "", "");
}

void TListaNotasEntradas::GravarRecontaPALLET(const GetReply& reply)
{
    InsereParaStatus9(db_, reply, "TBENTRADASPALLET", kRecontaPallets, ", STATUS", ", 'F'");
}

std::vector<Linha> TListaNotasEntradas::AbreConsultaNotaOrdemCarga(int ACodEmpPreferencial, int AOrdemcargaNunota)
{
    // With 120 as the number, the headers of load 120 and the loose note 120 are listed, but note
    // 120 inside load 55 is not, because its ORDEMCARGA is not 0.
    SqlQuery q(db_,
               "SELECT CODEMP, EMP_NOMEFANTASIA, ORDEMCARGA, NUNOTA, TIPMOV, CODPARCTRANSP, PLACA, TRANSPORTADOR, "
               "CODPARC, FORNECEDOR, TIPORODADODESC, CODOPERADOR, CODSTATUSCOL, SEQUENCIACOL, CODENDDOCA, "
               "DESCRENDRESUMIDA, strftime('%d/%m/%Y', DHENVIO) AS DTENVIO, strftime('%H:%M:%S', DHENVIO) AS HRENVIO "
               "FROM TBENTRADASCAB "
               "WHERE (CODEMP = :CODEMP OR CODEMP = 0 OR :CODEMP = 0) "
               "AND (:ORDEMCARGANUNOTA IS NULL OR ORDEMCARGA = :ORDEMCARGANUNOTA "
               "OR (ORDEMCARGA = 0 AND NUNOTA = :ORDEMCARGANUNOTA)) "
               "ORDER BY ORDEMCARGA DESC, NUNOTA DESC");
    q.bind("CODEMP", ACodEmpPreferencial);
    // NULL switches the number filter off. Binding 0 itself would match ORDEMCARGA = 0 and list
    // just the notes without a load.
    if (AOrdemcargaNunota == 0)
        q.bindNull(q.parameterIndex("ORDEMCARGANUNOTA"));
    else
        q.bind("ORDEMCARGANUNOTA", AOrdemcargaNunota);
    return LinhasDaConsulta(q);
}

TextosCargaNota TextosLinhaCargaNota(const Linha& row)
{
    TextosCargaNota t;
    t.status = InteiroDaLinha(row, "CODSTATUSCOL");
    // The note number wins when both are present: NUNOTA 77 in load 5 gives "Nota\r77".
    t.caixa = InteiroDaLinha(row, "NUNOTA") != 0 ? "Nota\r" + TextoDaLinha(row, "NUNOTA")
                                                 : "Carga\r" + TextoDaLinha(row, "ORDEMCARGA");
    const std::string fornecedor = TextoDaLinha(row, "FORNECEDOR");
    // A supplier made of blanks leaves the field empty, which hides its label; any other is kept
    // with its blanks.
    if (!TrimBlanks(fornecedor).empty())
        t.fornecedor = fornecedor;
    t.empresa = TextoDaLinha(row, "CODEMP") + "  " + TextoDaLinha(row, "EMP_NOMEFANTASIA");
    const std::string placa = TextoDaLinha(row, "PLACA");
    t.veiculo = placa.empty() ? "Nenhuma Placa" : "Placa: " + placa;
    // A dock code of 0 means no dock, whatever DESCRENDRESUMIDA holds.
    t.endereco = InteiroDaLinha(row, "CODENDDOCA") != 0 ? TextoDaLinha(row, "DESCRENDRESUMIDA")
                                                        : "Doca de Recebimento não definida";
    t.envio = TextoDaLinha(row, "DTENVIO") + "  " + TextoDaLinha(row, "HRENVIO");
    return t;
}

ChaveDocumento ChaveDaLinha(const Linha& row)
{
    // The values must follow the member order of ChaveDocumento, as they are all integers and a
    // swap would still compile.
    return {InteiroDaLinha(row, "CODEMP"), InteiroDaLinha(row, "ORDEMCARGA"), InteiroDaLinha(row, "NUNOTA"),
            InteiroDaLinha(row, "SEQUENCIACOL")};
}

std::string TipmovDaLinha(const Linha& row) { return TextoDaLinha(row, "TIPMOV"); }

}  // namespace receiving
