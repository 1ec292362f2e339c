#pragma once

#include <string>

class AppSettings;
class TConnWS;
class TDMConn;

// The two services of the ERP web service, reached directly at "http://" + the text parameter
// IPWEBSERVICEERP (which may carry a port). Both requests carry the client's accept headers and no
// credentials of the application server. Failures are AppError; a parameter that cannot be read (or is
// blank) fails with "IP DO WEBSERVICE ERP NÃO CONFIGURADO" before anything is sent. Neither the password
// nor the session is ever logged.
struct TLoginERP {
    // GET of /mge/service.sbr?serviceName=MobileLoginSP.login&outputType=json whose body is
    // {"serviceName":"MobileLoginSP.login","requestBody":{"NOMUSU":{"$":user},"INTERNO":{"$":password},
    // "KEEPCONNECTED":{"$":"S"}}}. Status 204: "Não possui dadodos()"; another status than 200:
    // "StatusCode " + status + " " + the reply text. A reply that is no JSON object or an empty one:
    // "Nenhum dado encontrado."; one without responseBody.jsessionid."$": "Nenhum dado encontrado no
    // responseBody". A good reply gives the ERP's session, which TFaturarERP sends.
    static std::string Execute(TDMConn& db, TConnWS& AConnWS, const std::string& AUsuario, const std::string& ASenha);
    // The same with the ERP user and password of the settings (erp/user, erp/password; no defaults).
    static std::string Execute(TDMConn& db, TConnWS& AConnWS, const AppSettings& settings);
};

struct TFaturarERP {
    // POST to /mgecom/service.sbr?serviceName=SelecaoDocumentoSP.faturar&mgeSession=<ASessaoERP>&outputType=json
    // of {"serviceName":"SelecaoDocumentoSP.faturar","requestBody":{"notas":{"codTipOper":n,
    // "dtFaturamento":"dd/mm/yyyy" (today),"tipoFaturamento":"FaturamentoDireto","dataValidada":true,
    // "serie":"1","notasComMoeda":{},"nota":[{"$":note}],"faturarTodosItens":true}}}. Another status than
    // 200 fails with the reply text; a reply that is no JSON object: "Requisição recusada."; an empty
    // object: "Nenhum dado encontrado.". Any other reply is accepted unread. ANunota is the note number in
    // decimal.
    static void Execute(TDMConn& db, TConnWS& AConnWS, const std::string& ASessaoERP, const std::string& ANunota,
                        int ACodtipoperDestino);
};

// Today's date as "dd/mm/yyyy" (local time).
std::string DataDeHojeBR();
