/*
 * Relays HTTP requests between loopback sockets, and clears and restores the proxy variables of
 * the process environment. An accepting thread gives each connection a worker thread, which reads
 * one whole request, turns its absolute target into a path, sends it to the named local port and
 * copies the reply back. The waits for connections and data are polls of 20 ms, so the shared
 * atomic stop flag is noticed soon after it is set. The workers are joined only once the accepting
 * thread has ended.
 */
#include "support/LoopbackProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

// send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL turns a peer
// that has closed into a false result; without it SIGPIPE would end the test program.
bool proxySend(int fd, const char* data, std::size_t size)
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

bool proxySend(int fd, const std::string& text) { return proxySend(fd, text.data(), text.size()); }

// The length a request's head gives its body (0 when it gives none).
std::size_t proxiedBodyLength(const std::string& head)
{
    // Each header line starts just after a CRLF, so the request line is skipped. In "POST /
    // HTTP/1.1\r\nContent-Length: 5\r\n" the first CRLF is at 15, the name is compared from 17,
    // and strtoull reads from 32, skips the blank and gives 5.
    for (std::size_t pos = head.find("\r\n"); pos != std::string::npos; pos = head.find("\r\n", pos)) {
        pos += 2;
        static const std::string name = "content-length:";
        if (head.size() - pos < name.size())
            break;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = static_cast<char>(std::tolower(static_cast<unsigned char>(head[pos + i]))) == name[i];
        if (same)
            return static_cast<std::size_t>(std::strtoull(head.c_str() + pos + name.size(), nullptr, 10));
    }
    return 0;
}

}  // namespace

LoopbackProxy::LoopbackProxy()
{
    // The address keeps port 0, so the system picks a free port, which getsockname then reads
    // back.
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 64) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (listen_ >= 0)
            ::close(listen_);
        throw std::runtime_error("loopback proxy: cannot bind to 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackProxy::~LoopbackProxy() { Stop(); }

void LoopbackProxy::Stop()
{
    // A second call, such as the destructor's after a Stop() in the test, returns here: a thread
    // can be joined only once.
    if (stop_.exchange(true))
        return;
    // Joined first, as until then this thread still polls listen_ and may add to workers_.
    acceptor_.join();
    ::close(listen_);
    for (auto& w : workers_)
        w.join();
}

void LoopbackProxy::acceptLoop()
{
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0)
            continue;
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackProxy::serve(int client)
{
    // Waits for fd to be readable; false once the proxy stops.
    const auto readable = [this](int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_) {
            const int r = ::poll(&p, 1, 20);
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR)
                return false;
        }
        return false;
    };
    std::string request;
    std::size_t headEnd = std::string::npos;
    char buf[65536];
    // The first condition holds until the blank line has come, the second until the body is whole:
    // with headEnd 50 and a length of 5, that is 50 + 4 + 5 = 59 bytes.
    while (headEnd == std::string::npos ||
           request.size() < headEnd + 4 + proxiedBodyLength(request.substr(0, headEnd + 2))) {
        if (!readable(client))
            return;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos)
            headEnd = request.find("\r\n\r\n");
    }
    // "VERB http://127.0.0.1:port/path HTTP/1.1": only the proxy's own machine is reached.
    const std::size_t verbEnd = request.find(' ');
    const std::string prefix = "http://127.0.0.1:";
    if (verbEnd == std::string::npos || request.compare(verbEnd + 1, prefix.size(), prefix) != 0) {
        proxySend(client, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    const std::size_t portStart = verbEnd + 1 + prefix.size();
    const std::size_t pathStart = request.find('/', portStart);
    const int target = std::atoi(request.substr(portStart, pathStart - portStart).c_str());
    request.erase(verbEnd + 1, pathStart - (verbEnd + 1));

    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(target));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        !proxySend(server, request)) {
        if (server >= 0)
            ::close(server);
        proxySend(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    // Counted before any of the reply is copied, so a client that has its reply finds its request
    // in relayed().
    ++relayed_;
    // The reply, until the server closes (it closes after each reply) or the proxy stops.
    while (readable(server)) {
        const ssize_t n = ::recv(server, buf, sizeof buf, 0);
        if (n <= 0 || !proxySend(client, buf, static_cast<std::size_t>(n)))
            break;
    }
    ::close(server);
}

namespace {

const char* const kProxyVariableNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                           "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

}  // namespace

ProxyEnvironment::ProxyEnvironment()
{
    for (const char* name : kProxyVariableNames) {
        const char* value = std::getenv(name);
        // The value is copied before the variable is removed. An unset variable is kept as
        // nullopt, apart from one set to an empty text.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
}

ProxyEnvironment::~ProxyEnvironment()
{
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

// Replaces a value set before. Only the names in kProxyVariableNames are put back at the end.
void ProxyEnvironment::set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

}  // namespace testsupport
