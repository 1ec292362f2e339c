#include "support/ScriptedServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cctype>
#include <condition_variable>
#include <stdexcept>
#include <thread>

#include <zlib.h>

#include "core/data/Conversions.h"

namespace testsupport {

namespace {

// A target under this prefix must carry the credentials and is looked up by verb and method; any
// other target is looked up as a route and needs none.
const std::string kApplicationPrefix = "/Kelm/rest/";
const std::string kMethodPrefix = "/Kelm/rest/TSMCOLETORKELM/";

// Header names are compared with this, as HTTP ignores their case. The casts matter: tolower is
// undefined for a negative char.
bool equalNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "/Kelm/rest/TSMCOLETORKELM/Abc/1?x=2" gives "Abc". With neither "/" nor "?" after the name the
// whole rest is taken, and a target outside the prefix gives an empty name.
std::string methodOf(const std::string& target)
{
    if (target.compare(0, kMethodPrefix.size(), kMethodPrefix) != 0)
        return {};
    const std::string rest = target.substr(kMethodPrefix.size());
    return rest.substr(0, rest.find_first_of("/?"));
}

// httplib reads no body of a GET, and the ERP login is a GET with a body. So clients talk to a small
// relay in front of the httplib server: it reads each request whole, hands a GET with a body on as a
// POST marked with kVerbHeader (which the handler undoes), passes every other request on unchanged, and
// copies the reply back until the server closes the connection (one request a connection). Request
// bodies must come with a Content-Length (the client never sends chunked ones). Asked to keep the
// connections alive, the relay answers a reply of known length as kept alive and reads the client's next
// request on the same connection (each request still reaches the httplib server on a connection of its own).
const std::string kVerbHeader = "X-Scripted-Verb";
// A reply with this header is not relayed: the relay closes the client's connection without a byte.
const std::string kHangUpHeader = "X-Scripted-Hang-Up";

// Repeats until the whole block is taken, as send may accept only a part. MSG_NOSIGNAL makes a
// client that has gone a plain failure rather than a SIGPIPE that ends the program.
bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Where the value of a header starts in the head of a request or reply (its name given in lower case,
// with the colon); npos when the head has no such header.
std::size_t headerValue(const std::string& head, const std::string& name)
{
    // The first line is never looked at, since the search starts behind its CRLF. pos is at most
    // head.size() after the step of 2, so the subtraction below cannot wrap.
    for (std::size_t pos = head.find("\r\n"); pos != std::string::npos; pos = head.find("\r\n", pos)) {
        pos += 2;
        if (head.size() - pos >= name.size() && equalNoCase(head.substr(pos, name.size()), name))
            return pos + name.size();
    }
    return std::string::npos;
}

// A head without the header counts as a body of 0 bytes. strtoull skips the blank after the colon
// and stops at the CR.
std::size_t contentLength(const std::string& head)
{
    const std::size_t value = headerValue(head, "content-length:");
    return value == std::string::npos ? 0 : static_cast<std::size_t>(std::strtoull(head.c_str() + value, nullptr, 10));
}

// Runs one accepting thread and one thread for each client connection. Those threads and the owner
// share only the atomics while it runs; the sockets of a connection belong to the thread that
// serves it.
class Relay {
public:
    // Port 0 lets the system choose, and getsockname tells which it was. SO_REUSEADDR lets a test
    // bind a fixed port again soon after a former server used it. A failure closes the socket
    // here, since the destructor does not run when a constructor throws.
    Relay(int backendPort, int port) : backend_(backendPort)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 128) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            if (listen_ >= 0)
                ::close(listen_);
            throw std::runtime_error("scripted server: cannot bind to 127.0.0.1");
        }
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    // The accepting thread is joined first, so that nothing polls listen_ when it is closed and
    // workers_ no longer changes while it is walked. The workers see stop_ at their next poll,
    // within about 20 ms.
    ~Relay()
    {
        stop_ = true;
        acceptor_.join();
        ::close(listen_);
        for (auto& w : workers_)
            w.thread.join();
    }

    int port() const { return port_; }
    void keepAlive(bool on) { keepAlive_ = on; }
    // Counts client connections, not requests: a kept connection that carries three requests
    // counts once.
    int accepted() const { return accepted_; }

private:
    // Waits until fd can be read; false when stopping.
    bool waitReadable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        while (!stop_) {
            const int r = ::poll(&p, 1, 20);
            // Hang-ups and errors count as readable too; the recv that follows reports them as 0
            // or a negative value.
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

    // The flag is shared by the entry and its thread, so it stays where it is when the vector
    // moves its entries.
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // One thread a connection; finished ones are joined as new connections come, so a long-running
    // server keeps no dead threads.
    void acceptLoop()
    {
        while (waitReadable(listen_)) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++accepted_;
            // Each piece of a reply goes out at once, as it comes from the server.
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // A joinable std::thread must not be destroyed, so a finished worker is joined before
            // its entry goes. The join hardly waits, because setting the flag is the last step of
            // the thread.
            std::erase_if(workers_, [](Worker& w) {
                if (!*w.done)
                    return false;
                w.thread.join();
                return true;
            });
            auto done = std::make_shared<std::atomic<bool>>(false);
            workers_.push_back({std::thread([this, fd, done] {
                                    serve(fd);
                                    ::close(fd);
                                    *done = true;
                                }),
                                done});
        }
    }

    // Reads until the head and its announced body are there; false when the client closes first,
    // the read fails or the relay stops. With the head's end at 120 and a length of 30, total is
    // 120 + 4 + 30 = 154.
    bool readRequest(int fd, std::string& request)
    {
        char buf[65536];
        std::size_t headEnd = std::string::npos;
        std::size_t total = 0;
        while (headEnd == std::string::npos || request.size() < total) {
            if (!waitReadable(fd))
                return false;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            request.append(buf, static_cast<std::size_t>(n));
            // The search covers everything received, so a blank line split between two reads is
            // found. The + 2 keeps the line end of the last header.
            if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos)
                total = headEnd + 4 + contentLength(request.substr(0, headEnd + 2));
        }
        // "GET /a HTTP/1.1" with a body becomes "POST /a HTTP/1.1" followed by "X-Scripted-Verb:
        // GET". The header is inserted first, because the longer verb would move the position in
        // lineEnd by one.
        if (request.compare(0, 4, "GET ") == 0 && total > headEnd + 4) {
            const std::size_t lineEnd = request.find("\r\n");
            request.insert(lineEnd + 2, kVerbHeader + ": GET\r\n");
            request.replace(0, 3, "POST");
        }
        return true;
    }

    // The requests of one client connection: one while the connections are not kept alive, else each
    // that comes until the client or the server closes.
    void serve(int client)
    {
        while (relayOne(client)) {
        }
    }

    // One request on to the server and its reply back; true when the connection is kept for another.
    bool relayOne(int client)
    {
        std::string request;
        if (!readRequest(client, request))
            return false;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(backend_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // When the httplib server cannot be reached the client gets no reply, only the end of its
        // connection.
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            !sendAll(server, request.data(), request.size())) {
            if (server >= 0)
                ::close(server);
            return false;
        }
        // The reply's head first: a reply scripted to hang up goes no further.
        std::string reply;
        std::size_t headEnd = std::string::npos;
        while ((headEnd = reply.find("\r\n\r\n")) == std::string::npos) {
            char buf[65536];
            const ssize_t n = serverReadable(server, client) ? ::recv(server, buf, sizeof buf, 0) : -1;
            if (n <= 0) {
                // The server broke off, the client gave up or the relay is stopping, all before
                // the head was whole: what came so far is passed on and the connection ends.
                sendAll(client, reply.data(), reply.size());
                ::close(server);
                return false;
            }
            reply.append(buf, static_cast<std::size_t>(n));
        }
        const std::string head = reply.substr(0, headEnd + 2);
        // The colon makes the whole name match, not just the start of a longer one.
        if (headerValue(head, toLower(kHangUpHeader) + ":") != std::string::npos) {
            ::close(server);
            return false;
        }
        bool kept = false;
        // Read for each request, so a change of the setting also reaches connections already open.
        // Without it the reply goes out byte for byte as the server wrote it, and kept stays
        // false.
        if (keepAlive_) {
            kept = relayKeptReply(server, client, reply, headEnd);
        } else if (sendAll(client, reply.data(), reply.size())) {
            copyReply(server, client);
        }
        ::close(server);
        return kept;
    }

    static std::string toLower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // The reply of a kept connection, its head read already (up to headEnd, the start of its blank line):
    // the head with the connection kept alive, then its body of the length the head gives. A reply of no
    // given length, or one the server breaks off, ends the connection (false).
    bool relayKeptReply(int server, int client, const std::string& reply, std::size_t headEnd)
    {
        const std::string head = reply.substr(0, headEnd + 2);
        // Without a length only the close of the connection tells the client where the body ends,
        // so this connection cannot be kept.
        if (headerValue(head, "content-length:") == std::string::npos) {
            sendAll(client, reply.data(), reply.size());
            copyReply(server, client);
            return false;
        }
        const std::size_t total = headEnd + 4 + contentLength(head);
        std::string kept;
        // Copies the status line and the headers one by one and leaves out the server's own
        // Connection header, which would contradict the one added below.
        for (std::size_t pos = 0, next; (next = head.find("\r\n", pos)) != std::string::npos; pos = next + 2) {
            const std::string line = head.substr(pos, next - pos);
            if (!equalNoCase(line.substr(0, 11), "connection:"))
                kept += line + "\r\n";
        }
        kept += "Connection: keep-alive\r\n\r\n";
        // Part of the body may have come with the head. With headEnd 100 and a length of 50, total
        // is 154; if 120 bytes were read, 16 body bytes go out with the head and 34 are left to
        // copy. The min keeps bytes beyond the announced length out.
        const std::size_t received = std::min(reply.size(), total);
        kept.append(reply, headEnd + 4, received - (headEnd + 4));
        return sendAll(client, kept.data(), kept.size()) && copyReply(server, client, total - received);
    }

    // Waits until the server has something (or has closed); false when the relay stops first or the client
    // has given up.
    bool serverReadable(int server, int client)
    {
        // Both sockets are watched, so that a client that gives up during a long wait frees this
        // thread without the server having to answer.
        pollfd p[2] = {{server, POLLIN, 0}, {client, POLLIN, 0}};
        while (!stop_) {
            const int r = ::poll(p, 2, 20);
            if (r < 0 && errno != EINTR)
                return false;
            if (r <= 0)
                continue;
            // Readable can mean closed or that more bytes came. The peek tells which and leaves
            // the bytes for the next readRequest: 0 or an error means the client is gone. A client
            // that shuts down only its sending side counts as gone too.
            if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                char c;
                if (::recv(client, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                    return false;
            }
            if (p[0].revents & (POLLIN | POLLHUP | POLLERR))
                return true;
        }
        return false;
    }

    // Copies the reply on to the client until the server closes or, with a length, until that many bytes
    // went; a client that gives up ends the copy. True when the whole length went.
    bool copyReply(int server, int client, std::size_t length = std::string::npos)
    {
        char buf[65536];
        std::size_t sent = 0;
        // With the default length the loop runs until a side closes or the relay stops, and the
        // result is then false. With a real length no read asks for more than what is left, and a
        // length of 0 succeeds at once.
        while (sent < length && serverReadable(server, client)) {
            const ssize_t n = ::recv(server, buf, std::min(sizeof buf, length - sent), 0);
            if (n <= 0 || !sendAll(client, buf, static_cast<std::size_t>(n)))
                break;
            sent += static_cast<std::size_t>(n);
        }
        return sent == length;
    }

    int backend_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> keepAlive_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::vector<Worker> workers_;  // touched by the accepting thread only, and by the destructor after it
};

// Replies are shared, not copied, between the script and the requests that send them.
using SharedReply = std::shared_ptr<const ScriptedReply>;

// The replies for one verb and method, or for one route, with the place reached in them.
struct Script {
    explicit Script(std::vector<ScriptedReply> list)
    {
        for (auto& r : list)
            replies.push_back(std::make_shared<const ScriptedReply>(std::move(r)));
    }

    std::vector<SharedReply> replies;
    std::size_t next = 0;

    // Hands out the replies in order and then repeats the last: A and B come as A, B, B, B. The
    // list must not be empty, or size() - 1 would wrap. The caller holds the server's mutex, as
    // next is changed here.
    SharedReply take()
    {
        SharedReply r = replies[std::min(next, replies.size() - 1)];
        if (next < replies.size())
            ++next;
        return r;
    }
};

}  // namespace

// The first header of that name wins. A missing header and an empty one both give an empty text;
// hasHeader tells them apart.
std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (equalNoCase(key, name))
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return equalNoCase(h.first, name); });
}

ScriptedReply ScriptedReply::json(const nlohmann::ordered_json& value, int status)
{
    ScriptedReply r;
    r.status = status;
    r.body = value.dump();
    return r;
}

// Adds the closing status row behind the data: [{"A":1}] is sent as
// [{"A":1},{"STATUS":"OK","CODSTATUS":"0"}].
ScriptedReply ScriptedReply::rows(const nlohmann::ordered_json& dataRows)
{
    nlohmann::ordered_json all = dataRows;
    all.push_back({{"STATUS", "OK"}, {"CODSTATUS", "0"}});
    return json(all);
}

ScriptedReply ScriptedReply::text(const std::string& text, int status)
{
    ScriptedReply r;
    r.status = status;
    r.body = text;
    r.contentType = "text/plain";
    return r;
}

ScriptedReply ScriptedReply::withStatus(int status, const std::string& text)
{
    return ScriptedReply::text(text, status);
}

// The handler announces the full length, sends half of the body and ends the connection.
ScriptedReply ScriptedReply::dropped()
{
    ScriptedReply r = rows();
    r.drop = true;
    return r;
}

// Like dropped(), but after the first half the connection stays open and silent until the client
// gives up or the server stops.
ScriptedReply ScriptedReply::stalled()
{
    ScriptedReply r = rows(nlohmann::ordered_json::array({{{"CODIGO", "PARADO NO MEIO"}}}));
    r.stall = true;
    return r;
}

ScriptedReply ScriptedReply::redirect(int status, const std::string& location)
{
    ScriptedReply r = text("Movido", status);
    r.headers.emplace_back("Location", location);
    return r;
}

// The handler turns this flag into kHangUpHeader, on which the relay closes the client's
// connection.
ScriptedReply ScriptedReply::hungUp()
{
    ScriptedReply r;
    r.hangUp = true;
    return r;
}

// nested(2, false) gives [{"x":[[]]},{"STATUS":"OK","CODSTATUS":"0"}]. The body is put together as
// text, so no JSON value of that depth has to be built here.
ScriptedReply ScriptedReply::nested(std::size_t levels, bool send)
{
    std::string deep(levels, '[');
    deep.append(levels, ']');
    ScriptedReply r;
    r.body = send ? R"({"result":[{"STATUS":"OK","CODSTATUS":"100","x":)" + deep + "}]}"
                  : R"([{"x":)" + deep + R"(},{"STATUS":"OK","CODSTATUS":"0"}])";
    return r;
}

// Returns a packed copy and leaves this reply as it is.
ScriptedReply ScriptedReply::compressed(const std::string& encoding) const
{
    // gzip wraps the deflate stream in its own header and trailer; "deflate" is the zlib format.
    const int windowBits = encoding == "gzip" ? 15 + 16 : 15;
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("scripted server: zlib");
    // deflateBound gives the largest size the packed body can have, so a single deflate call with
    // Z_FINISH is enough; anything but Z_STREAM_END is a failure.
    std::string out(deflateBound(&z, static_cast<uLong>(body.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("scripted server: zlib");
    ScriptedReply r = *this;
    r.body = std::move(out);
    // Encodings are listed in the order applied, as HTTP wants them:
    // compressed("deflate").compressed("gzip") is sent with "deflate, gzip".
    const auto applied = std::find_if(r.headers.begin(), r.headers.end(),
                                      [](const auto& h) { return equalNoCase(h.first, "Content-Encoding"); });
    if (applied != r.headers.end())
        applied->second += ", " + encoding;
    else
        r.headers.emplace_back("Content-Encoding", encoding);
    return r;
}

// Packs the text followed by that many spaces, piece by piece, so that the unpacked body is never
// held in memory.
ScriptedReply ScriptedReply::gzipBomb(const std::string& text, std::size_t blanks)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("scripted server: zlib");
    std::string out;
    char piece[1 << 16];
    const std::string spaces(std::size_t{1} << 20, ' ');
    // A piece filled to its end may mean that more output is waiting, so deflate is called again
    // until it leaves room. Such an extra call may find nothing to do and return Z_BUF_ERROR,
    // which is harmless; hence only Z_STREAM_ERROR is checked.
    const auto put = [&](const char* data, std::size_t size, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(size);
        do {
            z.next_out = reinterpret_cast<Bytef*>(piece);
            z.avail_out = sizeof piece;
            if (deflate(&z, flush) == Z_STREAM_ERROR)
                throw std::runtime_error("scripted server: zlib");
            out.append(piece, sizeof piece - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
    };
    put(text.data(), text.size(), Z_NO_FLUSH);
    // One block of 1 MiB is used again and again: 2.5 MiB of blanks go in as 1, 1 and 0.5 MiB.
    for (std::size_t left = blanks; left > 0;) {
        const std::size_t n = std::min(left, spaces.size());
        put(spaces.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    // Without this call the data zlib still holds and the gzip trailer would be missing.
    put(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    ScriptedReply r;
    r.body = std::move(out);
    r.headers.emplace_back("Content-Encoding", "gzip");
    return r;
}

ScriptedReply ScriptedReply::trickled(std::chrono::milliseconds pause) const
{
    ScriptedReply r = *this;
    r.trickle = pause;
    return r;
}

ScriptedReply ScriptedReply::after(std::chrono::milliseconds wait) const
{
    ScriptedReply r = *this;
    r.delay = wait;
    return r;
}

// The reply holds the gate's shared state, not the ReplyGate itself, so the state outlives the
// gate object if a reply still waits on it.
ScriptedReply ScriptedReply::heldBy(const ReplyGate& g) const
{
    ScriptedReply r = *this;
    r.gate = g.state();
    return r;
}

// Shared by a ReplyGate, the replies it holds and the handlers waiting on it; its mutex guards
// both open and waiting.
struct ReplyGate::State {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int waiting = 0;
};

ReplyGate::ReplyGate() : state_(std::make_shared<State>()) {}

// A gate stays open: all the replies waiting are let go and later ones pass at once. The lock is
// given back before the notification, so the woken threads need not wait for it.
void ReplyGate::open()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->open = true;
    }
    state_->opened.notify_all();
}

// True while at least one handler waits at the gate, so a test can make sure that its request has
// arrived before it goes on.
bool ReplyGate::holding() const
{
    std::lock_guard lock(state_->mutex);
    return state_->waiting > 0;
}

class ScriptedServer::Impl {
public:
    Impl(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password)) {}

    httplib::Server server;
    std::thread thread;
    std::unique_ptr<Relay> relay;

    // Guards the members from stopping down to requests. wake is notified when stopping is set,
    // and the delayed, trickled and stalled replies wait on it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Script> scripts;
    Fallback fallback;
    std::shared_ptr<ReplyGate::State> holdAll;
    std::vector<RecordedRequest> requests;

    void handle(const httplib::Request& req, httplib::Response& res)
    {
        RecordedRequest rec;
        // Undoes the relay's change of verb, and the marker header is left out below, so that the
        // test sees the request as the client sent it.
        rec.verb = req.has_header(kVerbHeader) ? req.get_header_value(kVerbHeader) : req.method;
        rec.target = req.target;
        rec.serverMethod = methodOf(req.target);
        for (const auto& [key, value] : req.headers)
            if (!equalNoCase(key, kVerbHeader))
                rec.headers.emplace_back(key, value);
        rec.body = req.body;

        SharedReply reply;
        bool authorised = true;
        Fallback fallbackNow;
        std::shared_ptr<ReplyGate::State> holdNow;
        {
            // Recording and choosing happen in one locked step, so requests arriving together each
            // take their own turn of a script. The fallback and the gate are copied, because the
            // lock must be free before the fallback runs and before any wait.
            std::lock_guard lock(mutex);
            requests.push_back(rec);
            const bool application = req.target.compare(0, kApplicationPrefix.size(), kApplicationPrefix) == 0;
            if (application) {
                authorised = authorisedBy(rec.header("Authorization"));
                // The turn is taken whether or not the credentials match, so a refused request
                // also moves its script on.
                if (auto it = scripts.find(rec.verb + " " + rec.serverMethod); it != scripts.end())
                    reply = it->second.take();
            } else if (auto it = scripts.find("ROUTE " + rec.verb + " " + req.path); it != scripts.end()) {
                // The key uses the path without the query; the "ROUTE " in front keeps it apart
                // from the keys made of verb and method.
                reply = it->second.take();
            }
            fallbackNow = fallback;
            holdNow = holdAll;
        }
        // A refusal goes out at once, ahead of the fallback, the delays and the gates.
        if (!authorised) {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"Kelm\"");
            res.set_content("Não autorizado", "text/plain");
            return;
        }
        // Asked only when no script matches. As the lock is free it may call the server's own
        // methods, but httplib serves requests on several threads, so it can run more than once at
        // a time.
        if (!reply && fallbackNow) {
            if (auto fromFallback = fallbackNow(rec))
                reply = std::make_shared<const ScriptedReply>(std::move(*fromFallback));
        }
        if (!reply) {
            res.status = 404;
            res.set_content("Sem resposta roteirizada", "text/plain");
            return;
        }
        // Other requests go on meanwhile, since the wait releases the lock; a stopping server cuts
        // the delay short.
        if (reply->delay.count() > 0) {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, reply->delay, [this] { return stopping; });
        }
        if (reply->gate)
            waitForGate(*reply->gate);
        // This is the gate as it stood when the request came: holdEvery(nullptr) does not free a
        // reply already waiting, opening the gate does.
        if (holdNow)
            waitForGate(*holdNow);
        if (reply->hangUp) {
            res.status = 200;
            res.set_header(kHangUpHeader, "1");
            return;
        }
        res.status = reply->status;
        for (const auto& [name, value] : reply->headers)
            res.set_header(name, value);
        const std::size_t size = reply->body.size();
        if (reply->stall) {
            // httplib announces the full size and calls the provider after handle has returned,
            // which is why the reply is captured by value. Returning false makes it end the
            // connection with the body unfinished.
            res.set_content_provider(size, reply->contentType,
                                     [this, reply](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0 && !sink.write(reply->body.data(), reply->body.size() / 2))
                                             return false;
                                         std::unique_lock lock(mutex);
                                         wake.wait(lock, [this] { return stopping; });
                                         return false;
                                     });
            return;
        }
        if (reply->trickle.count() > 0 && size > 0) {
            // Rounded up, so that a piece is never empty: if kTricklePieces were 4, a body of 10
            // bytes would go as 3, 3, 3 and 1.
            const std::size_t piece = (size + ScriptedReply::kTricklePieces - 1) / ScriptedReply::kTricklePieces;
            res.set_content_provider(
                size, reply->contentType, [this, reply, piece](size_t offset, size_t, httplib::DataSink& sink) {
                    {
                        // httplib calls again with the next offset until the whole size is
                        // written, so this pause comes before each piece, the first one too.
                        std::unique_lock lock(mutex);
                        if (wake.wait_for(lock, reply->trickle, [this] { return stopping; }))
                            return false;
                    }
                    return sink.write(reply->body.data() + offset, std::min(piece, reply->body.size() - offset));
                });
            return;
        }
        if (reply->drop) {
            res.set_content_provider(size, reply->contentType, [reply](size_t, size_t, httplib::DataSink& sink) {
                sink.write(reply->body.data(), reply->body.size() / 2);
                return false;
            });
            return;
        }
        if (size == 0) {
            res.set_content("", reply->contentType);
            return;
        }
        // The body is sent straight from the shared reply, which the capture keeps alive even if
        // the test replaces the script meanwhile.
        res.set_content_provider(
            size, reply->contentType, [reply](size_t offset, size_t length, httplib::DataSink& sink) {
                sink.write(reply->body.data() + offset, std::min(length, reply->body.size() - offset));
                return true;
            });
    }

private:
    // The gate has its own lock; the server's stop is looked at between short waits, as a stopping server
    // does not know the gates its replies wait on.
    void waitForGate(ReplyGate::State& gate)
    {
        // isStopping locks the server's mutex while the gate's is held, so code holding the
        // server's mutex must not lock a gate: the opposite order could deadlock.
        std::unique_lock lock(gate.mutex);
        ++gate.waiting;
        while (!gate.open && !isStopping())
            gate.opened.wait_for(lock, std::chrono::milliseconds(10));
        --gate.waiting;
    }

    // Must not be called with the mutex held, as std::mutex cannot be locked twice by one thread.
    bool isStopping() const
    {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // User "a" with password "b" must come as "Basic YTpi", which decodes to "a:b". A missing
    // header arrives here as an empty text and is refused.
    bool authorisedBy(const std::string& header) const
    {
        const std::string prefix = "Basic ";
        if (header.compare(0, prefix.size(), prefix) != 0)
            return false;
        return Base64Decode(header.substr(prefix.size())) == user_ + ":" + password_;
    }

    std::string user_;
    std::string password_;
};

// port is the one clients connect to, with 0 for any free one; the httplib server behind takes a
// free port of its own.
ScriptedServer::ScriptedServer(std::string user, std::string password, int port)
    : impl_(std::make_unique<Impl>(std::move(user), std::move(password)))
{
    auto& server = impl_->server;
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
    server.Get(".*", handler);
    server.Post(".*", handler);
    // One request a connection: a client left idle never holds the server's shutdown.
    server.set_keep_alive_max_count(1);
    // The head and the body of a reply go out as written, not held for the relay's acknowledgement.
    server.set_tcp_nodelay(true);
    // 256 MiB; httplib refuses a larger request body.
    server.set_payload_max_length(256u << 20);
    const int backend = server.bind_to_any_port("127.0.0.1");
    if (backend <= 0)
        throw std::runtime_error("scripted server: cannot bind to 127.0.0.1");
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // The relay's first request must find the server running, and so must a stop() in the failure
    // path below.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
        impl_->relay = std::make_unique<Relay>(backend, port);
    } catch (...) {
        // The destructor does not run when the constructor throws, and destroying a thread still
        // joinable would end the program.
        server.stop();
        impl_->thread.join();
        throw;
    }
    port_ = impl_->relay->port();
}

ScriptedServer::~ScriptedServer()
{
    {
        // Set under the lock, so that a handler between its check of stopping and its wait cannot
        // miss the notification.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    // The relay goes first, so no new request reaches the httplib server while that one stops.
    impl_->relay.reset();
    impl_->server.stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

void ScriptedServer::keepConnectionsAlive(bool on) { impl_->relay->keepAlive(on); }

int ScriptedServer::connectionsAccepted() const { return impl_->relay->accepted(); }

void ScriptedServer::onGet(const std::string& method, ScriptedReply reply)
{
    onGet(method, std::vector<ScriptedReply>{std::move(reply)});
}

void ScriptedServer::onGet(const std::string& method, std::vector<ScriptedReply> replies)
{
    // Script::take needs at least one reply to repeat.
    if (replies.empty())
        throw std::invalid_argument("scripted server: no replies");
    std::lock_guard lock(impl_->mutex);
    // A new script replaces the old one and starts at its first reply; a request that has taken a
    // reply already keeps it.
    impl_->scripts.insert_or_assign("GET " + method, Script(std::move(replies)));
}

void ScriptedServer::onPost(const std::string& method, ScriptedReply reply)
{
    onPost(method, std::vector<ScriptedReply>{std::move(reply)});
}

void ScriptedServer::onPost(const std::string& method, std::vector<ScriptedReply> replies)
{
    if (replies.empty())
        throw std::invalid_argument("scripted server: no replies");
    std::lock_guard lock(impl_->mutex);
    // GET and POST scripts of one method stand side by side. A GET with a body is found under GET,
    // as the handler restores the verb before the lookup.
    impl_->scripts.insert_or_assign("POST " + method, Script(std::move(replies)));
}

// The path is given without a query. One under kApplicationPrefix is not looked up here, as such
// targets go by method.
void ScriptedServer::onRoute(const std::string& verb, const std::string& path, ScriptedReply reply)
{
    std::lock_guard lock(impl_->mutex);
    impl_->scripts.insert_or_assign("ROUTE " + verb + " " + path, Script({std::move(reply)}));
}

void ScriptedServer::setFallback(Fallback fallback)
{
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(fallback);
}

// Applies to requests that arrive from now on; null ends the holding for later ones.
void ScriptedServer::holdEvery(const ReplyGate* gate)
{
    std::lock_guard lock(impl_->mutex);
    impl_->holdAll = gate ? gate->state() : nullptr;
}

// Gives a copy, so the caller can walk it while further requests are recorded.
std::vector<RecordedRequest> ScriptedServer::requests() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::vector<RecordedRequest> ScriptedServer::requests(const std::string& method) const
{
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> out;
    for (const auto& r : impl_->requests)
        if (r.serverMethod == method)
            out.push_back(r);
    return out;
}

// Forgets only the record: the scripts keep the place they have reached.
void ScriptedServer::clearRequests()
{
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

}  // namespace testsupport
