#include "toolkit/Notificacao.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdlib>
#include <vector>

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

// What the operator must see or reach while a toast shows: the header bands, the scan and search bars,
// the footers and the buttons of the pages' actions (their role set), a message box with its logo, the
// action sheet's card and the on-screen keyboard.
bool mustStayClear(const QWidget* w)
{
    static const char* const kProperties[] = {"header", "barra", "busca", "footer"};
    for (const char* p : kProperties)
        if (w->property(p).toBool())
            return true;
    if (qobject_cast<const QAbstractButton*>(w) && w->property("papel").isValid())
        return true;
    static const char* const kNames[] = {"KELMSHOWPCXMSG", "KELMSHOWCIRCLE", "rectMenu", "LayFundoH"};
    for (const char* n : kNames)
        if (w->objectName() == QLatin1String(n))
            return true;
    return false;
}

// The rectangles, in the host's coordinates, a toast on it must not cover.
std::vector<QRect> keepClear(QWidget* host, const QWidget* toast)
{
    std::vector<QRect> areas;
    for (QWidget* w : host->findChildren<QWidget*>()) {
        if (toast->isAncestorOf(w) || w == toast || !mustStayClear(w) || !w->isVisibleTo(host) || !w->isVisible())
            continue;
        const QRect r(w->mapTo(host, QPoint(0, 0)), w->size());
        if (r.intersects(host->rect()))
            areas.push_back(r & host->rect());
    }
    // The back arrow and the other buttons of a title bar drawn without a band.
    for (QAbstractButton* b : host->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || toast->isAncestorOf(b))
            continue;
        const QRect r(b->mapTo(host, QPoint(0, 0)), b->size());
        if (r.top() <= kTitleBarTop && r.bottom() >= 0)
            areas.push_back(r);
    }
    return areas;
}

// The top of a band of height `h` in a layer of height `height`: the free place nearest the one asked for
// (`wanted`), a free place being one that overlaps none of `areas` across the rows [top, bottom) of
// `columns` (the band's left and right); where no place is free, the one asked for.
int freePlace(int wanted, int h, int height, int left, int right, const std::vector<QRect>& areas, int gap)
{
    const int lowest = kBandMargin;
    const int highest = height - kBandMargin - h;
    if (highest < lowest)
        return lowest;
    const auto free = [&](int y) {
        const QRect band(left, y, right - left, h);
        for (const QRect& a : areas)
            if (a.adjusted(0, -gap, 0, gap).intersects(band))
                return false;
        return true;
    };
    std::vector<int> candidates{std::clamp(wanted, lowest, highest)};
    for (const QRect& a : areas) {
        candidates.push_back(a.bottom() + 1 + gap);
        candidates.push_back(a.top() - gap - h);
    }
    int best = -1;
    for (int y : candidates) {
        if (y < lowest || y > highest || !free(y))
            continue;
        if (best < 0 || std::abs(y - wanted) < std::abs(best - wanted))
            best = y;
    }
    return best < 0 ? std::clamp(wanted, lowest, highest) : best;
}

// The toast's layer: the full height of the host, at most 600 wide and centred across it, transparent to
// touches. The band sits in it near the chosen edge, 40 high, or higher when the text wraps, in the free
// place nearest that edge: never over a title bar, a scan bar, a footer, a box or the keyboard.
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
    // Places the band again (what it must stay clear of may have moved).
    void place() { resizeEvent(nullptr); }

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
        int wanted = kBandMargin;
        if (alignment_ & Qt::AlignBottom)
            wanted = height() - kBandMargin - h;
        else if (alignment_ & Qt::AlignVCenter)
            wanted = (height() - h) / 2;
        int y = wanted;
        if (parentWidget()) {
            std::vector<QRect> areas = keepClear(parentWidget(), this);
            for (QRect& a : areas)
                a.translate(-x(), 0);
            y = freePlace(wanted, h, height(), kBandMargin, kBandMargin + w, areas, kTitleBarGap);
        }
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
    // A box, a sheet or the keyboard opened while the toast shows moves it to a free place.
    QObject::connect(animation, &QVariantAnimation::valueChanged, opacity, [opacity, layer](const QVariant& value) {
        opacity->setOpacity(value.toReal());
        layer->place();
    });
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
