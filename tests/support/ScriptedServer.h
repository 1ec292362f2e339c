#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One request as the scripted server received it.
struct RecordedRequest {
    std::string verb;          // "GET", "POST"
    std::string target;        // path and query exactly as sent, not decoded
    std::string serverMethod;  // for /Kelm/rest/TSMCOLETORKELM/<method>...: the method; empty otherwise
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of a header (names compared without regard to case); empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

// A latch a test opens to let the replies it holds go out. A reply `heldBy(gate)` waits until the test calls
// `open()` (or the server stops), so a request stays in flight for exactly as long as the test needs it to,
// however slow the machine.
class ReplyGate {
public:
    ReplyGate();
    void open();
    // Whether a held reply has reached the gate and waits there now.
    bool holding() const;

    struct State;
    std::shared_ptr<State> state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// What the server answers to one request.
struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};    // waits this long before answering
    bool drop = false;                     // sends the headers and half the body, then closes the connection
    bool stall = false;                    // sends the headers and half the body, then nothing until the server stops
    std::chrono::milliseconds trickle{0};  // sends the body in kTricklePieces pieces with this pause before each
    std::shared_ptr<ReplyGate::State> gate{};                    // waits for the gate to open before answering
    std::vector<std::pair<std::string, std::string>> headers{};  // more headers of the reply
    bool hangUp = false;                                         // closes the connection without a byte of reply

    // A JSON reply.
    static ScriptedReply json(const nlohmann::ordered_json& value, int status = 200);
    // A GET reply of the application server: the data rows, then the status record
    // {"STATUS":"OK","CODSTATUS":"0"}.
    static ScriptedReply rows(const nlohmann::ordered_json& dataRows = nlohmann::ordered_json::array());
    // A reply that is no JSON.
    static ScriptedReply text(const std::string& text, int status = 200);
    // A bare status with an optional text body.
    static ScriptedReply withStatus(int status, const std::string& text = {});
    // A connection closed in the middle of the reply: the head announces the whole length, half the body
    // comes.
    static ScriptedReply dropped();
    // A redirect (301, 302, 303, 307, 308) to the address, with a short text body.
    static ScriptedReply redirect(int status, const std::string& location);
    // A connection closed with no reply at all.
    static ScriptedReply hungUp();
    // A reply whose member "x" is arrays nested `levels` deep: a send's {"result":[{STATUS OK, CODSTATUS
    // 100, x}]} or a GET's [{x}, status OK].
    static ScriptedReply nested(std::size_t levels, bool send);
    // The same reply, its body compressed as "gzip" or "deflate", with its Content-Encoding; a body
    // compressed already is compressed once more, its encodings listed in the order they were applied
    // ("gzip, gzip").
    ScriptedReply compressed(const std::string& encoding) const;
    // A reply whose text is `text` and then `blanks` blanks, its body compressed as "gzip" piece by piece
    // (the blanks are never held whole): about a thousandth of what it inflates to.
    static ScriptedReply gzipBomb(const std::string& text, std::size_t blanks);
    // A server that stops in the middle of the reply: the headers (with the whole length) and half the
    // body go out, then nothing more while the connection stays open, until the server is destroyed.
    static ScriptedReply stalled();
    // The same reply, its body sent slowly: in kTricklePieces pieces, each after the pause.
    static constexpr int kTricklePieces = 8;
    ScriptedReply trickled(std::chrono::milliseconds pause) const;
    // The same reply, sent after a delay (longer than a client's time-out makes a silent server).
    ScriptedReply after(std::chrono::milliseconds wait) const;
    // The same reply, sent once the gate opens.
    ScriptedReply heldBy(const ReplyGate& gate) const;
};

// An HTTP server on 127.0.0.1 (an ephemeral port unless one is given), on its own thread, that plays the
// application server for tests: it answers each request from a script, records every request, and
// checks the basic authentication of the application-server paths (/Kelm/rest/...), refusing a wrong
// or missing one with 401. Other paths (an ERP's, say) are answered without authentication.
class ScriptedServer {
public:
    // Answers a request that no script names; nothing means 404.
    using Fallback = std::function<std::optional<ScriptedReply>(const RecordedRequest&)>;

    ScriptedServer(std::string user, std::string password, int port = 0);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string host() const { return "127.0.0.1"; }
    int port() const { return port_; }
    std::string portText() const { return std::to_string(port_); }

    // Every GET (POST) of the application-server method answers this. A list of replies is used in order,
    // its last one repeating.
    void onGet(const std::string& method, ScriptedReply reply);
    void onGet(const std::string& method, std::vector<ScriptedReply> replies);
    void onPost(const std::string& method, ScriptedReply reply);
    void onPost(const std::string& method, std::vector<ScriptedReply> replies);
    // Every request of this verb to this exact path (query aside), without authentication.
    void onRoute(const std::string& verb, const std::string& path, ScriptedReply reply);
    void setFallback(Fallback fallback);
    // Every reply from now on also waits for the gate (a closed one holds every request in flight until
    // the test opens it); null lets them go as scripted again.
    void holdEvery(const ReplyGate* gate);

    // Keeps each client's connection open for its next request, as an HTTP/1.1 server does, where by default
    // every reply closes its connection.
    void keepConnectionsAlive(bool on);
    // The connections clients have opened so far.
    int connectionsAccepted() const;

    // Requests received so far, all or those of one application-server method.
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& method) const;
    void clearRequests();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testsupport
