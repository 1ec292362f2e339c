#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>

namespace platform {

namespace {
constexpr int kTimeoutMs = 1000;
const QByteArray kRaise = QByteArrayLiteral("raise\n");
}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent, QString folder)
    : QObject(parent), name_(std::move(name)), folder_(folder.isEmpty() ? QDir::tempPath() : std::move(folder))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(name_ + QStringLiteral(".lock")));
    // Held for the whole run; a lock left by a copy that died is still recognised by its process id.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        notifyFirstCopy();
        return false;
    }
    // We hold the lock: any socket left by a copy that died is stale.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains(kRaise.trimmed()))
                    emit raiseRequested();
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    server_->listen(name_);
    return true;
}

void SingleInstance::notifyFirstCopy()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kTimeoutMs))
        return;
    socket.write(kRaise);
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
}

}  // namespace platform
