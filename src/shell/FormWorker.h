#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <exception>
#include <functional>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class ClientCancel;
class TSom;
class QWidget;
class TKelmShowMessage;

// The application object: the program's own start, also of the programs that draw its pages. It names
// the application and sets the program's look (estilo::Aplica) before the first widget exists. Handlers
// run guarded (through the one hook of toolkit/Tratador.h, and the worker's continuations); an exception
// that still reaches the event loop is stopped here and logged only, so it never ends the program and
// shows nothing that could outlive the main window.
class ColetorApplication : public QApplication {
public:
    ColetorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs the one guard of handlers (toolkit/Tratador.h: a control's signal connected by LigaGuardado,
// an option of a sheet, a button of a box, a screen's timer, a tap on a list, an event filter's tap): a
// failure is shown by ExecutaGuardado for the form the handler was given for when that form has a worker of
// its own (a lookup, the main form), else as the error of the screen it stands on (the screen shown in
// its window, for the sheets and boxes that stand on the main window). Every form's worker installs it;
// calling it again changes nothing. Main thread only.
void InstalaGuardaDosTratadores();

// Shows a text in the program's message box (TKelmShowMessage, headed "ATENÇÃO", one OK) over the
// parent's window, without blocking the caller; the box (object name "PlainMessage", a child of that
// window) goes with its OK or with the window. With no parent it stands in the active window, else in a
// window on screen; with no window at all the text goes to the log only.
void MostraMensagemSimples(QWidget* parent, const QString& text);

// The guard under that hook and under the worker's continuations (the screens' handlers go through the
// hook, never here): no exception leaves the handler. A failure is logged and shown as the error of the
// screen the parent lies on (the failure display of that screen's worker, FormWorker::MostraFalha; when
// that display fails itself, its failure goes to a plain message); a parent on no screen shows it in a
// plain message over its window; no parent: logged only.
void ExecutaGuardado(QWidget* parent, const std::function<void()>& handler) noexcept;

// The text of an exception as the operator sees it: a Portuguese sentence that says what failed. The
// system's AppError shows its own text; a library's exception (a reply that is no JSON, a file error)
// shows what could not be done, and the library's own text, with an AppError's detail, goes to the log.
QString ExceptionText(std::exception_ptr failure);

// Runs a function on the main thread and waits for it (at once when already there). Called from a form's
// worker whose form is going away, it does not wait for a main thread that waits for the worker: the
// function is dropped and the call fails with "Operação interrompida: a tela foi fechada.".
void RunOnMainThread(const std::function<void()>& fn);

// How a form shows the text of a worker that failed.
enum class FalhaWorker {
    MensagemSimples,  // the plain message (MostraMensagemSimples)
    Validacao,        // the message box "VALIDAÇÃO" with the cleaned text; its OK runs ProcExcept
    ToastVermelho,    // a red toast at the top with the failure sound
};

// The worker pattern of a form: one worker at a time, its continuations, and the termination handler.
//
// start() refuses a second start while a worker runs. Otherwise it takes the run's continuations
// (ProcTerminate, ProcFinally, ProcExcept: given together, only there), runs the body on a new thread,
// shows the form's wait overlay (the body started first, so that it never waits for the overlay) and,
// back on the main thread, TerminateGERAL: a failure goes to the form's failure display and skips
// ProcTerminate; otherwise ProcTerminate runs (its own failure reaches a plain message); ProcFinally runs
// after every end; last the overlay is hidden. ProcTerminate and ProcFinally are cleared as the run ends,
// before they run. ProcExcept is kept for the failure display that asks for it (the "VALIDAÇÃO" box runs
// it from its OK and clears it) until the next start.
class FormWorker : public QObject {
    Q_OBJECT
public:
    using Overlay = std::function<void(const QString& waitText)>;
    using FailureDisplay = std::function<void(const QString& text)>;

    explicit FormWorker(QWidget* form);
    ~FormWorker() override;

    void setOverlay(Overlay show, std::function<void()> hide);
    void setFailureDisplay(FailureDisplay display);
    // One of the built-in displays; the toast plays its sound on the player (none: silent).
    void setFailureDisplay(FalhaWorker kind, TSom* player = nullptr);
    // Shows a failure as this form shows its worker's failures (nothing while the program is closing).
    void MostraFalha(const QString& text);

    // False, and nothing happens, while a worker of this form runs. Else the body starts with its
    // continuations: `procTerminate` after a normal end, `procFinally` after every end, `procExcept` from
    // the OK of the "VALIDAÇÃO" box of its failure. Refused because the program is closing, it starts
    // nothing and drops the ProcExcept an earlier run left: nothing continues any more.
    bool start(const QString& waitText, std::function<void()> body, std::function<void()> procTerminate = {},
               std::function<void()> procFinally = {}, std::function<void()> procExcept = {});
    bool running() const { return !FThread.isNull(); }
    QWidget* form() const { return form_; }

    // The requests a body is waiting on can be broken off from the main thread: the body registers how
    // (its clients' Cancel, through CancelGuard) for as long as it waits; cancel() calls each once, and a
    // registration after it (a client made after the cancel) is cancelled at once. A new start clears it.
    void cancel();
    bool cancelled() const;

    // The program is closing: every form's worker is cancelled, no worker starts any more, and a worker
    // that ends shows no failure and runs no ProcTerminate (ProcFinally still runs).
    static void EncerraTodos();
    static bool Encerrando();
    // A new main form: workers start again.
    static void RetomaTodos();
    // Some worker of any form still runs.
    static bool AlgumRodando();
    // Every worker that runs, for waiting on their ends.
    static std::vector<FormWorker*> Rodando();

    // The "VALIDAÇÃO" box of the last failure, while it exists.
    TKelmShowMessage* caixaValidacao() const;

    // Whether each continuation is still held (for the tests; only start sets them).
    bool temProcTerminate() const { return static_cast<bool>(ProcTerminate); }
    bool temProcFinally() const { return static_cast<bool>(ProcFinally); }
    bool temProcExcept() const { return static_cast<bool>(ProcExcept); }

signals:
    // TerminateGERAL has finished.
    void ended();

public:
    // The state of one run shared with its thread: the cancel registrations and whether the form still
    // waits for the main thread's calls.
    struct Execucao;

private:
    friend class CancelGuard;
    void TerminateGERAL(std::exception_ptr failure);
    void MostraValidacao(const QString& text);

    QWidget* form_;
    // The continuations of the run, set by start only.
    std::function<void()> ProcTerminate;
    std::function<void()> ProcFinally;
    std::function<void()> ProcExcept;
    QPointer<QThread> FThread;
    Overlay showOverlay_;
    std::function<void()> hideOverlay_;
    FailureDisplay failureDisplay_;
    std::unique_ptr<TKelmShowMessage> FKelmShowMessage;
    std::shared_ptr<Execucao> execucao_;
    unsigned generation_ = 0;
};

// The cancel of the form's worker running on this thread, for the server clients the body makes (null
// off a worker): closing the screen or the program breaks off their requests.
std::shared_ptr<ClientCancel> CancelamentoDoWorker();

// While alive, lets the form's worker break off a request of the running body (registered on the worker
// given, beside any other guard of the body, cleared when the guard goes). Made after the worker was
// cancelled, it cancels at once.
class CancelGuard {
public:
    CancelGuard(FormWorker* worker, std::function<void()> cancel);
    ~CancelGuard();
    CancelGuard(const CancelGuard&) = delete;
    CancelGuard& operator=(const CancelGuard&) = delete;

private:
    std::shared_ptr<FormWorker::Execucao> execucao_;
    int id_ = 0;
};
