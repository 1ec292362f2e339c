/*
 * Builds the JSON requests that log in to the ERP and invoice a note, sends them through the
 * caller's TConnWS and picks the session out of the login reply. Both operations get their address
 * from erpBase, which reads the database. Nothing is kept here between calls: the caller holds the
 * session string that the login returns and passes it to the invoicing. The bodies use
 * ordered_json, so their members go out in the order the code adds them.
 */
#include "core/server/ErpClient.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <mutex>

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/data/Parametros.h"
#include "core/server/TConnWS.h"
#include "core/server/UrlPath.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"

namespace {

using json = nlohmann::ordered_json;

const char* const kNoData = "Nenhum dado encontrado.";
const char* const kNoSession = "Nenhum dado encontrado no responseBody";

// "http://" + the ERP's address, read from the text parameter IPWEBSERVICEERP.
std::string erpBase(TDMConn& db)
{
    std::string address;
    // The catch takes any std::exception, so a database error gives the user the same message as a
    // parameter that was never set.
    try {
        address = LerParametro(db, "IPWEBSERVICEERP").ResultTEXTO;
    } catch (const std::exception&) {
        throw AppError("IP DO WEBSERVICE ERP NÃO CONFIGURADO");
    }
    if (TrimBlanks(address).empty())
        throw AppError("IP DO WEBSERVICE ERP NÃO CONFIGURADO");
    return "http://" + address;
}

// The doubled braces matter: nlohmann reads a list of pairs that start with a string as an object,
// so dollar("S") is {"$":"S"} and not an array.
json dollar(const json& value) { return json{{"$", value}}; }

// The session identifier of a login reply, or nothing when the reply holds none.
std::string sessionOf(const std::string& text)
{
    // The depth is tested on the raw text, before the parser builds a tree from it.
    if (NestedTooDeep(text))
        throw AppError(kNoData);
    // The last argument turns off parse exceptions: bad JSON comes back as a discarded value,
    // which the next test refuses like an empty object.
    const json reply = json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object() || reply.empty())
        throw AppError(kNoData);
    // Each level is tested for presence and type before the next is looked up.
    // {"responseBody":{"jsessionid":{"$":"abc"}}} gives "abc", while a number under "$" is
    // refused.
    const auto body = reply.find("responseBody");
    if (body == reply.end() || !body->is_object())
        throw AppError(kNoSession);
    const auto session = body->find("jsessionid");
    if (session == body->end() || !session->is_object())
        throw AppError(kNoSession);
    const auto id = session->find("$");
    if (id == session->end() || !id->is_string())
        throw AppError(kNoSession);
    return id->get<std::string>();
}

}  // namespace

std::string DataDeHojeBR()
{
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this caller-owned struct, so threads do not share the static one of
    // std::localtime. The text needs ten characters and a terminator, which fit in the sixteen
    // below.
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

std::string TLoginERP::Execute(TDMConn& db, TConnWS& AConnWS, const std::string& AUsuario, const std::string& ASenha)
{
    const std::string url = erpBase(db) + "/mge/service.sbr?serviceName=MobileLoginSP.login&outputType=json";
    json requestBody = json::object();
    requestBody["NOMUSU"] = dollar(AUsuario);
    requestBody["INTERNO"] = dollar(ASenha);
    requestBody["KEEPCONNECTED"] = dollar("S");
    json body = json::object();
    body["serviceName"] = "MobileLoginSP.login";
    body["requestBody"] = std::move(requestBody);

    AConnWS.GetUrl(url, &body);
    return sessionOf(AConnWS.response());
}

std::string TLoginERP::Execute(TDMConn& db, TConnWS& AConnWS, const AppSettings& settings)
{
    // Both settings are read before the other overload runs, so neither the database nor the
    // connection is used until they are at hand.
    const std::string user = settings.required(
        AppSettings::kErpUser, "Usuário do ERP não configurado (chave \"erp/user\" em ColetorKelm.ini).");
    const std::string password = settings.required(
        AppSettings::kErpPassword, "Senha do ERP não configurada (chave \"erp/password\" em ColetorKelm.ini).");
    return Execute(db, AConnWS, user, password);
}

void TFaturarERP::Execute(TDMConn& db, TConnWS& AConnWS, const std::string& ASessaoERP, const std::string& ANunota,
                          int ACodtipoperDestino)
{
    const std::string hoje = DataDeHojeBR();
    const std::string base = erpBase(db);
    // The number is parsed before the body is built, so one that WholeNumber refuses throws with
    // nothing sent. Blanks around it are accepted, and the message quotes the text as it was
    // given.
    const auto nunota = WholeNumber(TrimBlanks(ANunota));
    if (!nunota)
        throw AppError("'" + ANunota + "' não é um valor inteiro válido");

    json notas = json::object();
    notas["codTipOper"] = ACodtipoperDestino;
    notas["dtFaturamento"] = hoje;
    notas["tipoFaturamento"] = "FaturamentoDireto";
    notas["dataValidada"] = true;
    notas["serie"] = "1";
    notas["notasComMoeda"] = json::object();
    // The parsed value is sent, not the text: "123" becomes [{"$":123}], a list of one JSON
    // number.
    notas["nota"] = json::array({dollar(*nunota)});
    notas["faturarTodosItens"] = true;
    json body = json::object();
    body["serviceName"] = "SelecaoDocumentoSP.faturar";
    body["requestBody"] = json{{"notas", std::move(notas)}};

    // The session goes percent-encoded, so that no reply of the ERP can change the rest of the address.
    AConnWS.PostServer(base + "/", "mgecom",
                       "service.sbr?serviceName=SelecaoDocumentoSP.faturar&mgeSession=" +
                           EncodePathSegment(ASessaoERP) + "&outputType=json",
                       &body, nullptr);
}
