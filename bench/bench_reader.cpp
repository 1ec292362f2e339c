// Times the scanner's reader on the main thread: a 14-key read with its Enter, typed as the scanner types it
// (5 ms apart on the keys' clock) at the scan field of an open picking screen, the reader holding the keys
// and handing the read whole to the field; beside it the same keys typed into a bare QLineEdit in a window
// of its own, which no reader holds, typed in turns with them (a block of reads each). Each figure is the
// median of many reads (their mean under it). Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "picking/TelaSeparacaoFixture.h"
#include "shell/BarraLeitura.h"
#include "shell/Leitor.h"

using namespace pickingtest;

namespace {

constexpr int kLeituras = 400;
constexpr int kPorBloco = 20;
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

// The times of reads (ms): their median and mean.
struct Leituras {
    std::vector<double> tempos;
    double mediana() const
    {
        std::vector<double> v = tempos;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    }
    double media() const
    {
        return tempos.empty() ? 0.0 : std::accumulate(tempos.begin(), tempos.end(), 0.0) / double(tempos.size());
    }
};

// A few reads typed at the window, each timed; `depois` lets each go before the next.
void leituras(QWidget* janela, unsigned long long& instante, int quantas, const std::function<void()>& depois,
              Leituras& l)
{
    for (int i = 0; i < quantas; ++i) {
        instante += 2000;
        QElapsedTimer t;
        t.start();
        digita(janela, instante);
        l.tempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        depois();
    }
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
    QWidget janela;
    auto* simples = new QLineEdit(&janela);
    janela.resize(480, 100);
    janela.show();
    // The two in turns, a block of reads each, so that both see the machine as it is at that moment.
    const auto ativa = [](QWidget* w, QWidget* foco) {
        QApplication::setActiveWindow(w);
        foco->setFocus();
        QApplication::processEvents();
    };
    Leituras tela, nua;
    unsigned long long instante = 1000000;
    for (int bloco = 0; bloco < kLeituras / kPorBloco; ++bloco) {
        ativa(t.form->window(), campo);
        // The read taken at its Enter waits for its pause: it is let go before the next, which then starts at
        // once.
        leituras(
            t.form.get(), instante, kPorBloco,
            [&] {
                barra->Para();
                barra->Limpa();
            },
            tela);
        ativa(&janela, simples);
        leituras(
            &janela, instante, kPorBloco, [&] { simples->clear(); }, nua);
    }

    // The median: a read the machine's other work held up now and then does not move it.
    std::printf("scanner read of %lld keys and Enter on the picking screen %.3f ms, the same keys into a bare "
                "QLineEdit %.3f ms, ratio %.1fx (medians of %d reads; target < 1.5x)\n",
                static_cast<long long>(kCodigo.size()), tela.mediana(), nua.mediana(),
                nua.mediana() > 0 ? tela.mediana() / nua.mediana() : 0.0, kLeituras);
    std::printf("  means: %.3f ms and %.3f ms, ratio %.1fx\n", tela.media(), nua.media(),
                nua.media() > 0 ? tela.media() / nua.media() : 0.0);
    return 0;
}
