/*
 * Keeps one pallet of a load or note in step with its row in TBENTRADASPALLET and lists the items
 * counted on it. SetId gives the key, and the queries then bind that key plus the pallet number.
 * Changes are written in a transaction first and copied to the members afterwards, so a failed
 * write leaves the object as it was. The free function at the end turns a listed pallet row into
 * what the pallets page draws.
 */
#include "receiving/Pallet.h"

#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "receiving/Carga.h"

namespace receiving {

namespace {

// A query on this pallet of this header: the key and :PALLET bound.
void BindPallet(SqlQuery& q, const TPallet& pallet)
{
    BindChave(q, pallet.chave());
    q.bind("PALLET", pallet.FNuPallet);
}

std::string daChaveEPallet() { return std::string(kDaChave) + " AND PALLET = :PALLET"; }

}  // namespace

// Status and recount flag belong to the previous key, so they are emptied until CarregaPallet
// reads them.
void TPallet::SetId(int ACodEmp, int ANunota, int AOrdemCarga, int ASequenciaCol, int ANuPallet)
{
    FCodEmp = ACodEmp;
    FNunota = ANunota;
    FOrdemCarga = AOrdemCarga;
    FSequenciaCol = ASequenciaCol;
    FNuPallet = ANuPallet;
    FStatus.clear();
    FReconferir.clear();
}

void TPallet::CarregaPallet(TDMConn& db)
{
    // Cleared before the query, so a pallet that is not found leaves no old status behind the
    // exception.
    FStatus.clear();
    FReconferir.clear();
    SqlQuery q(db, "SELECT STATUS, RECONFERIR FROM TBENTRADASPALLET WHERE " + daChaveEPallet());
    BindPallet(q, *this);
    if (!q.next())
        throw AppError("Não foi possível localizar o Pallet selecionado!");
    FStatus = q.asString("STATUS");
    FReconferir = q.asString("RECONFERIR");
}

// Works only on an object with pallet number 0; one that already has a number is left alone.
void TPallet::AcrescentaNovoPallet(TDMConn& db)
{
    if (FNuPallet != 0)
        return;
    int novo = 0;
    db.transaction([&] {
        // Check, numbering and insert share one transaction. An open pallet stops it, and the new
        // number follows the last: after pallet 3 comes 4.
        if (PalletAberto(db, chave()) != 0)
            throw AppError("Possi um pallet Aberto!");
        novo = UltimoPallet(db, chave()) + 1;
        SqlQuery q(db, "INSERT INTO TBENTRADASPALLET (CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, PALLET, STATUS) "
                       "VALUES (:CODEMP, :NUNOTA, :ORDEMCARGA, :SEQUENCIACOL, :PALLET, 'A')");
        BindChave(q, chave());
        q.bind("PALLET", novo);
        q.exec();
    });
    FNuPallet = novo;
    FStatus = "A";
}

void TPallet::AlteraStatus(TDMConn& db, const std::string& AStatusPallet)
{
    db.transaction([&] {
        SqlQuery q(db, "UPDATE TBENTRADASPALLET SET STATUS = :STATUS WHERE " + daChaveEPallet());
        BindPallet(q, *this);
        q.bind("STATUS", AStatusPallet);
        q.exec();
    });
    FStatus = AStatusPallet;
}

// AMensagem is written only when the result is false.
bool TPallet::VerificaItensPallet(TDMConn& db, std::string& AMensagem) const
{
    SqlQuery q(db, "SELECT 1 FROM TBENTRADASITENSCONFERIDOS WHERE " + daChaveEPallet() + " LIMIT 1");
    BindPallet(q, *this);
    if (q.next())
        return true;
    AMensagem = "Não possui produtos conferido.";
    return false;
}

std::vector<Linha> TPallet::AbreListaProdutos(TDMConn& db, const std::string& AFiltro)
{
    if (FRecnoAnaliticoMAX == 0)
        FiltroIncremAnalitico = AFiltro;
    // The newest counts come first, and rowid settles equal sequences, so consecutive pages have a
    // fixed order. Each call moves on by a full page: the offsets run 0, kTamanhoPagina, twice
    // that, and so on.
    SqlQuery q(db, "SELECT CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, PALLET, CODPROD, DESCRPROD, CONTROLE, "
                   "CODVOLPADRAO, DESCRVOLPADRAO, CODVOL, DESCRVOL, COALESCE(QTDMULTIPLICAVOA, 0) AS QTDMULTIPLICAVOA, "
                   "QTDNEG, QTDCOLTEL, SEQUENCIACOLTEL, strftime('%d/%m/%Y', DTVAL) AS DTVAL "
                   "FROM TBENTRADASITENSCONFERIDOS WHERE " +
                       daChaveEPallet() + " ORDER BY SEQUENCIACOLTEL DESC, rowid DESC LIMIT :LIMITE OFFSET :INICIO");
    BindPallet(q, *this);
    q.bind("LIMITE", kTamanhoPagina).bind("INICIO", FRecnoAnaliticoMAX);
    auto rows = LinhasDaConsulta(q);
    FRecnoAnaliticoMAX += kTamanhoPagina;
    return rows;
}

// The note wins over the load when both are set. Note 12 with open pallet 3 gives "PEDIDO 12 |
// PALLET 3 | ABERTO"; any status but A reads as FECHADO.
std::string TPallet::TextoPallet(const TCarga& carga) const
{
    std::string texto =
        carga.FNunota != 0 ? "PEDIDO " + std::to_string(carga.FNunota) : "CARGA " + std::to_string(carga.FOrdemcarga);
    if (FNuPallet != 0)
        texto += " | PALLET " + std::to_string(FNuPallet) + (FStatus == "A" ? " | ABERTO" : " | FECHADO");
    return texto;
}

// An empty result means the pallet has no say, which differs from false, where the bar is to be
// hidden.
std::optional<bool> TPallet::BarraLeituraVisivel(bool recebePorPallet) const
{
    if (!recebePorPallet)
        return std::nullopt;
    return FStatus == "A";
}

TextosPallet TextosLinhaPallet(const Linha& row)
{
    TextosPallet t;
    t.descricao = "PALLET " + TextoDaLinha(row, "PALLET");
    const std::string status = TextoDaLinha(row, "STATUS");
    const bool recontar = TextoDaLinha(row, "RECONTAR") == "S";
    t.aberto = status == "A";
    // A closed pallet marked for recount that has items again is Conferido. With RECONTAR "S" but
    // status A, or with POSSUIITEM "0", it is still Recontar; without "S" the mark keeps its
    // default.
    if (status == "F" && recontar && TextoDaLinha(row, "POSSUIITEM") != "0")
        t.marca = MarcaRecontagem::Conferido;
    else if (recontar)
        t.marca = MarcaRecontagem::Recontar;
    t.opcoes = TextoDaLinha(row, "ULTPALLET") == TextoDaLinha(row, "PALLET");
    return t;
}

}  // namespace receiving
