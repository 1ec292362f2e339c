// Loaded into the built program (LD_PRELOAD) by the screenshots' test: once the main window shows its first
// page (the configuration page of a device not yet enrolled), it writes the captions of the buttons drawn
// there, as the screenshot programs write them, to the file COLETOR_LEGENDAS names, and ends the program.
// It finds the controls by their names only; it links nothing of the program.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "support/Screenshots.h"

namespace {

QWidget* janela()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window && w->findChild<QWidget*>(QStringLiteral("TbCPrincipal")))
            return w;
    return nullptr;
}

// Once the main window shows the configuration page.
void espera()
{
    QWidget* j = janela();
    auto* paginas = j ? j->findChild<QStackedWidget*>(QStringLiteral("TbCPrincipal")) : nullptr;
    QWidget* pagina = paginas ? paginas->currentWidget() : nullptr;
    if (!pagina || pagina->objectName() != QLatin1String("TbConfig") || !pagina->isVisible()) {
        QTimer::singleShot(50, espera);
        return;
    }
    QFile arquivo(QString::fromLocal8Bit(std::getenv("COLETOR_LEGENDAS")));
    if (arquivo.open(QIODevice::WriteOnly))
        arquivo.write(testsupport::captionsLine(pagina->objectName(), j));
    arquivo.close();
    QCoreApplication::quit();
}

void inicia()
{
    if (std::getenv("COLETOR_LEGENDAS"))
        QTimer::singleShot(0, espera);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(inicia)
