#pragma once

// How a test waits: for a condition, with a deadline long enough for a busy machine, never for a time.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <functional>
#include <string>

namespace testsupport {

// The deadline of a wait: what a slow or busy machine may need, far beyond what a quiet one takes.
constexpr int kWaitMs = 20000;

// Runs the event loop (deferred deletions included) until done() holds or the time (ms) is up; false
// when it never held.
inline bool waitUntil(const std::function<bool()>& done, int ms = kWaitMs)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);  // a poll's breath: the worker threads get the core
    }
    return true;
}

// The same as an assertion: ASSERT_TRUE(waitFor("the keyboard shown", [&] { ... })) says what never came.
inline ::testing::AssertionResult waitFor(const std::string& what, const std::function<bool()>& done, int ms = kWaitMs)
{
    if (waitUntil(done, ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << ms << " ms for " << what;
}

// Whether no animation under the object runs (a sheet sliding in, a block's height changing).
inline bool noAnimationRuns(const QObject* root)
{
    if (!root)
        return true;
    for (const QAbstractAnimation* a : root->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running)
            return false;
    return true;
}

namespace detail {

// Counts the events the application delivers, timers aside, and notes when the marker arrives.
class EventCounter : public QObject {
public:
    static QEvent::Type marker()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    int others = 0;
    bool arrived = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == this && event->type() == marker())
            arrived = true;
        else if (event->type() != QEvent::Timer && event->type() != QEvent::ZeroTimerEvent)
            ++others;
        return false;
    }
};

}  // namespace detail

// Lets what is queued run to its end, deferred deletions included: the event loop goes round until one
// round delivers nothing but its own marker (timers aside, which come at a time, not from a queue), at
// most `rounds` rounds. It takes no time of its own; what a test then expects comes from a wait or holds
// at once.
inline void runQueued(int rounds = 50)
{
    detail::EventCounter counter;
    qApp->installEventFilter(&counter);
    for (int i = 0; i < rounds; ++i) {
        counter.others = 0;
        counter.arrived = false;
        QCoreApplication::postEvent(&counter, new QEvent(detail::EventCounter::marker()), Qt::LowEventPriority);
        while (!counter.arrived) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (counter.others == 0)
            break;
    }
    qApp->removeEventFilter(&counter);
}

}  // namespace testsupport
