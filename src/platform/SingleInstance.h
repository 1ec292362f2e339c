#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// Keeps the program to a single running copy. The first copy holds a lock file named after the guard
// in the folder (the system's temporary folder unless one is given) and listens on a local socket of
// the same name; a later copy finds the lock taken, asks the first copy over the socket to raise its
// window, and gives up.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name = QStringLiteral("ColetorKelm"), QObject* parent = nullptr,
                            QString folder = QString());
    ~SingleInstance() override;

    // True when this is the first copy; false when another copy runs (it has been asked to raise itself).
    bool tryAcquire();

signals:
    // Another copy was started and asked this one to show its window.
    void raiseRequested();

private:
    void notifyFirstCopy();

    QString name_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace platform
