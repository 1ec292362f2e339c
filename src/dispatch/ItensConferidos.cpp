/*
 * Reads and changes single scan rows of TBEXPEDEITENSEXPEDIDOS and turns them into display text.
 * AbreConsultaITENSSeparados supplies the rows; their IDMOBILE is the key by which ItemExcluivel,
 * ExcluiBipagemLOCAL and the ETQVOLUME functions find one row again. ItemExcluivel weighs both the
 * sent mark and the volume's status, while the deletion itself rechecks the sent mark only, so the
 * volume check has to come first. The text functions work on a row already loaded and touch no
 * database.
 */
#include "dispatch/ItensConferidos.h"

#include <cmath>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace dispatch {

std::vector<Linha> AbreConsultaITENSSeparados(TDMConn& db, const ChaveDocumento& trabalho, int AIDVOLUMECX,
                                              int ACodprod, const std::string& AControle)
{
    // IFNULL folds a missing volume number into 0, so passing 0 finds the items outside volumes.
    // The control narrows the result only for TIPCONTEST S; for other kinds, items of all controls
    // come back.
    SqlQuery q(db,
               "SELECT ORDEMCARGA, NUNOTA, IDVOLUMECX, CODPROD, DESCRPROD, CONTROLE, CODBARRA, CODEND, EDRCODBARRAS, "
               "DESCRENDRESUMIDA, IDPALLET, QTDNEG, QTDNEGVOA, CODVOL, CODOPERADOR, OPERADOR, IDMOBILE, ENVIADO, "
               "MOTIVONAOENVIO, DHBIPAGEM FROM TBEXPEDEITENSEXPEDIDOS WHERE " +
                   DoTrabalho() +
                   " AND IFNULL(IDVOLUMECX,0) = :IDVOLUMECX AND CODPROD = :CODPROD "
                   "AND ((TIPCONTEST = 'S' AND CONTROLE = :CONTROLE) OR IFNULL(TIPCONTEST,'') <> 'S') "
                   "ORDER BY ORDEMCARGA, NUNOTA, CODPROD, CONTROLE, DESCRENDRESUMIDA");
    BindTrabalho(q, trabalho);
    q.bind("IDVOLUMECX", AIDVOLUMECX).bind("CODPROD", std::to_string(ACodprod)).bind("CONTROLE", AControle);
    return LinhasDaConsulta(q);
}

bool ItemExcluivel(TDMConn& db, const std::string& IDMOBILE)
{
    // The LEFT JOIN keeps an item that lies in no volume: it finds no pallet row, its STATUS falls
    // back to A, and then only ENVIADO decides.
    SqlQuery q(db,
               "SELECT IFNULL(I.ENVIADO,'N') AS ENVIADO, IFNULL(P.STATUS,'A') AS STATUS FROM TBEXPEDEITENSEXPEDIDOS I "
               "LEFT JOIN TBEXPEDEPALLET P ON P.CODEMP = I.CODEMP AND P.ORDEMCARGA = I.ORDEMCARGA "
               "AND P.NUNOTA = I.NUNOTA AND P.SEQUENCIACOL = I.SEQUENCIACOL AND P.PALLET = I.IDVOLUMECX "
               "WHERE I.IDMOBILE = :IDMOBILE");
    q.bind("IDMOBILE", IDMOBILE);
    if (!q.next())
        throw AppError("Bipagem não localizada!");
    return q.asString("ENVIADO") != "S" && q.asString("STATUS") != "F";
}

bool ExcluiBipagemLOCAL(TDMConn& db, const std::string& IDMOBILE)
{
    bool excluida = false;
    db.transaction([&] {
        // The check and the DELETE share this condition and one transaction, so the returned flag
        // describes the very rows that go; a missing or sent item gives false and deletes nothing.
        const char* const pendente =
            " FROM TBEXPEDEITENSEXPEDIDOS WHERE IDMOBILE = :IDMOBILE AND IFNULL(ENVIADO,'N') <> 'S'";
        {
            SqlQuery q(db, std::string("SELECT 1") + pendente);
            q.bind("IDMOBILE", IDMOBILE);
            excluida = q.next();
        }
        SqlQuery q(db, std::string("DELETE") + pendente);
        q.bind("IDMOBILE", IDMOBILE);
        q.exec();
    });
    return excluida;
}

std::string BadgeItem(const Linha& row)
{
    const double qtd = DecimalDaLinha(row, "QTDNEGVOA");
    // Only whole quantities pass: 3 stays 3, while 2.5 differs from its truncation 2 and is shown
    // as 0.
    const double inteiro = std::trunc(qtd) == qtd ? qtd : 0;
    return Quantidade(inteiro) + "\n" + TextoDaLinha(row, "CODVOL");
}

std::string TextoItem(const Linha& row)
{
    const std::string idpallet(TrimBlanks(TextoDaLinha(row, "IDPALLET")));
    return TemEtiqueta(idpallet) ? idpallet : std::string(TrimBlanks(TextoDaLinha(row, "CODBARRA")));
}

std::string DetalheExclusao(const Linha& row)
{
    std::string detalhe = TextoDaLinha(row, "DESCRPROD");
    const std::string controle(TrimBlanks(TextoDaLinha(row, "CONTROLE")));
    if (!controle.empty())
        detalhe += " - " + controle;
    detalhe += "\n" + Quantidade(DecimalDaLinha(row, "QTDNEGVOA")) + " " + TextoDaLinha(row, "CODVOL");
    const std::string idpallet = TextoDaLinha(row, "IDPALLET");
    if (TemEtiqueta(idpallet))
        detalhe += "\n VOLUME: " + idpallet;
    return detalhe;
}

void BindEtqVolume(SqlQuery& query, const char* name, const std::string& id)
{
    // An empty id clears the mark by writing NULL instead of a zero-length blob.
    if (id.empty())
        query.bindNull(name);
    else
        query.bindBlob(name, id.data(), id.size());
}

void GravaEtqVolume(TDMConn& db, const std::string& IDMOBILE, const std::string& id)
{
    db.transaction([&] {
        SqlQuery q(db, "UPDATE TBEXPEDEITENSEXPEDIDOS SET ETQVOLUME = :ETQVOLUME WHERE IDMOBILE = :IDMOBILE");
        BindEtqVolume(q, "ETQVOLUME", id);
        q.bind("IDMOBILE", IDMOBILE);
        q.exec();
    });
}

std::string LerEtqVolume(TDMConn& db, const std::string& IDMOBILE)
{
    SqlQuery q(db,
               std::string("SELECT ") + kEtqVolumeTexto + " FROM TBEXPEDEITENSEXPEDIDOS WHERE IDMOBILE = :IDMOBILE");
    q.bind("IDMOBILE", IDMOBILE);
    return q.next() ? q.asString(0) : std::string();
}

}  // namespace dispatch
