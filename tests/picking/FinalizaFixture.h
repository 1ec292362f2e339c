#pragma once

// Local rows and ERP replies for the tests of picked items, finalisation, the close and invoicing.

#include <nlohmann/json.hpp>

#include <string>

#include "core/db/TDMConn.h"
#include "picking/DefinicaoSeparacao.h"

namespace pickingtest {

// A requested item of the open pick (carga 0 on the requisition screen is ignored).
struct ItemLocal {
    int nunota;
    int codprod;
    const char* descr;
    double qtdneg;
    double mistura = 0;
    const char* controle = "";
    const char* tipcontest = "N";
};

inline void itemLocal(TDMConn& db, const picking::DefinicaoSeparacao& def, int carga, const ItemLocal& i)
{
    std::string sql =
        "INSERT INTO " + std::string(def.tabelaIte) +
        " (CODEMP, SEQUENCIACOL, NUNOTA, CODPROD, DESCRPROD, CONTROLE, QTDNEG, QTDNEGVOA, QTDMISTURA,"
        " CODVOL, CODVOLPRO, LOCALIZACAOPRO, TIPCONTEST" +
        std::string(def.separacao ? ", ORDEMCARGA" : "") +
        ") VALUES (3, :SEQ, :NUNOTA, :CODPROD, :DESCR, :CONTROLE, :QTD, :QTD, :MISTURA, 'UN', 'UN', '', :TIP" +
        (def.separacao ? ", :CARGA" : "") + ")";
    SqlQuery q(db, sql);
    q.bind("SEQ", def.separacao ? 7 : 9).bind("NUNOTA", i.nunota).bind("CODPROD", i.codprod).bind("DESCR", i.descr);
    q.bind("CONTROLE", i.controle).bind("QTD", i.qtdneg).bind("MISTURA", i.mistura).bind("TIP", i.tipcontest);
    if (def.separacao)
        q.bind("CARGA", carga);
    q.exec();
}

// The ERP address parameter, pointing at the scripted server.
inline void parametroErp(TDMConn& db, const std::string& hostPort)
{
    SqlQuery q(db, "INSERT INTO TBPARAMETROS (CHAVE, TIPO, TEXTO) VALUES ('IPWEBSERVICEERP', 'T', :TEXTO)");
    q.bind("TEXTO", hostPort);
    q.exec();
}

inline nlohmann::ordered_json loginErp(const std::string& session)
{
    return {
        {"serviceName", "MobileLoginSP.login"}, {"status", "1"}, {"responseBody", {{"jsessionid", {{"$", session}}}}}};
}

inline constexpr const char* kLoginErp = "/mge/service.sbr";
inline constexpr const char* kFaturaErp = "/mgecom/service.sbr";

}  // namespace pickingtest
