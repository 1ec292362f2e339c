/*
 * Invoices a requisition in the ERP and keeps a local record of it, which RequisicaoFaturada
 * checks before any login is made.
 */
#include "picking/FaturaRequisicao.h"

#include "core/db/TDMConn.h"
#include "core/server/ErpClient.h"

namespace picking {

bool RequisicaoFaturada(TDMConn& db, int ANunota)
{
    SqlQuery q(db, "SELECT 1 FROM TBATENDEREQFATURADA WHERE NUNOTA = :NUNOTA LIMIT 1");
    q.bind("NUNOTA", ANunota);
    return q.next();
}

bool FaturaRequisicao(TDMConn& db, TConnWS& AConnWS, const AppSettings& settings, std::string& ASessaoERP, int ANunota,
                      int ACodtipoperDestino)
{
    if (RequisicaoFaturada(db, ANunota))
        return false;
    ASessaoERP = TLoginERP::Execute(db, AConnWS, settings);
    // The record is written only after this call returns; an exception from it or from the login
    // skips the insert, so the note can be tried again.
    TFaturarERP::Execute(db, AConnWS, ASessaoERP, std::to_string(ANunota), ACodtipoperDestino);
    db.transaction([&] {
        SqlQuery q(db, "INSERT INTO TBATENDEREQFATURADA (NUNOTA, CODTIPOPERDESTINO, DHFATURAMENTO)"
                       " VALUES (:NUNOTA, :CODTIPOPERDESTINO, :DH)");
        q.bind("NUNOTA", ANunota).bind("CODTIPOPERDESTINO", ACodtipoperDestino).bind("DH", DataDeHojeBR());
        q.exec();
    });
    return true;
}

}  // namespace picking
