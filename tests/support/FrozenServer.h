#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A server process that is stopped, as the network sees it: a socket on 127.0.0.1 (ephemeral port) that
// accepts every connection and never answers; the connections stay open until the server goes. With
// `dropAtOnce` it closes each connection as soon as it is accepted instead (a server that takes the
// connection and refuses to talk). Counts the connections it has accepted.
class FrozenServer {
public:
    explicit FrozenServer(bool dropAtOnce = false) : dropAtOnce_(dropAtOnce)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0)
            throw std::runtime_error("socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            ::close(listener_);
            throw std::runtime_error("bind/listen");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~FrozenServer()
    {
        stop_ = true;
        thread_.join();
        for (int fd : open_)
            ::close(fd);
        ::close(listener_);
    }

    FrozenServer(const FrozenServer&) = delete;
    FrozenServer& operator=(const FrozenServer&) = delete;

    std::string host() const { return "127.0.0.1"; }
    std::string portText() const { return std::to_string(port_); }
    int accepted() const { return accepted_; }

    // A port on 127.0.0.1 where nothing listens: a connection to it is refused at once.
    static std::string RefusedPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        ::close(fd);
        return std::to_string(ntohs(address.sin_port));
    }

private:
    void run()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++accepted_;
            if (dropAtOnce_)
                ::close(fd);
            else
                open_.push_back(fd);
        }
    }

    bool dropAtOnce_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> open_;  // touched by the server's thread only, until it has ended
    std::thread thread_;
};

}  // namespace testsupport
