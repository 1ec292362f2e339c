#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QSoundEffect;
class QWidget;
class TKelmShowMessage;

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

// How a form shows the text of a worker that failed.
enum class FalhaWorker {
    MensagemSimples,  // the platform's plain message
    Validacao,        // the message box "VALIDAÇÃO" with the cleaned text; its OK runs ProcExcept
    ToastVermelho,    // a red toast at the top with the failure sound
};

// The worker pattern of a form: one worker at a time, its continuations, and the termination handler.
//
// start() refuses a second start while a worker runs. Otherwise it shows the form's wait overlay, runs
// the body on a new thread and, back on the main thread, TerminateGERAL: a failure goes to the form's
// failure display and skips ProcTerminate; otherwise ProcTerminate runs (its own failure reaches a plain
// message); ProcFinally runs after every end; last the overlay is hidden and ProcTerminate and
// ProcFinally are cleared. ProcExcept is kept for the failure display that asks for it (the "VALIDAÇÃO"
// box runs it from its OK and clears it).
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
    // One of the built-in displays; the toast plays its sound on the player (none: silent).
    void setFailureDisplay(FalhaWorker kind, QSoundEffect* player = nullptr);

    // False, and nothing happens, while a worker of this form runs.
    bool start(const QString& waitText, std::function<void()> body);
    bool running() const { return !FThread.isNull(); }
    QWidget* form() const { return form_; }

    // The request a body is waiting on can be broken off from the main thread: the body registers how
    // (for instance its client's Cancel) for as long as it runs; cancel() calls it, once.
    void setCancel(std::function<void()> cancel);
    void cancel();

    // The "VALIDAÇÃO" box of the last failure, while it exists.
    TKelmShowMessage* caixaValidacao() const;

signals:
    // TerminateGERAL has finished.
    void ended();

private:
    void TerminateGERAL(std::exception_ptr failure);
    void MostraValidacao(const QString& text);

    QWidget* form_;
    QPointer<QThread> FThread;
    Overlay showOverlay_;
    std::function<void()> hideOverlay_;
    FailureDisplay failureDisplay_;
    std::unique_ptr<TKelmShowMessage> FKelmShowMessage;
    std::mutex cancelMutex_;
    std::function<void()> cancel_;
    unsigned generation_ = 0;
};

// While alive, lets the form's worker break off a request of the running body (registered on the worker
// given, cleared when the guard goes).
class CancelGuard {
public:
    CancelGuard(FormWorker* worker, std::function<void()> cancel);
    ~CancelGuard();
    CancelGuard(const CancelGuard&) = delete;
    CancelGuard& operator=(const CancelGuard&) = delete;

private:
    FormWorker* worker_;
};
