/*
 * Drives the update screen through a real worker and a local test channel, checking what the
 * operator sees and what is left on disk. A small harness builds the screen with injected
 * callbacks, so a test sets the connection state and publishes an archive before opening it. The
 * screen then starts its step by itself, and the tests wait for the worker's end or for a message
 * before they look at labels, files and the count of endings. The last test goes through the
 * menu's registry instead.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

#include "UpdateFixture.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "shell/MenuScreens.h"
#include "shell/TFPrincipal.h"
#include "shell/TFormDownloadDemo.h"
#include "support/ScreenTexts.h"

using namespace testsupport;

namespace {

// The update screen on a test channel; encerra only counts.
struct Screen {
    UpdateFixture f;
    bool online = true;
    int ended = 0;
    // Declared last so that it is destroyed first: its callbacks hold this object's address and
    // read the members above.
    std::unique_ptr<TFormDownloadDemo> form;

    void open()
    {
        TFormDownloadDemo::Ambiente a;
        a.conta = [this] { return f.conta(); };
        a.executavel = f.executable;
        // Read again at each call, so the flag counts as it stands when the screen asks, not as it
        // stood here.
        a.online = [this] { return online; };
        a.versao = [] { return 10120; };
        a.encerra = [this] { ++ended; };
        form = std::make_unique<TFormDownloadDemo>(std::move(a));
        form->show();
    }

    template <class W = QWidget> W* child(const char* name)
    {
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value; a wrong
        // name is reported and null still goes back to the caller.
        auto* w = form->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Waits for the step's worker.
    void waitForUpdate()
    {
        // Needs open() first, and must come before the worker ends: the spy misses a signal
        // emitted before it exists. A timeout here leaves only this helper, and the test goes on.
        QSignalSpy done(&form->Worker(), &FormWorker::ended);
        ASSERT_TRUE(done.wait(30000));
    }

    QString message()
    {
        // With several boxes up the last one counts; an empty string means that none is shown.
        auto boxes = testsupport::plainMessages(form.get());
        return boxes.isEmpty() ? QString() : testsupport::messageText(boxes.last());
    }
};

}  // namespace

TEST(TFormDownloadDemo, DownloadsShowsTheTransferInstallsAndEnds)
{
    Screen s;
    s.f.publish(10120, s.f.archive);
    s.open();
    EXPECT_EQ(s.child<QLabel>("LbTitulo")->text(), "Status do download");
    EXPECT_EQ(s.child<QLabel>("LbKBs1")->text(), "0 KB/s");
    EXPECT_FALSE(s.child<QPushButton>("BtInstalar")->isEnabled());
    s.waitForUpdate();
    QCoreApplication::processEvents();  // the last progress report

    EXPECT_EQ(s.message(), "");
    const QString size = QString::number(s.f.archive.size());
    // Only the two ends are compared, since the rate between them varies: an archive of 2048 bytes
    // must begin "2048 de 2048 bytes - ".
    EXPECT_TRUE(s.child<QLabel>("LbKBs1")->text().startsWith(size + " de " + size + " bytes - "))
        << s.child<QLabel>("LbKBs1")->text().toStdString();
    EXPECT_TRUE(s.child<QLabel>("LbKBs1")->text().endsWith(" KB/s"));
    EXPECT_EQ(s.child<QProgressBar>("ProgressBar1")->value(), 100);
    EXPECT_EQ(s.child<QLabel>("LbKBs2")->text(), "0 KB/s") << "the other rows never change";
    EXPECT_FALSE(s.child<QPushButton>("BtInstalar")->isEnabled());
    EXPECT_EQ(s.ended, 1) << "the program ends after the extraction started";
    EXPECT_EQ(readFile(s.f.program / "ColetorKelm_Backup"), "VERSAO ANTIGA");
    EXPECT_TRUE(waitUntil([&] { return s.f.extracted(); }, 20000));
}

TEST(TFormDownloadDemo, ABadArchiveIsShownAndTheStepRunsOnce)
{
    Screen s;
    s.f.publish(10120, s.f.corrupt);
    s.open();
    s.waitForUpdate();
    EXPECT_TRUE(s.message().startsWith("Erro ao baixar a atualização: o arquivo recebido está corrompido"))
        << s.message().toStdString();
    EXPECT_EQ(s.ended, 0);
    s.f.expectUntouched();

    // Shown again: nothing is repeated.
    qDeleteAll(testsupport::plainMessages(s.form.get()));
    // The first box was deleted above, so any text found below means a new one.
    s.form->hide();
    s.form->show();
    // Fixed time, kept: it proves that nothing starts within well over the screen's own 1 s start.
    EXPECT_FALSE(waitUntil([&] { return s.form->Worker().running() || !s.message().isEmpty(); }, 1800));
}

TEST(TFormDownloadDemo, OfflineItSaysSoAndFetchesNothing)
{
    Screen s;
    s.online = false;
    s.f.publish(10120, s.f.archive);
    s.open();
    // Polls for the box, as no worker runs here whose end could be awaited.
    ASSERT_TRUE(waitUntil([&] { return !s.message().isEmpty(); }));
    EXPECT_EQ(s.message(), "Sem conexão com a internet: a atualização não pode ser baixada.");
    EXPECT_FALSE(s.form->Worker().running());
    EXPECT_EQ(readFile(s.f.program / "ColetorKelm.zip"), "ARQUIVO DE UMA TENTATIVA ANTERIOR");
    s.f.expectUntouched();
}

TEST(TFormDownloadDemo, TheOfferOpensOneScreenAndKeepsIt)
{
    // Outlives the main form, which is built on a reference to its connection.
    TestDatabase database;
    auto principal = std::make_unique<TFPrincipal>(*database.db, [] { return std::make_unique<TConnWS>(); });
    RegistraTelaAtualizacao();
    const auto* opener = TMenuScreens::Find(MenuEntry::DownloadAtualizacao);
    ASSERT_NE(opener, nullptr);
    (*opener)(principal->Contexto());
    auto* first = principal->findChild<TFormDownloadDemo*>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    // Closing must only hide the screen: the pointer is used again below.
    first->close();
    (*opener)(principal->Contexto());
    EXPECT_EQ(principal->findChildren<TFormDownloadDemo*>().size(), 1);
    EXPECT_TRUE(first->isVisible()) << "the same screen, shown again";
    principal.reset();  // before its step: this program's executable stays where it is
    // The registry is static, so the entry would otherwise stay for later tests in this process.
    TMenuScreens::Clear();
}
