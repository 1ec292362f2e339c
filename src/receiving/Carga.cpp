/*
 * Keeps the local tables of one receiving document, a load or a note, and answers questions about
 * its pallets. SetID stores the key that the other TCarga methods bind into their queries, so it
 * comes first; CarregaCarga then fills in the header's descriptive fields. The detail download
 * asks the server for two sets of rows and writes each reply over its own table, guided by the
 * column lists below. The pallet queries exist as free functions on a key, and the methods of
 * TCarga call them with their own key.
 */
#include "receiving/Carga.h"

#include <array>

#include "core/data/Parametros.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace receiving {

namespace {

using C = ColumnConversion;

// Columns of TBENTRADASITE and how each value is converted. The array size must match the number
// of entries: too small does not compile, too large adds blank columns at the end.
constexpr std::array<DownloadColumn, 19> kItens = {{
    {"CODEMP", C::WholeOrZero},    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},    {"SEQUENCIACOL", C::WholeOrZero},
    {"CODPRODPAI", C::Text},       {"QTDMISTURA", C::Decimal},
    {"CODPROD", C::WholeOrZero},   {"DESCRPROD", C::Text},
    {"CONTROLE", C::Text},         {"CODBARRASPRO", C::Text},
    {"SEQUENCIA", C::WholeOrZero}, {"QTDNEG", C::Decimal},
    {"CODVOL", C::Text},           {"LOCALIZACAOPRO", C::Text},
    {"CODVOLPRO", C::Text},        {"TIPCONTEST", C::Text},
    {"DIVIDEMULTIPLICA", C::Text}, {"QUANTIDADE", C::Decimal, "QUANTIDADEVOA"},
    {"QTDNEGVOA", C::Decimal},
}};

// CODPROD is kept as text here but as a whole number in kItens, which matters when the two tables
// are compared.
constexpr std::array<DownloadColumn, 11> kTransferidos = {{
    {"CODEMP", C::WholeOrZero},
    {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},
    {"NUNOTAORIG", C::WholeOrZero},
    {"CODPROD", C::Text},
    {"CONTROLE", C::Text},
    {"IDPALLET", C::Text},
    {"QTDNEG", C::Decimal},
    {"CODVOL", C::Text},
    {"QTDNEGVOA", C::Decimal},
    {"QUANTIDADEVOA", C::Decimal},
}};

// One whole number a query on the header's key gives, 0 when it gives NULL.
int NumeroDaCarga(TDMConn& db, const ChaveDocumento& chave, const std::string& sql)
{
    SqlQuery q(db, sql);
    BindChave(q, chave);
    // Both ways of finding nothing end in 0: MAX over no pallets gives one row holding NULL, while
    // the search for an open pallet gives no row at all.
    return q.next() ? static_cast<int>(q.asInt(0)) : 0;
}

}  // namespace

void TCarga::SetID(int ACodEmp, int AOrdemCarga, int ANunota, int ASequenciaCol, const std::string& ATipmov)
{
    // Only the key and the type change. The descriptive fields and the two pallet numbers still
    // belong to the previous document until their own methods run again.
    FCodemp = ACodEmp;
    FOrdemcarga = AOrdemCarga;
    FNunota = ANunota;
    FSequenciaCol = ASequenciaCol;
    FTipmov = ATipmov;
}

void TCarga::CarregaCarga(TDMConn& db)
{
    // Cleared before the query, so a header that is not found leaves no names or plate of the
    // previous one behind. The key and FTipmov are kept.
    FEmp_NomeFantasia.clear();
    FPlaca.clear();
    FTransportador.clear();
    FFornecedor.clear();
    FTipoRodadoDesc.clear();
    FCodStatusCol.clear();
    FCodparcTransp = 0;
    FCodparc = 0;
    SqlQuery q(db, std::string("SELECT EMP_NOMEFANTASIA, CODPARCTRANSP, PLACA, TRANSPORTADOR, CODPARC, FORNECEDOR, "
                               "TIPORODADODESC, CODSTATUSCOL FROM TBENTRADASCAB WHERE ") +
                       kDaChave);
    BindChave(q, chave());
    if (!q.next())
        throw AppError("Não foi possível localizar a Entrada selecionada!");
    FEmp_NomeFantasia = q.asString("EMP_NOMEFANTASIA");
    FCodparcTransp = static_cast<int>(q.asInt("CODPARCTRANSP"));
    FPlaca = q.asString("PLACA");
    FTransportador = q.asString("TRANSPORTADOR");
    FCodparc = static_cast<int>(q.asInt("CODPARC"));
    FFornecedor = q.asString("FORNECEDOR");
    FTipoRodadoDesc = q.asString("TIPORODADODESC");
    FCodStatusCol = q.asString("CODSTATUSCOL");
}

std::vector<Linha> ListaPallets(TDMConn& db, const ChaveDocumento& chave)
{
    // The subqueries run for each pallet row. RECONTAR and POSSUIITEM match the pallet too, and
    // POSSUIITEM is a count, not a flag. ULTPALLET matches the document only, so it repeats on
    // each row: pallets 1, 2 and 3 come back as 3, 2, 1, each with ULTPALLET 3.
    SqlQuery q(db,
               "SELECT P.PALLET, P.STATUS, "
               "CASE WHEN EXISTS (SELECT 1 FROM TBENTRADASREC R WHERE R.CODEMP = P.CODEMP AND "
               "R.ORDEMCARGA = P.ORDEMCARGA AND R.NUNOTA = P.NUNOTA AND R.SEQUENCIACOL = P.SEQUENCIACOL AND "
               "R.PALLET = P.PALLET) THEN 'S' ELSE 'N' END AS RECONTAR, "
               "(SELECT COUNT(*) FROM TBENTRADASITENSCONFERIDOS I WHERE I.CODEMP = P.CODEMP AND "
               "I.ORDEMCARGA = P.ORDEMCARGA AND I.NUNOTA = P.NUNOTA AND I.SEQUENCIACOL = P.SEQUENCIACOL AND "
               "I.PALLET = P.PALLET) AS POSSUIITEM, "
               "(SELECT MAX(U.PALLET) FROM TBENTRADASPALLET U WHERE U.CODEMP = P.CODEMP AND "
               "U.ORDEMCARGA = P.ORDEMCARGA AND U.NUNOTA = P.NUNOTA AND U.SEQUENCIACOL = P.SEQUENCIACOL) AS ULTPALLET "
               "FROM TBENTRADASPALLET P WHERE P.CODEMP = :CODEMP AND P.ORDEMCARGA = :ORDEMCARGA AND "
               "P.NUNOTA = :NUNOTA AND P.SEQUENCIACOL = :SEQUENCIACOL "
               "GROUP BY P.PALLET, P.STATUS ORDER BY P.PALLET DESC");
    BindChave(q, chave);
    return LinhasDaConsulta(q);
}

int PalletAberto(TDMConn& db, const ChaveDocumento& chave)
{
    return NumeroDaCarga(
        db, chave, std::string("SELECT PALLET FROM TBENTRADASPALLET WHERE ") + kDaChave + " AND STATUS = 'A' LIMIT 1");
}

int UltimoPallet(TDMConn& db, const ChaveDocumento& chave)
{
    return NumeroDaCarga(db, chave, std::string("SELECT MAX(PALLET) FROM TBENTRADASPALLET WHERE ") + kDaChave);
}

std::vector<Linha> TCarga::AbreListaPallets(TDMConn& db) const { return ListaPallets(db, chave()); }

int TCarga::VerificaPalletAberto(TDMConn& db)
{
    // The number is also kept in the object as it was at this call. ExcluiPallet does not update
    // it or FUltimoPallet, so ask again after a deletion.
    FPALLETABERTO = PalletAberto(db, chave());
    return FPALLETABERTO;
}

int TCarga::GetUltimoPallet(TDMConn& db)
{
    FUltimoPallet = UltimoPallet(db, chave());
    return FUltimoPallet;
}

void TCarga::ExcluiPallet(TDMConn& db, int ANupallet)
{
    // The check and both deletions share one transaction, so a failure halfway cannot leave a
    // pallet without its items.
    db.transaction([&] {
        SqlQuery find(db,
                      std::string("SELECT STATUS FROM TBENTRADASPALLET WHERE ") + kDaChave + " AND PALLET = :PALLET");
        BindChave(find, chave());
        find.bind("PALLET", ANupallet);
        // A DELETE that matches no row is not an error in SQL, so the pallet is looked up first.
        // Only its existence counts; the STATUS read is not used.
        if (!find.next())
            throw AppError("Pallet não encontrado");
        // A table name cannot be a bound parameter, so it is joined into the text from this fixed
        // list, while the key and pallet number are bound. Counted items go before the pallet they
        // belong to.
        for (const char* table : {"TBENTRADASITENSCONFERIDOS", "TBENTRADASPALLET"}) {
            SqlQuery del(db, std::string("DELETE FROM ") + table + " WHERE " + kDaChave + " AND PALLET = :PALLET");
            BindChave(del, chave());
            del.bind("PALLET", ANupallet);
            del.exec();
        }
    });
}

void BaixaDetalheCargaNota(TConnWS& client, TDMConn& db, const TCarga& carga, int codOperador)
{
    // The connection comes first because both downloads use this client. Each download stores its
    // rows in its own transaction, so a failure in the second does not bring back the old
    // TBENTRADASITE.
    ConectaServidor(client, db);
    GetEntradasIte(client, db, codOperador, carga.FCodemp, carga.FOrdemcarga, carga.FNunota);
    GetEntradasXTransferidos(client, db, codOperador, carga.FCodemp, carga.FOrdemcarga, carga.FNunota);
}

void GetEntradasIte(TConnWS& client, TDMConn& db, int codOperador, int ACodemp, int AOrdemCarga, int ANunota)
{
    // The four values are told apart by position alone, so their order is part of the request.
    // FSequenciaCol is not sent.
    client.GetServer(TConnWS::kServerClass, "ENTRADASITE", {codOperador, ACodemp, AOrdemCarga, ANunota});
    // The reply is read from the client, so it is stored before the client is used for the next
    // request.
    GravarEntradasIte(db, client.reply());
}

void GetEntradasXTransferidos(TConnWS& client, TDMConn& db, int codOperador, int ACodemp, int AOrdemCarga, int ANunota)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASXTRANSFERIDOS", {codOperador, ACodemp, AOrdemCarga, ANunota});
    GravarEntradasXTransf(db, client.reply());
}

void GravarEntradasIte(TDMConn& db, const GetReply& reply)
{
    // The whole table is replaced, not just one document's rows, so afterwards it holds only what
    // the last download brought.
    ReplaceTableRows(db, reply, DownloadTable{"TBENTRADASITE", kItens});
}

void GravarEntradasXTransf(TDMConn& db, const GetReply& reply)
{
    ReplaceTableRows(db, reply, DownloadTable{"TBENTRADASXTRANSF", kTransferidos});
}

bool RecebePorPallet(TDMConn& db) { return LerParametro(db, "UTILIZACONFPALLETENTRADA").ResultLogico; }

std::string TextoCargaNunota(const TCarga& carga)
{
    // The note number wins when both are set: note 5120 in load 37 gives "Nro único 5120", and
    // note 0 in load 37 gives "Carga 37".
    return carga.FNunota != 0 ? "Nro único " + std::to_string(carga.FNunota)
                              : "Carga " + std::to_string(carga.FOrdemcarga);
}

}  // namespace receiving
