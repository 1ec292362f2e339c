// Start-up: a single running copy, the local database, the main form and the event loop.
#include <QApplication>
#include <QMessageBox>

#include <memory>

#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "putaway/TFrmArmazenagem.h"
#include "dispatch/TFrmEmbarque.h"
#include "dispatch/TFrmExpedicao.h"
#include "shell/Estilo.h"
#include "shell/TFPrincipal.h"
#include "shell/TFormDownloadDemo.h"
#include "receiving/TFEntrada.h"
#include "inventory/TFrmInventario1.h"
#include "picking/TFrmSeparacao.h"
#include "transfers/TFrmTransfere.h"
#include "platform/AppSettings.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv)
{
    ColetorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ColetorKelm"));
    // The program's look, before the first box or form.
    estilo::Aplica();
    TConnWS::GlobalInit();

    // Before anything touches the database: a second copy never opens the file the first one holds.
    platform::SingleInstance instance;
    if (!instance.tryAcquire()) {
        QMessageBox::information(nullptr, QStringLiteral("Coletor Kelm"), QStringLiteral(" Coletor Kelm já está em Execução"));
        return 0;
    }

    std::unique_ptr<TDMConn> db;
    try {
        const AppSettings& settings = AppSettings::instance();
        db = std::make_unique<TDMConn>(settings.dataFolder(), settings.databasePassword());
    } catch (...) {
        // The data folder is made when it is missing; what still fails is said in Portuguese (the
        // library's own text goes to the log).
        QMessageBox::critical(nullptr, QStringLiteral("Coletor Kelm"), ExceptionText(std::current_exception()));
        return 1;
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
