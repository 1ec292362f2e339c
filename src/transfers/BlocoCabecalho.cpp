/*
 * Animates a frame's fixed height between two values over 100 ms through its Height property, and
 * passes on the animation's natural end as a signal.
 */
#include "transfers/BlocoCabecalho.h"
#include "toolkit/Tratador.h"

#include <QPropertyAnimation>

namespace transfers {

TBlocoCabecalho::TBlocoCabecalho(QWidget* parent, const QString& objectName)
    : QFrame(parent), anime_(new QPropertyAnimation(this, "Height", this))
{
    setObjectName(objectName);
    anime_->setObjectName(objectName + QStringLiteral("Anime"));
    anime_->setDuration(100);
    DefineAltura(kExpandido);
    toolkit::LigaGuardado(anime_, &QPropertyAnimation::finished, this, [this] { emit fimDaAnimacao(); });
}

void TBlocoCabecalho::Expande()
{
    anime_->stop();
    DefineAltura(kExpandido);
}

void TBlocoCabecalho::Alterna()
{
    anime_->stop();
    // A height caught midway, say 200, counts as expanded, so the block restarts from 280 and
    // collapses to 130.
    const bool recolhe = Altura() != kRecolhido;
    anime_->setStartValue(recolhe ? kExpandido : kRecolhido);
    anime_->setEndValue(recolhe ? kRecolhido : kExpandido);
    anime_->start();
}

}  // namespace transfers
