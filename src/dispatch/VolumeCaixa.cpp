/*
 * Creates, opens, closes, deletes and lists the volumes of one conference, kept as rows of
 * TBEXPEDEPALLET. A TVOLUMECAIXA carries the conference key and a volume number, which its methods
 * bind into SQL; number 0 means that no row stands behind the object yet. The free functions at
 * the end hold the button rules: they check the preconditions, reload the row where one must
 * exist, and then let a method write. Refusals leave as AppError with the text for the user.
 */
#include "dispatch/VolumeCaixa.h"

#include "core/db/TDMConn.h"
#include "dispatch/ConferenciaExpedicao.h"
#include "dispatch/ListaExpedicao.h"
#include "platform/AppError.h"

namespace dispatch {

namespace {

// Selects the whole conference, not one volume: statements about a single volume add their own
// PALLET or IDVOLUMECX condition. The blanks at both ends let it stand between WHERE and AND.
constexpr const char* kDoVolume =
    " CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA AND SEQUENCIACOL = :SEQUENCIACOL ";

void bindChave(SqlQuery& q, const TVOLUMECAIXA& v)
{
    q.bind("CODEMP", v.FCodEmp).bind("ORDEMCARGA", v.FOrdemCarga).bind("NUNOTA", v.FNunota);
    q.bind("SEQUENCIACOL", v.FSequenciaCol);
}

}  // namespace

TVOLUMECAIXA::TVOLUMECAIXA(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol, int ACodparc, int ANuPallet)
    : FCodEmp(ACodemp), FNunota(ANunota), FOrdemCarga(AOrdemCarga), FSequenciaCol(ASequenciaCol), FCodParc(ACodparc),
      FNuPallet(ANuPallet)
{
}

// FNuPallet is set only once the INSERT has run, so after a failed INSERT the object still counts
// as having no volume. With 2 as the last number, the new volume gets 3.
void TVOLUMECAIXA::AcrescentaNovoPallet(TDMConn& db)
{
    if (FNuPallet != 0)
        return;
    db.transaction([&] {
        const int numero = GetUltimoPallet(db, chave()) + 1;
        SqlQuery q(db, "INSERT INTO TBEXPEDEPALLET (CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, PALLET, STATUS, DHALTER) "
                       "VALUES (:CODEMP, :NUNOTA, :ORDEMCARGA, :SEQUENCIACOL, :PALLET, 'A', :DHALTER)");
        bindChave(q, *this);
        q.bind("PALLET", numero).bind("DHALTER", AgoraSQL());
        q.exec();
        FNuPallet = numero;
    });
    FStatus = "A";
}

void TVOLUMECAIXA::AlteraStatus(TDMConn& db, const std::string& AStatusPallet)
{
    db.transaction([&] {
        SqlQuery q(db, std::string("UPDATE TBEXPEDEPALLET SET STATUS = :STATUS WHERE") + kDoVolume +
                           "AND PALLET = :PALLET");
        bindChave(q, *this);
        q.bind("STATUS", AStatusPallet).bind("PALLET", FNuPallet);
        q.exec();
    });
    // Set after the transaction, so a failed UPDATE leaves the old status in memory.
    FStatus = AStatusPallet;
}

void TVOLUMECAIXA::ExcluirPallet(TDMConn& db)
{
    if (FNuPallet == 0)
        return;
    db.transaction([&] {
        {
            SqlQuery q(db, std::string("SELECT 1 FROM TBEXPEDEITENSEXPEDIDOS WHERE") + kDoVolume +
                               "AND IDVOLUMECX >= :PALLET AND IFNULL(ENVIADO,'N') = 'S' LIMIT 1");
            bindChave(q, *this);
            q.bind("PALLET", FNuPallet);
            if (q.next())
                throw AppError("O volume possui itens já enviados e não pode ser excluído!");
        }
        // The deletes must come before the shifts: with volumes 1, 2 and 3, deleting 2 removes its
        // rows first and then turns 3 into 2. Shifted first, the old 3 would carry number 2 and be
        // deleted too.
        const std::string statements[] = {
            std::string("DELETE FROM TBEXPEDEPALLET WHERE") + kDoVolume + "AND PALLET = :PALLET",
            std::string("DELETE FROM TBEXPEDEITENSEXPEDIDOS WHERE") + kDoVolume +
                "AND IDVOLUMECX = :PALLET AND IDVOLUMECX <> 0",
            std::string("UPDATE TBEXPEDEPALLET SET PALLET = PALLET - 1 WHERE") + kDoVolume + "AND PALLET > :PALLET",
            std::string("UPDATE TBEXPEDEITENSEXPEDIDOS SET IDVOLUMECX = IDVOLUMECX - 1 WHERE") + kDoVolume +
                "AND IDVOLUMECX > :PALLET",
        };
        for (const std::string& sql : statements) {
            SqlQuery q(db, sql);
            bindChave(q, *this);
            q.bind("PALLET", FNuPallet);
            q.exec();
        }
    });
    FStatus.clear();
}

void TVOLUMECAIXA::CarregaPallet(TDMConn& db)
{
    SqlQuery q(db,
               std::string("SELECT STATUS, RECONFERIR FROM TBEXPEDEPALLET WHERE") + kDoVolume + "AND PALLET = :PALLET");
    bindChave(q, *this);
    q.bind("PALLET", FNuPallet);
    if (!q.next())
        throw AppError("Não foi possível localizar o Pallet selecionado!");
    FStatus = q.asString("STATUS");
    FReconferir = q.asString("RECONFERIR");
}

// The arguments are plain ints in another order than the constructor's (SEQUENCIACOL comes second
// here), so a swapped call still compiles. With several open rows the lowest number wins.
int TVOLUMECAIXA::GetPalletAberto(TDMConn& db, int ACodemp, int ASequenciaCol, int ANunota, int AOrdemCarga)
{
    SqlQuery q(db,
               std::string("SELECT PALLET FROM TBEXPEDEPALLET WHERE") + kDoVolume + "AND STATUS = 'A' ORDER BY PALLET");
    q.bind("CODEMP", ACodemp)
        .bind("ORDEMCARGA", AOrdemCarga)
        .bind("NUNOTA", ANunota)
        .bind("SEQUENCIACOL", ASequenciaCol);
    return q.next() ? static_cast<int>(q.asInt(0)) : 0;
}

int TVOLUMECAIXA::GetPalletAberto(TDMConn& db) const
{
    return GetPalletAberto(db, FCodEmp, FSequenciaCol, FNunota, FOrdemCarga);
}

bool TVOLUMECAIXA::GetProdutosVolume(TDMConn& db) const
{
    SqlQuery q(db, std::string("SELECT 1 FROM TBEXPEDEITENSEXPEDIDOS WHERE") + kDoVolume +
                       "AND IDVOLUMECX = :PALLET LIMIT 1");
    bindChave(q, *this);
    q.bind("PALLET", FNuPallet);
    return q.next();
}

// For kinds other than S and N the CASE gives NULL, so rows that differ only in control merge:
// quantities 5 and 3 under two controls come out as one line of 8. The GROUP BY repeats the CASE
// to group by what is shown.
std::vector<Linha> TVOLUMECAIXA::AbreConsultaItensVolume(TDMConn& db)
{
    FRecnoMAX = 0;
    SqlQuery q(
        db, "SELECT CODPROD, DESCRPROD, IDVOLUMECX, CASE WHEN TIPCONTEST IN ('S','N') THEN CONTROLE END AS CONTROLE, "
            "SUM(IFNULL(QTDNEG,0)) AS QTDNEG, SUM(IFNULL(QTDNEGVOA,0)) AS QTDNEGVOA, CODVOLPADRAO, DESCRVOLPADRAO, "
            "'' AS DESCRENDRESUMIDA FROM TBEXPEDEITENSEXPEDIDOS WHERE" +
                std::string(kDoVolume) +
                "AND IDVOLUMECX = :PALLET GROUP BY CODPROD, DESCRPROD, IDVOLUMECX, "
                "CASE WHEN TIPCONTEST IN ('S','N') THEN CONTROLE END, CODVOLPADRAO, DESCRVOLPADRAO");
    bindChave(q, *this);
    q.bind("PALLET", FNuPallet);
    return LinhasDaConsulta(q);
}

std::string TVOLUMECAIXA::Titulo() const
{
    return TituloPedido(FOrdemCarga, FNunota) + " | VOLUME " + std::to_string(FNuPallet);
}

// The check for an open volume and the INSERT run in one transaction. Number 0 is what makes
// AcrescentaNovoPallet insert instead of returning at once.
TVOLUMECAIXA NovoVolume(TDMConn& db, const ChaveDocumento& pedido, int ACodparc)
{
    TVOLUMECAIXA volume(pedido.CODEMP, pedido.ORDEMCARGA, pedido.NUNOTA, pedido.SEQUENCIACOL, ACodparc, 0);
    db.transaction([&] {
        if (volume.GetPalletAberto(db) != 0)
            throw AppError(kPossuiVolumeAberto);
        volume.AcrescentaNovoPallet(db);
    });
    return volume;
}

void AbrirVolume(TDMConn& db, TVOLUMECAIXA* volume)
{
    if (!volume)
        throw AppError("Nenhum Item Conferido!");
    volume->CarregaPallet(db);
    const int aberto = volume->GetPalletAberto(db);
    // Opening a volume that is already open passes, because the number found is its own.
    if (aberto != 0 && aberto != volume->FNuPallet)
        throw AppError("Possui outro volume Aberto!\rPAllet: " + std::to_string(aberto));
    volume->AlteraStatus(db, "A");
}

void FecharVolume(TDMConn& db, TVOLUMECAIXA* volume)
{
    if (!volume)
        throw AppError("Nenhum Item Conferido!");
    // Refuses a volume whose row is gone, before AlteraStatus runs an UPDATE that would match
    // nothing and still set FStatus.
    volume->CarregaPallet(db);
    if (!volume->GetProdutosVolume(db))
        throw AppError("Não possui Produto Conferido!");
    volume->AlteraStatus(db, "F");
}

void ExcluirVolume(TDMConn& db, TVOLUMECAIXA* volume)
{
    if (!volume)
        throw AppError("Volume não localizado!");
    volume->CarregaPallet(db);
    volume->ExcluirPallet(db);
}

}  // namespace dispatch
