/*
 * Fills local tables with the server's master data and asks for the latest client version. A
 * column map names the reply members and their conversions, and a DownloadTable joins it to a
 * table name and options. The Execute methods that fill tables go through download, which makes
 * the request and hands the connection's reply to Gravar, and Gravar leaves the work to
 * ReplaceTableRows. The warehouse addresses are streamed instead, and the version check stores
 * nothing.
 */
#include "core/server/MasterData.h"

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/server/StreamTableRows.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "core/data/TableDownload.h"
#include "platform/AppError.h"

namespace {

using C = ColumnConversion;

// The constant ORIGEM keeps downloaded rows within the removal condition of kTBPARAMETROS, so that
// the next download can replace them.
constexpr DownloadColumn kParametros[] = {
    {"CHAVE", C::Text},
    {"DESCRICAO", C::Text},
    {"TIPO", C::Text},
    {"LOGICO", C::Text},
    {"INTEIRO", C::WholeStrict},
    {"DATA", C::Text},
    {"TEXTO", C::Text},
    {"PARAMTEXTO", C::Text},
    {"ORIGEM", C::Constant, {}, "S"},
    {"ORDEMAPRESENTA", C::WholeStrict},
};

// SENHA is the one Prepared column: its value depends on the preparer that TLogin::Gravar puts
// into the table description.
constexpr DownloadColumn kLogin[] = {
    {"CODOPERADOR", C::WholeStrict},
    {"CODUSU", C::WholeStrict},
    {"NOMEUSU", C::Text},
    {"CODGRUPO", C::WholeStrict},
    {"SENHA", C::Prepared},
    {"ATIVO", C::Text},
    {"CODLOCALPADRAO", C::WholeOrZero},
    {"CODEMPPREFERENCIAL", C::WholeOrZero},
};

constexpr DownloadColumn kCfgTel[] = {
    {"NUCONFIG", C::Text}, {"DESCRICAO", C::Text}, {"NOMETELA", C::Text},
    {"OBJETO", C::Text},   {"OBJETIVO", C::Text},  {"ATIVO", C::Text},
};

constexpr DownloadColumn kEmpresas[] = {
    {"CODEMP", C::WholeStrict}, {"NOMEFANTASIA", C::Text}, {"RAZAOSOCIAL", C::Text},
    {"LOGO", C::Base64},        {"ATIVO", C::Text},
};

constexpr DownloadColumn kTransfLocalTop[] = {
    {"CODTIPOPER", C::WholeOrZero}, {"DHALTER", C::Date},    {"DESCROPER", C::Text}, {"TIPMOV", C::Text},
    {"ATUALEST", C::Text},          {"ATUALESTMP", C::Text},
};

constexpr DownloadColumn kTransfEmpTop[] = {
    {"CODTIPOPER", C::WholeOrZero},
    {"DHALTER", C::Date},
    {"DESCROPER", C::Text},
};

constexpr DownloadColumn kEnderecoArmazem[] = {
    {"CODEND", C::WholeOrZero}, {"DESCRENDRESUMIDA", C::Text}, {"ANALITICO", C::Text},           {"TIPO", C::Text},
    {"ATIVO", C::Text},         {"CODENDPAI", C::WholeOrZero}, {"DESCRENDRESUMIDAPAI", C::Text}, {"CODBARRAS", C::Text},
    {"CODEMP", C::WholeOrZero}, {"CODLOCAL", C::WholeOrZero},
};

// The null test is needed because in SQL a null ORIGEM makes ORIGEM <> 'M' null rather than true,
// and such rows would never be removed.
constexpr DownloadTable kTBPARAMETROS{"TBPARAMETROS", kParametros, "ORIGEM IS NULL OR ORIGEM <> 'M'"};
// A user whose password did not change since the last login keeps its hash (SENHAMARCA).
constexpr DownloadTable kTBLOGIN{"TBLOGIN", kLogin, {}, false, "CODOPERADOR", "SENHAMARCA"};
constexpr DownloadTable kTBCFTEL{"TBCFTEL", kCfgTel};
constexpr DownloadTable kTBEMP{"TBEMP", kEmpresas};
constexpr DownloadTable kTBTRANFLOCALTOP{"TBTRANFLOCALTOP", kTransfLocalTop};
constexpr DownloadTable kTBTRANFEMPTOP{"TBTRANFEMPTOP", kTransfEmpTop};
constexpr DownloadTable kTBWEND{"TBWEND", kEnderecoArmazem};

// The GET with the status check of one method, then the writer.
template <class Writer>
void download(TDMConn& db, TConnWS& conn, const char* method, const UrlPath& path, Writer&& gravar)
{
    // The writer runs only once GetServer has returned, so a request that throws leaves the local
    // table untouched.
    conn.GetServer(TConnWS::kServerClass, method, path);
    gravar(db, conn.reply());
}

}  // namespace

// The empty braces are an empty UrlPath: this request has no path values.
void TParametros::Execute(TDMConn& db, TConnWS& conn) { download(db, conn, "PARAMETERS", {}, Gravar); }

void TParametros::Gravar(TDMConn& db, const GetReply& reply) { ReplaceTableRows(db, reply, kTBPARAMETROS); }

void TLogin::Execute(TDMConn& db, TConnWS& conn, const std::string& AUsuario, const std::string& ASenha,
                     ColumnPreparer senhas)
{
    // download calls its writer with two arguments, so the lambda carries the preparer that Gravar
    // needs as a third.
    download(db, conn, "USUARIO", {AUsuario, ASenha, conn.device(), conn.token()},
             [senhas](TDMConn& d, const GetReply& reply) { Gravar(d, reply, senhas); });
}

void TLogin::Gravar(TDMConn& db, const GetReply& reply, ColumnPreparer senhas)
{
    // The shared description is constexpr, so a copy takes the preparer, for this call alone.
    DownloadTable table = kTBLOGIN;
    table.prepare = senhas;
    ReplaceTableRows(db, reply, table);
}

void TCfgTel::Execute(TDMConn& db, TConnWS& conn) { download(db, conn, "CFGTEL", {}, Gravar); }

void TCfgTel::Gravar(TDMConn& db, const GetReply& reply) { ReplaceTableRows(db, reply, kTBCFTEL); }

void TEmpresas::Execute(TDMConn& db, TConnWS& conn, std::int64_t ACodoperador)
{
    // The cast gives the path value one type on every platform, since std::int64_t is long on some
    // and long long on others.
    download(db, conn, "EMPRESAS", {static_cast<long long>(ACodoperador)}, Gravar);
}

void TEmpresas::Gravar(TDMConn& db, const GetReply& reply) { ReplaceTableRows(db, reply, kTBEMP); }

void TGetTransfLocalTop::Execute(TDMConn& db, TConnWS& AConnWS, std::int64_t ACodoperador)
{
    download(db, AConnWS, "TRANSFERELOCALTOP", {static_cast<long long>(ACodoperador)}, Gravar);
}

void TGetTransfLocalTop::Gravar(TDMConn& db, const GetReply& reply) { ReplaceTableRows(db, reply, kTBTRANFLOCALTOP); }

void TGetTransfEmpTop::Execute(TDMConn& db, TConnWS& AConnWS, std::int64_t ACodoperador)
{
    download(db, AConnWS, "TRANSFEREEMPTOP", {static_cast<long long>(ACodoperador)}, Gravar);
}

void TGetTransfEmpTop::Gravar(TDMConn& db, const GetReply& reply) { ReplaceTableRows(db, reply, kTBTRANFEMPTOP); }

// The empty last value ends the path with a slash: operator 7 and code 123 give 7/123/. Gravar has
// no part in this; it stores a reply that is already held, with the same error prefix.
void TEnderecoArmazem::GetArmazem(TDMConn& db, TConnWS& ConnWS, std::int64_t codOperador, const std::string& ACodBarras)
{
    // The warehouse's addresses grow with it: the reply is stored as it arrives, never held whole.
    StreamTableRows(db, ConnWS, "ENDERECOARMAZEM", {static_cast<long long>(codOperador), ACodBarras, ""}, kTBWEND,
                    "Erro ao Gravar ENDEREÇO ARMAZEM");
}

void TEnderecoArmazem::Gravar(TDMConn& db, const GetReply& reply)
{
    // Whatever std::exception the storing raises leaves as an AppError, its own text following the
    // prefix directly.
    try {
        ReplaceTableRows(db, reply, kTBWEND);
    } catch (const std::exception& e) {
        throw AppError(std::string("Erro ao Gravar ENDEREÇO ARMAZEM") + e.what());
    }
}

int TVerificaVersao::Execute(TConnWS& conn)
{
    conn.GetServer(TConnWS::kServerClass, "VERSAO");
    // When no data row precedes the status, first gives the status itself, so a version carried
    // there is found too.
    const auto first = conn.reply().first();
    const auto version = first.is_object() ? WholeNumber(JsonMemberText(first, "VERSAOCOLETOR")) : std::nullopt;
    // The range is tested before the narrowing cast: 3000000000 is a whole number but above
    // 2147483647, so it gives 0 and not a wrapped value.
    if (!version || *version < INT32_MIN || *version > INT32_MAX)
        return 0;
    return static_cast<int>(*version);
}
