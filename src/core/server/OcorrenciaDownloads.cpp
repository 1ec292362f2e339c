/*
 * Downloads occurrence reasons, actions and partners, and decides which stored rows each reply
 * displaces. Execute makes the request and gives Gravar the reply with what the removal depends
 * on. Reasons leave the removal to ReplaceTableRows. Actions and partners delete first with bound
 * values and then insert through ReplaceTableRows, inside one outer transaction, so a failed
 * insert also brings the deleted rows back.
 */
#include "core/server/OcorrenciaDownloads.h"

#include <string_view>

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "core/data/TableDownload.h"

namespace {

using C = ColumnConversion;

constexpr DownloadColumn kMotivo[] = {
    {"CODOCO", C::WholeOrZero}, {"DESCOCO", C::Text}, {"ATIVO", C::Text}, {"TIPMOV", C::Text}, {"USADOQUANDO", C::Text},
};

constexpr DownloadColumn kAcao[] = {
    {"CODACAO", C::WholeOrZero},
    {"DESCACAO", C::Text},
    {"ATIVO", C::Text},
    {"TIPMOV", C::Text},
    {"EXIGEPARC", C::Text},
    {"USADOQUANDO", C::Text},
    {"CODTIPOPER", C::WholeOrZero},
};

// CODPARC is kept as text, and TGetParceiro::Gravar binds the same member as text to find the rows
// it replaces; the two must stay alike.
constexpr DownloadColumn kParceiro[] = {
    {"CODPARC", C::Text},
    {"ATIVO", C::Text},
    {"CODVEND", C::WholeStrict},
    {"NOMEPARC", C::Text},
    {"TIPPESSOA", C::Text},
    {"CGC_CPF", C::Text},
    {"IDENTINSCESTAD", C::Text},
    {"TELEFONE", C::Text},
    {"CODTAB", C::WholeStrict},
    {"CODEND", C::WholeStrict},
    {"NOMEEND", C::Text},
    {"NUMEND", C::Text},
    {"CODBAI", C::WholeStrict},
    {"NOMEBAI", C::Text},
    {"CODCID", C::WholeStrict},
    {"NOMECID", C::Text},
    {"CODUF", C::WholeStrict},
    {"UF", C::Text},
    {"DESCRICAOUF", C::Text},
    {"GRUPOAUTOR", C::Text},
    {"LIMCRED", C::Decimal},
    {"BLOQUEAR", C::Text},
    {"MOTBLOQ", C::Text},
    {"CLASSIFICMS", C::Text},
    {"SUGTIPNEGSAID", C::Text},
    {"CODPARCTRANSP", C::Text},
    {"TEMIPI", C::Text},
    {"SIMPLES", C::Text},
    {"CODTIPPARC", C::WholeStrict},
    {"CODEMPPREF", C::WholeStrict},
    {"RAZAOSOCIAL", C::Text},
    {"CODREG", C::Text},
    {"CLIENTE", C::Text},
    {"TRANSPORTADORA", C::Text},
    {"FORNECEDOR", C::Text},
    {"MOTORISTA", C::Text},
    {"VENDEDOR", C::Text},
};

// The rows to go are removed before, inside the same transaction, by a statement with bound values; the
// download itself then removes nothing.
constexpr std::string_view kNenhumaLinha = "0";

// The empty condition lets every old row go, unlike the "0" of the two tables below, which is
// false for each row.
constexpr DownloadTable kTBMOTIVOOCORRENCIA{"TBMOTIVOOCORRENCIA", kMotivo, {}, true};
constexpr DownloadTable kTBACAOOCORRENCIA{"TBACAOOCORRENCIA", kAcao, kNenhumaLinha, true};
constexpr DownloadTable kTBPARC{"TBPARC", kParceiro, kNenhumaLinha, true};

// The role flag of TBPARC that a partner type letter selects; none for any other letter.
const char* flagDoTipo(const std::string& tipo)
{
    // The names returned are also parameter names in the DELETE of TGetParceiro::Gravar, so a new
    // letter needs its column in that statement as well.
    if (tipo == "C")
        return "CLIENTE";
    if (tipo == "F")
        return "FORNECEDOR";
    if (tipo == "M")
        return "MOTORISTA";
    if (tipo == "T")
        return "TRANSPORTADORA";
    if (tipo == "V")
        return "VENDEDOR";
    return nullptr;
}

}  // namespace

void TGetMotivoOcorrencia::Execute(TDMConn& db, TConnWS& AConnWS, const std::string& ATipmov, std::int64_t ACodoperador)
{
    AConnWS.GetServer(TConnWS::kServerClass, "MOTIVOOCORRENCIA", {static_cast<long long>(ACodoperador), ATipmov});
    Gravar(db, AConnWS.reply());
}

void TGetMotivoOcorrencia::Gravar(TDMConn& db, const GetReply& reply)
{
    ReplaceTableRows(db, reply, kTBMOTIVOOCORRENCIA);
}

void TGetAcaoOcorrencia::Execute(TDMConn& db, TConnWS& AConnWS, const std::string& ATipmov, std::int64_t ACodoperador)
{
    AConnWS.GetServer(TConnWS::kServerClass, "ACAOSOBREOCORRENCIA", {static_cast<long long>(ACodoperador), ATipmov});
    Gravar(db, AConnWS.reply(), ATipmov);
}

void TGetAcaoOcorrencia::Gravar(TDMConn& db, const GetReply& reply, const std::string& ATipmov)
{
    // The deletion goes by the movement type asked for, not by the rows received, so actions the
    // server no longer sends for that type disappear too.
    db.transaction([&] {
        SqlQuery(db, "DELETE FROM TBACAOOCORRENCIA WHERE TIPMOV = :TIPMOV").bind("TIPMOV", ATipmov).exec();
        ReplaceTableRows(db, reply, kTBACAOOCORRENCIA);
    });
}

void TGetParceiro::Execute(TDMConn& db, TConnWS& AConnWS, std::int64_t ACodoperador, std::int64_t ACodVend,
                           const std::string& ATipo, const std::string& AFiltro, bool AParcial)
{
    // With operator 7, seller 3, type C and filter X1, a partial search asks for 7/3/C/X1 and a
    // complete one for 7/3/C/X1/0.
    UrlPath path{static_cast<long long>(ACodoperador), static_cast<long long>(ACodVend), ATipo, AFiltro};
    if (!AParcial)
        path.add("0");
    AConnWS.GetServer(TConnWS::kServerClass, "PARCEIROS", path);
    // A filter of blanks alone counts as none, so a complete search with it still replaces the
    // whole role, while one with X1 does not.
    Gravar(db, AConnWS.reply(), ATipo, !AParcial && TrimBlanks(AFiltro).empty());
}

void TGetParceiro::Gravar(TDMConn& db, const GetReply& reply, const std::string& ATipo, bool ASubstituiTipo)
{
    const char* flag = flagDoTipo(ATipo);
    db.transaction([&] {
        if (ASubstituiTipo && flag) {
            // Only the parameter that flag names is bound. The others stay null, which makes their
            // conditions true, so for "F" the statement comes down to FORNECEDOR = 'S'. With
            // nothing bound every condition would hold and the whole table would go, which is why
            // flag is tested first.
            SqlQuery q(db, "DELETE FROM TBPARC WHERE (:CLIENTE IS NULL OR CLIENTE = :CLIENTE)"
                           " AND (:FORNECEDOR IS NULL OR FORNECEDOR = :FORNECEDOR)"
                           " AND (:MOTORISTA IS NULL OR MOTORISTA = :MOTORISTA)"
                           " AND (:TRANSPORTADORA IS NULL OR TRANSPORTADORA = :TRANSPORTADORA)"
                           " AND (:VENDEDOR IS NULL OR VENDEDOR = :VENDEDOR)");
            q.bind(flag, "S");
            q.exec();
        }
        // An empty reply ends the work here, after the role's deletion, so a complete download
        // without partners leaves that role empty.
        if (reply.rowCount() == 0)
            return;
        auto it = reply.elements().begin();
        // The status element follows the rows in the reply, so the walk is bounded by this count:
        // two rows take it from 2 to 0 and the status is never bound.
        std::size_t left = reply.rowCount();
        // The lambda binds one row at a time and returns false when none is left. This must come
        // before ReplaceTableRows, which removes nothing from this table and would otherwise meet
        // the old row of the same partner.
        db.batch("DELETE FROM TBPARC WHERE CODPARC = :CODPARC", [&](SqlQuery& q) {
            if (left == 0)
                return false;
            // A number and a string bind alike: 15 and "15" both give the text 15.
            q.bind("CODPARC", JsonMemberText(*it, "CODPARC"));
            ++it;
            --left;
            return true;
        });
        ReplaceTableRows(db, reply, kTBPARC);
    });
}
