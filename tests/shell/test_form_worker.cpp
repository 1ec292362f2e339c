#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QSignalSpy>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "platform/AppError.h"
#include "platform/LogFile.h"
#include "support/LogCapture.h"
#include "support/ScreenTexts.h"
#include "support/TempFolder.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "shell/ListaLinhas.h"
#include "shell/Temporizador.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Tratador.h"
#include <QLabel>

namespace {

template <class F> bool testsupportWait(F&& ready) { return testsupport::waitUntil(ready); }

struct Fixture {
    QWidget form;
    FormWorker worker{&form};
    QStringList calls;
    bool overlayUp = false;

    Fixture()
    {
        worker.setOverlay(
            [this](const QString& text) {
                overlayUp = true;
                calls << "overlay " + text;
            },
            [this] {
                overlayUp = false;
                calls << "hide";
            });
    }

    void runAndWait(std::function<void()> body, std::function<void()> terminate = {},
                    std::function<void()> finally = {}, std::function<void()> except = {})
    {
        QSignalSpy ended(&worker, &FormWorker::ended);
        worker.start("Aguarde...", std::move(body), std::move(terminate), std::move(finally), std::move(except));
        ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
    }

    QString shownMessage() { return testsupport::takePlainMessage(&form); }
};

}  // namespace

TEST(FormWorker, NormalEndRunsBothContinuationsOnTheMainThreadThenHidesTheOverlay)
{
    Fixture f;
    std::atomic<bool> bodyOffMain{false};
    f.runAndWait([&] { bodyOffMain = QThread::currentThread() != qApp->thread(); },
                 [&] {
                     EXPECT_EQ(QThread::currentThread(), qApp->thread());
                     f.calls << "terminate";
                 },
                 [&] { f.calls << "finally"; });

    EXPECT_TRUE(bodyOffMain);
    EXPECT_EQ(f.calls, (QStringList{"overlay Aguarde...", "terminate", "finally", "hide"}));
    EXPECT_FALSE(f.overlayUp);
    EXPECT_FALSE(f.worker.temProcTerminate());
    EXPECT_FALSE(f.worker.temProcFinally());
    EXPECT_FALSE(f.worker.running());
}

// The body is on its way before the overlay goes up: an overlay slow to show keeps no request waiting.
TEST(FormWorker, TheBodyRunsWhileTheOverlayGoesUp)
{
    Fixture f;
    std::atomic<bool> started{false};
    bool startedMeanwhile = false;
    f.worker.setOverlay(
        [&](const QString&) {
            // This overlay is done showing once the body has begun (a gate with the tests' deadline).
            const QDeadlineTimer deadline(testsupport::kWaitMs);
            while (!started && !deadline.hasExpired())
                QThread::msleep(1);
            startedMeanwhile = started;
        },
        [] {});
    f.runAndWait([&] { started = true; });
    EXPECT_TRUE(startedMeanwhile);
}

TEST(FormWorker, FailingBodyShowsItsTextSkipsTerminateAndStillRunsFinally)
{
    Fixture f;
    f.runAndWait([] { throw AppError("Não foi possível realizar conexão"); }, [&] { f.calls << "terminate"; },
                 [&] { f.calls << "finally"; });

    EXPECT_EQ(f.shownMessage(), "Não foi possível realizar conexão");
    EXPECT_EQ(f.calls, (QStringList{"overlay Aguarde...", "finally", "hide"}));
    EXPECT_FALSE(f.worker.temProcTerminate());
    EXPECT_FALSE(f.worker.temProcFinally());
}

TEST(FormWorker, FailingContinuationIsShownAndFinallyStillRuns)
{
    Fixture f;
    f.runAndWait([] {}, [] { throw AppError("falha na continuação"); }, [&] { f.calls << "finally"; });
    EXPECT_EQ(f.shownMessage(), "falha na continuação");
    EXPECT_EQ(f.calls, (QStringList{"overlay Aguarde...", "finally", "hide"}));
}

TEST(FormWorker, FailureDisplayIsTheFormsChoice)
{
    Fixture f;
    QString toast;
    f.worker.setFailureDisplay([&](const QString& text) { toast = text; });
    f.runAndWait([] { throw AppError("sem rede"); });
    EXPECT_EQ(toast, "sem rede");
    EXPECT_TRUE(f.form.findChildren<TKelmShowMessage*>().isEmpty());

    // A display that fails itself: its text reaches a plain message, and the overlay still goes.
    f.worker.setFailureDisplay([](const QString&) { throw AppError("Não foi possível gravar o arquivo de som"); });
    f.calls.clear();
    f.runAndWait([] { throw AppError("sem rede"); }, {}, [&] { f.calls << "finally"; });
    EXPECT_EQ(f.shownMessage(), "Não foi possível gravar o arquivo de som");
    EXPECT_EQ(f.calls, (QStringList{"overlay Aguarde...", "finally", "hide"}));
    EXPECT_FALSE(f.overlayUp);
}

// The refused start's continuations are dropped with it: the running worker ends with its own.
TEST(FormWorker, ASecondStartWhileOneRunsIsRefused)
{
    Fixture f;
    std::atomic<bool> release{false};
    int bodies = 0;
    QStringList continuations;
    QSignalSpy ended(&f.worker, &FormWorker::ended);
    EXPECT_TRUE(f.worker.start(
        "Aguarde...",
        [&] {
            ++bodies;
            while (!release)
                QThread::msleep(2);  // the body holds until the test lets it go: a gate, not a time
        },
        [&] { continuations << "first terminate"; }, [&] { continuations << "first finally"; }));
    EXPECT_FALSE(f.worker.start(
        "Aguarde...", [&] { ++bodies; }, [&] { continuations << "second terminate"; },
        [&] { continuations << "second finally"; }));
    release = true;
    ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
    testsupport::runQueued();
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(continuations, (QStringList{"first terminate", "first finally"}));
}

TEST(FormWorker, BuiltInFailureDisplays)
{
    // "VALIDAÇÃO": the cleaned text, and an OK that runs ProcExcept once.
    {
        Fixture f;
        f.form.resize(480, 800);
        f.form.show();
        f.worker.setFailureDisplay(FalhaWorker::Validacao);
        int excepts = 0;
        f.runAndWait([] { throw AppError("[FireDAC][Phys]Pallet fechado ORA-06512: at line 1"); }, {}, {},
                     [&] { ++excepts; });
        ASSERT_NE(f.worker.caixaValidacao(), nullptr);
        EXPECT_EQ(f.form.findChild<QLabel*>("KELMSHOWHEADER")->text(), "VALIDAÇÃO");
        EXPECT_EQ(f.form.findChild<QLabel*>("KELMSHOWBODY")->text().trimmed(), "Pallet fechado");
        auto* ok = f.form.findChild<QWidget*>("KELMSHOWBTN0");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->findChild<QLabel*>()->text(), "OK");
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        EXPECT_EQ(excepts, 1);
        EXPECT_FALSE(f.worker.temProcExcept());
        EXPECT_EQ(f.worker.caixaValidacao(), nullptr);
        EXPECT_TRUE(f.form.findChildren<TKelmShowMessage*>().isEmpty());
    }
    // Red toast.
    {
        Fixture f;
        f.form.resize(480, 800);
        f.form.show();
        f.worker.setFailureDisplay(FalhaWorker::ToastVermelho);
        f.runAndWait([] { throw AppError("Etiqueta já lida"); });
        QWidget* toast = TLoading::current();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->findChild<QLabel*>("ToastLabel")->text(), "Etiqueta já lida");
        EXPECT_TRUE(f.form.findChildren<TKelmShowMessage*>().isEmpty());
    }
}

TEST(FormWorker, ContinuationMayStartTheNextWorker)
{
    Fixture f;
    bool second = false;
    QSignalSpy ended(&f.worker, &FormWorker::ended);
    f.worker.start(
        "Aguarde...", [] {},
        [&] {
            f.worker.start(
                "Outra", [] {}, [&] { second = true; });
        });
    ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
    EXPECT_TRUE(f.overlayUp) << "the next worker's overlay stays up";
    ASSERT_TRUE(ended.count() == 2 || ended.wait(testsupport::kWaitMs));
    EXPECT_TRUE(second);
    EXPECT_FALSE(f.overlayUp);
}

TEST(RunOnMainThread, RunsThereAndPassesFailuresBack)
{
    std::atomic<bool> onMain{false};
    std::atomic<bool> failed{false};
    QThread* t = QThread::create([&] {
        RunOnMainThread([&] { onMain = QThread::currentThread() == qApp->thread(); });
        try {
            RunOnMainThread([] { throw AppError("x"); });
        } catch (const AppError&) {
            failed = true;
        }
    });
    QSignalSpy done(t, &QThread::finished);
    t->start();
    ASSERT_TRUE(done.wait(testsupport::kWaitMs));
    delete t;
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(failed);
}

namespace {

// An object whose event handler lets an exception out, as an unguarded handler would.
class Throws : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw AppError("Falha sem guarda");
        return QObject::event(e);
    }
};

}  // namespace

// A handler connected through ExecutaGuardado never lets its exception into Qt: the failure reaches the
// screen's own error display, and no window of its own appears. An exception that still reaches the
// application's notify is only logged there: no box, no window that could outlive the main window.
TEST(ColetorApplication, AnExceptionLeavingAHandlerReachesTheScreensErrorText)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    QWidget form;
    FormWorker worker(&form);
    QStringList shown;
    worker.setFailureDisplay([&](const QString& text) { shown << text; });
    auto* panel = new QWidget(&form);  // a control inside a panel of the screen
    auto* button = new QPushButton("x", panel);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        ExecutaGuardado(button, [] { throw AppError("Parametros de Conexão Não Informado(TOKEN)"); });
    });
    form.show();
    testsupport::LogCapture log;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QStringList{"Parametros de Conexão Não Informado(TOKEN)"});
    EXPECT_TRUE(log.has("Parametros de Conexão Não Informado(TOKEN)"));
    EXPECT_FALSE(log.has("fora de um tratador protegido")) << "the exception never reached notify";

    // A guarded handler off any screen, with no parent: logged only.
    ExecutaGuardado(nullptr, [] { throw AppError("Sem tela"); });
    EXPECT_TRUE(log.has("Sem tela"));

    // The last net: logged, the event counts as handled, nothing is shown.
    Throws unguarded;
    QEvent event(QEvent::User);
    EXPECT_TRUE(QCoreApplication::sendEvent(&unguarded, &event));
    EXPECT_TRUE(log.has("Falha sem guarda"));
    EXPECT_EQ(shown.size(), 1);

    QApplication::processEvents();
    QWidgetList appeared;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &form && !before.contains(w))
            appeared << w;
    EXPECT_TRUE(appeared.isEmpty()) << qPrintable(appeared.isEmpty() ? QString()
                                                                     : appeared[0]->metaObject()->className());
}

// The toolkit's controls run the handlers the program gives them through the one guard the shell installs:
// a failure of an option of the sheet, a button of the box, a screen's timer, a tap on a list row or a
// handler connected through the hook is the screen's error, and never reaches Qt, whatever the handler
// itself does.
TEST(ColetorApplication, EveryHandlerOfTheToolkitsControlsRunsThroughTheOneGuard)
{
    InstalaGuardaDosTratadores();
    struct Caso {
        const char* nome;
        std::function<bool(QWidget&, std::unique_ptr<TActionSheet>&, std::function<void()>)> dispara;
    };
    const Caso casos[] = {
        {"an option of the sheet",
         [](QWidget& form, std::unique_ptr<TActionSheet>& sheet, std::function<void()> falha) {
             sheet = std::make_unique<TActionSheet>(&form);
             sheet->AddItem(
                 QStringLiteral("OPÇÃO"), [falha](QObject*) { falha(); }, 0xFF427BAB, 17);
             sheet->ShowMenu();
             QWidget* opcao = testsupport::opcaoDaFolha(&form, QStringLiteral("OPÇÃO"));
             return opcao && testsupport::tap(opcao);
         }},
        {"a button of the box",
         [](QWidget& form, std::unique_ptr<TActionSheet>&, std::function<void()> falha) {
             auto* caixa = new TKelmShowMessage(&form);
             caixa->KelmShowmsg(&form, QStringLiteral("ATENÇÃO"), QStringLiteral("Texto"), {mbOk},
                                {QStringLiteral("OK")}, {falha});
             auto* ok = form.findChild<QWidget*>(QStringLiteral("KELMSHOWBTN0"));
             return ok && testsupport::waitUntil([ok] { return ok->isVisible(); }) && testsupport::tap(ok);
         }},
        {"a screen's one-shot timer",
         [](QWidget& form, std::unique_ptr<TActionSheet>&, std::function<void()> falha) {
             telaui::timerUnico(&form, "TimerFalha", 0, falha)->start();
             return true;
         }},
        {"a tap on a row of a list",
         [](QWidget& form, std::unique_ptr<TActionSheet>&, std::function<void()> falha) {
             auto* lista = new listas::TListaLinhas(&form, QStringLiteral("lvFalha"), 60);
             lista->setGeometry(0, 0, 300, 300);
             lista->show();
             lista->modelo().Preenche({nlohmann::ordered_json{{"CODPROD", 1}}});
             QObject::connect(lista, &listas::TListaLinhas::tocado, lista, [falha](int, QPoint) { falha(); });
             return testsupport::tocaLinhaDaLista(&form, lista, 0);
         }},
        // A handler connected through the hook takes the signal's first arguments, as a slot does: here the
        // row alone (the second row), without the point.
        {"a handler connected through the hook",
         [](QWidget& form, std::unique_ptr<TActionSheet>&, std::function<void()> falha) {
             auto* lista = new listas::TListaLinhas(&form, QStringLiteral("lvFalhaLigada"), 60);
             lista->setGeometry(0, 0, 300, 300);
             lista->show();
             lista->modelo().Preenche({nlohmann::ordered_json{{"CODPROD", 1}}, nlohmann::ordered_json{{"CODPROD", 2}}});
             toolkit::LigaGuardado(lista, &listas::TListaLinhas::tocado, lista, [falha](int row) {
                 if (row == 1)
                     falha();
             });
             return testsupport::tocaLinhaDaLista(&form, lista, 1);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget form;
        form.resize(480, 800);
        FormWorker worker(&form);
        QStringList shown;
        worker.setFailureDisplay([&](const QString& text) { shown << text; });
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        testsupport::LogCapture log;
        const QString texto = QStringLiteral("Falha de %1").arg(QString::fromUtf8(c.nome));
        std::unique_ptr<TActionSheet> folha;
        ASSERT_TRUE(c.dispara(form, folha, [texto] { throw AppError(texto.toStdString()); }));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(shown, QStringList{texto});
        EXPECT_FALSE(log.has("fora de um tratador protegido")) << "the exception never reached notify";
    }
}

namespace {

// Runs the application's event loop, as main() does, until it ends by itself; false when it was still
// running after the time given (ms).
bool eventLoopEnds(int ms)
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(ms);
    QApplication::exec();
    return !timedOut;
}

bool someWindowShows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

}  // namespace

// A failure with no window of its own (from the application's last net, say) stands in the window on
// screen, or only reaches the log: it never makes a window that keeps the program running after the main
// window has closed.
TEST(MostraMensagemSimples, AMessageWithoutParentLeavesNoWindowBehindTheMainWindow)
{
    ASSERT_FALSE(someWindowShows());
    MostraMensagemSimples(nullptr, QStringLiteral("Falha sem janela"));
    QApplication::processEvents();
    EXPECT_FALSE(someWindowShows()) << "no window on screen: nothing is shown";

    QWidget janela;
    janela.resize(480, 800);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    MostraMensagemSimples(nullptr, QStringLiteral("Falha sem janela"));
    QApplication::processEvents();
    auto boxes = testsupport::plainMessages(&janela);
    ASSERT_EQ(boxes.size(), 1) << "the message stands in the window on screen";
    EXPECT_EQ(testsupport::messageText(boxes[0]), "Falha sem janela");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == &janela || !w->isVisible()) << qPrintable(w->objectName());

    // Closing the window with the box up ends the event loop.
    QTimer::singleShot(0, &janela, [&] { janela.close(); });
    EXPECT_TRUE(eventLoopEnds(10000));
}

namespace {

// Runs an action once, on the main thread, at the moment it is about to run the first queued call made to
// the application object (RunOnMainThread's): the caller has posted it and waits for it.
class NaChamada : public QObject {
public:
    std::function<void()> acao;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::MetaCall && acao)
            std::exchange(acao, {})();
        return false;
    }
};

}  // namespace

// The form goes (its worker waits for the thread) while the body waits in RunOnMainThread for the main
// thread, which processes no event meanwhile: neither may wait for the other for ever. The form goes at
// the very moment the main thread is about to run the body's call, so the body is inside that call's wait.
TEST(FormWorker, AFormDestroyedWhileItsBodyWaitsForTheMainThreadDoesNotHang)
{
    auto form = std::make_unique<QWidget>();
    auto* worker = new FormWorker(form.get());
    std::atomic<bool> ran{false};
    std::atomic<bool> bodyFailed{false};
    std::atomic<bool> destroyed{false};
    NaChamada naChamada;
    naChamada.acao = [&] {
        form.reset();
        destroyed = true;
    };
    qApp->installEventFilter(&naChamada);
    ASSERT_TRUE(worker->start("Aguarde...", [&] {
        try {
            RunOnMainThread([&] { ran = true; });
        } catch (const AppError&) {
            bodyFailed = true;
        }
    }));

    // A hang is reported as a failure of the whole program rather than left to run for ever.
    std::thread watchdog([&] {
        // A poll with a deadline on its own thread: the main thread may be the one that hangs.
        for (int i = 0; i < testsupport::kWaitMs / 50 && !destroyed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!destroyed) {
            std::fprintf(stderr, "deadlock: the form's destruction and RunOnMainThread wait for each other\n");
            std::_Exit(1);
        }
    });
    const bool reached = testsupport::waitUntil([&] { return destroyed.load(); });
    destroyed = true;
    watchdog.join();
    qApp->removeEventFilter(&naChamada);
    ASSERT_TRUE(reached) << "the body's call never reached the main thread";

    EXPECT_TRUE(bodyFailed) << "the body learns that its call was dropped";
    QApplication::processEvents();
    EXPECT_FALSE(ran) << "the dropped call never runs on a form that is gone";
}

// A registration made after the cancel (a client the body makes later) is cancelled at once, and every
// registration of the run is cancelled, not only the last one.
TEST(FormWorker, CancelReachesEveryRegistrationOfTheRunAlsoOnesMadeAfterIt)
{
    Fixture f;
    std::atomic<int> cancelled{0};
    std::atomic<bool> go{false};
    std::atomic<bool> registered{false};
    QSignalSpy ended(&f.worker, &FormWorker::ended);
    f.worker.start("Aguarde...", [&] {
        CancelGuard first(&f.worker, [&] { ++cancelled; });
        CancelGuard second(&f.worker, [&] { ++cancelled; });
        registered = true;
        while (!go)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a gate: the test's go
        CancelGuard late(&f.worker, [&] { ++cancelled; });
    });
    ASSERT_TRUE(testsupportWait([&] { return registered.load(); }));
    f.worker.cancel();
    go = true;
    ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
    EXPECT_EQ(cancelled, 3);
    EXPECT_TRUE(f.worker.cancelled());
}

// A library's own text never reaches the operator: the message says in Portuguese what failed, and the
// library's text goes to the log.
TEST(ExceptionText, ALibrarysEnglishTextIsReplacedByAPortugueseSentence)
{
    struct Case {
        const char* what;
        std::function<void()> raise;
        QString shown;
    };
    const Case cases[] = {
        {"a reply that is no JSON", [] { [[maybe_unused]] auto v = nlohmann::json::parse("<html>"); },
         "Os dados recebidos não puderam ser lidos: não estão no formato esperado."},
        {"a JSON member of another type",
         [] { [[maybe_unused]] auto v = nlohmann::json::parse("{\"a\":1}").at("a").get<std::string>(); },
         "Os dados recebidos não puderam ser lidos: não estão no formato esperado."},
        {"a file error",
         [] { throw std::filesystem::filesystem_error("cannot open", std::error_code(2, std::generic_category())); },
         "Um arquivo local não pôde ser aberto ou gravado."},
        {"any other library failure", [] { throw std::runtime_error("vector::_M_range_check"); },
         "A operação não pôde ser concluída por uma falha interna (registrada no log)."},
        {"the system's own failure keeps its text",
         [] { throw AppError("Nenhum dado encontrado.", "parse error at line 1"); }, "Nenhum dado encontrado."},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.runAndWait(c.raise);
        EXPECT_EQ(f.shownMessage(), c.shown) << c.what;
        QWidget form;
        ExecutaGuardado(&form, c.raise);
        auto boxes = testsupport::plainMessages(&form);
        ASSERT_EQ(boxes.size(), 1) << c.what;
        EXPECT_EQ(testsupport::messageText(boxes[0]), c.shown) << c.what;
    }
}

// The box that says an internal failure was logged tells the truth: its line is in the log file, from the
// worker's run and from a button's handler alike.
TEST(ExceptionText, AnInternalFailureTheBoxSaysIsLoggedIsInTheLogFile)
{
    const QString shown =
        QStringLiteral("A operação não pôde ser concluída por uma falha interna (registrada no log).");
    testsupport::TempFolder dados;
    const platform::LogFile log(dados.path(), {});
    Fixture f;
    f.runAndWait(
        [] { throw std::out_of_range("vector::_M_range_check: __n (which is 5) >= this->size() (which is 2)"); });
    EXPECT_EQ(f.shownMessage(), shown);

    QWidget form;
    form.resize(480, 800);
    auto* botao = new QPushButton(QStringLiteral("OK"), &form);
    botao->setGeometry(10, 10, 200, 60);
    toolkit::LigaGuardado(botao, &QPushButton::clicked, &form, [] { throw std::runtime_error("map::at"); });
    form.show();
    ASSERT_TRUE(testsupport::tap(botao));
    auto boxes = testsupport::plainMessages(&form);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(testsupport::messageText(boxes[0]), shown);

    std::ifstream in(platform::LogFile::FileIn(dados.path()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto has = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    };
    EXPECT_TRUE(has(" warning Falha interna: vector::_M_range_check: __n (which is 5)"));
    EXPECT_TRUE(has(" warning Falha interna: map::at"));
}

// A refresh whose download the close broke off lists nothing more: nothing would show the list, and the
// close does not wait for the listing of the local rows. A download that failed otherwise still lists them.
TEST(BaixaEListaLocal, ADownloadBrokenOffByTheCloseListsNothing)
{
    for (bool fechando : {false, true}) {
        SCOPED_TRACE(fechando ? "closing" : "failed download");
        Fixture f;
        std::atomic<bool> pronto{false};
        std::atomic<bool> listou{false};
        std::atomic<bool> falhou{false};
        QSignalSpy ended(&f.worker, &FormWorker::ended);
        f.worker.start("Aguarde...", [&] {
            while (fechando && !f.worker.cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            try {
                BaixaEListaLocal([] { throw AppError("Comunicação com o servidor cancelada."); },
                                 [&] { listou = true; });
            } catch (const AppError&) {
                falhou = true;
            }
            pronto = true;
        });
        if (fechando)
            f.worker.cancel();
        ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
        EXPECT_TRUE(pronto);
        EXPECT_TRUE(falhou) << "the download's failure goes on";
        EXPECT_EQ(listou.load(), !fechando);
    }
}
