#include "toolkit/Notificacao.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>

#include "toolkit/VirtualKeyboard.h"
#include "toolkit/Widgets.h"

namespace {

constexpr int kMaxWidth = 600;
constexpr int kBandHeight = 40;
constexpr int kBandMargin = 20;
// A button whose top lies this close to the host's top edge belongs to the title bar of what the host
// shows (the back arrow, a refresh or menu button); a toast at the top edge goes below it.
constexpr int kTitleBarTop = 32;
constexpr int kTitleBarGap = 6;

// The bottom of the title bar of what the host shows now, in the host's coordinates (0: none): the lowest
// bottom of the visible buttons that start at the host's top edge, the toast's own controls aside.
int titleBarBottom(QWidget* host, const QWidget* toast)
{
    int bottom = 0;
    for (QAbstractButton* b : host->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || toast->isAncestorOf(b))
            continue;
        const QRect r(b->mapTo(host, QPoint(0, 0)), b->size());
        if (r.top() <= kTitleBarTop && r.bottom() >= 0)
            bottom = qMax(bottom, r.bottom() + 1);
    }
    return bottom;
}

// The toast's layer: the full height of the host, at most 600 wide and centred across it, transparent to
// touches. The band sits in it at the chosen edge, 40 high, or higher when the text wraps; at the top
// edge it stays clear of the title bar, so that the back arrow is never hidden under it.
class ToastLayer : public toolkit::ParentFollower {
public:
    ToastLayer(QWidget* host, Qt::Alignment alignment) : ParentFollower(host), alignment_(alignment)
    {
        setObjectName("ToastLayout");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        toolkit::keepOwnBackgrounds(this);
    }

    QWidget* band = nullptr;
    QLabel* label = nullptr;
    void start() { follow(); }

protected:
    void placeInParent() override
    {
        if (!parentWidget())
            return;
        const QRect host = parentWidget()->rect();
        const int w = qMin(host.width(), kMaxWidth);
        setGeometry((host.width() - w) / 2, 0, w, host.height());
    }

    void resizeEvent(QResizeEvent*) override
    {
        if (!band)
            return;
        const int w = qMax(0, width() - 2 * kBandMargin);
        const int wrapped = label ? label->heightForWidth(w) : 0;
        const int h = qMin(qMax(kBandHeight, wrapped), qMax(0, height() - 2 * kBandMargin));
        int y = kBandMargin;
        if ((alignment_ & Qt::AlignTop) && parentWidget()) {
            const int titleBar = titleBarBottom(parentWidget(), this);
            if (titleBar > 0)
                y = qMin(qMax(y, titleBar + kTitleBarGap), qMax(kBandMargin, height() - kBandMargin - h));
        }
        if (alignment_ & Qt::AlignBottom)
            y = height() - kBandMargin - h;
        else if (alignment_ & Qt::AlignVCenter)
            y = (height() - h) / 2;
        band->setGeometry(kBandMargin, y, w, h);
    }

private:
    Qt::Alignment alignment_;
};

// The one toast showing.
QPointer<QWidget>& slot()
{
    static QPointer<QWidget> layer;
    return layer;
}

}  // namespace

QWidget* TLoading::current()
{
    return slot().data();
}

void TLoading::ToastMessage(QWidget* Frm, const QString& msg, Qt::Alignment alinhamento, QSoundEffect* mdPlay,
                            TTipoSireneKelm aTipoSirene, QRgb cor_fundo, QRgb cor_fonte, int duracao)
{
    if (!Frm)
        return;
    // A toast still showing gives way at once; it frees only its own controls.
    toolkit::disposeWidget(slot().data());
    slot() = nullptr;

    auto* layer = new ToastLayer(Frm, alinhamento);
    auto* band = new toolkit::RoundRect(layer, cor_fundo, 12);
    band->setObjectName("ToastBand");
    band->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->band = band;
    auto* opacity = new QGraphicsOpacityEffect(band);
    opacity->setOpacity(0.0);
    band->setGraphicsEffect(opacity);
    QLabel* label = band->addCaption(msg, toolkit::pixelFont(13), cor_fonte, "ToastLabel");
    label->setWordWrap(true);  // a long text wraps and the band grows to hold it
    label->setContentsMargins(12, 6, 12, 6);
    layer->label = label;

    // Fades in during the first sixth, stays, fades out during the last sixth.
    auto* animation = new QVariantAnimation(band);
    animation->setObjectName("ToastAnimation");
    animation->setDuration(qMax(0, duracao) * 1000);
    animation->setStartValue(0.0);
    animation->setKeyValueAt(1.0 / 6.0, 1.0);
    animation->setKeyValueAt(5.0 / 6.0, 1.0);
    animation->setEndValue(0.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, opacity,
                     [opacity](const QVariant& value) { opacity->setOpacity(value.toReal()); });
    QPointer<QWidget> self(layer);
    QObject::connect(animation, &QAbstractAnimation::finished, layer, [self] {
        if (slot() == self)
            slot() = nullptr;
        toolkit::disposeWidget(self.data());
    });

    layer->start();
    layer->show();
    layer->raise();
    slot() = layer;

    vkeyboard::hide();
    animation->start();
    if (mdPlay)
        TocaSom(mdPlay, aTipoSirene);
}
