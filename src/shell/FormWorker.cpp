#include "shell/FormWorker.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSoundEffect>
#include <QWidget>

#include <memory>

#include "platform/AppError.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"

bool ColetorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        auto* widget = qobject_cast<QWidget*>(receiver);
        ShowPlainMessage(widget ? widget->window() : activeWindow(), ExceptionText(std::current_exception()));
        return true;
    }
}

void ShowPlainMessage(QWidget* parent, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), text, QMessageBox::NoButton, parent ? parent->window() : nullptr);
    box->setObjectName(QStringLiteral("PlainMessage"));
    // Plain text: a server's HTML error page is shown as it came, never rendered.
    box->setTextFormat(Qt::PlainText);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QString ExceptionText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void RunGuarded(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        ShowPlainMessage(parent, ExceptionText(std::current_exception()));
    }
}

void RunOnMainThread(const std::function<void()>& fn)
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

FormWorker::FormWorker(QWidget* form) : QObject(form), form_(form)
{
    setFailureDisplay(FalhaWorker::MensagemSimples);
}

FormWorker::~FormWorker()
{
    // A form never goes while its worker still runs on its data; a request it waits on is broken off.
    if (FThread) {
        cancel();
        FThread->wait();
        delete FThread.data();
    }
}

void FormWorker::setOverlay(Overlay show, std::function<void()> hide)
{
    showOverlay_ = std::move(show);
    hideOverlay_ = std::move(hide);
}

void FormWorker::setFailureDisplay(FailureDisplay display)
{
    failureDisplay_ = std::move(display);
}

void FormWorker::setFailureDisplay(FalhaWorker kind, QSoundEffect* player)
{
    switch (kind) {
    case FalhaWorker::MensagemSimples:
        failureDisplay_ = [this](const QString& text) { ShowPlainMessage(form_, text); };
        break;
    case FalhaWorker::Validacao:
        failureDisplay_ = [this](const QString& text) { MostraValidacao(text); };
        break;
    case FalhaWorker::ToastVermelho:
        failureDisplay_ = [this, player = QPointer<QSoundEffect>(player)](const QString& text) {
            TLoading::ToastMessage(form_->window(), text, Qt::AlignTop, player.data(), TTipoSireneKelm::qUnsuccess, 0xFFFF0000,
                                   0xFFFFFFFF, 4);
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
                                          RunGuarded(form_, except);
                                  }});
}

TKelmShowMessage* FormWorker::caixaValidacao() const
{
    return FKelmShowMessage && FKelmShowMessage->FVisible() ? FKelmShowMessage.get() : nullptr;
}

bool FormWorker::start(const QString& waitText, std::function<void()> body)
{
    if (running())
        return false;
    ++generation_;
    if (showOverlay_)
        showOverlay_(waitText);
    auto failure = std::make_shared<std::exception_ptr>();
    QThread* thread = QThread::create([body = std::move(body), failure] {
        try {
            body();
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    FThread = thread;
    connect(thread, &QThread::finished, this, [this, thread, failure] {
        if (FThread == thread)
            FThread = nullptr;
        thread->deleteLater();
        TerminateGERAL(*failure);
    });
    thread->start();
    return true;
}

void FormWorker::setCancel(std::function<void()> cancel)
{
    std::lock_guard lock(cancelMutex_);
    cancel_ = std::move(cancel);
}

void FormWorker::cancel()
{
    std::function<void()> cancel;
    {
        std::lock_guard lock(cancelMutex_);
        cancel = std::exchange(cancel_, {});
    }
    if (cancel)
        cancel();
}

CancelGuard::CancelGuard(FormWorker* worker, std::function<void()> cancel) : worker_(worker)
{
    if (worker_)
        worker_->setCancel(std::move(cancel));
}

CancelGuard::~CancelGuard()
{
    if (worker_)
        worker_->setCancel({});
}

void FormWorker::TerminateGERAL(std::exception_ptr failure)
{
    const unsigned generation = generation_;
    // Taken out first: a continuation may set up the next worker.
    auto terminate = std::exchange(ProcTerminate, {});
    auto finally = std::exchange(ProcFinally, {});

    if (failure) {
        // A display that fails itself (a toast whose sound cannot be written, say) still leaves the
        // overlay to be hidden.
        if (failureDisplay_)
            RunGuarded(form_, [&] { failureDisplay_(ExceptionText(failure)); });
    } else if (terminate) {
        RunGuarded(form_, terminate);
    }
    if (finally)
        RunGuarded(form_, finally);

    // A continuation that started another worker keeps that worker's overlay up.
    if (generation == generation_ && hideOverlay_)
        hideOverlay_();
    emit ended();
}
