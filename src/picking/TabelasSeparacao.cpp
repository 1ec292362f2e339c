/*
 * Downloads the server's headers, items and picks into local tables, each described by a table of
 * columns and conversions. A Get function sends the request and passes the client's reply to its
 * Gravar function, which picks the column table for the definition and replaces the rows. Headers
 * and items are replaced whole. The picks share their table with rows recorded on the device, so
 * only sent rows are replaced and repeated picks are then removed, all in one transaction.
 */
#include "picking/TabelasSeparacao.h"

#include <array>

#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"

namespace picking {

namespace {

using C = ColumnConversion;

// An entry names the local column and its conversion; a third value gives the reply's key when it
// differs. DOCA, for example, is filled from CODENDDOCA, while CODEMP is read under its own name.
constexpr std::array<DownloadColumn, 15> kCabSeparacao = {{
    {"SEQUENCIACOL", C::WholeOrZero},
    {"CODEMP", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"LOCALIZACAO", C::Text},
    {"DHENVIO", C::Text},
    {"CODOPERADOR", C::WholeOrZero},
    {"DOCA", C::Text, "CODENDDOCA"},
    {"DESCRENDDOCA", C::Text, "DESCRENDRESUMIDA"},
    {"CODPARC", C::Text},
    {"NOMEPARC", C::Text},
    {"SEQCARGA", C::WholeOrZero},
    {"CODSTATUSCOL", C::Text},
    {"TIPOPEDIDO", C::Text},
    {"TIPOPEDIDODESC", C::Text},
}};

// Requisitions have no load or dock columns, but carry the two operation types.
constexpr std::array<DownloadColumn, 10> kCabRequisicao = {{
    {"SEQUENCIACOL", C::WholeOrZero},
    {"CODEMP", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"DHENVIO", C::Text},
    {"CODOPERADOR", C::WholeOrZero},
    {"CODPARC", C::Text},
    {"NOMEPARC", C::Text},
    {"CODSTATUSCOL", C::Text},
    {"CODTIPOPER", C::WholeOrZero},
    {"CODTIPOPERDESTINO", C::WholeOrZero},
}};

// The item columns; the picking table has ORDEMCARGA as its third column, the requisition table none.
#define PICKING_ITEM_COLUMNS(ORDEMCARGA_COLUMN)                                                                        \
    {"CODEMP", C::WholeOrZero}, {"SEQUENCIACOL", C::WholeOrZero}, ORDEMCARGA_COLUMN{"NUNOTA", C::WholeOrZero},         \
        {"NUNOTAORIG", C::WholeOrZero}, {"SEQUENCIAORIG", C::WholeOrZero}, {"CODPRODPAI", C::WholeOrZero},             \
        {"QTDMISTURA", C::Decimal}, {"CODPROD", C::WholeOrZero}, {"DESCRPROD", C::Text}, {"CONTROLE", C::Text},        \
        {"SEQUENCIA", C::WholeOrZero}, {"QTDNEG", C::Decimal}, {"CODVOL", C::Text}, {"DESCRVOL", C::Text},             \
        {"LOCALIZACAOPRO", C::Text}, {"CODVOLPRO", C::Text}, {"DESCRVOLPRO", C::Text}, {"DIVIDEMULTIPLICA", C::Text},  \
        {"TIPCONTEST", C::Text}, {"QTDNEGVOA", C::Decimal}, {"QUANTIDADE", C::Decimal, "QUANTIDADEVOA"},               \
    {                                                                                                                  \
        "QTDPALLET", C::Decimal                                                                                        \
    }

// The comma belongs to the argument, so an empty argument leaves no stray comma in the list. The
// entry needs a macro of its own: written directly in the call, the comma inside its braces would
// split it into two arguments.
#define PICKING_ORDEMCARGA {"ORDEMCARGA", C::WholeOrZero},
// A plain array takes its length from the list: 23 columns here and 22 for requisitions, which
// lack ORDEMCARGA.
constexpr DownloadColumn kIteSeparacao[] = {PICKING_ITEM_COLUMNS(PICKING_ORDEMCARGA)};
constexpr DownloadColumn kIteRequisicao[] = {PICKING_ITEM_COLUMNS()};
#undef PICKING_ORDEMCARGA
#undef PICKING_ITEM_COLUMNS

// ENVIADO is not read from the reply: the constant S marks each downloaded row as sent, which is
// what lets kEnviados find and replace it at the next download.
constexpr std::array<DownloadColumn, 24> kSeparados = {{
    {"CODPROD", C::WholeOrZero},
    {"DESCRPROD", C::Text},
    {"CONTROLE", C::Text},
    {"CODBARRA", C::Text},
    {"CODEND", C::WholeOrZero},
    {"EDRCODBARRAS", C::Text},
    {"DESCRENDRESUMIDA", C::Text},
    {"IDPALLET", C::Text},
    {"NUNOTA", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"SEQUENCIACOL", C::WholeOrZero},
    {"CODEMP", C::WholeOrZero},
    {"QTDNEG", C::Decimal},
    {"QTDNEGVOA", C::Decimal},
    {"CODVOL", C::Text},
    {"LOCALIZACAO", C::Text},
    {"CODOPERADOR", C::WholeOrZero},
    {"OPERADOR", C::Text},
    {"TIPCONTEST", C::Text},
    {"IDMOBILE", C::Text},
    {"ENVIADO", C::Constant, {}, "S"},
    {"MOTIVONAOENVIO", C::Constant, {}, ""},
    {"DHBIPAGEM", C::Text, "DHALTER"},
    {"OCORRENCIA", C::Text},
}};

// Rows the server's picks replace: the sent ones. Rows recorded here and not yet sent stay.
constexpr const char* kEnviados = "IFNULL(ENVIADO,'N') = 'S'";

// A server pick whose IDMOBILE is that of a kept unsent row stands for the same pick.
constexpr const char* kDuplicados =
    "DELETE FROM TBSEPARAITENSEPARADOS WHERE IFNULL(ENVIADO,'N') = 'S' AND IFNULL(IDMOBILE,'') <> '' "
    "AND IDMOBILE IN (SELECT IDMOBILE FROM TBSEPARAITENSEPARADOS WHERE IFNULL(ENVIADO,'N') <> 'S')";

}  // namespace

void GetSeparaOCxNUNOTA(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& AConnWS, int codOperador)
{
    AConnWS.GetServer(TConnWS::kServerClass, std::string(def.metodoCab), {codOperador});
    GravarSeparaOCxNUNOTA(def, db, AConnWS.reply());
}

void GravarSeparaOCxNUNOTA(const DefinicaoSeparacao& def, TDMConn& db, const GetReply& reply)
{
    // The two column tables have different array types, so each branch builds its own
    // DownloadTable.
    if (def.separacao)
        ReplaceTableRows(db, reply, DownloadTable{def.tabelaCab, kCabSeparacao, {}, true});
    else
        ReplaceTableRows(db, reply, DownloadTable{def.tabelaCab, kCabRequisicao, {}, true});
}

void GetSeparaITE(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& AConnWS, int codOperador, int ACodemp,
                  int ANunota, int AOrdemCarga, int ASequenciacol)
{
    // The path order differs from the parameter order: ASequenciacol is the last parameter but
    // goes third in the path, and ANunota goes last. GravarSeparaITE tests the same comCarga(), so
    // request and columns agree.
    if (def.comCarga())
        AConnWS.GetServer(TConnWS::kServerClass, std::string(def.metodoIte),
                          {codOperador, ACodemp, ASequenciacol, AOrdemCarga, ANunota});
    else
        AConnWS.GetServer(TConnWS::kServerClass, std::string(def.metodoIte),
                          {codOperador, ACodemp, ASequenciacol, ANunota});
    GravarSeparaITE(def, db, AConnWS.reply());
}

void GravarSeparaITE(const DefinicaoSeparacao& def, TDMConn& db, const GetReply& reply)
{
    if (def.comCarga())
        ReplaceTableRows(db, reply, DownloadTable{def.tabelaIte, kIteSeparacao, {}, true});
    else
        ReplaceTableRows(db, reply, DownloadTable{def.tabelaIte, kIteRequisicao, {}, true});
}

void GetSeparaItensSeparados(TDMConn& db, TConnWS& AConnWS, int codOperador, int ACodemp,
                             const std::string& ALocalizacao, int ANunota, int AOrdemCarga, int ASequenciacol)
{
    // An ANunota of 0 means no particular order, and the values that would narrow the request are
    // left out with it.
    if (ANunota != 0)
        AConnWS.GetServer(TConnWS::kServerClass, "SEPARACAOITENSSEPARADOS",
                          {codOperador, ACodemp, ASequenciacol, AOrdemCarga, ANunota, ALocalizacao, ""});
    else
        AConnWS.GetServer(TConnWS::kServerClass, "SEPARACAOITENSSEPARADOS", {});
    GravarSeparaItensSeparados(db, AConnWS.reply());
}

void GravarSeparaItensSeparados(TDMConn& db, const GetReply& reply)
{
    // The outer transaction joins both steps, so a failure in the second does not leave a pick in
    // the table twice.
    db.transaction([&] {
        ReplaceTableRows(db, reply, DownloadTable{"TBSEPARAITENSEPARADOS", kSeparados, kEnviados, true});
        // This must follow the insertion, since it compares the new rows with the kept ones. If an
        // unsent row has IDMOBILE A1 and the server also sends A1, the sent copy is deleted and
        // the unsent row stays; rows with an empty IDMOBILE are not compared.
        SqlQuery(db, kDuplicados).exec();
    });
}

}  // namespace picking
