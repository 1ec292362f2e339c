// Start-up: a single running copy, the local database, the main form and the event loop.
#include <QApplication>
#include <QWidget>

#include <memory>

#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "putaway/TFrmArmazenagem.h"
#include "dispatch/TFrmEmbarque.h"
#include "dispatch/TFrmExpedicao.h"
#include "shell/FormWorker.h"
#include "shell/TFPrincipal.h"
#include "shell/TFormDownloadDemo.h"
#include "receiving/TFEntrada.h"
#include "inventory/TFrmInventario1.h"
#include "picking/TFrmSeparacao.h"
#include "transfers/TFrmTransfere.h"
#include "platform/AppSettings.h"
#include "platform/LogFile.h"
#include "platform/SingleInstance.h"
#include "toolkit/KelmShowMessage.h"

namespace {

// A message before the main form exists: the program's message box in a window of the program's size,
// shown until its OK or the window's close. Returns the exit code given.
int MensagemSemJanela(const QString& texto, int codigo)
{
    QWidget janela;
    janela.setObjectName(QStringLiteral("JanelaMensagem"));
    janela.setWindowTitle(QStringLiteral("Coletor Kelm"));
    janela.resize(480, 800);
    TKelmShowMessage caixa;
    caixa.KelmShowmsg(&janela, QStringLiteral("Coletor Kelm"), texto, {mbOk}, {QStringLiteral("OK")},
                      {[&janela] { janela.close(); }});
    janela.show();
    QApplication::exec();
    return codigo;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's name and look come with its application object.
    ColetorApplication app(argc, argv);
    TConnWS::GlobalInit();

    // Before anything touches the database: a second copy never opens the file the first one holds.
    platform::SingleInstance instance;
    if (!instance.tryAcquire()) {
        return MensagemSemJanela(QStringLiteral(" Coletor Kelm já está em Execução"), 0);
    }

    // What goes to standard error also goes to the log in the data folder, from here to the end (the
    // main form and the database close before it), every password of the settings masked.
    const AppSettings& settings = AppSettings::instance();
    const platform::LogFile log(settings.dataFolder(), settings.secretValues());

    std::unique_ptr<TDMConn> db;
    try {
        db = std::make_unique<TDMConn>(settings.dataFolder(), settings.databasePassword());
    } catch (...) {
        // The data folder is made when it is missing; what still fails is said in Portuguese (the
        // library's own text goes to the log).
        return MensagemSemJanela(ExceptionText(std::current_exception()), 1);
    }

    RegistraTelaAtualizacao();
    RegistraTelasRecebimento();
    RegistraTelasArmazenagem();
    RegistraTelasInventario();
    RegistraTelasSeparacao();
    RegistraTelasTransferencia();
    RegistraTelasExpedicao();
    RegistraTelasEmbarque();
    TFPrincipal form(*db, [] { return std::make_unique<TConnWS>(); });
    QObject::connect(&instance, &platform::SingleInstance::raiseRequested, &form, [&form] {
        if (!form.isVisible()) {
            form.showNormal();
            form.raise();
            form.activateWindow();
        }
    });
    form.show();
    return app.exec();
}
