#include "core/server/TConnWS.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "core/server/CurlHandle.h"
#include "core/data/Conversions.h"
#include "core/server/GetReply.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"

namespace {

const char* const kAccept = "Accept: application/json, text/plain; q=0.9, text/html;q=0.8,";
const char* const kAcceptCharset = "Accept-Charset: UTF-8, *;q=0.8";
const char* const kNoData = "Nenhum dado encontrado.";
const char* const kRefused = "Requisição recusada.";
const char* const kMissingPassword =
    "Senha do servidor de aplicação não configurada (chave \"server/password\" em ColetorKelm.ini).";

constexpr int kTriesPerServer = 15;
constexpr auto kPauseAfterFailure = std::chrono::milliseconds(50);

std::once_flag curlInitialised;

std::string jsonText(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

size_t appendReply(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A reply of a POST as a JSON object; rejects anything else with the texts of the raw POST.
nlohmann::ordered_json replyObject(const std::string& text, const char* notObjectText)
{
    auto reply = nlohmann::ordered_json::parse(text, nullptr, false);
    if (reply.is_discarded())
        throw AppError(kRefused);
    if (!reply.is_object())
        throw AppError(notObjectText);
    if (reply.empty())
        throw AppError(kNoData);
    return reply;
}

}  // namespace

struct TConnWS::Handle : CurlHandle {
    Handle() : CurlHandle("Não foi possível iniciar o cliente HTTP.") {}
};

// A list of request headers, freed with its scope.
namespace {
struct HeaderList {
    curl_slist* list = nullptr;
    void add(const char* header)
    {
        curl_slist* grown = curl_slist_append(list, header);
        if (!grown)
            throw AppError("Sem memória para os cabeçalhos HTTP.");
        list = grown;
    }
    ~HeaderList() { curl_slist_free_all(list); }
};
}  // namespace

void TConnWS::GlobalInit()
{
    std::call_once(curlInitialised, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw AppError("Não foi possível iniciar a biblioteca HTTP.");
    });
}

TConnWS::TConnWS() : TConnWS(AppSettings::instance()) {}

TConnWS::TConnWS(const AppSettings& settings) : TConnWS(settings, Timeouts{}) {}

TConnWS::TConnWS(const AppSettings& settings, Timeouts timeouts) : timeouts_(timeouts)
{
    GlobalInit();
    FUser = settings.value(AppSettings::kServerUser).value_or("ADMIN");
    FPass = settings.value(AppSettings::kServerPassword).value_or("");
    handle_ = std::make_unique<Handle>();
    reply_ = std::make_unique<GetReply>();
}

TConnWS::~TConnWS() = default;

std::string TConnWS::applicationBase() const
{
    return "http://" + FServidor + ":" + FPorta + "/Kelm/rest";
}

void TConnWS::perform(Verb verb, const std::string& url, const std::string* body, long connectMs, long timeoutMs)
{
    // Only requests to the application server carry its credentials.
    const std::string base = applicationBase() + "/";
    const bool authenticate = url.compare(0, base.size(), base) == 0;
    if (authenticate && FPass.empty())
        throw AppError(kMissingPassword);

    CURL* c = handle_->curl;
    curl_easy_reset(c);
    response_.clear();
    status_ = 0;
    handle_->error[0] = '\0';

    HeaderList headers;
    headers.add(kAccept);
    headers.add(kAcceptCharset);
    if (body)
        headers.add("Content-Type: application/json");
    headers.add("Expect:");

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, handle_->error);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &response_);
    if (verb == Verb::Post || body) {
        static const std::string empty;
        const std::string& content = body ? *body : empty;
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, content.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(content.size()));
        if (verb == Verb::Get)
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "GET");
    }
    if (authenticate) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, FUser.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, FPass.c_str());
    }

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        throw AppError(handle_->error[0] ? handle_->error : curl_easy_strerror(rc));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status_);
}

void TConnWS::rawGet(const std::string& url, const std::string& colecao, const nlohmann::ordered_json* body)
{
    const long ms = colecao == kConnectionTest ? timeouts_.connectionTest : timeouts_.request;
    if (body) {
        const std::string content = jsonText(*body);
        perform(Verb::Get, url, &content, ms, ms);
    } else {
        perform(Verb::Get, url, nullptr, ms, ms);
    }
    if (status_ == 204)
        throw AppError("Não possui dadodos(" + colecao + ")");
    if (status_ != 200)
        throw AppError("StatusCode " + std::to_string(status_) + " " + response_);
}

void TConnWS::rawPost(const std::string& url, const nlohmann::ordered_json& body)
{
    const std::string content = jsonText(body);
    perform(Verb::Post, url, &content, timeouts_.postConnect, timeouts_.request);
    if (status_ != 200)
        throw AppError(response_);
}

void TConnWS::GetServer(const std::string& AURL, const std::string& AServerMethod, const std::string& AColecao,
                        const UrlPath& AParam, const nlohmann::ordered_json* AJOArrayBody)
{
    rawGet(AURL + "/" + AServerMethod + "/" + AColecao + "/" + AParam.text(), AColecao, AJOArrayBody);
}

void TConnWS::GetUrl(const std::string& url, const nlohmann::ordered_json* body)
{
    rawGet(url, "", body);
}

void TConnWS::GetServer(const std::string& AServerMethod, const std::string& AColecao, const UrlPath& AParam)
{
    reply_->clear();
    GetServer(applicationBase(), AServerMethod, AColecao, AParam, nullptr);
    reply_->read(response_);
}

nlohmann::ordered_json TConnWS::PostServer(const std::string& AURL, const std::string& AServerMethod,
                                           const std::string& AColecao, const nlohmann::ordered_json* AJOBody,
                                           const nlohmann::ordered_json* AJOArrayBody)
{
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    rawPost(AURL + AServerMethod + "/" + AColecao, AJOArrayBody ? *AJOArrayBody : AJOBody ? *AJOBody : none);
    auto reply = replyObject(response_, kRefused);
    if (auto it = reply.find("result"); it != reply.end() && it->is_array() && !it->empty() &&
                                        it->front().is_object())
        return it->front();
    return reply;
}

nlohmann::ordered_json TConnWS::PostServer(const std::string& AServerMethod, const std::string& AColecao,
                                           const nlohmann::ordered_json& AJOArrayBody)
{
    return PostServer(applicationBase() + "/", AServerMethod, AColecao, nullptr, &AJOArrayBody);
}

void TConnWS::PostServerMaster(const std::string& AServerMethod, const std::string& AColecao,
                               const nlohmann::ordered_json& AJsonArray, nlohmann::ordered_json& AJOResult)
{
    AJOResult = nlohmann::ordered_json::object();
    rawPost(applicationBase() + "/" + AServerMethod + "/" + AColecao, AJsonArray);
    AJOResult = replyObject(response_, kNoData);
}

nlohmann::ordered_json TConnWS::PostServerArray(const std::string& AServerMethod, const std::string& AColecao,
                                                const nlohmann::ordered_json& AJsonArray)
{
    nlohmann::ordered_json reply;
    PostServerMaster(AServerMethod, AColecao, AJsonArray, reply);
    auto it = reply.find("result");
    if (it == reply.end() || !it->is_array() || it->empty() || !it->front().is_array())
        throw AppError(kNoData);
    return it->front();
}

void TConnWS::selectServer(int host)
{
    FHostAtual = host;
    FServidor = std::string(TrimBlanks(host == 1 ? server1_ : server2_));
    FPorta = std::string(TrimBlanks(host == 1 ? port1_ : port2_));
}

bool TConnWS::testConnection()
{
    try {
        GetServer(kServerClass, kConnectionTest);
        const auto first = reply_->first();
        return first.is_object() && JsonMemberText(first, "STATUS") == "OK";
    } catch (const std::exception&) {
        return false;
    }
}

bool TConnWS::Execute(TDMConn& db)
{
    if (FPass.empty())
        throw AppError(kMissingPassword);
    int stored = 1;
    {
        SqlQuery q(db, "SELECT SERVER1, PORT1, SERVER2, PORT2, USUARIO, TOKEN, DEVICE, "
                       "COALESCE(HOSTATUAL, 1) AS HOSTATUAL FROM CSERVER LIMIT 1");
        if (!q.next())
            throw AppError("Definições de Conexão não Informada!");
        server1_ = q.asString("SERVER1");
        port1_ = q.asString("PORT1");
        server2_ = q.asString("SERVER2");
        port2_ = q.asString("PORT2");
        FUsuario = q.asString("USUARIO");
        FToken = q.asString("TOKEN");
        FDevice = q.asString("DEVICE");
        stored = static_cast<int>(q.asInt("HOSTATUAL"));
    }
    selectServer(stored == 1 ? 1 : 2);
    FHostAtual = stored;

    for (int i = 0; i < kTriesPerServer; ++i) {
        if (testConnection())
            return true;
        std::this_thread::sleep_for(kPauseAfterFailure);
    }

    selectServer(stored == 1 ? 2 : 1);
    for (int i = 0; i < kTriesPerServer; ++i) {
        if (testConnection()) {
            try {
                db.transaction([&] {
                    SqlQuery u(db, " UPDATE CSERVER SET HOSTATUAL = :HOSTATUAL ");
                    u.bind("HOSTATUAL", FHostAtual);
                    u.exec();
                });
                return true;
            } catch (const std::exception&) {
                // The try counts as failed.
            }
        }
        std::this_thread::sleep_for(kPauseAfterFailure);
    }
    return false;
}
