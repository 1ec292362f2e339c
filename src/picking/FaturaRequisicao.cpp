#include "picking/FaturaRequisicao.h"

#include <ctime>

#include "core/db/TDMConn.h"
#include "core/server/ErpClient.h"

namespace picking {

namespace {

std::string agora()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

bool RequisicaoFaturada(TDMConn& db, int ANunota)
{
    SqlQuery q(db, "SELECT 1 FROM TBATENDEREQFATURADA WHERE NUNOTA = :NUNOTA LIMIT 1");
    q.bind("NUNOTA", ANunota);
    return q.next();
}

bool FaturaRequisicao(TDMConn& db, TConnWS& AConnWS, const AppSettings& settings, int ANunota,
                      int ACodtipoperDestino)
{
    if (RequisicaoFaturada(db, ANunota))
        return false;
    TLoginERP::Execute(db, AConnWS, settings);
    TFaturarERP::Execute(db, AConnWS, std::to_string(ANunota), ACodtipoperDestino);
    db.transaction([&] {
        SqlQuery q(db, "INSERT INTO TBATENDEREQFATURADA (NUNOTA, CODTIPOPERDESTINO, DHFATURAMENTO)"
                       " VALUES (:NUNOTA, :CODTIPOPERDESTINO, :DH)");
        q.bind("NUNOTA", ANunota).bind("CODTIPOPERDESTINO", ACodtipoperDestino).bind("DH", agora());
        q.exec();
    });
    return true;
}

}  // namespace picking
