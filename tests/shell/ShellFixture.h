#pragma once

// The main form on a temporary database, with a scripted application server: the fixture of the tests
// that drive the shell and the screens it opens.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "support/Wait.h"
#include "core/session/LoginValues.h"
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
    std::unique_ptr<TFPrincipal> form;

    TDMConn& db() { return *database.db; }


    Shell()
    {
        server.onGet("TESTECONECTION", ScriptedReply::rows());
        server.onGet("RegistraDevice", ScriptedReply::rows({{{"STATUS", "OK"}, {"DESCCOL", "COLETOR 07"}}}));
        server.onGet("USUARIO", ScriptedReply::rows({{{"CODOPERADOR", 12}, {"CODUSU", 12}, {"CODGRUPO", 1},
                                                      {"NOMEUSU", "MARIA"}, {"SENHA", "0042"}, {"ATIVO", "S"},
                                                      {"CODEMPPREFERENCIAL", 3}, {"CODLOCALPADRAO", 101}},
                                                     {{"CODOPERADOR", 13}, {"CODUSU", 13}, {"CODGRUPO", 1},
                                                      {"NOMEUSU", "JOSE"}, {"SENHA", "77"}, {"ATIVO", "N"},
                                                      {"CODEMPPREFERENCIAL", 1}, {"CODLOCALPADRAO", 1}}}));
        server.onGet("PARAMETERS", ScriptedReply::rows());
        server.onGet("CFGTEL", ScriptedReply::rows());
        server.onGet("VERSAO", ScriptedReply::rows({{{"VERSAOCOLETOR", 10120}}}));
        server.onGet("EMPRESAS", ScriptedReply::rows({{{"CODEMP", 3}, {"NOMEFANTASIA", "MATRIZ"}, {"LOGO", ""}}}));
        GNomeColetor.clear();
        GCodOperador = 0;
    }

    void enrol()
    {
        CertificaBanco(db());
        writeServerConfig(db(), server.host(), server.portText(), "", "0", "0A-0B-0C-0D-0E-0F", "TOK");
        db().execute("UPDATE CSERVER SET VALIDADO = 'S', USUARIO = 'COLETOR 07'");
    }

    void start()
    {
        form = std::make_unique<TFPrincipal>(db(), [this] { return std::make_unique<TConnWS>(settings, timeouts); });
        LigaAoRelogioDasTeclas(form->Leitor());
        QSignalSpy started(form.get(), &TFPrincipal::inicioConcluido);
        form->show();
        ASSERT_TRUE(started.wait(testsupport::kWaitMs));
        server.clearRequests();
    }

    template <class W = QWidget>
    W* child(const char* name)
    {
        auto* w = form->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QString page() { return child<QStackedWidget>("TbCPrincipal")->currentWidget()->objectName(); }

    void clickAndWaitWorker(const char* button)
    {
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

    QString toast() { return testsupport::toastText(); }

    QString takeMessage() { return testsupport::takePlainMessage(form.get()); }

    std::vector<std::string> methods() { return testsupport::serverMethods(server); }
};

}  // namespace testsupport
