/*
 * Drives the program's main window through configuration, login, update offer, menu and operation
 * screens, against a scripted server and a local database. All tests but the last build their own
 * Shell, prepare its rows and scripted replies, start it, act by clicks, taps or scanner reads,
 * and then compare page, messages, requests and saved rows. Replies and rows that the start or the
 * login depends on are set before that step. The menu's registered screens and the update site's
 * environment variable outlive a Shell, so the tests that set them also clear them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/db/LocalSchema.h"
#include "core/session/PasswordHash.h"
#include "core/session/RealizaLogin.h"
#include "core/db/TDMConn.h"
#include "platform/LogFile.h"
#include "support/TempFolder.h"
#include "shell/OfertaAtualizacao.h"
#include "shell/TFPrincipal.h"
#include "support/ServerFixture.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "support/AnimationClock.h"
#include "support/Wait.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Teclado.h"
#include "toolkit/Toque.h"
#include "toolkit/Widgets.h"

using namespace testsupport;

namespace {

// The save enrolled the device once, with the token, and no box came up.
void registrouUmaVez(Shell& shell, const std::string& token)
{
    EXPECT_EQ(shell.takeMessage(), "");
    // The size is asserted before at(0) is read. A fatal assertion leaves only this helper, so the
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop their own test too.
    ASSERT_EQ(shell.server.requests("RegistraDevice").size(), 1u);
    // rfind with position 0 can match only at the start of the target, so 0 means "begins with".
    // What follows the token is the device's identifier, which is left out of the comparison.
    EXPECT_EQ(shell.server.requests("RegistraDevice")
                  .at(0)
                  .target.rfind("/Kelm/rest/TSMCOLETORKELM/RegistraDevice/" + token + "/", 0),
              0u);
}

}  // namespace


// With nothing enrolled beforehand, the start goes to the configuration page on its QR code tab.
// The database upkeep runs all the same, as its toast and the TBCFTEL table show.
TEST(TFPrincipal, FirstStartShowsTheConfigurationWithoutBackButton)
{
    Shell shell;
    shell.start();
    EXPECT_EQ(shell.page(), "TbConfig");
    EXPECT_EQ(shell.child<QStackedWidget>("TbCConfig")->currentWidget()->objectName(), "TabItemConfigQrCode");
    EXPECT_FALSE(shell.child("BtVoltarConfig")->isVisible());
    EXPECT_EQ(shell.toast(), "Tabelas atualizadas");
    EXPECT_EQ(shell.child<QLabel>("lbVersao")->text(), "1.01.20");
    EXPECT_TRUE(shell.db().tableExists("TBCFTEL")) << "the upkeep ran";
    EXPECT_FALSE(shell.child("rect_update")->isVisible());
}

// Lays the configuration page out at a portrait size, opens the manual tab with the keyboard up,
// and then resizes the window through wide and narrow shapes. The order matters: the box about
// missing data covers the fields until it is answered.
TEST(TFPrincipal, ConfigurationLayoutByTouch)
{
    Shell shell;
    shell.start();
    shell.form->resize(480, 800);
    // The resize only queues part of the layout work; it has to run before any position is read.
    runQueued();
    // The title stays centred while the back button is hidden.
    auto* header = shell.child("HeaderConfig");
    auto* title = header->findChild<QLabel*>();
    ASSERT_TRUE(shell.child("BtVoltarConfig")->isHidden());
    // Both centres are compared in the header's coordinates, and the 2 pixels leave room for
    // integer rounding.
    EXPECT_NEAR(title->mapTo(header, title->rect().center()).x(), header->rect().center().x(), 2);

    // Both server fields open the letter keyboard. (A new device has no configuration to load: the
    // operator answers that box first.)
    ASSERT_TRUE(tap(shell.child("BtConfigManual")));
    for (TKelmShowMessage* box : plainMessages(shell.form.get())) {
        EXPECT_EQ(messageText(box), "Dados de configuração não encontrado.");
        QWidget* ok = box->layer()->findChild<QWidget*>("KELMSHOWBTN0");
        ASSERT_TRUE(waitUntil([&] { return reachable(ok); }));
        // Not at once: a press where the page just tapped went away is taken for a second tap of it.
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center(), toolkit::kToqueFantasmaMs + 100);
    }
    // The taps below need the fields uncovered, so the test goes on only once no box is left.
    ASSERT_TRUE(waitUntil([&] { return plainMessages(shell.form.get()).isEmpty(); }));
    for (const char* field : {"EdIpServer1Config", "EdIpServer2Config"}) {
        // The keyboard is dropped before each field, so that the second field has to open its own;
        // otherwise the one left by the first would satisfy the check.
        shell.form->teclado.reset();
        ASSERT_TRUE(tap(shell.child(field))) << field;
        ASSERT_NE(shell.form->teclado, nullptr) << field;
        EXPECT_NE(shell.form->findChild<QWidget*>("cBtnQ"), nullptr) << field;
    }
    // With the keys open every field of the page stands whole above them, in sight with its caption: the
    // token's too, and whichever has the focus.
    QWidget* teclas = shell.form->teclado->LayoutKeyBoard()->strip();
    ASSERT_TRUE(waitUntil([&] { return teclas->isVisible(); }));
    runQueued();
    // The top edge of the keys in the form's coordinates: a field counts as uncovered only if it
    // ends above this line.
    const int topo = teclas->mapTo(shell.form.get(), QPoint(0, 0)).y();
    QWidget* vista = shell.child<QScrollArea>("RolagemConfigManual")->viewport();
    // True when the widget is visible, lies wholly inside the scroll area's viewport and has its
    // last pixel line above the keys. At y 300 with height 40 the last line is 339, which passes
    // with the keys at 340 and fails with them at 339.
    const auto inteiro = [&](const QWidget* w) {
        const QRect r(w->mapTo(vista, QPoint(0, 0)), w->size());
        return w->isVisible() && vista->rect().contains(r) &&
               w->mapTo(shell.form.get(), QPoint(0, w->height() - 1)).y() < topo;
    };
    for (const char* field : {"EdIpServer1Config", "EdPortaServer1Config", "EdIpServer2Config", "EdPortaServer2Config",
                              "EdTokenServerConfig"}) {
        auto* campo = shell.child<QLineEdit>(field);
        EXPECT_TRUE(inteiro(campo)) << field;
        // A field's caption is the label whose buddy it is, so a caption without that link fails
        // the test even when it is drawn beside the field.
        const QLabel* legenda = nullptr;
        for (const QLabel* l : shell.child("TabItemConfigManual")->findChildren<QLabel*>())
            if (l->buddy() == campo)
                legenda = l;
        ASSERT_NE(legenda, nullptr) << field;
        EXPECT_TRUE(inteiro(legenda)) << field;
    }

    // The column follows the window both ways, and never holds the window wider than it is.
    for (auto [w, h, column] : {std::tuple{1280, 800, 640}, std::tuple{480, 800, 480}, std::tuple{1000, 600, 500},
                                std::tuple{400, 700, 400}}) {
        // A window wider than it is high gives the column half its width (1280x800 gives 640,
        // 1000x600 gives 500); an upright one gives it the whole width (480, 400). Going from wide
        // to narrow also shows that the content does not hold the window open.
        shell.form->resize(w, h);
        // The names bound by the loop are copied into captures of their own, as a C++17 lambda
        // cannot capture structured bindings directly. The result of the wait is not used: on a
        // time-out the checks below report the sizes actually reached.
        waitUntil([&, w = w, column = column] {
            return shell.form->width() == w && shell.child("VertScrollBox1")->width() == column;
        });
        EXPECT_EQ(shell.form->width(), w);
        EXPECT_EQ(shell.child("VertScrollBox1")->width(), column) << w << "x" << h;
        EXPECT_EQ(shell.child("VertScrollBox1")->geometry().center().x(), shell.form->rect().center().x()) << w;
    }
}

// Follows the connection text from the memo to the enrolled device: the save starts a worker, the
// worker tests the connection and registers the device, the row in CSERVER is filled, and the
// login page comes up with the device's name.
TEST(TFPrincipal, PastingAConnectionTextEnrolsTheDevice)
{
    Shell shell;
    shell.start();
    shell.child<QPushButton>("BtConfigTextConn")->click();
    EXPECT_EQ(shell.child<QStackedWidget>("TbCConfig")->currentWidget()->objectName(), "TabItemConfigJson");
    // The port goes in without quotes, as a JSON number, and is read back as text from PORT1. No
    // secondary server is given, which leaves PORT2 at "0".
    shell.child<QPlainTextEdit>("MemConfigCon")
        ->setPlainText(QString::fromStdString(R"({"IPSERVER1":"127.0.0.1","PORTA1":)" + shell.server.portText() +
                                              R"(,"TOKEN":"TOK-9"})"));
    // The log starts before the save, so that the toast shown when the worker ends is caught.
    ToastLog toasts;
    shell.clickAndWaitWorker("BtSalvaConfigServerToken");

    EXPECT_EQ(shell.takeMessage(), "");
    // The connection is tested first and the device registered after it; nothing else is sent on
    // this path.
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "RegistraDevice"}));
    const auto registra = shell.server.requests("RegistraDevice").at(0);
    // The device's identifier is not known beforehand, so the expected request is built from the
    // one saved in the row.
    SqlQuery q(shell.db(), "SELECT * FROM CSERVER");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(registra.target, "/Kelm/rest/TSMCOLETORKELM/RegistraDevice/TOK-9/" + q.asString("DEVICE"));
    EXPECT_EQ(q.asString("SERVER1"), "127.0.0.1");
    EXPECT_EQ(q.asString("PORT1"), shell.server.portText());
    EXPECT_EQ(q.asString("PORT2"), "0");
    EXPECT_EQ(q.asString("VALIDADO"), "S");
    EXPECT_EQ(q.asString("USUARIO"), "COLETOR 07");
    EXPECT_EQ(shell.page(), "TbLogin");
    EXPECT_EQ(toasts.last(), "Registrado com sucesso");
    EXPECT_EQ(shell.child<QLabel>("LbNomeColetor")->text(), "COLETOR 07");
    // Asked with isHidden, the button's own state: the configuration page is no longer the current
    // one, so isVisible would be false whatever that state is.
    EXPECT_FALSE(shell.child("BtVoltarConfig")->isHidden());

    // The keyboard opened on the connection text went with its page: Enter in the user field works.
    waitUntil([&] { return shell.form->teclado == nullptr; });
    EXPECT_EQ(shell.form->teclado, nullptr);
    auto* strip = shell.form->findChild<QWidget*>("LayFundoH");
    // The strip may be destroyed or merely hidden; either way it covers nothing.
    EXPECT_TRUE(!strip || !strip->isVisible());
    shell.child<QLineEdit>("EdLogin")->setFocus();
    QTest::keyClick(shell.child<QLineEdit>("EdLogin"), Qt::Key_Return);
    EXPECT_TRUE(shell.child<QLineEdit>("EdSenha")->hasFocus());
}

// The QR code of the connection read by the scanner into the connection text's memo, after a box about an
// empty text has come and gone (the focus left the memo with it): the whole text reaches it, and saving
// enrols the device.
TEST(TFPrincipal, AConnectionTextReadByTheScannerEnrolsTheDevice)
{
    Shell shell;
    shell.start();
    ASSERT_TRUE(tap(shell.child("BtConfigTextConn")));
    auto* memo = shell.child<QPlainTextEdit>("MemConfigCon");
    // The memo must have the focus before the save is tapped, otherwise the box would have no
    // focus to take from it and the case would not arise.
    ASSERT_TRUE(waitUntil([&] { return memo->hasFocus(); }));
    ASSERT_TRUE(tap(shell.child("BtSalvaConfigServerToken")));
    EXPECT_EQ(shell.takeMessage(), "configuração não informada");
    ToastLog toasts;
    const QString texto = QString::fromStdString(R"({"IPSERVER1":"127.0.0.1","PORTA1":)" + shell.server.portText() +
                                                 R"(,"TOKEN":"TOK-9"})");
    // The read goes to the window and not to the memo, so it is the program that has to bring it
    // to the right field.
    leNaJanela(shell.form.get(), texto);
    // White space at either end is ignored here; everything between has to arrive in full.
    EXPECT_EQ(memo->toPlainText().trimmed(), texto);
    EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
    shell.clickAndWaitWorker("BtSalvaConfigServerToken");
    ASSERT_NO_FATAL_FAILURE(registrouUmaVez(shell, "TOK-9"));
    EXPECT_EQ(shell.page(), "TbLogin");
}

// The first configuration page asks for the QR code of the connection: the scanner's read there opens the
// connection text with the whole text in its memo (no tap on INSERIR TEXTO DE CONEXÃO first, no on-screen
// keyboard over the save button), and saving enrols the device. A hand's keys there open nothing; a read
// on the page again, opened from the login page, replaces what the memo held.
TEST(TFPrincipal, AConnectionTextReadOnTheFirstConfigurationPageFillsItAndSavingEnrols)
{
    Shell shell;
    shell.start();
    auto* abas = shell.child<QStackedWidget>("TbCConfig");
    auto* memo = shell.child<QPlainTextEdit>("MemConfigCon");
    ASSERT_EQ(abas->currentWidget()->objectName(), "TabItemConfigQrCode");
    // Builds the connection text for a token. One arg call fills both markers in a single pass: %1
    // with the port, unquoted as a JSON number, and %2 with the token.
    const auto texto = [&](const char* token) {
        return QStringLiteral(R"({"IPSERVER1":"127.0.0.1","PORTA1":%1,"TOKEN":"%2"})")
            .arg(QString::fromStdString(shell.server.portText()), QString::fromLatin1(token));
    };
    ToastLog toasts;
    leNaJanela(shell.form.get(), texto("TOK-9"));
    EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
    EXPECT_EQ(abas->currentWidget()->objectName(), "TabItemConfigJson");
    EXPECT_EQ(memo->toPlainText().trimmed(), texto("TOK-9"));
    EXPECT_EQ(shell.form->teclado, nullptr) << "the read opened the on-screen keyboard";
    EXPECT_TRUE(reachable(shell.child("BtSalvaConfigServerToken")));
    EXPECT_TRUE(shell.server.requests().empty()) << "the read saved by itself";

    // The spy is set up before the tap, because the end of the worker is a signal and one sent
    // earlier would be missed.
    QSignalSpy ended(&shell.form->Worker(), &FormWorker::ended);
    ASSERT_TRUE(tap(shell.child("BtSalvaConfigServerToken")));
    ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
    ASSERT_NO_FATAL_FAILURE(registrouUmaVez(shell, "TOK-9"));
    // Token and validation flag are joined into a single column, so one comparison covers both:
    // "TOK-9|S" is the new token, validated.
    EXPECT_EQ(firstColumn(shell.db(), "SELECT TOKEN || '|' || VALIDADO FROM CSERVER"),
              std::vector<std::string>{"TOK-9|S"});
    // The page is waited for, since the tap on Rectangle2 that follows needs the login page in
    // front.
    ASSERT_TRUE(waitUntil([&] { return shell.page() == "TbLogin"; }));

    // Back on the first page from the login page: a hand's keys open nothing, a read replaces the memo.
    ASSERT_TRUE(tap(shell.child("Rectangle2")));
    ASSERT_TRUE(waitUntil([&] { return shell.page() == "TbConfig"; }));
    ASSERT_EQ(abas->currentWidget()->objectName(), "TabItemConfigQrCode");
    ASSERT_TRUE(digitaComoMao(shell.form.get(), QStringLiteral("abc")));
    runQueued();
    EXPECT_EQ(abas->currentWidget()->objectName(), "TabItemConfigQrCode");
    // The log still holds what the enrolment showed; it is emptied so that only toasts of the
    // second read count.
    toasts.shown.clear();
    // The token differs from the first one, so a memo that kept the old text, or put the new one
    // after it, would fail the comparison below.
    leNaJanela(shell.form.get(), texto("TOK-10"));
    EXPECT_TRUE(toasts.shown.isEmpty()) << toasts.shown.join(" | ").toStdString();
    EXPECT_EQ(abas->currentWidget()->objectName(), "TabItemConfigJson");
    EXPECT_EQ(memo->toPlainText().trimmed(), texto("TOK-10"));
}

// Feeds the memo one faulty text after another in the same Shell. A refused text leaves the page
// usable for the next one, and at the end no request has been sent and no row written.
TEST(TFPrincipal, ConfigurationMistakesAreShownAndNothingIsSent)
{
    Shell shell;
    shell.start();
    shell.child<QPushButton>("BtConfigTextConn")->click();
    // A text for the memo and the message that saving it must give.
    struct Case {
        QString text;
        QString message;
    };
    // The cases go from the coarsest fault to the finest: only blanks, which count as no
    // configuration, then broken JSON, then a missing port, then a port that is present but has a
    // letter after its digits.
    const Case cases[] = {
        {"  ", "configuração não informada"},
        {"{sem json", "Configuração informada inválida"},
        {R"({"IPSERVER1":"a","TOKEN":"t"})", "Parametros de Conexão Não Informado(PORTA PRINCIPAL)"},
        {R"({"IPSERVER1":"a","PORTA1":"80a","TOKEN":"t"})",
         "Porta Principal inválida: informe um número inteiro de 1 a 65535."},
    };
    for (const auto& c : cases) {
        shell.child<QPlainTextEdit>("MemConfigCon")->setPlainText(c.text);
        shell.child<QPushButton>("BtSalvaConfigServerToken")->click();
        EXPECT_EQ(shell.takeMessage(), c.message);
    }
    EXPECT_TRUE(shell.server.requests().empty());
    EXPECT_EQ(shell.db().rowCount("CSERVER"), 0);

    // The token of the manual page is never shown.
    EXPECT_EQ(shell.child<QLineEdit>("EdTokenServerConfig")->echoMode(), QLineEdit::Password);
}

// A port that is no whole number from 1 to 65535, read in the connection text or typed on the manual
// page, is refused with a text naming the field: the configuration saved before stays and nothing is sent.
TEST(TFPrincipal, APortOutOfRangeIsRefusedAndTheSavedConfigurationStays)
{
    // The same text is expected for both ways of entry, so the two pages have to agree on the rule
    // and on its wording.
    const QString refused = QStringLiteral("Porta Principal inválida: informe um número inteiro de 1 a 65535.");
    // Each way of entry gets a Shell of its own, so neither round starts from what the other left
    // behind.
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual page" : "connection text");
        Shell shell;
        CertificaBanco(shell.db());
        // A configuration saved before whose enrolment did not take: the program starts on its page.
        writeServerConfig(shell.db(), "127.0.0.1", shell.server.portText(), "", "0");
        shell.db().execute("UPDATE CSERVER SET VALIDADO = 'N'");
        // Joins the saved columns into one text, so that a change in any of them shows. In SQLite,
        // joining a NULL makes the whole result NULL, which is why VALIDADO goes through IFNULL.
        const auto saved = [&] {
            return firstColumn(shell.db(), "SELECT SERVER1 || '|' || PORT1 || '|' || SERVER2 || '|' || PORT2 || "
                                           "'|' || TOKEN || '|' || IFNULL(VALIDADO, '') FROM CSERVER");
        };
        // Taken before the start, so a change made by the start itself would also show.
        const auto before = saved();
        shell.start();
        ASSERT_EQ(shell.page(), "TbConfig");
        ASSERT_TRUE(tap(shell.child(manual ? "BtConfigManual" : "BtConfigTextConn")));
        // With a configuration saved there is something to load, so opening the manual page brings
        // no box, unlike on a new device.
        EXPECT_EQ(shell.takeMessage(), "");
        // Values on and beyond the edges: 0 is one below the range, 65536 one above it and 99999
        // well above; "-80" has a sign and "80a" begins with a valid number but does not end with
        // it.
        for (const char* port : {"0", "65536", "99999", "-80", "80a"}) {
            SCOPED_TRACE(port);
            if (manual) {
                digita(shell.child<QLineEdit>("EdPortaServer1Config"), QString::fromLatin1(port));
                ASSERT_TRUE(tap(shell.child("BtSalvaConfigServerManual")));
            } else {
                auto* memo = shell.child<QPlainTextEdit>("MemConfigCon");
                ASSERT_TRUE(tap(shell.child("BtLimparMemoConfigCon")));
                // The read must not start before the memo is empty and has the focus again, or the
                // text of the previous round could mix with this one.
                ASSERT_TRUE(waitUntil([&] { return memo->hasFocus() && memo->toPlainText().isEmpty(); }));
                // The port is in quotes here: 80a without them would not be JSON at all, and the
                // refusal would then be about the text as a whole and not about the port.
                leNaJanela(shell.form.get(),
                           QStringLiteral(R"({"IPSERVER1":"127.0.0.1","PORTA1":"%1","TOKEN":"NOVO"})").arg(port));
                ASSERT_TRUE(tap(shell.child("BtSalvaConfigServerToken")));
            }
            EXPECT_EQ(shell.takeMessage(), refused);
            EXPECT_EQ(saved(), before);
        }
        EXPECT_TRUE(shell.server.requests().empty());
        EXPECT_EQ(shell.page(), "TbConfig");
    }
}

// A server that is more than a host name or an IP address (a port, a path, a scheme, a query, a user, a
// blank), read in the connection text or typed on the manual page, as the primary or the secondary, is
// refused with a text naming its field: the configuration saved before stays and nothing is sent.
TEST(TFPrincipal, AServerThatIsMoreThanAHostIsRefusedAndTheSavedConfigurationStays)
{
    // Each entry holds a plausible host with something more: port, path and query, a scheme, a
    // path, a query, a user, a blank in the middle.
    const char* const hosts[] = {"127.0.0.1:18661/x?", "http://192.168.0.10", "servidor/kelm",
                                 "servidor?porta=9",   "admin@servidor",      "servidor kelm"};
    for (const bool manual : {false, true}) {
        // Two ways of entry by two servers make four rounds, each in its own Shell and each trying
        // all the hosts.
        for (const bool secondary : {false, true}) {
            SCOPED_TRACE(std::string(manual ? "manual page" : "connection text") +
                         (secondary ? ", secondary" : ", primary"));
            // The message names the field at fault, so blaming the primary for a bad secondary
            // would fail here.
            const QString refused = secondary
                                        ? QStringLiteral("Servidor Secundário inválido: informe somente o nome ou o "
                                                         "endereço IP.")
                                        : QStringLiteral("Servidor Principal inválido: informe somente o nome ou o "
                                                         "endereço IP.");
            Shell shell;
            CertificaBanco(shell.db());
            writeServerConfig(shell.db(), "127.0.0.1", shell.server.portText(), "", "0");
            shell.db().execute("UPDATE CSERVER SET VALIDADO = 'N'");
            const auto saved = [&] {
                return firstColumn(shell.db(), "SELECT SERVER1 || '|' || PORT1 || '|' || SERVER2 || '|' || PORT2 || "
                                               "'|' || TOKEN || '|' || IFNULL(VALIDADO, '') FROM CSERVER");
            };
            const auto before = saved();
            shell.start();
            ASSERT_EQ(shell.page(), "TbConfig");
            ASSERT_TRUE(tap(shell.child(manual ? "BtConfigManual" : "BtConfigTextConn")));
            EXPECT_EQ(shell.takeMessage(), "");
            for (const char* host : hosts) {
                SCOPED_TRACE(host);
                if (manual) {
                    // The secondary server gets a valid port first, so that its host is the only
                    // thing left to refuse. The primary fields are not typed: they stay as the
                    // page has them.
                    if (secondary)
                        digita(shell.child<QLineEdit>("EdPortaServer2Config"), QStringLiteral("8081"));
                    digita(shell.child<QLineEdit>(secondary ? "EdIpServer2Config" : "EdIpServer1Config"),
                           QString::fromLatin1(host));
                    ASSERT_TRUE(tap(shell.child("BtSalvaConfigServerManual")));
                } else {
                    auto* memo = shell.child<QPlainTextEdit>("MemConfigCon");
                    ASSERT_TRUE(tap(shell.child("BtLimparMemoConfigCon")));
                    ASSERT_TRUE(waitUntil([&] { return memo->hasFocus() && memo->toPlainText().isEmpty(); }));
                    const QString port = QString::fromStdString(shell.server.portText());
                    // The marker's number chooses the value, not its place in the text: %1 is the
                    // port and %2 the host in both templates, although in the second one the host
                    // comes first. With "servidor/kelm" that one begins
                    // {"IPSERVER1":"servidor/kelm".
                    leNaJanela(shell.form.get(),
                               secondary ? QStringLiteral(R"({"IPSERVER1":"127.0.0.1","PORTA1":"%1","IPSERVER2":"%2",)"
                                                          R"("PORTA2":"8081","TOKEN":"NOVO"})")
                                               .arg(port, QString::fromLatin1(host))
                                         : QStringLiteral(R"({"IPSERVER1":"%2","PORTA1":"%1","TOKEN":"NOVO"})")
                                               .arg(port, QString::fromLatin1(host)));
                    ASSERT_TRUE(tap(shell.child("BtSalvaConfigServerToken")));
                }
                EXPECT_EQ(shell.takeMessage(), refused);
                EXPECT_EQ(saved(), before);
            }
            // Checked once after all the hosts, so it covers every refusal of the round, not just
            // the last.
            EXPECT_TRUE(shell.server.requests().empty());
            EXPECT_EQ(shell.page(), "TbConfig");
        }
    }
}

// The server answers the enrolment, but with CODSTATUS "0". Its STATUS text is shown word for
// word, the row is written with VALIDADO 'N', and the program stays on the configuration page.
TEST(TFPrincipal, RefusedEnrolmentMarksTheDeviceAndShowsTheServersText)
{
    Shell shell;
    shell.server.onGet("RegistraDevice", ScriptedReply::json({{{"STATUS", "TOKEN INVÁLIDO"}, {"CODSTATUS", "0"}}}));
    shell.start();
    shell.child<QPushButton>("BtConfigManual")->click();
    // A new device has nothing to load, so the manual page opens with this box; it is taken here
    // so that the later check sees only the server's answer.
    EXPECT_EQ(shell.takeMessage(), "Dados de configuração não encontrado.");
    digita(shell.child<QLineEdit>("EdIpServer1Config"), "127.0.0.1");
    digita(shell.child<QLineEdit>("EdPortaServer1Config"), QString::fromStdString(shell.server.portText()));
    digita(shell.child<QLineEdit>("EdTokenServerConfig"), "TOK");
    shell.clickAndWaitWorker("BtSalvaConfigServerManual");
    EXPECT_EQ(shell.takeMessage(), "TOKEN INVÁLIDO");
    SqlQuery q(shell.db(), "SELECT VALIDADO FROM CSERVER");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), "N");
    EXPECT_EQ(shell.page(), "TbConfig");
}

// A login the server fails with an error page that echoes the request (its path with the operator's password
// and the device's token, its authorization header) and the server's password: the failure is in the log
// file, and no password, token or key.
TEST(TFPrincipal, AFailedLoginIsLoggedWithoutItsSecrets)
{
    Shell shell;
    shell.enrol();
    // The value a Basic authorization header carries: user and password joined by a colon, in
    // base64. It does not contain the password as plain text, so it has to be searched for
    // separately.
    const std::string basic = QByteArray::fromStdString("ADMIN:" + testPassword()).toBase64().toStdString();
    shell.server.onGet("USUARIO",
                       ScriptedReply::text("<html><head><title>Erro</title></head><body>Falha ao tratar GET "
                                           "/Kelm/rest/TSMCOLETORKELM/USUARIO/MARIA/0042/0A-0B-0C-0D-0E-0F/TOK\r\n"
                                           "Authorization: Basic " +
                                               basic + "\r\nconexão com a senha " + testPassword() + "</body></html>",
                                           500));
    TempFolder dados;
    // The log is given the secrets held in the settings together with the server's password, and
    // works from this list when it is created.
    std::vector<std::string> segredos = shell.settings.secretValues();
    segredos.push_back(testPassword());
    // Created before the start and the login and kept to the end of the test, so that the failure
    // below falls within its life.
    const platform::LogFile log(dados.path(), segredos);
    shell.start();
    shell.login("MARIA", "0042");
    EXPECT_NE(shell.takeMessage(), "");
    EXPECT_EQ(shell.page(), "TbLogin");

    // Read as bytes and in one piece, so the searches below also cover text that spans lines.
    std::ifstream in(platform::LogFile::FileIn(dados.path()), std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(texto.find("HTTP 500"), std::string::npos) << texto;
    // Only the operator's password and the device's token are replaced; the method, the user and
    // the device's identifier stay readable, which keeps the entry useful for finding the failure.
    EXPECT_NE(texto.find("/USUARIO/MARIA/***/0A-0B-0C-0D-0E-0F/***"), std::string::npos) << texto;
    // The token is searched for with its slash, as the path segment it forms in the echoed
    // request.
    for (const std::string& segredo : {std::string("0042"), std::string("/TOK"), basic, testPassword()})
        EXPECT_EQ(texto.find(segredo), std::string::npos) << segredo << " in " << texto;
}

// A full login on an enrolled device: the user field comes filled from the last login, the
// downloads run in a fixed order, and the menu opens with the operator's data in the context.
TEST(TFPrincipal, LoginDownloadsInOrderAndOpensTheMenu)
{
    Shell shell;
    shell.enrol();
    shell.db().execute("INSERT INTO TB_ULTIMOLOGIN (NOME) VALUES ('MARIA')");
    shell.start();
    EXPECT_EQ(shell.page(), "TbLogin");
    EXPECT_EQ(shell.child<QLineEdit>("EdLogin")->text(), "MARIA");
    EXPECT_EQ(shell.child<QLabel>("LbNomeColetor")->text(), "COLETOR 07");

    // Blanks and small letters are given on purpose: the request below has to carry MARIA, trimmed
    // and in capitals.
    shell.login(" maria ", "0042");
    EXPECT_EQ(shell.takeMessage(), "");
    // The order is part of the check. The user rows come before the parameters and screen
    // switches, and the companies are asked for last, once the version is known.
    EXPECT_EQ(shell.methods(),
              (std::vector<std::string>{"TESTECONECTION", "USUARIO", "PARAMETERS", "CFGTEL", "VERSAO", "EMPRESAS"}));
    EXPECT_EQ(shell.server.requests("USUARIO").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/USUARIO/MARIA/0042/0A-0B-0C-0D-0E-0F/TOK");
    EXPECT_EQ(shell.server.requests("EMPRESAS").at(0).target, "/Kelm/rest/TSMCOLETORKELM/EMPRESAS/0")
        << "the operator code held before this login's check";
    EXPECT_EQ(shell.page(), "TbMenu");
    EXPECT_EQ(shell.child<QLabel>("LbOperador1")->text(), "MARIA");
    // The operator's code is 12 after the login, while the request for the companies still carried
    // 0; the context takes the new operator only after the downloads.
    EXPECT_EQ(shell.form->Contexto().Operador().CodOperador, 12);
    EXPECT_EQ(shell.form->Contexto().Operador().CodLocalPadrao, 101);
    EXPECT_EQ(shell.form->Contexto().Sessao().NomeColetor, "COLETOR 07");
    EXPECT_EQ(TRealizaLogin::CarregarUltimoLogin(shell.db()), "MARIA");
    EXPECT_FALSE(shell.child("rect_update")->isVisible());
}

// Two downloads fail in different ways, one with a row that is no object and one with an HTTP
// error. Neither stops the login, and the device keeps what it had.
TEST(TFPrincipal, ABadParameterOrScreenSwitchRowIsANoticeAndTheLoginGoesOn)
{
    Shell shell;
    shell.enrol();
    // A parameter already on the device, there to show that a failed download does not wipe the
    // table.
    shell.db().execute("INSERT INTO TBPARAMETROS (CHAVE, TEXTO, ORIGEM) VALUES ('UTILIZAPALLET', 'S', 'S')");
    shell.server.onGet("PARAMETERS", ScriptedReply::rows({"não é um objeto"}));
    shell.server.onGet("CFGTEL", ScriptedReply::withStatus(500, "erro interno"));
    shell.start();
    shell.login("MARIA", "0042");

    EXPECT_EQ(shell.page(), "TbMenu");
    // The message is taken once and searched for both texts, so the two failures have to arrive
    // together in one box.
    const QString notice = shell.takeMessage();
    EXPECT_TRUE(notice.contains("Não foi possível atualizar os parâmetros")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("Não foi possível atualizar as configurações de tela")) << notice.toStdString();
    EXPECT_EQ(firstColumn(shell.db(), "SELECT TEXTO FROM TBPARAMETROS WHERE CHAVE = 'UTILIZAPALLET'"),
              std::vector<std::string>{"S"})
        << "the rows the device had stay";
    EXPECT_EQ(shell.methods().back(), "EMPRESAS");
}

// The menu shows whole from its first frame: what is grabbed as soon as the login has shown it is what
// stays, every tile filling its grid cell at full opacity.
TEST(TFPrincipal, TheMenusFirstFrameIsItsSettledOne)
{
    Shell shell;
    shell.enrol();
    shell.start();
    const char* const tiles[] = {"BtMenuRecebimento", "BtMenuArmazenagem", "BtMenuSeparacao", "BtMenuExpedicao",
                                 "BtMenuEmbarque",    "BtMovInterna",      "BtMenuInventario"};
    // What is compared between the two moments: each tile's rectangle in the form, whether any
    // graphics effect lies over a tile, and the picture of the page.
    struct Quadro {
        std::vector<QRect> geometria;
        bool esmaecido = false;
        QImage imagem;
    };
    // The effect is looked for on the tile and on all its ancestors, since one set on a parent
    // would fade the tile as well.
    const auto quadro = [&] {
        Quadro q;
        for (const char* nome : tiles) {
            QWidget* tile = shell.child(nome);
            q.geometria.push_back(QRect(tile->mapTo(shell.form.get(), QPoint(0, 0)), tile->size()));
            for (QWidget* w = tile; w; w = w->parentWidget())
                q.esmaecido = q.esmaecido || w->graphicsEffect();
        }
        q.imagem = shell.child("TbMenu")->grab().toImage();
        return q;
    };
    Quadro primeiro;
    {
        // Whatever the menu would animate stands still on the test's clock: the first frame is taken as the
        // page first shows.
        AnimationClock clock;
        QSignalSpy paginas(shell.child<QStackedWidget>("TbCPrincipal"), &QStackedWidget::currentChanged);
        // The slot runs inside the page change itself, before control returns to the event loop,
        // so it sees the menu before any later step could correct it. The empty check keeps the
        // first picture if the signal comes again.
        QMetaObject::Connection aoMostrar = QObject::connect(
            shell.child<QStackedWidget>("TbCPrincipal"), &QStackedWidget::currentChanged, shell.form.get(), [&] {
                if (shell.page() == "TbMenu" && primeiro.geometria.empty())
                    primeiro = quadro();
            });
        shell.login("MARIA", "0042");
        QObject::disconnect(aoMostrar);
        ASSERT_EQ(shell.page(), "TbMenu");
    }
    ASSERT_FALSE(primeiro.geometria.empty());
    // The animation clock has gone with its block, so anything still moving has to finish before
    // the settled picture is taken.
    ASSERT_TRUE(waitFor("the menu to stand still", [&] { return noAnimationRuns(shell.child("TbMenu")); }));
    runQueued();
    const Quadro assentado = quadro();
    EXPECT_EQ(primeiro.geometria, assentado.geometria);
    EXPECT_FALSE(primeiro.esmaecido) << "no tile fades in";
    EXPECT_FALSE(assentado.esmaecido);
    EXPECT_TRUE(primeiro.imagem == assentado.imagem) << "the first frame is the one that stays";
    // Each tile fills its cell: the two columns alike, every row of one height.
    const int left = shell.child("BtMenuRecebimento")->width();
    // The widths are compared within a column, left against left and right against right, because
    // the two columns may differ by a leftover pixel; the heights get the same 1 pixel allowance.
    const int right = shell.child("BtMenuArmazenagem")->width();
    EXPECT_EQ(shell.child("BtMenuSeparacao")->width(), left);
    EXPECT_EQ(shell.child("BtMenuExpedicao")->width(), right);
    EXPECT_EQ(shell.child("BtMovInterna")->width(), right);
    EXPECT_NEAR(shell.child("BtMenuInventario")->height(), shell.child("BtMenuEmbarque")->height(), 1);
}

// A SENHA of digits is also taken as the number without its leading zeros, as the devices took it.
TEST(TFPrincipal, ADigitPasswordAlsoLogsInWithoutItsLeadingZeros)
{
    Shell shell;
    shell.enrol();
    shell.start();
    // The user's SENHA is 0042, as the other logins type it; "42" is the same number without its
    // zeros.
    shell.login("MARIA", "42");
    EXPECT_EQ(shell.takeMessage(), "");
    EXPECT_EQ(shell.page(), "TbMenu");
    EXPECT_EQ(shell.child<QLabel>("LbOperador1")->text(), "MARIA");
}

// Goes through the ways a login can fail in one Shell: missing input, a wrong password, an
// inactive user, a device not validated and a server that does not answer. After each the login
// page has to be usable again for the next.
TEST(TFPrincipal, FailedLoginsStayOnTheLoginPage)
{
    Shell shell;
    shell.enrol();
    shell.start();

    shell.child<QPushButton>("BtEntrar")->click();
    EXPECT_EQ(shell.toast(), "Informe o usuário");
    digita(shell.child<QLineEdit>("EdLogin"), "MARIA");
    shell.child<QPushButton>("BtEntrar")->click();
    EXPECT_EQ(shell.toast(), "Informe a senha");
    // Missing input is refused on the device: up to here the server has not been asked anything.
    EXPECT_TRUE(shell.server.requests().empty());

    shell.login("MARIA", "042");
    EXPECT_EQ(shell.toast(), "Usuário/Senha Inválido!")
        << "\"0042\" takes itself or \"42\", the number without its leading zeros; nothing in between";
    EXPECT_EQ(shell.db().rowCount("TBLOGIN"), 2) << "the users were refreshed all the same";
    shell.login("JOSE", "77");
    EXPECT_EQ(shell.toast(), "Usuário/Senha Inválido!") << "an inactive user";
    EXPECT_EQ(shell.page(), "TbLogin");

    // Changed in the table while the program runs, so the login has to read the flag anew and
    // cannot rely on what it knew at the start.
    shell.db().execute("UPDATE CSERVER SET VALIDADO = 'N'");
    shell.login("MARIA", "0042");
    EXPECT_EQ(shell.takeMessage(), "Dispositivo Não Validado!");
    EXPECT_EQ(shell.page(), "TbLogin");

    // A server that is gone.
    shell.db().execute("UPDATE CSERVER SET SERVER1 = '127.0.0.1', PORT1 = '1'");
    shell.login("MARIA", "0042");
    EXPECT_EQ(shell.takeMessage(),
              "Não foi possível realizar conexão. O servidor 127.0.0.1:1 recusou a conexão ou não pôde ser alcançado.");
    EXPECT_EQ(shell.page(), "TbLogin");
    EXPECT_FALSE(shell.form->findChild<QWidget*>("PAGUARDEREC")) << "the overlay is gone";
}

// The offer says what to do: with the update site set, the link to copy and its control; without it, no
// bare path, only what the program does. Either way it has its way back to the menu.
TEST(TFPrincipal, AnnouncedVersionShowsTheOfferOverTheMenu)
{
    // The site to set, the button that leads back to the menu in that case, and the text the offer
    // must show.
    struct Caso {
        const char* site;
        const char* volta;
        QString texto;
    };
    const Caso casos[] = {
        {"", "BtVoltarAtualizacao",
         "Toque em ATUALIZAR AGORA para baixar e instalar a nova versão do aplicativo, ou em ATUALIZAR DEPOIS para "
         "voltar ao menu."},
        {"http://atualiza.exemplo", "btn_depois",
         "Clique no botão ATUALIZAR AGORA ou Copie o Link abaixo e cole no navegador para receber a nova atualização "
         "do aplicativo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.site);
        // Set before the Shell is built so that the program finds it from its start; the final 1
        // overwrites the value of the previous round.
        setenv("COLETOR_UPDATE_SITE", c.site, 1);
        Shell shell;
        shell.server.onGet("VERSAO", ScriptedReply::rows({{{"VERSAOCOLETOR", 10121}}}));
        shell.enrol();
        shell.start();
        shell.login("MARIA", "0042");

        // The announced version stops the login's downloads before the companies, yet the menu is
        // already the page behind the offer.
        EXPECT_TRUE(shell.server.requests("EMPRESAS").empty());
        EXPECT_EQ(shell.page(), "TbMenu");
        EXPECT_TRUE(shell.child("rect_update")->isVisible());
        EXPECT_EQ(shell.child<QLabel>("lbl_texto")->text(), c.texto);
        EXPECT_EQ(shell.form->Contexto().VersaoDisponivel(), 10121);
        auto* link = shell.child<QLabel>("LbURLVERSAO");
        const bool comLink = *c.site != 0;
        EXPECT_EQ(link->isVisible(), comLink);
        EXPECT_EQ(shell.child("BtCopiarLink")->isVisible(), comLink);
        // A tap is aimed at a position on the screen, so the offer has to stop moving before its
        // buttons are tapped.
        ASSERT_TRUE(waitFor("the offer to stand still", [&] { return noAnimationRuns(shell.child("rect_update")); }));
        if (comLink) {
            // The number 10121 becomes the folder 1.01.21: 10121 / 10000 is 1, the next two digits
            // are 01 and the last two 21.
            EXPECT_EQ(link->text(), QString::fromLatin1(c.site) + "/versoes/Vandrel/1.01.21/ColetorKelm.zip");
            ASSERT_TRUE(tap(shell.child("BtCopiarLink")));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), link->text());
            EXPECT_EQ(shell.child<QPushButton>("BtCopiarLink")->text(), "LINK COPIADO");
        }

        bool opened = false;
        // The opener writes to a variable of this round, so it has to be cleared before the round
        // ends; left registered, it would refer to a variable that is gone.
        TMenuScreens::Register(MenuEntry::DownloadAtualizacao, [&](TContextoTela&) { opened = true; });
        ASSERT_TRUE(tap(shell.child("btn_update")));
        EXPECT_TRUE(opened);
        TMenuScreens::Clear();

        // Back to the menu, whose tiles answer again.
        ASSERT_TRUE(tap(shell.child(c.volta)));
        EXPECT_FALSE(shell.child("rect_update")->isVisible());
        EXPECT_TRUE(reachable(shell.child("BtMenuRecebimento")));
    }
    // The environment belongs to the whole process, so without this the tests that run later would
    // still see the site.
    unsetenv("COLETOR_UPDATE_SITE");
}

// Compares the tiles by what they do before opening a screen: receiving checks the server and
// takes a new shared client, inventory keeps the client, and transfers open without asking the
// server.
TEST(TFPrincipal, MenuTilesTestTheServerThenOpenTheirScreen)
{
    Shell shell;
    shell.enrol();
    shell.start();
    shell.login("MARIA", "0042");
    ASSERT_EQ(shell.page(), "TbMenu");

    std::vector<MenuEntry> opened;
    // Each opener copies its own entry and shares the list, so the list shows which screens opened
    // and in what order.
    for (auto e : {MenuEntry::Recebimento, MenuEntry::Inventario, MenuEntry::TransfereLocal})
        TMenuScreens::Register(e, [&opened, e](TContextoTela&) { opened.push_back(e); });

    // The client's address is enough to tell whether the shared client was replaced or kept.
    const TConnWS* before = &shell.form->FConnWS();
    shell.server.clearRequests();
    shell.clickAndWaitWorker("BtMenuRecebimento");
    // The requests were cleared after the login, so these two belong to the tile alone: the
    // connection test, then the version.
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "VERSAO"}));
    EXPECT_NE(&shell.form->FConnWS(), before) << "a fresh shared client";

    before = &shell.form->FConnWS();
    shell.clickAndWaitWorker("BtMenuInventario");
    EXPECT_EQ(&shell.form->FConnWS(), before) << "inventory keeps the shared client";

    shell.server.clearRequests();
    shell.child<QPushButton>("BtMovInterna")->click();
    ASSERT_TRUE(waitUntil([&] { return shell.child("LayMenuMovInterna")->isVisible(); }));
    shell.child<QPushButton>("BtTransfLocal")->click();
    EXPECT_TRUE(shell.server.requests().empty()) << "transfers open without a server check";
    EXPECT_FALSE(shell.child("LayMenuMovInterna")->isVisible());
    EXPECT_EQ(opened,
              (std::vector<MenuEntry>{MenuEntry::Recebimento, MenuEntry::Inventario, MenuEntry::TransfereLocal}));

    // A server that refuses the connection: the text, which names it, and no screen.
    shell.db().execute("UPDATE CSERVER SET SERVER1 = '127.0.0.1', PORT1 = '1', HOSTATUAL = NULL");
    shell.clickAndWaitWorker("BtMenuRecebimento");
    EXPECT_EQ(shell.takeMessage(),
              "Não foi possível realizar conexão. O servidor 127.0.0.1:1 recusou a conexão ou não pôde ser alcançado.");
    // Still the three openings from before: the failed check ended without calling the opener.
    EXPECT_EQ(opened.size(), 3u);
    TMenuScreens::Clear();
}

// Starts the same action twice with no event loop between, first by Enter at the login and then by
// a click on a tile. In both cases one worker may run, shown by its end signal, the requests sent
// and the screens opened.
TEST(TFPrincipal, ADoubleTapOrASecondEnterStartsOneWorker)
{
    Shell shell;
    shell.enrol();
    shell.start();

    // Two Enters in the password field before the overlay takes the focus: one login.
    digita(shell.child<QLineEdit>("EdLogin"), "MARIA");
    digita(shell.child<QLineEdit>("EdSenha"), "0042");
    {
        QSignalSpy ended(&shell.form->Worker(), &FormWorker::ended);
        QTest::keyClick(shell.child<QLineEdit>("EdSenha"), Qt::Key_Return);
        QTest::keyClick(shell.child<QLineEdit>("EdSenha"), Qt::Key_Return);
        ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
        // What the second one left queued runs: no second worker starts from it.
        runQueued();
        EXPECT_FALSE(shell.form->Worker().running());
        // A second worker would give a second end signal, if not during the wait then after the
        // queued events have run.
        EXPECT_EQ(ended.count(), 1);
    }
    EXPECT_EQ(shell.methods(),
              (std::vector<std::string>{"TESTECONECTION", "USUARIO", "PARAMETERS", "CFGTEL", "VERSAO", "EMPRESAS"}));
    ASSERT_EQ(shell.page(), "TbMenu");

    // A double tap on a tile: one worker on the shared client, one screen.
    int opened = 0;
    TMenuScreens::Register(MenuEntry::Recebimento, [&](TContextoTela&) { ++opened; });
    shell.server.clearRequests();
    {
        QSignalSpy ended(&shell.form->Worker(), &FormWorker::ended);
        // Both clicks are delivered before the test waits, so the second one arrives while the
        // first is still being dealt with.
        shell.child<QPushButton>("BtMenuRecebimento")->click();
        shell.child<QPushButton>("BtMenuRecebimento")->click();
        ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
        // What the second one left queued runs: no second worker starts from it.
        runQueued();
        EXPECT_FALSE(shell.form->Worker().running());
        EXPECT_EQ(ended.count(), 1);
    }
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "VERSAO"}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shell.takeMessage(), "");

    // Once it has ended the tile works again.
    shell.clickAndWaitWorker("BtMenuRecebimento");
    EXPECT_EQ(opened, 2);
    TMenuScreens::Clear();
}

// Closes the window while a request is in progress. The form refuses the first close, breaks the
// request off, and goes away by itself once the worker has ended.
TEST(TFPrincipal, ClosingTheWindowDuringAWorkerBreaksOffItsRequest)
{
    Shell shell;
    // A server that answers the user's rows only after a minute, with time-outs far longer than that.
    shell.server.onGet("USUARIO", ScriptedReply::rows().after(std::chrono::seconds(60)));
    // In milliseconds, so ten minutes. With the reply due after 60 seconds and the wait below
    // limited to 10, neither the answer nor the time-out can end the worker in time: only the
    // break can.
    shell.timeouts.request = 600000;
    shell.enrol();
    shell.start();
    digita(shell.child<QLineEdit>("EdLogin"), "MARIA");
    digita(shell.child<QLineEdit>("EdSenha"), "0042");
    QSignalSpy ended(&shell.form->Worker(), &FormWorker::ended);
    shell.child<QPushButton>("BtEntrar")->click();
    // The close has to come when the request has already reached the server, otherwise there would
    // be nothing to break off.
    ASSERT_TRUE(waitUntil([&] { return !shell.server.requests("USUARIO").empty(); }));
    EXPECT_FALSE(shell.form->close()) << "the form waits for its worker to end";
    ASSERT_TRUE(ended.wait(10000)) << "the request was broken off, not waited for";
    EXPECT_TRUE(waitUntil([&] { return !shell.form->isVisible(); }));
    // PARAMETERS would be the next request of a login, so USUARIO being the last shows that the
    // worker did not go on.
    EXPECT_EQ(shell.methods().back(), "USUARIO") << "nothing was sent after the close";
}

// Opens and closes the side menu in the ways a finger can, then leaves through its last step, the
// question whether to quit. Being reachable is checked along with being visible, since an open
// drawer has to keep taps from the tiles behind it.
TEST(TFPrincipal, SideMenuOpensAndClosesByTouchAndLeavingAsksInPortuguese)
{
    Shell shell;
    shell.enrol();
    shell.start();
    shell.login("MARIA", "0042");
    ASSERT_EQ(shell.page(), "TbMenu");
    auto* menu = shell.child("MvMenuPrincipal");
    auto* btMenu = shell.child("BtMenu");
    auto* tile = shell.child("BtMenuRecebimento");

    // Open, then closed by a tap beside the drawer; BtMenu stays within reach while it is open.
    ASSERT_TRUE(tap(btMenu));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(reachable(btMenu));
    EXPECT_FALSE(reachable(tile));
    // Near the right edge at half height, where the open drawer does not reach.
    const QPoint beside(shell.form->width() - 20, shell.form->height() / 2);
    tapAt(shell.form.get(), beside);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(reachable(tile));

    // Open and closed by BtMenu again.
    ASSERT_TRUE(tap(btMenu));
    ASSERT_TRUE(tap(btMenu));
    EXPECT_FALSE(menu->isVisible());

    // "Sair" closes the drawer and asks, with Portuguese answers.
    ASSERT_TRUE(tap(btMenu));
    auto* lista = shell.child<QListWidget>("MvMenuPrincipalLista");
    for (int i = 0; i < lista->count(); ++i) {
        const QRect r = lista->visualItemRect(lista->item(i));
        EXPECT_GE(r.height(), 44) << "each entry a finger high";
        EXPECT_GE(lista->viewport()->mapTo(shell.form.get(), r.topLeft()).x(), 12) << "clear of the screen's edge";
    }
    // The entry is found by its position: item 2 is the third of the list, so a new entry above it
    // would send this tap elsewhere.
    const QRect sair = lista->visualItemRect(lista->item(2));
    tapAt(shell.form.get(), lista->viewport()->mapTo(shell.form.get(), sair.center()));
    EXPECT_FALSE(menu->isVisible());
    auto* box = shell.form->findChild<TKelmShowMessage*>("ConfirmaSair");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->FVisible());
    EXPECT_EQ(messageText(box), "Deseja sair do Aplicativo?");
    QStringList captions;
    for (auto* b : box->layer()->findChildren<toolkit::RoundRect*>(QRegularExpression("^KELMSHOWBTN")))
        captions << b->findChild<QLabel*>()->text();
    // Sorted so that the comparison does not depend on the order in which the buttons are found.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Não", "Sim"}));
    // "Não" is the default answer of Enter and the answer of Escape.
    EXPECT_EQ(box->BotaoPadrao(), 0);
    EXPECT_EQ(box->BotaoCancela(), 0);
    // Button 0 is "Não", which Enter and Escape choose, so button 1 is the one that quits.
    QWidget* sim = box->layer()->findChild<QWidget*>("KELMSHOWBTN1");
    ASSERT_TRUE(waitUntil([&] { return reachable(sim); }));
    ASSERT_TRUE(tap(sim));
    EXPECT_TRUE(waitUntil([&] { return !shell.form->isVisible(); }));
}

namespace {

// An operation screen of the tests: a back button and a worker that records its end.
class TelaTeste : public TTelaOperacao {
public:
    TelaTeste(TContextoTela& contexto, Vida vida)
        : TTelaOperacao(contexto, vida, "TelaTeste", FalhaWorker::MensagemSimples)
    {
        auto* voltar = new QPushButton("Voltar", this);
        voltar->setObjectName("BtVoltarTeste");
        voltar->setGeometry(10, 10, 120, 50);
        // Closing goes through Fechar(), the base class's own way out, so the test takes the same
        // path as a screen's back button.
        connect(voltar, &QPushButton::clicked, this, [this] { Fechar(); });
    }
    // Counts of the calls to FormShow and FormClose, which tell a screen opened again from one
    // merely left visible.
    int shows = 0;
    int closes = 0;

protected:
    void FormShow() override { ++shows; }
    void FormClose() override { ++closes; }
};

}  // namespace

// Runs the same opening and closing for both lifetimes a screen can have: freed when it closes, or
// kept for the next opening. In both the opener must return while the screen is still up, and the
// menu must answer again afterwards.
TEST(TFPrincipal, OperationScreensOpenInTheColumnWithoutANestedLoopAndGiveTheMenuBack)
{
    for (auto vida : {TTelaOperacao::Vida::Libera, TTelaOperacao::Vida::Mantem}) {
        Shell shell;
        shell.enrol();
        shell.start();
        shell.login("MARIA", "0042");
        // Becomes null by itself when the screen is destroyed, which is how the test tells a freed
        // screen from a kept one without touching freed memory.
        QPointer<TelaTeste> kept;
        bool openerReturned = false;
        TMenuScreens::Register(MenuEntry::Recebimento, [&](TContextoTela& contexto) {
            // A kept screen is used again; a new one is made only when there is none.
            if (!kept)
                kept = new TelaTeste(contexto, vida);
            kept->Abrir();
            // Reached only when Abrir() has returned. If it ran an event loop of its own until the
            // screen closed, this would still be false while the screen is visible.
            openerReturned = true;
        });
        shell.clickAndWaitWorker("BtMenuRecebimento");
        ASSERT_TRUE(waitUntil([&] { return kept && kept->isVisible(); }));
        EXPECT_TRUE(openerReturned) << "the opener returns at once";
        EXPECT_FALSE(shell.form->FAguarde.FVisible()) << "the menu's overlay is down";
        EXPECT_EQ(shell.page(), "TelaTeste");
        EXPECT_EQ(kept->shows, 1);
        ASSERT_TRUE(tap(shell.child("BtVoltarTeste")));
        EXPECT_EQ(shell.page(), "TbMenu");
        EXPECT_TRUE(reachable(shell.child("BtMenuRecebimento")));
        // A widget released with deleteLater goes only when its deferred delete event is handled,
        // so that event is delivered here before the pointer is looked at.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (vida == TTelaOperacao::Vida::Libera) {
            EXPECT_TRUE(kept.isNull()) << "a freed screen goes";
        } else {
            ASSERT_FALSE(kept.isNull()) << "a kept screen stays for the next opening";
            EXPECT_EQ(kept->closes, 1);
            shell.clickAndWaitWorker("BtMenuRecebimento");
            ASSERT_TRUE(waitUntil([&] { return kept->isVisible(); }));
            // The same object was shown again: its count goes from 1 to 2, where a new screen
            // would be back at 1.
            EXPECT_EQ(kept->shows, 2);
        }
        TMenuScreens::Clear();
    }
}

// Checks the two calculations on their own, with no window or server.
TEST(TFPrincipal, ContentColumnAndUpdateLink)
{
    struct Case {
        int w, h, column;
    };
    // Only a window wider than it is high is halved, rounding down: 1001x600 gives 500. A square
    // one keeps its whole width, so 481x481 gives 481.
    for (auto c : {Case{1280, 800, 640}, Case{800, 1280, 800}, Case{481, 481, 481}, Case{1001, 600, 500}})
        EXPECT_EQ(LarguraConteudo(c.w, c.h), c.column) << c.w << "x" << c.h;
    EXPECT_EQ(UrlAtualizacao("http://site", 10121), "http://site/versoes/Vandrel/1.01.21/ColetorKelm.zip");
}
