#include "core/data/LinhaDados.h"
#include "core/server/TConnWS.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "core/server/CurlHandle.h"
#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/server/ReplyMemory.h"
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

// The start of a long reply text for a failure message: at most kFailureTextCharacters characters
// (UTF-8 sequences are never cut), then "…" when something was left out.
std::string shortText(const std::string& text)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;  // a continuation byte belongs to the character before it
        if (characters == TConnWS::kFailureTextCharacters)
            return text.substr(0, i) + "…";
        ++characters;
    }
    return text;
}

size_t appendReply(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A reply of a POST as a JSON object; rejects anything else with the texts of the raw POST.
nlohmann::ordered_json replyObject(const std::string& text, const char* notObjectText)
{
    // A number too large for a 64-bit integer or a double is kept with every digit, as a string.
    std::string quoted;
    const bool requoted = QuoteUnrepresentableNumbers(text, quoted);
    auto reply = nlohmann::ordered_json::parse(requoted ? quoted : text, nullptr, false);
    if (reply.is_discarded())
        throw AppError(kRefused);
    if (!reply.is_object())
        throw AppError(notObjectText);
    if (reply.empty())
        throw AppError(kNoData);
    return reply;
}

}  // namespace

// The easy handle runs on a multi handle of its own, so that a Cancel from another thread can wake the
// wait for the network at once (curl_multi_wakeup) instead of after the next poll.
struct TConnWS::Handle : CurlHandle {
    Handle() : CurlHandle("Não foi possível iniciar o cliente HTTP.")
    {
        multi = curl_multi_init();
        if (!multi)
            throw AppError("Não foi possível iniciar o cliente HTTP.");
    }
    ~Handle() { curl_multi_cleanup(multi); }

    CURLM* multi = nullptr;
};

namespace {

// The state of one transfer that the progress callback reads and writes (on the requesting thread).
struct Transfer {
    enum class End { None, Cancelled, Stalled };

    const std::atomic<bool>* cancelled;
    std::chrono::steady_clock::duration stall;
    std::chrono::steady_clock::time_point lastMove;
    curl_off_t down = 0, up = 0;
    End end = End::None;
};

// Called by libcurl often while a transfer runs, and about once a second while nothing moves: ends the
// transfer when it was cancelled, or when no byte went either way for the stall time.
int onProgress(void* data, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto* t = static_cast<Transfer*>(data);
    if (t->cancelled->load()) {
        t->end = Transfer::End::Cancelled;
        return 1;
    }
    const auto now = std::chrono::steady_clock::now();
    if (dlnow != t->down || ulnow != t->up) {
        t->down = dlnow;
        t->up = ulnow;
        t->lastMove = now;
    } else if (now - t->lastMove >= t->stall) {
        t->end = Transfer::End::Stalled;
        return 1;
    }
    return 0;
}

}  // namespace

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

std::int64_t StatusCodeOf(const nlohmann::ordered_json& reply)
{
    if (!reply.is_object())
        return 0;
    return Inteiro64DaLinha(reply, "CODSTATUS");
}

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
    if (const auto stall = settings.value(AppSettings::kServerStallSeconds)) {
        const auto seconds = WholeNumber(TrimBlanks(*stall));
        if (seconds && *seconds > 0 && *seconds <= 24 * 3600)
            timeouts_.stall = static_cast<long>(*seconds) * 1000;
    }
    handle_ = std::make_unique<Handle>();
    memory_ = ReplyMemory::Take();
}

const std::string& TConnWS::response() const
{
    return memory_->text;
}

const GetReply& TConnWS::reply() const
{
    return memory_->reader;
}

TConnWS::~TConnWS()
{
    if (cancelSource_)
        cancelSource_->detach(this);
    ReplyMemory::GiveBack(std::move(memory_));
}

void TConnWS::AttachCancel(std::shared_ptr<ClientCancel> source)
{
    if (cancelSource_)
        cancelSource_->detach(this);
    cancelSource_ = std::move(source);
    if (cancelSource_)
        cancelSource_->attach(this);
}

void ClientCancel::Cancel()
{
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    for (TConnWS* client : clients_)
        client->Cancel();
}

bool ClientCancel::cancelled() const
{
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void ClientCancel::attach(TConnWS* client)
{
    std::lock_guard lock(mutex_);
    clients_.push_back(client);
    if (cancelled_)
        client->Cancel();
}

void ClientCancel::detach(TConnWS* client)
{
    std::lock_guard lock(mutex_);
    std::erase(clients_, client);
}

std::string TConnWS::applicationBase() const
{
    return "http://" + FServidor + ":" + FPorta + "/Kelm/rest";
}

void TConnWS::Cancel()
{
    cancelled_ = true;
    curl_multi_wakeup(handle_->multi);
}

void TConnWS::ResetCancel()
{
    cancelled_ = false;
}

void TConnWS::perform(Verb verb, const std::string& url, const std::string* body, long connectMs, long timeoutMs,
                       Peer peer)
{
    if (cancelled_)
        throw AppError(kCancelled);
    // Only the requests of the application-server methods carry its credentials; a raw request to a
    // caller's address (the ERP's) carries none, whatever that address begins with.
    const bool authenticate = peer == Peer::ApplicationServer;
    if (authenticate && FPass.empty())
        throw AppError(kMissingPassword);

    CURL* c = handle_->curl;
    curl_easy_reset(c);
    memory_->text.clear();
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
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &memory_->text);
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

    // A transfer that keeps moving is bound only by timeoutMs; one where no byte moves for the stall
    // time ends. TCP keepalive lets the system notice a peer that is gone while nothing is sent.
    Transfer transfer{&cancelled_, std::chrono::milliseconds(timeouts_.stall), std::chrono::steady_clock::now()};
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    const long keepIdle = std::clamp(timeouts_.stall / 2000, 1L, 30L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPIDLE, keepIdle);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPINTVL, keepIdle);

    CURLcode rc = CURLE_OK;
    std::string multiError;
    CURLM* multi = handle_->multi;
    if (CURLMcode mc = curl_multi_add_handle(multi, c); mc != CURLM_OK)
        throw AppError(curl_multi_strerror(mc));
    for (bool done = false; !done;) {
        int running = 0;
        if (CURLMcode mc = curl_multi_perform(multi, &running); mc != CURLM_OK) {
            multiError = curl_multi_strerror(mc);
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) {
                rc = msg->data.result;
                done = true;
            }
        }
        if (done || running == 0)
            break;
        if (cancelled_) {
            transfer.end = Transfer::End::Cancelled;
            break;
        }
        if (CURLMcode mc = curl_multi_poll(multi, nullptr, 0, 1000, nullptr); mc != CURLM_OK) {
            multiError = curl_multi_strerror(mc);
            break;
        }
    }
    curl_multi_remove_handle(multi, c);
    if (transfer.end == Transfer::End::Cancelled)
        throw AppError(kCancelled);
    if (transfer.end == Transfer::End::Stalled)
        throw AppError("Sem resposta do servidor há " + std::to_string((timeouts_.stall + 999) / 1000) +
                       " s: a comunicação foi interrompida.");
    if (!multiError.empty())
        throw AppError(multiError);
    if (rc != CURLE_OK)
        throw AppError(handle_->error[0] ? handle_->error : curl_easy_strerror(rc));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status_);
}

void TConnWS::rawGet(const std::string& url, const std::string& colecao, const nlohmann::ordered_json* body,
                     Peer peer)
{
    const long ms = colecao == kConnectionTest ? timeouts_.connectionTest : timeouts_.request;
    if (body) {
        const std::string content = jsonText(*body);
        perform(Verb::Get, url, &content, ms, ms, peer);
    } else {
        perform(Verb::Get, url, nullptr, ms, ms, peer);
    }
    if (status_ == 204)
        throw AppError("Não possui dadodos(" + colecao + ")");
    if (status_ != 200)
        throw AppError("StatusCode " + std::to_string(status_) + " " + shortText(memory_->text));
}

void TConnWS::rawPost(const std::string& url, const nlohmann::ordered_json& body, Peer peer)
{
    const std::string content = jsonText(body);
    perform(Verb::Post, url, &content, timeouts_.postConnect, timeouts_.request, peer);
    if (status_ != 200)
        throw AppError(shortText(memory_->text));
}

void TConnWS::GetServer(const std::string& AURL, const std::string& AServerMethod, const std::string& AColecao,
                        const UrlPath& AParam, const nlohmann::ordered_json* AJOArrayBody)
{
    rawGet(AURL + "/" + AServerMethod + "/" + AColecao + "/" + AParam.text(), AColecao, AJOArrayBody, Peer::Other);
}

void TConnWS::GetUrl(const std::string& url, const nlohmann::ordered_json* body)
{
    rawGet(url, "", body, Peer::Other);
}

void TConnWS::GetServer(const std::string& AServerMethod, const std::string& AColecao, const UrlPath& AParam)
{
    memory_->reader.clear();
    rawGet(applicationBase() + "/" + AServerMethod + "/" + AColecao + "/" + AParam.text(), AColecao, nullptr,
           Peer::ApplicationServer);
    memory_->reader.read(memory_->text);
}

nlohmann::ordered_json TConnWS::PostServer(const std::string& AURL, const std::string& AServerMethod,
                                           const std::string& AColecao, const nlohmann::ordered_json* AJOBody,
                                           const nlohmann::ordered_json* AJOArrayBody)
{
    return postResult(AURL + AServerMethod + "/" + AColecao, AJOBody, AJOArrayBody, Peer::Other);
}

nlohmann::ordered_json TConnWS::postResult(const std::string& url, const nlohmann::ordered_json* AJOBody,
                                           const nlohmann::ordered_json* AJOArrayBody, Peer peer)
{
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    rawPost(url, AJOArrayBody ? *AJOArrayBody : AJOBody ? *AJOBody : none, peer);
    auto reply = replyObject(memory_->text, kRefused);
    if (auto it = reply.find("result"); it != reply.end() && it->is_array() && !it->empty() &&
                                        it->front().is_object())
        return it->front();
    return reply;
}

nlohmann::ordered_json TConnWS::PostServer(const std::string& AServerMethod, const std::string& AColecao,
                                           const nlohmann::ordered_json& AJOArrayBody)
{
    return postResult(applicationBase() + "/" + AServerMethod + "/" + AColecao, nullptr, &AJOArrayBody,
                      Peer::ApplicationServer);
}

void TConnWS::PostServerMaster(const std::string& AServerMethod, const std::string& AColecao,
                               const nlohmann::ordered_json& AJsonArray, nlohmann::ordered_json& AJOResult)
{
    AJOResult = nlohmann::ordered_json::object();
    rawPost(applicationBase() + "/" + AServerMethod + "/" + AColecao, AJsonArray, Peer::ApplicationServer);
    AJOResult = replyObject(memory_->text, kNoData);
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
        const auto first = memory_->reader.first();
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
        if (cancelled_)
            throw AppError(kCancelled);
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
        if (cancelled_)
            throw AppError(kCancelled);
        std::this_thread::sleep_for(kPauseAfterFailure);
    }
    return false;
}

void ConectaServidor(TConnWS& client, TDMConn& db)
{
    if (!client.Execute(db))
        throw AppError("Não foi possível realizar conexão");
}
