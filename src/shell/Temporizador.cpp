#include "shell/Temporizador.h"

#include <QTimer>
#include <QWidget>

#include "toolkit/Tratador.h"

namespace telaui {

QTimer* timerUnico(QWidget* dono, const char* nome, int intervalo, std::function<void()> acao)
{
    auto* t = new QTimer(dono);
    t->setObjectName(QString::fromUtf8(nome));
    t->setSingleShot(true);
    // At its interval: a coarse timer may fire up to 5% early or late (a read's 450 ms pause ran 428 to 472 ms).
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(intervalo);
    toolkit::LigaGuardado(t, &QTimer::timeout, dono, [t, acao = std::move(acao)] {
        t->stop();
        if (acao)
            acao();
    });
    return t;
}

}  // namespace telaui
