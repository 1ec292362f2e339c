#include "core/data/LinhaDados.h"
#include "core/server/TConnWS.h"

#include <curl/curl.h>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "core/server/CurlFailure.h"
#include "core/server/CurlHandle.h"
#include "core/server/EnvironmentProxy.h"
#include "core/server/ServerAddress.h"
#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/server/ReplyMemory.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "platform/LogFile.h"

namespace {

const char* const kAccept = "Accept: application/json, text/plain; q=0.9, text/html;q=0.8,";
const char* const kAcceptCharset = "Accept-Charset: UTF-8, *;q=0.8";
const char* const kNoData = "Nenhum dado encontrado.";
const char* const kRefused = "Requisição recusada.";
const char* const kMissingPassword =
    "Senha do servidor de aplicação não configurada (chave \"server/password\" em ColetorKelm.ini).";

constexpr int kTriesPerServer = 15;
// Redirects a GET follows, all to the server it was sent to.
constexpr int kMaxRedirects = 10;
constexpr auto kPauseAfterFailure = std::chrono::milliseconds(50);

std::once_flag curlInitialised;

// "scheme://host:port" of an address (the port filled in when the address leaves it out), as a failure
// text may show it: no user, path or query. Empty when the address cannot be read.
std::string originOf(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    const auto part = [&](CURLUPart which, unsigned int flags) {
        char* value = nullptr;
        if (curl_url_get(u.get(), which, &value, flags) != CURLUE_OK || !value)
            return std::string();
        std::string text(value);
        curl_free(value);
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    const std::string scheme = part(CURLUPART_SCHEME, 0);
    const std::string host = part(CURLUPART_HOST, 0);
    const std::string port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (scheme.empty() || host.empty())
        return {};
    return scheme + "://" + host + (port.empty() ? "" : ":" + port);
}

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

// libcurl's write callback: a C frame may not be unwound by an exception, so a failure to grow the text is
// told by taking none of the data (libcurl then ends the transfer) and remembered for the caller.
// A streamed reply's text of status 200 goes to its receiver instead, whose failure is kept the same way.
// Every byte of the reply, as libcurl hands it over decoded, counts against the meter's bound: the piece
// that would pass it ends the transfer.
struct ReplySink {
    std::string* text;
    ReplyMeter* meter;
    bool outOfMemory = false;
    bool tooLarge = false;
    std::size_t received = 0;
    const std::function<void(std::string_view)>* stream = nullptr;
    CURL* curl = nullptr;
    std::exception_ptr failure = nullptr;
};

size_t appendReply(char* data, size_t size, size_t count, void* target) noexcept
{
    auto* sink = static_cast<ReplySink*>(target);
    const std::size_t bytes = size * count;
    if (bytes > sink->meter->limit() - std::min(sink->received, sink->meter->limit())) {
        sink->tooLarge = true;
        return 0;
    }
    sink->received += bytes;
    if (sink->stream) {
        long status = 0;
        curl_easy_getinfo(sink->curl, CURLINFO_RESPONSE_CODE, &status);
        if (status == 200) {
            try {
                (*sink->stream)(std::string_view(data, bytes));
            } catch (...) {
                sink->failure = std::current_exception();
                return 0;
            }
            return bytes;
        }
    }
    try {
        if (!sink->meter->append(*sink->text, std::string_view(data, bytes))) {
            sink->tooLarge = true;
            return 0;
        }
    } catch (...) {
        sink->outOfMemory = true;
        return 0;
    }
    return bytes;
}

// The parts of an address a request goes to: its scheme and host (lower case), or empty ones when it
// cannot be read.
struct Target {
    std::string scheme;
    std::string host;
};

Target targetOf(const std::string& url)
{
    PartesDaUrl partes = LePartesDaUrl(url, false);
    return {std::move(partes.scheme), std::move(partes.host)};
}

// The failure of a transfer through a proxy that is the proxy's own, with its address; none for a failure
// that may as well be the server's behind it. A connection to the proxy that ends before a reply's head
// (closed, or cut while the request went or the reply was awaited) is the proxy's.
std::optional<std::string> proxyFailureText(CURLcode rc, bool connected, bool answered, const std::string& proxy)
{
    switch (rc) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_PROXY:
        return "O proxy " + proxy + " recusou a conexão ou não pôde ser alcançado.";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "O nome do proxy " + proxy + " não foi encontrado.";
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        if (answered)
            return std::nullopt;
        return "O proxy " + proxy + " fechou a conexão sem responder.";
    case CURLE_OPERATION_TIMEDOUT:
        if (!connected)
            return "O proxy " + proxy + " não respondeu.";
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The plain text of an HTML page's title: tags and surplus blanks out, the few entities a title uses
// read, never a "<" or ">"; empty when the page has none, or none worth showing.
std::string pageTitle(std::string_view page)
{
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const std::string low = lower(page.substr(0, std::min<std::size_t>(page.size(), 64 * 1024)));
    const auto open = low.find("<title");
    if (open == std::string::npos)
        return {};
    const auto start = low.find('>', open);
    if (start == std::string::npos)
        return {};
    const auto close = low.find("</title", start);
    if (close == std::string::npos)
        return {};
    const std::string_view inner = page.substr(start + 1, close - start - 1);
    if (!simdjson::validate_utf8(inner))
        return {};
    static const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
    std::string title;
    bool inTag = false;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (c == '>') {
            inTag = false;
            continue;
        }
        if (inTag)
            continue;
        if (c == '&') {
            bool read = false;
            for (const auto& [entity, character] : entities) {
                const std::string_view e(entity);
                if (inner.substr(i, e.size()) == e) {
                    title += character;
                    i += e.size() - 1;
                    read = true;
                    break;
                }
            }
            if (read)
                continue;
        }
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank) {
            if (!title.empty() && title.back() != ' ')
                title += ' ';
            continue;
        }
        title += c;
    }
    title = std::string(TrimBlanks(title));
    constexpr std::size_t kTitleCharacters = 80;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        if ((static_cast<unsigned char>(title[i]) & 0xC0) == 0x80)
            continue;
        if (characters == kTitleCharacters) {
            title = title.substr(0, i) + "…";
            break;
        }
        ++characters;
    }
    return title;
}

// The STATUS text of a reply in the server's own JSON (a GET's array with its status record last, or a
// POST's object, or its "result" object); empty when the text is not such a reply or says nothing.
std::string statedStatus(const std::string& text)
{
    if (NestedTooDeep(text))
        return {};
    const auto reply = nlohmann::ordered_json::parse(text, nullptr, false);
    const nlohmann::ordered_json* record = nullptr;
    if (reply.is_array() && !reply.empty() && reply.back().is_object())
        record = &reply.back();
    else if (reply.is_object()) {
        record = &reply;
        if (auto it = reply.find("result");
            !reply.contains("STATUS") && it != reply.end() && it->is_array() && !it->empty() && it->front().is_object())
            record = &it->front();
    }
    if (!record)
        return {};
    const auto status = record->find("STATUS");
    if (status == record->end() || !status->is_string())
        return {};
    return std::string(TrimBlanks(status->get<std::string>()));
}

// A reply of the application server with an HTTP error status: the refusal the server states in its own
// JSON, otherwise the status with at most the page's plain title. The whole reply goes to the detail (the
// log), never on the screen.
AppError httpError(long status, const std::string& text)
{
    std::string detail = "HTTP " + std::to_string(status) + ": " + text;
    if (std::string stated = statedStatus(text); !stated.empty())
        return AppError(stated, std::move(detail));
    std::string shown = "O servidor respondeu com o erro " + std::to_string(status) + ".";
    if (const std::string title = pageTitle(text); !title.empty() && title != std::to_string(status))
        shown += " " + title;
    return AppError(shown, std::move(detail));
}

// An HTTP error status of the application server: its user and password refused (401, 403), or as
// httpError tells it.
AppError applicationError(long status, const std::string& text)
{
    if (status == 401 || status == 403)
        return AppError(TConnWS::kCredentialsRefused, "HTTP " + std::to_string(status) + ": " + text);
    return httpError(status, text);
}

// A reply read into memory: an allocation that fails is told as the client's want of memory, never
// thrown on as std::bad_alloc.
template <class F> decltype(auto) reading(F&& read)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        throw CurlFailure(CURLE_OUT_OF_MEMORY, "reading the reply: allocation failed");
    }
}

// A reply of a POST as a JSON object; rejects anything else. The application server's replies are read
// by the rules of its GET replies (GetReply): the same text for the same fault, a reply nested deeper
// than the reader takes included; another address keeps the raw POST's texts. An empty object or array
// from the application server comes back as an object without members, so that every send tells it as
// it tells any reply without the members it reads.
nlohmann::ordered_json replyObject(const std::string& text, const char* notObjectText, bool applicationServer)
{
    if (applicationServer) {
        if (!simdjson::validate_utf8(text))
            throw AppError(GetReply::kNotUtf8Reply);
        if (TrimBlanks(text).empty())
            throw AppError(kNoData);
    }
    if (NestedTooDeep(text))
        throw AppError(applicationServer ? GetReply::kUnreadableReply : kRefused);
    // A number too large for a 64-bit integer or a double is kept with every digit, as a string.
    std::string quoted;
    const bool requoted = QuoteUnrepresentableNumbers(text, quoted);
    auto reply = nlohmann::ordered_json::parse(requoted ? quoted : text, nullptr, false);
    if (reply.is_discarded())
        throw AppError(applicationServer ? GetReply::kUnreadableReply : kRefused);
    if (applicationServer && reply.empty() && (reply.is_object() || reply.is_array()))
        return nlohmann::ordered_json::object();
    if (!reply.is_object())
        throw AppError(applicationServer ? GetReply::kUnreadableReply : notObjectText);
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

// A list of request headers, freed with its owner: it can be moved, never copied (a copy would free the
// list twice).
namespace {
class HeaderList {
public:
    void add(const char* header)
    {
        curl_slist* grown = curl_slist_append(list_.get(), header);
        if (!grown)
            throw AppError("Sem memória para os cabeçalhos HTTP.");
        // The list grows in place once it has a first entry; the pointer is taken over only the first time.
        (void)list_.release();
        list_.reset(grown);
    }
    curl_slist* get() const { return list_.get(); }

private:
    struct Free {
        void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
    };
    std::unique_ptr<curl_slist, Free> list_;
};
static_assert(!std::is_copy_constructible_v<HeaderList> && !std::is_copy_assignable_v<HeaderList>);
static_assert(std::is_nothrow_move_constructible_v<HeaderList>);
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
    // The login's path carries the operator's password after the user's name: never written to the log.
    static std::once_flag mascaraDoLogin;
    std::call_once(mascaraDoLogin,
                   [] { platform::LogFile::AddMask(R"((/USUARIO/[^/\s?#]*/)[^/\s?#"'<>]*)", R"(\1***)"); });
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
    if (const auto bound = settings.value(AppSettings::kServerMaxReplyMegabytes)) {
        const auto megabytes = WholeNumber(TrimBlanks(*bound));
        if (megabytes && *megabytes > 0 && *megabytes <= 64 * 1024)
            meter_ = ReplyMeter(static_cast<std::size_t>(*megabytes) << 20);
    }
    handle_ = std::make_unique<Handle>();
    memory_ = ReplyMemory::Take();
}

const std::string& TConnWS::response() const { return memory_->text; }

const GetReply& TConnWS::reply() const { return memory_->reader; }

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
    if (origin_.empty())
        throw AppError(originRefusal_.empty() ? CurlFailureText(CURLE_URL_MALFORMAT) : originRefusal_);
    return origin_ + "/Kelm/rest";
}

void TConnWS::Cancel()
{
    cancelled_ = true;
    curl_multi_wakeup(handle_->multi);
}

void TConnWS::ResetCancel() { cancelled_ = false; }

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
    redirect_.clear();
    failure_ = Failure::Other;
    handle_->error[0] = '\0';
    // The proxy is chosen here, by the environment's rules, so that a failure of it can be told as its own.
    const Target target = targetOf(url);
    const std::optional<EnvironmentProxy> proxy = ProxyFor(target.scheme, target.host);

    HeaderList headers;
    headers.add(kAccept);
    headers.add(kAcceptCharset);
    if (body)
        headers.add("Content-Type: application/json");
    headers.add("Expect:");

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // The choice made above, and no other: an empty proxy is none, an empty list of exceptions is none.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy ? proxy->address.c_str() : "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    // Redirects are never followed here: the callers decide (a send never follows one, a GET only to its
    // own server).
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // The encodings libcurl decodes; a proxy or server that compresses its replies is read as any other.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, handle_->error);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendReply);
    ReplySink sink{&memory_->text, &meter_};
    sink.stream = stream_;
    sink.curl = c;
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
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
    CURLMcode multiError = CURLM_OK;
    CURLM* multi = handle_->multi;
    if (CURLMcode mc = curl_multi_add_handle(multi, c); mc != CURLM_OK)
        throw CurlMultiFailure(mc);
    for (bool done = false; !done;) {
        int running = 0;
        if (CURLMcode mc = curl_multi_perform(multi, &running); mc != CURLM_OK) {
            multiError = mc;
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
            multiError = mc;
            break;
        }
    }
    curl_multi_remove_handle(multi, c);
    // A reply past the bound, or one there was no memory for, leaves none of its text behind.
    const auto dropText = [this] { std::string().swap(memory_->text); };
    if (sink.failure) {
        try {
            std::rethrow_exception(sink.failure);
        } catch (const std::bad_alloc&) {
            throw CurlFailure(CURLE_OUT_OF_MEMORY, "reply receiver: allocation failed");
        }
    }
    if (sink.tooLarge) {
        dropText();
        throw meter_.TooLarge();
    }
    if (sink.outOfMemory) {
        dropText();
        throw CurlFailure(CURLE_OUT_OF_MEMORY, "reply text: allocation failed");
    }
    if (transfer.end == Transfer::End::Cancelled)
        throw AppError(kCancelled);
    // Whether the transfer had its connection (a new one made, or a kept one whose request went out).
    curl_off_t connectedAt = 0;
    long requestBytes = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectedAt);
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestBytes);
    const bool connected = connectedAt > 0 || requestBytes > 0;
    if (transfer.end == Transfer::End::Stalled) {
        if (proxy && !connected) {
            failure_ = Failure::Proxy;
            throw AppError("O proxy " + proxy->shown + " não respondeu.", "no connection within the stall time");
        }
        throw AppError("Sem resposta do servidor há " + std::to_string((timeouts_.stall + 999) / 1000) +
                       " s: a comunicação foi interrompida.");
    }
    if (multiError != CURLM_OK)
        throw CurlMultiFailure(multiError);
    if (rc != CURLE_OK) {
        if (proxy) {
            long answer = 0;
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer);
            if (auto text = proxyFailureText(rc, connected, answer != 0, proxy->shown)) {
                failure_ = Failure::Proxy;
                const AppError library = CurlFailure(rc, handle_->error);
                throw AppError(*text, library.detail());
            }
        } else if (rc == CURLE_COULDNT_CONNECT) {
            failure_ = Failure::ServerRefused;
        }
        throw CurlFailure(rc, handle_->error);
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status_);
    if (proxy && status_ == 407) {
        failure_ = Failure::Proxy;
        throw AppError("O proxy " + proxy->shown + " recusou a requisição: pede autenticação (HTTP 407).",
                       "HTTP 407: " + shortText(memory_->text));
    }
    if (char* location = nullptr; status_ >= 300 && status_ < 400 &&
                                  curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        redirect_ = location;
}

void TConnWS::rawGet(const std::string& url, const std::string& colecao, const nlohmann::ordered_json* body, Peer peer)
{
    long ms = timeouts_.request;
    if (colecao == kConnectionTest)
        ms = testLimitMs_ > 0 ? std::min(testLimitMs_, timeouts_.connectionTest) : timeouts_.connectionTest;
    const std::string content = body ? jsonText(*body) : std::string();
    meter_.start();
    // A redirect is followed only to the server and port the request went to, so that the credentials
    // stay with the server they are meant for; any other is told as such.
    // The redirects followed share the request's time: a connection test still ends when it must.
    const std::string origin = originOf(url);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::string address = url;
    for (int followed = 0;; ++followed) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        const long hopMs = followed == 0 ? ms : std::max(1L, static_cast<long>(left.count()));
        perform(Verb::Get, address, body ? &content : nullptr, hopMs, hopMs, peer);
        if (redirect_.empty())
            break;
        const std::string target = originOf(redirect_);
        if (target.empty() || target != origin)
            throw AppError("O servidor redirecionou a requisição para outro servidor" +
                               (target.empty() ? std::string() : " (" + target + ")") +
                               "; o redirecionamento não foi seguido.",
                           "HTTP " + std::to_string(status_));
        if (followed == kMaxRedirects)
            throw CurlFailure(CURLE_TOO_MANY_REDIRECTS);
        address = redirect_;
    }
    if (status_ == 204)
        throw AppError("Não possui dadodos(" + colecao + ")");
    if (status_ != 200) {
        if (peer == Peer::ApplicationServer)
            throw applicationError(status_, memory_->text);
        throw AppError("StatusCode " + std::to_string(status_) + " " + shortText(memory_->text));
    }
}

void TConnWS::rawPost(const std::string& url, const nlohmann::ordered_json& body, Peer peer)
{
    const std::string content = jsonText(body);
    meter_.start();
    perform(Verb::Post, url, &content, timeouts_.postConnect, timeouts_.request, peer);
    // A send is done only when the server that was sent to took it: a redirect is never followed (it
    // would re-send the rows, or turn the send into a GET that "succeeds" with nothing sent).
    if (!redirect_.empty()) {
        const std::string target = originOf(redirect_);
        throw AppError("O servidor redirecionou o envio" + (target.empty() ? std::string() : " para " + target) +
                           "; nada foi enviado.",
                       "HTTP " + std::to_string(status_));
    }
    if (status_ != 200) {
        if (peer == Peer::ApplicationServer)
            throw applicationError(status_, memory_->text);
        throw AppError(shortText(memory_->text));
    }
}

void TConnWS::GetServer(const std::string& AURL, const std::string& AServerMethod, const std::string& AColecao,
                        const UrlPath& AParam, const nlohmann::ordered_json* AJOArrayBody)
{
    rawGet(AURL + "/" + AServerMethod + "/" + AColecao + "/" + AParam.text(), AColecao, AJOArrayBody, Peer::Other);
}

void TConnWS::GetUrl(const std::string& url, const nlohmann::ordered_json* body) { rawGet(url, "", body, Peer::Other); }

void TConnWS::GetServer(const std::string& AServerMethod, const std::string& AColecao, const UrlPath& AParam)
{
    memory_->reader.clear();
    rawGet(applicationBase() + "/" + AServerMethod + "/" + AColecao + "/" + AParam.text(), AColecao, nullptr,
           Peer::ApplicationServer);
    reading([&] { memory_->reader.read(memory_->text); });
}

void TConnWS::GetServerRows(const std::string& AServerMethod, const std::string& AColecao, const UrlPath& AParam,
                            const std::function<void(std::string_view)>& onData)
{
    memory_->reader.clear();
    stream_ = &onData;
    struct Done {
        const std::function<void(std::string_view)>*& stream;
        ~Done() { stream = nullptr; }
    } done{stream_};
    rawGet(applicationBase() + "/" + AServerMethod + "/" + AColecao + "/" + AParam.text(), AColecao, nullptr,
           Peer::ApplicationServer);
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
    auto reply = reading([&] { return replyObject(memory_->text, kRefused, peer == Peer::ApplicationServer); });
    if (auto it = reply.find("result"); it != reply.end() && it->is_array() && !it->empty() && it->front().is_object())
        return std::move(it->front());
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
    AJOResult = reading([&] { return replyObject(memory_->text, kNoData, true); });
}

nlohmann::ordered_json TConnWS::PostServerArray(const std::string& AServerMethod, const std::string& AColecao,
                                                const nlohmann::ordered_json& AJsonArray)
{
    nlohmann::ordered_json reply;
    PostServerMaster(AServerMethod, AColecao, AJsonArray, reply);
    auto it = reply.find("result");
    if (it == reply.end() || !it->is_array() || it->empty() || !it->front().is_array())
        throw AppError(GetReply::kIncompleteReply);
    return std::move(it->front());
}

void TConnWS::selectServer(int host)
{
    FHostAtual = host;
    FServidor = std::string(TrimBlanks(host == 1 ? server1_ : server2_));
    FPorta = std::string(TrimBlanks(host == 1 ? port1_ : port2_));
    // The address is made of the host and the port alone, each checked: nothing else the row holds can
    // change where a request (with the server's credentials) goes.
    origin_ = ServerOrigin(FServidor, FPorta);
    originRefusal_.clear();
    if (origin_.empty() && !FServidor.empty())
        originRefusal_ = !IsServerHost(FServidor)
                             ? HostRefusal(host == 1 ? "Servidor Principal" : "Servidor Secundário")
                             : PortRefusal(host == 1 ? "Porta Principal" : "Porta Secundária");
}

bool TConnWS::testConnection(std::chrono::steady_clock::time_point until, std::size_t position)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    testLimitMs_ = static_cast<long>(left.count());
    try {
        GetServer(kServerClass, kConnectionTest);
        testLimitMs_ = 0;
        const auto first = memory_->reader.first();
        const bool ok = first.is_object() && JsonMemberText(first, "STATUS") == "OK";
        if (!ok)
            causes_[position] = {};
        return ok;
    } catch (const AppError& e) {
        testLimitMs_ = 0;
        if (std::string_view(e.what()) == kCredentialsRefused)
            throw;
        if (failure_ == Failure::Proxy)
            causes_[position] = {e.what(), e.detail()};
        else if (failure_ == Failure::ServerRefused)
            causes_[position] = {"O servidor " + origin_.substr(origin_.find("://") + 3) +
                                     " recusou a conexão ou não pôde ser alcançado.",
                                 e.detail()};
        else
            causes_[position] = {};
        return false;
    } catch (const std::exception&) {
        testLimitMs_ = 0;
        causes_[position] = {};
        return false;
    }
}

AppError TConnWS::ConnectionFailure(const std::string& text) const
{
    std::string shown = text;
    std::string detail;
    for (std::size_t i = 0; i < std::size(causes_); ++i) {
        const Cause& cause = causes_[i];
        if (cause.text.empty() || (i > 0 && cause.text == causes_[0].text))
            continue;
        shown += (shown == text ? ". " : " ") + cause.text;
        if (!cause.detail.empty())
            detail += (detail.empty() ? "" : "; ") + cause.detail;
    }
    return AppError(shown, detail);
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
        // The token rides in the requests' paths: the log never writes it.
        platform::LogFile::AddSecret(FToken);
        FDevice = q.asString("DEVICE");
        stored = static_cast<int>(q.asInt("HOSTATUAL"));
    }
    for (Cause& cause : causes_)
        cause = {};
    selectServer(stored == 1 ? 1 : 2);
    FHostAtual = stored;

    // The whole test, both servers, takes at most the stall time: a server that accepts the connection
    // and never answers is given up within it. The stored server has the first half of it, so that the
    // other is still tried; a refused connection fails at once and leaves room for every try.
    const auto start = std::chrono::steady_clock::now();
    const auto whole = std::chrono::milliseconds(std::max(timeouts_.stall, 1L));
    const auto firstUntil = start + whole / 2;
    const auto secondUntil = start + whole;

    // A server without an address (its host or port refused) is passed over, told by its field.
    const auto askable = [this](std::size_t position) {
        if (!origin_.empty())
            return true;
        causes_[position] = {originRefusal_, {}};
        return false;
    };
    for (int i = 0; askable(0) && i < kTriesPerServer && std::chrono::steady_clock::now() < firstUntil; ++i) {
        if (testConnection(firstUntil, 0))
            return true;
        if (cancelled_)
            throw AppError(kCancelled);
        std::this_thread::sleep_for(kPauseAfterFailure);
    }

    selectServer(stored == 1 ? 2 : 1);
    for (int i = 0; askable(1) && i < kTriesPerServer && std::chrono::steady_clock::now() < secondUntil; ++i) {
        if (testConnection(secondUntil, 1)) {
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

void ConectaServidor(TConnWS& client, TDMConn& db, const std::string& text)
{
    if (!client.Execute(db))
        throw client.ConnectionFailure(text);
}
