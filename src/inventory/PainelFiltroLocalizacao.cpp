/*
 * Slides a sheet of locations up and down over the products page by animating one number, the
 * sheet's bottom margin. Each animation step stores the margin and Posiciona turns it into a
 * position. When a run ends, tag_ decides what follows: after opening, the background starts to
 * take taps; after closing, FechaJa hides the layer and emits fechado.
 */
#include "inventory/PainelFiltroLocalizacao.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "inventory/InventarioListas.h"
#include "inventory/TelaInventarioUi.h"
#include "toolkit/Tratador.h"

namespace inventory {

using namespace ui;

TPainelFiltroLocalizacao::TPainelFiltroLocalizacao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LayProdFiltrarLocalizacao"));
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    RecProdFiltrarLocalizacao = named(new QFrame(this), "RecProdFiltrarLocalizacao");
    auto* rv = new QVBoxLayout(RecProdFiltrarLocalizacao);
    auto* titulo = rotuloComTexto(RecProdFiltrarLocalizacao, "LbFiltrarLocalizacao",
                                  QStringLiteral("Filtrar por localização"), 16, true);
    rv->addWidget(titulo);
    LvProdFiltrarLocalizacao = new TListaInventario(RecProdFiltrarLocalizacao,
                                                    QStringLiteral("LvProdFiltrarLocalizacao"), TipoLinha::Localizacao);
    LvProdFiltrarLocalizacao->setFixedHeight(300);
    // A sheet of choices: the pictures of the screen name its rows.
    LvProdFiltrarLocalizacao->setProperty("listaDeEscolhas", true);
    rv->addWidget(LvProdFiltrarLocalizacao);
    hide();
    toolkit::LigaGuardado(LvProdFiltrarLocalizacao, &TListaInventario::tocado, this,
                          [this](int row) { emit escolhida(row); });

    AnimeRecFiltrarLocalizacao = named(new QVariantAnimation(this), "AnimeRecFiltrarLocalizacao");
    AnimeRecFiltrarLocalizacao->setDuration(200);
    AnimeRecFiltrarLocalizacao->setEasingCurve(QEasingCurve::InOutElastic);
    connect(AnimeRecFiltrarLocalizacao, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        margem_ = v.toInt();
        Posiciona();
    });
    // Qt emits finished when a run reaches its end, not when stop() cuts it short, so a stopped
    // run can't hide a layer that has just been opened again.
    toolkit::LigaGuardado(AnimeRecFiltrarLocalizacao, &QAbstractAnimation::finished, this, [this] {
        if (tag_ == 1)
            fundoFecha_ = true;
        else
            FechaJa();
    });
}

void TPainelFiltroLocalizacao::Posiciona()
{
    // With a layer 800 high and a sheet of 400, margin 0 gives y = 800 - 10 - 0 - 400 = 390;
    // margin -410 gives y = 800, just below the page.
    const int altura = RecProdFiltrarLocalizacao->sizeHint().height();
    RecProdFiltrarLocalizacao->setGeometry(10, height() - 10 - margem_ - altura, width() - 20, altura);
}

void TPainelFiltroLocalizacao::Cobre(const QRect& area)
{
    setGeometry(area);
    Posiciona();
}

void TPainelFiltroLocalizacao::Abre(const QRect& area, std::vector<Linha> localizacoes)
{
    setGeometry(area);
    show();
    raise();
    LvProdFiltrarLocalizacao->modelo().Preenche(std::move(localizacoes));
    // The panel comes up from below the page; the background takes taps once it has arrived.
    fundoFecha_ = false;
    tag_ = 1;
    AnimeRecFiltrarLocalizacao->stop();
    AnimeRecFiltrarLocalizacao->setStartValue(-(RecProdFiltrarLocalizacao->sizeHint().height() + 10));
    AnimeRecFiltrarLocalizacao->setEndValue(0);
    // Placed by hand before the run starts, so the sheet doesn't show for a moment where it last
    // stood.
    margem_ = AnimeRecFiltrarLocalizacao->startValue().toInt();
    Posiciona();
    AnimeRecFiltrarLocalizacao->start();
}

void TPainelFiltroLocalizacao::Fecha()
{
    // The panel goes down out of the page, then the layer hides.
    fundoFecha_ = false;
    tag_ = 0;
    AnimeRecFiltrarLocalizacao->stop();
    AnimeRecFiltrarLocalizacao->setStartValue(0);
    // The distance is the layer's height, not the sheet's, so the sheet is out of sight whatever
    // its size.
    AnimeRecFiltrarLocalizacao->setEndValue(-(height() + 10));
    AnimeRecFiltrarLocalizacao->start();
}

void TPainelFiltroLocalizacao::FechaJa()
{
    // fechado goes out even if the layer was already hidden, so its receivers must bear repeated
    // calls.
    AnimeRecFiltrarLocalizacao->stop();
    fundoFecha_ = false;
    tag_ = 0;
    hide();
    emit fechado();
}

void TPainelFiltroLocalizacao::mouseReleaseEvent(QMouseEvent* event)
{
    // Accepted in every case, so the tap doesn't go on to the page underneath.
    event->accept();
    // Only the background closes: a tap on the panel's title or margins goes up to here too.
    if (fundoFecha_ && !RecProdFiltrarLocalizacao->geometry().contains(event->position().toPoint()))
        Fecha();
}

}  // namespace inventory
