/*
 * Runs a real FTP server as a child process for tests, bound to the loopback address and serving a
 * given folder to one user. The constructor repeats start(), which takes a free port, launches
 * pyftpdlib on it and polls until the server greets. Construction thus ends with a server that
 * answers or with an exception. The destructor kills the process, so the server lasts as long as
 * the object.
 */
#include "FtpServer.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Whether an FTP server greets on the port.
bool greets(int port)
{
    // A successful connect alone would accept any listener, so the first three bytes must be 220,
    // the FTP code for a ready service. The fourth byte of the buffer stays zero and ends the
    // string.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a = loopback(port);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (ok) {
        char greeting[4] = {};
        ok = ::recv(fd, greeting, 3, MSG_WAITALL) == 3 && std::string(greeting) == "220";
    }
    ::close(fd);
    return ok;
}

}  // namespace

int freeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    // Port 0 lets the system choose, and getsockname then tells which port it gave. The socket is
    // closed on return, so the port is free but not reserved.
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

FtpServer::FtpServer(const std::filesystem::path& root, std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password))
{
    // Another program may take the port between the probe and the server's start: then try again.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (start(root))
            return;
    throw std::runtime_error("the FTP server did not start");
}

bool FtpServer::start(const std::filesystem::path& root)
{
    port_ = freeLocalPort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited Python settings could make the system interpreter load modules from elsewhere.
    env.remove(QStringLiteral("PYTHONPATH"));
    env.remove(QStringLiteral("PYTHONHOME"));
    process_.setProcessEnvironment(env);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-d"),
                    QString::fromStdString(root.string()), QStringLiteral("-u"), QString::fromStdString(user_),
                    QStringLiteral("-P"), QString::fromStdString(password_)});
    // Thrown instead of returning false, because another port would not help if the program cannot
    // be launched.
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("/usr/bin/python3 -m pyftpdlib could not be started");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        // An early exit, as when the port was taken, ends the wait at once and lets the
        // constructor try another port.
        if (process_.state() == QProcess::NotRunning)
            return false;
        if (greets(port_))
            return true;
        QThread::msleep(50);  // a poll for the greeting, within the 15 s deadline
    }
    // The process must have ended before the next attempt starts process_ again.
    process_.kill();
    process_.waitForFinished();
    return false;
}

FtpServer::~FtpServer()
{
    process_.kill();
    process_.waitForFinished(5000);
}

}  // namespace testsupport
