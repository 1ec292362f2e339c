#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace testsupport {

// The texts of the messages logged while alive, from any thread; the handler there was before comes back
// at the end. One at a time.
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle))
    {
        const std::lock_guard<std::mutex> lock(mutex());
        current() = this;
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        const std::lock_guard<std::mutex> lock(mutex());
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        const std::lock_guard<std::mutex> lock(mutex());
        return captured_;
    }
    bool has(const QString& part) const
    {
        for (const QString& l : lines())
            if (l.contains(part))
                return true;
        return false;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static LogCapture*& current()
    {
        static LogCapture* c = nullptr;
        return c;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        const std::lock_guard<std::mutex> lock(mutex());
        if (current())
            current()->captured_ << text;
    }

    QStringList captured_;
    QtMessageHandler previous_;
};

}  // namespace testsupport
