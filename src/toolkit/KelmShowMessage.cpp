#include "toolkit/KelmShowMessage.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "toolkit/Imagens.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Rajada.h"
#include "toolkit/Widgets.h"

namespace {

constexpr int kBoxHeight = 230;
constexpr int kBoxMaxWidth = 600;
constexpr int kBoxTop = 100;
constexpr int kCircle = 80;
constexpr int kCircleRise = 50;
const QString kFont = QStringLiteral("CALIBRI");

// The logo in a circle with a blue rim.
class LogoCircle : public QWidget {
public:
    explicit LogoCircle(QWidget* parent) : QWidget(parent), logo_(ImgLogo())
    {
        setObjectName("KELMSHOWCIRCLE");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kCircle, kCircle);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath circle;
        circle.addEllipse(r);
        p.fillPath(circle, Qt::white);
        p.save();
        p.setClipPath(circle);
        p.drawPixmap(r.toRect(), logo_);
        p.restore();
        p.setPen(QPen(toolkit::argb(0xFF1E90FF), 2));
        p.drawEllipse(r);
    }

private:
    QPixmap logo_;
};

// The layer over the host: the dimming panel, the box centred 100 from the top, the logo circle rising
// above the box's top edge.
class MessageLayer : public toolkit::Overlay {
public:
    explicit MessageLayer(QWidget* host) : Overlay(host, 0x00000000) { toolkit::keepOwnBackgrounds(this); }

    QWidget* box = nullptr;
    QWidget* circle = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (!box)
            return;
        const int w = qMin(kBoxMaxWidth, width());
        box->setGeometry((width() - w) / 2, kBoxTop, w, kBoxHeight);
        if (circle) {
            circle->move(box->x() + (w - kCircle) / 2, kBoxTop - kCircleRise);
            circle->raise();
        }
    }
};

QLabel* label(QWidget* parent, const QString& text, int size, bool bold, QRgb colour, Qt::Alignment alignment)
{
    auto* l = new QLabel(text, parent);
    // Plain text: a server's failure text (an HTML error page, say) is shown as it came, never rendered.
    l->setTextFormat(Qt::PlainText);
    l->setFont(toolkit::pixelFont(size, bold, kFont));
    l->setAlignment(alignment);
    toolkit::setTextColour(l, colour);
    return l;
}

}  // namespace

TKelmShowMessage::TKelmShowMessage() = default;

TKelmShowMessage::~TKelmShowMessage()
{
    Hide();
    toolkit::disposeWidget(PLayout.data());
}

QWidget* TKelmShowMessage::layer() const
{
    return PLayout.data();
}

void TKelmShowMessage::KelmShowmsg(QWidget* aParent, const QString& AMsgHeader, const QString& AMsgBody,
                                   const TMsgButtons& AButtons, const TMsgStr& AMsgStr, std::vector<TMsgProc> AProcKelm)
{
    if (!aParent)
        return;
    toolkit::disposeWidget(PLayout.data());
    FProced = std::move(AProcKelm);

    auto* layer = new MessageLayer(aParent);
    PLayout = layer;
    // The scan routing refuses the reads typed while the box shows.
    toolkit::MarcaCaixa(layer);
    auto* fundo = new toolkit::Overlay(layer, 0xFF000000, 0.5);
    fundo->setObjectName("PFundo");

    auto* box = new toolkit::RoundRect(layer, 0xFFFFFFFF, 7);
    box->setObjectName("KELMSHOWPCXMSG");
    layer->box = box;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);

    auto* content = new QWidget(box);
    content->setObjectName("KELMSHOWLAYPCXMSG");
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(2, kCircle - kCircleRise, 2, 0);
    contentLayout->setSpacing(0);
    contentLayout->addSpacing(5);
    QLabel* header = label(content, AMsgHeader, 23, true, 0xFFFF4500, Qt::AlignCenter);
    header->setObjectName("KELMSHOWHEADER");
    header->setFixedHeight(35);
    contentLayout->addWidget(header);
    contentLayout->addSpacing(5);
    QLabel* body = label(content, AMsgBody, 18, false, 0xFF000000, Qt::AlignHCenter | Qt::AlignTop);
    body->setObjectName("KELMSHOWBODY");
    body->setWordWrap(true);
    contentLayout->addWidget(body, 1);
    boxLayout->addWidget(content, 1);

    auto* row = new QWidget(box);
    row->setObjectName("KELMSHOWLAYPCRUD");
    row->setFixedHeight(45);
    auto* shadow = new QGraphicsDropShadowEffect(row);
    shadow->setOffset(3.5, 3.5);
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0, 0, 0, 77));
    row->setGraphicsEffect(shadow);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 1, 5, 1);
    rowLayout->setSpacing(5);
    rowLayout->addStretch(1);
    // Right-aligned in creation order: the first button stands rightmost.
    for (int i = static_cast<int>(AButtons.size()) - 1; i >= 0; --i) {
        const TMsgBtn kind = AButtons[static_cast<std::size_t>(i)];
        const QRgb fill = (kind == mbCancel || kind == mbNo) ? kCorBotaoNegativo : kCorBotaoPositivo;
        auto* button = new toolkit::RoundRect(row, fill, 7);
        button->setObjectName(QStringLiteral("KELMSHOWBTN%1").arg(i));
        button->setClickable(true);
        button->setFixedWidth(100);
        button->setProperty("TagString", QString::number(i));
        const QString caption = i < AMsgStr.size() ? AMsgStr[i] : QString();
        button->addCaption(caption, toolkit::pixelFont(16, true, kFont), 0xFFFFFFFF);
        QObject::connect(button, &toolkit::RoundRect::clicked, this, [this, button] {
            bool ok = false;
            const int index = button->property("TagString").toString().toInt(&ok);
            buttonClicked(ok ? index : 0);
        });
        rowLayout->addWidget(button);
    }
    auto* rowHolder = new QWidget(box);
    auto* holderLayout = new QHBoxLayout(rowHolder);
    holderLayout->setContentsMargins(2, 0, 2, 5);
    holderLayout->addWidget(row);
    boxLayout->addWidget(rowHolder);

    auto* focus = new toolkit::FocusSink(box, "PMSG_Setfocus");

    layer->circle = new LogoCircle(layer);
    layer->show();
    layer->raise();
    layer->setGeometry(aParent->rect());
    visible_ = true;
    CustomSetFocus(focus, false);
}

void TKelmShowMessage::buttonClicked(int index)
{
    visible_ = false;
    QPointer<TKelmShowMessage> self(this);
    QPointer<toolkit::Overlay> shown = PLayout;
    // A copy: the action may free this instance and its action list.
    TMsgProc action;
    if (index >= 0 && static_cast<std::size_t>(index) < FProced.size())
        action = FProced[static_cast<std::size_t>(index)];
    // Afterwards the box of this button goes, unless the action already replaced or freed it.
    auto hideShown = [&] {
        if (self && shown && self->PLayout == shown)
            self->Hide();
    };
    try {
        if (action)
            action();
    } catch (...) {
        hideShown();
        throw;
    }
    hideShown();
}

void TKelmShowMessage::Hide()
{
    if (PLayout)
        PLayout->hide();
    visible_ = false;
}
