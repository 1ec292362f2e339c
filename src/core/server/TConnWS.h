#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/ReplyMeter.h"
#include "core/server/UrlPath.h"

class AppSettings;
class GetReply;
struct ReplyMemory;
class TConnWS;
class TDMConn;

// Breaks off the requests of every client attached to it, from any thread: those running end at once,
// and every later request of an attached client (or of one attached after the cancel) fails with
// TConnWS::kCancelled. A client detaches itself when it is freed.
class ClientCancel {
public:
    void Cancel();
    bool cancelled() const;

private:
    friend class TConnWS;
    void attach(TConnWS* client);
    void detach(TConnWS* client);

    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::vector<TConnWS*> clients_;
};

// CODSTATUS of a reply object as a whole number, however the server writes it: 100, 100.0, "100" and
// "100.0" all read 100 (the row reader, core/data/LinhaDados.h). An absent or blank member reads 0; a value
// that is no whole number ("abc") refuses the reply with "'abc' não é um valor inteiro válido (CODSTATUS)",
// so that nothing is marked from a reply that cannot be read.
std::int64_t StatusCodeOf(const nlohmann::ordered_json& reply);

// The application-server client: plain HTTP with JSON bodies over libcurl, basic authentication on every
// request of the application-server methods (none on the raw requests to a caller's address, such as the
// ERP's, even when that address begins with the application server's),
// and a choice between the primary and the secondary server of CSERVER.
//
// A client is made, chooses its server with Execute, is used for any number of requests and is freed.
// It owns one connection handle and is used by one thread at a time. The text of the last reply stays
// in the client (response()). Failures are AppError with the texts below; a transport failure reads as
// the text of its libcurl code (CurlFailure.h), libcurl's own words only in the detail. Addresses and
// bodies are never logged: some paths carry a password.
//
// Every request says it accepts replies compressed with gzip or deflate, and reads them. A redirect is
// followed by a GET only to the server and port it was sent to (the credentials go nowhere else): up to
// 10 of them, then the text of too many redirects; a redirect elsewhere fails with "O servidor redirecionou
// a requisição para outro servidor (scheme://host:port); o redirecionamento não foi seguido.". A POST never
// follows one: "O servidor redirecionou o envio para scheme://host:port; nada foi enviado.".
//
// Every reply is read within a bound on its size (ReplyMeter; the setting
// AppSettings::kServerMaxReplyMegabytes, 512 MB when absent), counted by what it inflates to, all its
// encodings decoded: a reply that passes it ends its transfer at once and fails with
// ReplyMeter::TooLarge, so that nothing is taken from it. A 401 or 403 of the application server fails
// with kCredentialsRefused, at once (its user and password will not change between tries).
//
// The proxy of a request is the one the environment names (EnvironmentProxy.h: http_proxy, no_proxy, …).
// A proxy that refuses the connection or cannot be reached, that does not answer or closes the connection
// without a reply, or that asks for authentication (407), is told as the proxy, with its address
// (scheme://host:port, never its user or password): "O proxy http://10.0.0.9:3128 recusou a conexão ou não
// pôde ser alcançado.", "O nome do proxy … não foi encontrado.", "O proxy … não respondeu.", "O proxy …
// fechou a conexão sem responder.", "O proxy … recusou a requisição: pede autenticação (HTTP 407).".
class TConnWS {
public:
    // Time-outs in milliseconds. The defaults are the program's; tests shorten them.
    struct Timeouts {
        long connectionTest = 10000;  // connect and response of the connection test
        long request = 900000000;     // connect and response of every other GET; response of a POST
        long postConnect = 60000;     // connect of a POST
        // Any request in which no byte moves either way for this long ends with "Sem resposta do
        // servidor há N s: a comunicação foi interrompida." (a large download that keeps moving is bound
        // only by the time-outs above). The setting AppSettings::kServerStallSeconds (whole seconds)
        // replaces it.
        long stall = 60000;
    };

    static constexpr const char* kServerClass = "TSMCOLETORKELM";
    static constexpr const char* kConnectionTest = "TESTECONECTION";
    // A request ended by Cancel, and every request of the client after it.
    static constexpr const char* kCancelled = "Comunicação com o servidor cancelada.";
    // A 401 or 403 of the application server.
    static constexpr const char* kCredentialsRefused =
        "O servidor recusou o usuário ou a senha do coletor (chaves \"server/user\" e \"server/password\" em "
        "ColetorKelm.ini).";
    // A failure text keeps at most this many characters of the reply's text (an HTML page, say).
    static constexpr std::size_t kFailureTextCharacters = 300;

    // Initialises libcurl once for the process. main() calls it before any thread starts; every client
    // calls it too, so a program that forgets still initialises it once.
    static void GlobalInit();

    // Credentials from the settings: the user (kServerUser, "ADMIN" when absent) and the password
    // (kServerPassword, no default: an application-server request without it fails with a clear text).
    explicit TConnWS(const AppSettings& settings);
    TConnWS(const AppSettings& settings, Timeouts timeouts);
    TConnWS();  // the program's settings
    ~TConnWS();
    TConnWS(const TConnWS&) = delete;
    TConnWS& operator=(const TConnWS&) = delete;

    // Chooses the server: up to 15 connection tests on the stored server (CSERVER.HOSTATUAL, NULL read as
    // 1), then up to 15 on the other, with 50 ms after each failed test; a success on the other server is
    // stored in HOSTATUAL (in a transaction; a failed update counts as a failed test). False when no
    // server answered (ConnectionFailure tells why). No CSERVER row: "Definições de Conexão não Informada!".
    // A server whose host is no host name or IP address alone, or whose port is no port (ServerAddress.h),
    // is never asked: no address is built from it. A connection test answered 401 or 403 fails at once
    // with kCredentialsRefused, neither server tried again.
    // The whole choice takes at most the stall time (Timeouts::stall): the stored server's tests stop at
    // half of it, the other's at its end, and a test never waits past that point. A server that accepts
    // and never answers is so given up within the stall time; refused connections fail at once and get
    // all their tries.
    bool Execute(TDMConn& db);
    // The failure of an Execute that found no server: the text, then the cause of each server's last
    // failed test when it is worth telling (each told once): a proxy's failure as it reads; a server that
    // refused the connection, "O servidor host:port recusou a conexão ou não pôde ser alcançado."; a server
    // never asked, the refusal of its field (ServerAddress.h). Their details go to the failure's detail.
    AppError ConnectionFailure(const std::string& text) const;

    // Ends the request running on another thread promptly, with the failure kCancelled, and makes every
    // later request of this client (Execute included) fail at once with the same text, until
    // ResetCancel. Safe to call from any thread, also when no request runs.
    void Cancel();
    void ResetCancel();
    bool cancelled() const { return cancelled_; }
    // Cancelled also with every client of the source (cancelled at once when the source already is).
    void AttachCancel(std::shared_ptr<ClientCancel> source);

    // GET of http://host:port/Kelm/rest/AServerMethod/AColecao/AParam with the status-record check
    // (GetReply). Status 204: "Não possui dadodos(" + AColecao + ")"; another status than 200: the STATUS
    // text when the reply is the server's own JSON with one, otherwise "O servidor respondeu com o erro "
    // + status + "." with at most the plain title of an HTML page after it; the whole reply
    // is the failure's detail, for the log. A request where nothing moves for the stall time (Timeouts::stall) fails
    // with "Sem resposta do servidor há N s: a comunicação foi interrompida.". The checked reply stays
    // in the client: reply().
    void GetServer(const std::string& AServerMethod, const std::string& AColecao, const UrlPath& AParam = {});
    // The same GET with the reply's text handed to onData as it arrives, piece by piece, instead of being
    // kept (a large download read in batches, ReplyBatches); only a reply of status 200 goes there, any
    // other is kept and fails as above. A failure thrown by onData ends the transfer and is thrown again
    // here. The client's reply() stays empty.
    void GetServerRows(const std::string& AServerMethod, const std::string& AColecao, const UrlPath& AParam,
                       const std::function<void(std::string_view)>& onData);
    // The raw GET on any base address, AURL/AServerMethod/AColecao/AParam, with an optional JSON body and
    // no status-record check. Another status than 200: "StatusCode " + status + " " + the start of the
    // reply text (kFailureTextCharacters characters, then "…"; shown as plain text).
    void GetServer(const std::string& AURL, const std::string& AServerMethod, const std::string& AColecao,
                   const UrlPath& AParam, const nlohmann::ordered_json* AJOArrayBody);
    // The raw GET of a whole address (query included) that the caller has built; a 204 reads
    // "Não possui dadodos()".
    void GetUrl(const std::string& url, const nlohmann::ordered_json* body);

    // POST of the array to http://host:port/Kelm/rest/AServerMethod/AColecao. A reply is read with the
    // texts of the GET: another status than 200 as there; a reply that is no valid UTF-8:
    // GetReply::kNotUtf8Reply; no JSON, JSON nested deeper than GetReply::kMaxDepth, or JSON that is no
    // object: GetReply::kUnreadableReply; a blank reply: "Nenhum dado encontrado.". An empty object or
    // array reads as an object without members (the send then tells it as any reply that lacks what it
    // reads). Returns the first element of the reply's "result" array when it is an object, otherwise the
    // reply object.
    nlohmann::ordered_json PostServer(const std::string& AServerMethod, const std::string& AColecao,
                                      const nlohmann::ordered_json& AJOArrayBody);
    // The raw POST on any base address, AURL + AServerMethod + "/" + AColecao, with the object body or the
    // array body (callers give one). Another status than 200 fails with the start of the reply text; a
    // reply that is no JSON object: "Requisição recusada."; an object without members: "Nenhum dado
    // encontrado.".
    nlohmann::ordered_json PostServer(const std::string& AURL, const std::string& AServerMethod,
                                      const std::string& AColecao, const nlohmann::ordered_json* AJOBody,
                                      const nlohmann::ordered_json* AJOArrayBody);
    // POST of the array to the chosen server; the reply object comes back in AJOResult (left empty when
    // the reply fails). The failures of PostServer.
    void PostServerMaster(const std::string& AServerMethod, const std::string& AColecao,
                          const nlohmann::ordered_json& AJsonArray, nlohmann::ordered_json& AJOResult);
    // PostServerMaster, then the first element of the reply's "result" array, itself an array; a reply
    // without one: GetReply::kIncompleteReply.
    nlohmann::ordered_json PostServerArray(const std::string& AServerMethod, const std::string& AColecao,
                                           const nlohmann::ordered_json& AJsonArray);

    // The text and HTTP status of the last reply.
    const std::string& response() const;
    // The last reply that passed the status-record check, parsed, for reading its data rows. The client
    // keeps its reader between requests, so reading a large reply again costs no new memory.
    const GetReply& reply() const;
    long statusCode() const { return status_; }
    // The bound of the replies and the count of the last reply's text held at once (ReplyMeter); a
    // streamed reply's batch reader counts its pending text on it (StreamTableRows).
    const ReplyMeter& replyMeter() const { return meter_; }
    ReplyMeter& replyMeter() { return meter_; }

    // The server in use and the values of CSERVER read by Execute.
    const std::string& servidor() const { return FServidor; }
    const std::string& porta() const { return FPorta; }
    int hostAtual() const { return FHostAtual; }
    const std::string& token() const { return FToken; }
    const std::string& device() const { return FDevice; }
    const std::string& usuario() const { return FUsuario; }
    const Timeouts& timeouts() const { return timeouts_; }

private:
    struct Handle;
    enum class Verb { Get, Post };
    // Whom a request goes to: only the application-server methods carry its credentials.
    enum class Peer { ApplicationServer, Other };

    void perform(Verb verb, const std::string& url, const std::string* body, long connectMs, long timeoutMs, Peer peer);
    void rawGet(const std::string& url, const std::string& colecao, const nlohmann::ordered_json* body, Peer peer);
    void rawPost(const std::string& url, const nlohmann::ordered_json& body, Peer peer);
    nlohmann::ordered_json postResult(const std::string& url, const nlohmann::ordered_json* AJOBody,
                                      const nlohmann::ordered_json* AJOArrayBody, Peer peer);
    std::string applicationBase() const;  // "http://host:port/Kelm/rest"; AppError when there is none
    // One connection test, given at most the time until `until`.
    bool testConnection(std::chrono::steady_clock::time_point until, std::size_t position);
    void selectServer(int host);

    // What the last transfer's failure was, for the causes of ConnectionFailure.
    enum class Failure { Other, ServerRefused, Proxy };
    // The cause of a server's last failed connection test; empty when none is worth telling.
    struct Cause {
        std::string text;
        std::string detail;
    };

    std::string FServidor;
    std::string FPorta;
    std::string FUser;
    std::string FPass;
    int FHostAtual = 1;
    std::string FToken;
    std::string FDevice;
    std::string FUsuario;
    std::string server1_, port1_, server2_, port2_;
    std::string origin_;         // "http://host:port" of the server in use; empty when it has none
    std::string originRefusal_;  // why it has none
    Cause causes_[2];            // of the server tested first and of the other
    Failure failure_ = Failure::Other;

    Timeouts timeouts_;
    std::unique_ptr<Handle> handle_;
    // The reply's text and reader, from the program's pool (ReplyMemory).
    std::unique_ptr<ReplyMemory> memory_;
    ReplyMeter meter_;
    long status_ = 0;
    std::string redirect_;  // where the last reply redirects to, when it is a redirect
    long testLimitMs_ = 0;  // while a connection test runs: the time it has left, when shorter
    std::atomic<bool> cancelled_{false};
    std::shared_ptr<ClientCancel> cancelSource_;
    // While GetServerRows runs: where the reply's text goes.
    const std::function<void(std::string_view)>* stream_ = nullptr;
};

// The connection test of a client made on the calling worker; when no server answers, the failure
// TConnWS::ConnectionFailure of the text ("Não foi possível realizar conexão" and its causes).
void ConectaServidor(TConnWS& client, TDMConn& db, const std::string& text = "Não foi possível realizar conexão");
