#include "shell/FormWorker.h"

#include "shell/Estilo.h"

#include <QCoreApplication>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Som.h"
#include "toolkit/Tratador.h"

namespace {

const char* const kFormGone = "Operação interrompida: a tela foi fechada.";

// The workers of every form, on the main thread.
std::vector<FormWorker*>& workers()
{
    static std::vector<FormWorker*> all;
    return all;
}

bool closing = false;

// The "VALIDAÇÃO" display, told from a screen's own displays by its type.
struct ValidacaoDisplay {
    std::function<void(const QString&)> show;
    void operator()(const QString& text) const { show(text); }
};

}  // namespace

struct FormWorker::Execucao {
    std::mutex mutex;
    bool cancelled = false;
    // The form no longer waits for the main thread's calls of this run (it is being destroyed).
    bool abandoned = false;
    std::condition_variable changed;
    int nextId = 0;
    std::map<int, std::function<void()>> cancels;
    // Every server client made on the run's thread.
    std::shared_ptr<ClientCancel> clients = std::make_shared<ClientCancel>();
};

namespace {

// The run of the form's worker on this thread, when it is one.
thread_local std::shared_ptr<FormWorker::Execucao> currentRun;

}  // namespace

ColetorApplication::ColetorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("ColetorKelm"));
    // The program's look, before the first box or form.
    estilo::Aplica();
    InstalaGuardaDosTratadores();
}

bool ColetorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Last net only: every handler runs guarded (ExecutaGuardado) where it is connected, so an exception
        // here has already crossed Qt's frames. It is logged, and the event counts as handled; nothing is
        // shown from here (a box made with no window would outlive the main window).
        const QString text = ExceptionText(std::current_exception());
        qWarning("Exceção fora de um tratador protegido (%s): %s", receiver ? receiver->metaObject()->className() : "-",
                 qUtf8Printable(text));
        return true;
    }
}

namespace {

// The window a message with no widget of its own is shown in: the active one, else a window on screen.
QWidget* janelaDaMensagem()
{
    if (QWidget* ativa = QApplication::activeWindow())
        return ativa;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window)
            return w;
    return nullptr;
}

}  // namespace

void MostraMensagemSimples(QWidget* parent, const QString& text)
{
    // Inside a window, never a window of its own: it goes with the window it stands in and never keeps
    // the program alive after the main window has closed.
    QWidget* janela = parent ? parent->window() : janelaDaMensagem();
    if (!janela) {
        qWarning("Mensagem sem janela para mostrá-la: %s", qUtf8Printable(text));
        return;
    }
    auto* caixa = new TKelmShowMessage(janela);
    caixa->setObjectName(QStringLiteral("PlainMessage"));
    QPointer<TKelmShowMessage> self(caixa);
    caixa->KelmShowmsg(janela, QStringLiteral("ATENÇÃO"), text, {mbOk}, {QStringLiteral("OK")}, {[self] {
                           if (self)
                               self->deleteLater();
                       }});
}

QString ExceptionText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const AppError& e) {
        if (!e.detail().empty())
            qWarning("%s (%s)", e.what(), e.detail().c_str());
        // A refusal with no text of its own is a server's status record without one: never a box that
        // says nothing.
        if (QString::fromUtf8(e.what()).trimmed().isEmpty())
            return QString::fromUtf8(GetReply::kNoStatusReply);
        return QString::fromUtf8(e.what());
    } catch (const nlohmann::json::exception& e) {
        qWarning("JSON: %s", e.what());
        return QStringLiteral("Os dados recebidos não puderam ser lidos: não estão no formato esperado.");
    } catch (const std::filesystem::filesystem_error& e) {
        qWarning("Arquivo: %s", e.what());
        return QStringLiteral("Um arquivo local não pôde ser aberto ou gravado.");
    } catch (const std::bad_alloc&) {
        qWarning("Memória insuficiente");
        return QStringLiteral("Memória insuficiente para concluir a operação.");
    } catch (const std::exception& e) {
        qWarning("Falha interna: %s", e.what());
        return QStringLiteral("A operação não pôde ser concluída por uma falha interna (registrada no log).");
    } catch (...) {
        qWarning("Falha interna sem descrição");
        return QStringLiteral("Erro desconhecido.");
    }
}

namespace {

// The worker of the screen the widget lies on: the nearest form up its parents that has one.
FormWorker* workerOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent())
        if (auto* worker = o->findChild<FormWorker*>(QString(), Qt::FindDirectChildrenOnly))
            return worker;
    return nullptr;
}

}  // namespace

void ExecutaGuardado(QWidget* parent, const std::function<void()>& handler) noexcept
{
    try {
        handler();
        return;
    } catch (...) {
        try {
            QString text = ExceptionText(std::current_exception());
            qWarning("Falha de um tratador: %s", qUtf8Printable(text));
            if (FormWorker* worker = workerOf(parent)) {
                try {
                    worker->MostraFalha(text);
                    return;
                } catch (...) {
                    // The screen's display failed itself (a sound that cannot be written, say): its
                    // failure goes to a plain message over the screen.
                    text = ExceptionText(std::current_exception());
                    qWarning("Falha ao mostrar a falha de um tratador: %s", qUtf8Printable(text));
                }
            }
            if (parent)
                MostraMensagemSimples(parent, text);
        } catch (...) {
            // Nothing can be shown (no memory, say): what is logged above is all that is left.
            qWarning("Falha ao mostrar a falha de um tratador");
        }
    }
}

namespace {

// The widget a handler's failure is shown from: a form with a worker of its own given itself (a lookup,
// the main form) shows it itself; else the control's own screen, else the screen shown in its window (a
// sheet or box that stands on the main window belongs to it), else the control itself. A screen is told
// by its class's name: the screens' base stands above this runtime.
bool ehTela(const QObject* o) { return o->inherits("TTelaOperacao"); }

QWidget* telaDoContexto(QObject* contexto)
{
    QObject* o = contexto;
    while (o && !o->isWidgetType())
        o = o->parent();
    auto* widget = static_cast<QWidget*>(o);
    if (!widget)
        return nullptr;
    if (widget->findChild<FormWorker*>(QString(), Qt::FindDirectChildrenOnly))
        return widget;
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (ehTela(w))
            return w;
    for (QWidget* tela : widget->window()->findChildren<QWidget*>())
        if (ehTela(tela) && tela->isVisible())
            return tela;
    return widget;
}

}  // namespace

void InstalaGuardaDosTratadores()
{
    toolkit::InstalaGuarda([](QObject* contexto, const std::function<void()>& tratador) noexcept {
        ExecutaGuardado(telaDoContexto(contexto), tratador);
    });
}

void RunOnMainThread(const std::function<void()>& fn)
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    // Not a blocking queued call: the wait below also ends when the form that runs this worker is being
    // destroyed and waits for the worker itself.
    struct Call {
        std::mutex mutex;
        bool started = false;
        bool done = false;
        bool dropped = false;
        std::exception_ptr failure;
        std::condition_variable finished;
    };
    auto call = std::make_shared<Call>();
    std::shared_ptr<FormWorker::Execucao> run = currentRun;
    QMetaObject::invokeMethod(
        app,
        [call, fn] {
            {
                std::lock_guard lock(call->mutex);
                if (call->dropped)
                    return;
                call->started = true;
            }
            std::exception_ptr failure;
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard lock(call->mutex);
            call->failure = failure;
            call->done = true;
            call->finished.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(call->mutex);
    for (;;) {
        if (call->done)
            break;
        if (run && !call->started) {
            bool abandoned;
            {
                std::lock_guard runLock(run->mutex);
                abandoned = run->abandoned;
            }
            if (abandoned) {
                call->dropped = true;
                throw AppError(kFormGone);
            }
        }
        call->finished.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (call->failure)
        std::rethrow_exception(call->failure);
}

FormWorker::FormWorker(QWidget* form) : QObject(form), form_(form), execucao_(std::make_shared<Execucao>())
{
    // The handlers of the form's controls show their failures on it.
    InstalaGuardaDosTratadores();
    setFailureDisplay(FalhaWorker::MensagemSimples);
    workers().push_back(this);
}

FormWorker::~FormWorker()
{
    std::erase(workers(), this);
    // A form never goes while its worker still runs on its data; a request it waits on is broken off, and
    // a call of the body that waits for the main thread (which waits here) is dropped.
    if (FThread) {
        {
            std::lock_guard lock(execucao_->mutex);
            execucao_->abandoned = true;
        }
        cancel();
        FThread->wait();
        delete FThread.data();
    }
}

void FormWorker::EncerraTodos()
{
    closing = true;
    for (FormWorker* w : workers())
        if (w->running())
            w->cancel();
}

bool FormWorker::Encerrando() { return closing; }

void FormWorker::RetomaTodos() { closing = false; }

bool FormWorker::AlgumRodando() { return !Rodando().empty(); }

std::vector<FormWorker*> FormWorker::Rodando()
{
    std::vector<FormWorker*> running;
    for (FormWorker* w : workers())
        if (w->running())
            running.push_back(w);
    return running;
}

void FormWorker::setOverlay(Overlay show, std::function<void()> hide)
{
    showOverlay_ = std::move(show);
    hideOverlay_ = std::move(hide);
}

void FormWorker::setFailureDisplay(FailureDisplay display) { failureDisplay_ = std::move(display); }

void FormWorker::setFailureDisplay(FalhaWorker kind, TSom* player)
{
    switch (kind) {
    case FalhaWorker::MensagemSimples:
        failureDisplay_ = [this](const QString& text) { MostraMensagemSimples(form_, text); };
        break;
    case FalhaWorker::Validacao:
        failureDisplay_ = ValidacaoDisplay{[this](const QString& text) { MostraValidacao(text); }};
        break;
    case FalhaWorker::ToastVermelho:
        failureDisplay_ = [this, player = QPointer<TSom>(player)](const QString& text) {
            TLoading::ToastMessage(form_->window(), text, Qt::AlignBottom, player.data(), TTipoSireneKelm::qUnsuccess,
                                   estilo::kFundoAvisoFalha, 0xFFFFFFFF, 4);
        };
        break;
    }
}

void FormWorker::MostraValidacao(const QString& text)
{
    // The box of an earlier failure gives way to this one.
    FKelmShowMessage = std::make_unique<TKelmShowMessage>();
    FKelmShowMessage->KelmShowmsg(form_->window(), QStringLiteral("VALIDAÇÃO"), LimpaMensagemErro(text), {mbOk},
                                  {QStringLiteral("OK")}, {[this] {
                                      if (auto except = std::exchange(ProcExcept, {}))
                                          ExecutaGuardado(form_, except);
                                  }});
}

void FormWorker::MostraFalha(const QString& text)
{
    if (closing || !failureDisplay_)
        return;
    if (failureDisplay_.target<ValidacaoDisplay>()) {
        // The same box, but a handler's failure has no ProcExcept of its own: its OK runs none (one left
        // by an earlier worker stays for that worker's box).
        FKelmShowMessage = std::make_unique<TKelmShowMessage>();
        FKelmShowMessage->KelmShowmsg(form_->window(), QStringLiteral("VALIDAÇÃO"), LimpaMensagemErro(text), {mbOk},
                                      {QStringLiteral("OK")}, {[] {}});
        return;
    }
    failureDisplay_(text);
}

TKelmShowMessage* FormWorker::caixaValidacao() const
{
    return FKelmShowMessage && FKelmShowMessage->FVisible() ? FKelmShowMessage.get() : nullptr;
}

bool FormWorker::start(const QString& waitText, std::function<void()> body, std::function<void()> procTerminate,
                       std::function<void()> procFinally, std::function<void()> procExcept)
{
    if (running())
        return false;
    if (closing) {
        ProcExcept = nullptr;
        return false;
    }
    ProcTerminate = std::move(procTerminate);
    ProcFinally = std::move(procFinally);
    ProcExcept = std::move(procExcept);
    ++generation_;
    execucao_ = std::make_shared<Execucao>();
    auto failure = std::make_shared<std::exception_ptr>();
    QThread* thread = QThread::create([body = std::move(body), failure, run = execucao_] {
        currentRun = run;
        try {
            body();
        } catch (...) {
            *failure = std::current_exception();
        }
        currentRun.reset();
    });
    FThread = thread;
    connect(thread, &QThread::finished, this, [this, thread, failure] {
        if (FThread == thread)
            FThread = nullptr;
        thread->deleteLater();
        TerminateGERAL(*failure);
    });
    thread->start();
    // The overlay goes up while the body already runs (its request on the way): the body never waits for
    // it, and its end is handled on this thread, after this.
    if (showOverlay_)
        showOverlay_(waitText);
    return true;
}

void FormWorker::cancel()
{
    std::shared_ptr<Execucao> run = execucao_;
    std::map<int, std::function<void()>> cancels;
    {
        std::lock_guard lock(run->mutex);
        run->cancelled = true;
        cancels.swap(run->cancels);
    }
    for (auto& [id, c] : cancels)
        c();
    run->clients->Cancel();
}

std::shared_ptr<ClientCancel> CancelamentoDoWorker() { return currentRun ? currentRun->clients : nullptr; }

bool FormWorker::cancelled() const
{
    std::lock_guard lock(execucao_->mutex);
    return execucao_->cancelled;
}

CancelGuard::CancelGuard(FormWorker* worker, std::function<void()> cancel)
    : execucao_(currentRun ? currentRun : (worker ? worker->execucao_ : nullptr))
{
    if (!execucao_ || !cancel)
        return;
    std::unique_lock lock(execucao_->mutex);
    if (execucao_->cancelled) {
        lock.unlock();
        cancel();
        return;
    }
    id_ = ++execucao_->nextId;
    execucao_->cancels[id_] = std::move(cancel);
}

CancelGuard::~CancelGuard()
{
    if (!execucao_ || id_ == 0)
        return;
    std::lock_guard lock(execucao_->mutex);
    execucao_->cancels.erase(id_);
}

void FormWorker::TerminateGERAL(std::exception_ptr failure)
{
    const unsigned generation = generation_;
    // Taken out first: a continuation may set up the next worker.
    auto terminate = std::exchange(ProcTerminate, {});
    auto finally = std::exchange(ProcFinally, {});

    if (closing) {
        // The program is closing: nothing more is shown or continued.
    } else if (failure) {
        // A display that fails itself (a toast whose sound cannot be written, say) still leaves the
        // overlay to be hidden.
        if (failureDisplay_)
            ExecutaGuardado(form_, [&] { failureDisplay_(ExceptionText(failure)); });
    } else if (terminate) {
        ExecutaGuardado(form_, terminate);
    }
    if (finally)
        ExecutaGuardado(form_, finally);

    // A continuation that started another worker keeps that worker's overlay up.
    if (generation == generation_ && hideOverlay_)
        ExecutaGuardado(form_, hideOverlay_);
    emit ended();
}
