/*
 * Puts TFPrincipal on a temporary database and in front of a server that answers from a script,
 * then drives it as a user would. The constructor registers the replies that start-up and login
 * ask for; enrol() fills the server configuration, start() builds and shows the form, and login()
 * types the credentials and waits for the worker. That order matters, because each step relies on
 * what the one before it left in the database or on the screen. entra() runs the whole sequence.
 */
#pragma once

// The main form on a temporary database, with a scripted application server: the one fixture of the
// tests that drive the shell and the screens it opens, enrolled and logged in by entra(). An operation's
// fixture derives from it and adds its work lists to the server.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSize>
#include <QStackedWidget>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "support/Wait.h"
#include "shell/TFPrincipal.h"
#include "support/Leituras.h"
#include "support/ScreenTexts.h"
#include "support/ServerFixture.h"
#include "support/Touch.h"
#include "toolkit/Notificacao.h"

namespace testsupport {

struct Shell {
    TestDatabase database{false};
    TempFolder settingsFolder;
    ScriptedServer server{"ADMIN", testPassword()};
    AppSettings settings = serverSettings(settingsFolder, testPassword());
    TConnWS::Timeouts timeouts = shortTimeouts();
    // Declared last so that it is destroyed first: the form holds a reference to the database, and
    // its client factory reads settings and timeouts through this object.
    std::unique_ptr<TFPrincipal> form;

    TDMConn& db() { return *database.db; }


    Shell()
    {
        server.onGet("TESTECONECTION", ScriptedReply::rows());
        server.onGet("RegistraDevice", ScriptedReply::rows({{{"STATUS", "OK"}, {"DESCCOL", "COLETOR 07"}}}));
        // MARIA is active and JOSE is not (ATIVO "N"), so both outcomes of a login can be tested.
        // SENHA is text, which keeps the leading zeros of "0042".
        server.onGet("USUARIO", ScriptedReply::rows({{{"CODOPERADOR", 12},
                                                      {"CODUSU", 12},
                                                      {"CODGRUPO", 1},
                                                      {"NOMEUSU", "MARIA"},
                                                      {"SENHA", "0042"},
                                                      {"ATIVO", "S"},
                                                      {"CODEMPPREFERENCIAL", 3},
                                                      {"CODLOCALPADRAO", 101}},
                                                     {{"CODOPERADOR", 13},
                                                      {"CODUSU", 13},
                                                      {"CODGRUPO", 1},
                                                      {"NOMEUSU", "JOSE"},
                                                      {"SENHA", "77"},
                                                      {"ATIVO", "N"},
                                                      {"CODEMPPREFERENCIAL", 1},
                                                      {"CODLOCALPADRAO", 1}}}));
        server.onGet("PARAMETERS", ScriptedReply::rows());
        server.onGet("CFGTEL", ScriptedReply::rows());
        server.onGet("VERSAO", ScriptedReply::rows({{{"VERSAOCOLETOR", 10120}}}));
        server.onGet("EMPRESAS", ScriptedReply::rows({{{"CODEMP", 3}, {"NOMEFANTASIA", "MATRIZ"}, {"LOGO", ""}}}));
    }

    void enrol()
    {
        CertificaBanco(db());
        writeServerConfig(db(), server.host(), server.portText(), "", "0", "0A-0B-0C-0D-0E-0F", "TOK");
        // Marks the device as already validated, under the same name that the RegistraDevice reply
        // gives in DESCCOL.
        db().execute("UPDATE CSERVER SET VALIDADO = 'S', USUARIO = 'COLETOR 07'");
    }

    // The main form started; in a window of that size, when one is given, before it shows.
    void start(QSize tamanho = QSize())
    {
        form = std::make_unique<TFPrincipal>(db(), [this] { return std::make_unique<TConnWS>(settings, timeouts); });
        if (tamanho.isValid())
            form->resize(tamanho);
        LigaAoRelogioDasTeclas(form->Leitor());
        // The spy exists before show(), so an inicioConcluido sent early is not lost. A failed
        // ASSERT leaves only this method, which is why entra() looks at the page again afterwards.
        QSignalSpy started(form.get(), &TFPrincipal::inicioConcluido);
        form->show();
        ASSERT_TRUE(started.wait(testsupport::kWaitMs));
        // Forgets the start-up requests, so that methods() lists just what came after the start.
        server.clearRequests();
    }

    template <class W = QWidget> W* child(const char* name)
    {
        auto* w = form->findChild<W*>(QString::fromUtf8(name));
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value; a
        // wrong name or type is recorded and gives null.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QString page() { return child<QStackedWidget>("TbCPrincipal")->currentWidget()->objectName(); }

    void clickAndWaitWorker(const char* button)
    {
        // wait() counts signals that arrive while it runs, so the click has to start work that
        // ends through the event loop. A button that starts no worker fails here after kWaitMs.
        QSignalSpy ended(&form->Worker(), &FormWorker::ended);
        child<QPushButton>(button)->click();
        ASSERT_TRUE(ended.wait(testsupport::kWaitMs)) << button;
    }

    void login(const QString& user, const QString& password)
    {
        digita(child<QLineEdit>("EdLogin"), user);
        digita(child<QLineEdit>("EdSenha"), password);
        clickAndWaitWorker("BtEntrar");
    }

    // Enrolled, started and logged in as MARIA, on the menu; an error when it does not get there.
    void entra(QSize tamanho = QSize())
    {
        enrol();
        start(tamanho);
        // Throws where an ASSERT would merely return to the caller, so no test goes on with a form
        // that is not ready.
        if (!form || page() != "TbLogin")
            throw std::runtime_error("the main form did not start");
        login("MARIA", "0042");
        if (page() != "TbMenu")
            throw std::runtime_error("no login");
    }

    QString toast() { return testsupport::toastText(); }

    QString takeMessage() { return testsupport::takePlainMessage(form.get()); }

    std::vector<std::string> methods() { return testsupport::serverMethods(server); }
};

}  // namespace testsupport
