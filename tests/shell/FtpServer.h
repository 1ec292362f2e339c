#pragma once

#include <QProcess>

#include <filesystem>
#include <string>

namespace testsupport {

// A real FTP server on 127.0.0.1 for the update's tests: Debian's pyftpdlib, run by /usr/bin/python3 on a
// free ephemeral port, serving a folder read-only to one account. It listens when the constructor returns
// and is stopped with the object.
class FtpServer {
public:
    FtpServer(const std::filesystem::path& root, std::string user, std::string password);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:port", as the update host setting holds it.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }

private:
    bool start(const std::filesystem::path& root);

    std::string user_;
    std::string password_;
    int port_ = 0;
    QProcess process_;
};

// A port on 127.0.0.1 that nothing listens on right now.
int freeLocalPort();

}  // namespace testsupport
