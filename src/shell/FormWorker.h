#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <exception>
#include <functional>

class QWidget;

// The application object: an exception that escapes an event handler reaches a plain message with its
// text, as the platform's default display would show it, instead of ending the program.
class ColetorApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows a text in the platform's plain message dialog, without blocking the caller.
void ShowPlainMessage(QWidget* parent, const QString& text);

// Runs an event handler; an exception it raises reaches a plain message instead of leaving the slot.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);

// The text of an exception as the operator sees it.
QString ExceptionText(std::exception_ptr failure);

// Runs a function on the main thread and waits for it (at once when already there).
void RunOnMainThread(const std::function<void()>& fn);

// The worker pattern of a form: one worker at a time, its continuations, and the termination handler.
//
// start() shows the form's wait overlay, runs the body on a new thread and, back on the main thread,
// TerminateGERAL: a failure goes to the form's failure display (a plain message unless the form sets
// another) and skips ProcTerminate; otherwise ProcTerminate runs (its own failure reaches a plain
// message); ProcFinally runs after every end; last the overlay is hidden and both continuations cleared.
class FormWorker : public QObject {
    Q_OBJECT
public:
    using Overlay = std::function<void(const QString& waitText)>;
    using FailureDisplay = std::function<void(const QString& text)>;

    explicit FormWorker(QWidget* form);
    ~FormWorker() override;

    std::function<void()> ProcTerminate;
    std::function<void()> ProcFinally;
    std::function<void()> ProcExcept;

    void setOverlay(Overlay show, std::function<void()> hide);
    void setFailureDisplay(FailureDisplay display);

    void start(const QString& waitText, std::function<void()> body);
    bool running() const { return !FThread.isNull(); }
    QWidget* form() const { return form_; }

signals:
    // TerminateGERAL has finished.
    void ended();

private:
    void TerminateGERAL(std::exception_ptr failure);

    QWidget* form_;
    QPointer<QThread> FThread;
    Overlay showOverlay_;
    std::function<void()> hideOverlay_;
    FailureDisplay failureDisplay_;
    unsigned generation_ = 0;
};
