#include "toolkit/Notificacao.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QTimer>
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
// The text's size in pixels: read at arm's length on the handheld.
constexpr int kTextPx = 16;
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
    // The other toasts showing: a toast stands beside them, never over them.
    for (QWidget* w : host->findChildren<QWidget*>(QStringLiteral("ToastBand"))) {
        if (toast->isAncestorOf(w) || !w->isVisible())
            continue;
        areas.emplace_back(w->mapTo(host, QPoint(0, 0)), w->size());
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

// Keeps its toast above everything else on the host for the toast's whole time: a dimming, a box or a sheet
// that comes up after the toast (a new child of the host, a child shown or raised) goes under it at once.
class AboveTheHost : public QObject {
public:
    AboveTheHost(QWidget* toast, QWidget* host) : QObject(toast), toast_(toast), host_(host)
    {
        host->installEventFilter(this);
        for (QObject* child : host->children())
            if (child->isWidgetType() && child != toast)
                child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == host_) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child->isWidgetType() && child != toast_) {
                    child->installEventFilter(this);
                    toast_->raise();
                }
            }
            break;
        case QEvent::Show:
        case QEvent::ZOrderChange:
            if (watched != host_ && watched != toast_ && watched->objectName() != QLatin1String("ToastLayout"))
                toast_->raise();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* toast_;
    QWidget* host_;
};

// The toasts showing, oldest first: at most one of the screens' own, and the refusals of reads.
std::vector<QPointer<QWidget>>& showing()
{
    static std::vector<QPointer<QWidget>> layers;
    return layers;
}

const char* const kRefusal = "toastRecusa";
// How often a toast looks again for its free place: a page that changes under it (a footer that shows) is
// never covered for longer.
constexpr int kReplaceMs = 100;

void forget(QWidget* layer)
{
    auto& all = showing();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [layer](const QPointer<QWidget>& l) { return l.isNull() || l == layer; }),
              all.end());
}

// A new toast takes the place of the one it replaces: a screen's toast that of the screen's toast showing,
// a refusal that of a refusal of the same text. The others stay.
void giveWay(bool refusal, const QString& msg)
{
    const std::vector<QPointer<QWidget>> all = showing();
    for (const QPointer<QWidget>& l : all) {
        if (!l)
            continue;
        const bool itsRefusal = l->property(kRefusal).toBool();
        if (itsRefusal != refusal)
            continue;
        if (refusal) {
            auto* label = l->findChild<QLabel*>(QStringLiteral("ToastLabel"));
            if (!label || label->text() != msg)
                continue;
        }
        forget(l.data());
        toolkit::disposeWidget(l.data());
    }
}

// How a toast enters: fading in (a result), or at its full colour at once (a refusal or a failure: the
// operator reads it while the next read's answer comes).
enum class Entry { Fades, AtOnce };

void show(QWidget* Frm, const QString& msg, Qt::Alignment alinhamento, TSom* mdPlay, TTipoSireneKelm aTipoSirene,
          QRgb cor_fundo, QRgb cor_fonte, int duracao, bool refusal, int fadeMs, Entry entry)
{
    if (!Frm)
        return;
    // A toast it replaces gives way at once; it frees only its own controls.
    giveWay(refusal, msg);

    auto* layer = new ToastLayer(Frm, alinhamento);
    auto* band = new toolkit::RoundRect(layer, cor_fundo, 12);
    band->setObjectName("ToastBand");
    band->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->band = band;
    auto* opacity = new QGraphicsOpacityEffect(band);
    opacity->setOpacity(0.0);
    band->setGraphicsEffect(opacity);
    QLabel* label = band->addCaption(msg, toolkit::pixelFont(kTextPx), cor_fonte, "ToastLabel");
    label->setWordWrap(true);  // a long text wraps and the band grows to hold it
    label->setContentsMargins(12, 6, 12, 6);
    layer->label = label;

    // Fades in during the first sixth, stays, fades out during the last sixth; one that enters at once
    // shows its full colour from its first paint.
    layer->setProperty(kRefusal, refusal);
    const bool atOnce = entry == Entry::AtOnce;
    auto* animation = new QVariantAnimation(band);
    animation->setObjectName("ToastAnimation");
    const int shown = qMax(0, duracao) * 1000;
    const int total = fadeMs >= 0 ? shown + 2 * fadeMs : shown;
    const double fade = total > 0 && fadeMs >= 0 ? double(fadeMs) / total : 1.0 / 6.0;
    animation->setDuration(total);
    animation->setStartValue(atOnce ? 1.0 : 0.0);
    if (atOnce)
        opacity->setOpacity(1.0);
    animation->setKeyValueAt(fade, 1.0);
    animation->setKeyValueAt(1.0 - fade, 1.0);
    animation->setEndValue(0.0);
    // A box, a sheet or the keyboard opened while the toast shows moves it to a free place.
    QObject::connect(animation, &QVariantAnimation::valueChanged, opacity, [opacity, layer](const QVariant& value) {
        opacity->setOpacity(value.toReal());
        layer->place();
    });
    auto* replace = new QTimer(layer);
    replace->setObjectName("ToastReplace");
    QObject::connect(replace, &QTimer::timeout, layer, [layer] { layer->place(); });
    replace->start(kReplaceMs);
    QPointer<QWidget> self(layer);
    QObject::connect(animation, &QAbstractAnimation::finished, layer, [self] {
        forget(self.data());
        toolkit::disposeWidget(self.data());
    });

    layer->start();
    layer->show();
    layer->raise();
    new AboveTheHost(layer, Frm);
    showing().emplace_back(layer);

    vkeyboard::hide();
    animation->start();
    if (mdPlay)
        TocaSom(mdPlay, aTipoSirene);
}

}  // namespace

QWidget* TLoading::current()
{
    auto& all = showing();
    all.erase(std::remove_if(all.begin(), all.end(), [](const QPointer<QWidget>& l) { return l.isNull(); }), all.end());
    return all.empty() ? nullptr : all.back().data();
}

void TLoading::ToastMessage(QWidget* Frm, const QString& msg, Qt::Alignment alinhamento, TSom* mdPlay,
                            TTipoSireneKelm aTipoSirene, QRgb cor_fundo, QRgb cor_fonte, int duracao, int esmaecerMs)
{
    // A failure, told by its failure or siren sound, is a refusal of what the operator did.
    const Entry entry = aTipoSirene == TTipoSireneKelm::qUnsuccess || aTipoSirene == TTipoSireneKelm::qSirene
                            ? Entry::AtOnce
                            : Entry::Fades;
    show(Frm, msg, alinhamento, mdPlay, aTipoSirene, cor_fundo, cor_fonte, duracao, false, esmaecerMs, entry);
}

void TLoading::ToastRecusaDaTela(QWidget* Frm, const QString& msg, Qt::Alignment alinhamento, TSom* mdPlay,
                                 TTipoSireneKelm aTipoSirene, QRgb cor_fundo, QRgb cor_fonte, int duracao,
                                 int esmaecerMs)
{
    show(Frm, msg, alinhamento, mdPlay, aTipoSirene, cor_fundo, cor_fonte, duracao, false, esmaecerMs, Entry::AtOnce);
}

void TLoading::ToastRecusa(QWidget* Frm, const QString& msg, TSom* mdPlay, QRgb cor_fundo, QRgb cor_fonte, int duracao)
{
    show(Frm, msg, Qt::AlignBottom, mdPlay, TTipoSireneKelm::qUnsuccess, cor_fundo, cor_fonte, duracao, true, -1,
         Entry::AtOnce);
}
