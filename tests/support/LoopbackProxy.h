#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A forward HTTP proxy on 127.0.0.1 (an ephemeral port), on its own thread, for the tests of a client that
// goes through one: it takes requests in absolute form ("GET http://127.0.0.1:port/path HTTP/1.1"), passes
// each on to that port of 127.0.0.1 (nothing else: another host is answered 403) in origin form, copies the
// reply back and closes the connection. Stop() closes it as a proxy that goes down does: the connections
// open are cut, and every later one is refused.
class LoopbackProxy {
public:
    LoopbackProxy();
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:port", as the environment names a proxy.
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Requests passed on so far.
    int relayed() const { return relayed_; }
    void Stop();

private:
    void acceptLoop();
    void serve(int client);

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> relayed_{0};
    std::thread acceptor_;
    std::vector<std::thread> workers_;  // touched by the accepting thread only, and by Stop after it
};

// The proxy variables of the environment, set for a test and put back as they were when it ends: every
// one of them is cleared first, so that only what the test sets counts.
class ProxyEnvironment {
public:
    ProxyEnvironment();
    ~ProxyEnvironment();
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

    void set(const char* name, const std::string& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
