// Times the scanner's reader on the main thread: a 14-key read with its Enter, typed as the scanner types it
// (5 ms apart on the keys' clock) at the scan field of an open picking screen, the reader holding the keys
// and handing the read whole to the field; beside it the same keys typed into a bare QLineEdit in a window
// of its own, which no reader holds. Each figure is the mean of many reads. Prints one line; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>
#include <stdexcept>

#include "picking/TelaSeparacaoFixture.h"
#include "shell/BarraLeitura.h"
#include "shell/Leitor.h"

using namespace pickingtest;

namespace {

constexpr int kLeituras = 400;
const QString kCodigo = QStringLiteral("17891000100700");  // 14 keys, then Enter

// The read's key presses and releases to whatever has the focus, as the window system delivers them.
void digita(QWidget* janela, unsigned long long& instante)
{
    auto tecla = [&](int codigo, const QString& texto) {
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWidget* foco = QApplication::focusWidget();
            QKeyEvent e(tipo, codigo, Qt::NoModifier, texto);
            e.setTimestamp(instante);
            QApplication::sendEvent(foco ? foco : janela, &e);
        }
        instante += 5;
    };
    for (QChar c : kCodigo)
        tecla(c.unicode(), QString(c));
    tecla(Qt::Key_Return, QStringLiteral("\r"));
}

double mediaPorLeitura(QWidget* janela, const std::function<void()>& depois)
{
    unsigned long long instante = 1000000;
    qint64 total = 0;
    for (int i = 0; i < kLeituras; ++i) {
        instante += 2000;
        QElapsedTimer t;
        t.start();
        digita(janela, instante);
        total += t.nsecsElapsed();
        depois();
    }
    return static_cast<double>(total) / kLeituras / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TelaSeparacao t(1);
    t.start();
    if (!t.abre(kTelaSeparacao.entrada) ||
        !t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", kTelaSeparacao.nunota)) ||
        !t.espera()) {
        std::fprintf(stderr, "the product list did not open\n");
        return 1;
    }
    auto* campo = t.form->findChild<QLineEdit*>(QStringLiteral("EdCodBarras"));
    auto* barra = campo ? qobject_cast<TBarraLeitura*>(campo->parentWidget()) : nullptr;
    if (!barra) {
        std::fprintf(stderr, "no scan bar\n");
        return 1;
    }
    campo->setFocus();
    // The read taken at its Enter waits for its pause: it is let go before the next, which then starts at once.
    const double tela = mediaPorLeitura(t.form.get(), [&] {
        barra->Para();
        barra->Limpa();
    });

    QWidget janela;
    auto* simples = new QLineEdit(&janela);
    janela.resize(480, 100);
    janela.show();
    QApplication::setActiveWindow(&janela);
    simples->setFocus();
    QApplication::processEvents();
    const double nua = mediaPorLeitura(&janela, [&] { simples->clear(); });

    std::printf("scanner read of %lld keys and Enter on the picking screen %.3f ms, the same keys into a bare "
                "QLineEdit %.3f ms, ratio %.1fx\n",
                static_cast<long long>(kCodigo.size()), tela, nua, nua > 0 ? tela / nua : 0.0);
    return 0;
}
