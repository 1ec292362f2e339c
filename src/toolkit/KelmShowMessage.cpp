#include "toolkit/KelmShowMessage.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

#include "toolkit/Imagens.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Toque.h"
#include "toolkit/Caixas.h"
#include "toolkit/Tratador.h"
#include "toolkit/Widgets.h"

namespace {

constexpr int kBoxHeight = 230;  // the least height (a short text); a longer one grows the box
constexpr int kBoxMaxWidth = 600;
constexpr int kBoxTop = 100;
constexpr int kCircle = 80;
constexpr int kCircleRise = 50;
constexpr int kBottomMargin = 16;  // left free under the box, at the host's bottom edge
constexpr int kHeaderHeight = 35;
constexpr int kButtonHeight = 48;
constexpr int kButtonWidth = 100;
constexpr int kButtonRow = kButtonHeight + 2;
// What the box holds besides the body: the room under the circle, the header, the button row.
constexpr int kFixedHeight = (kCircle - kCircleRise) + 5 + kHeaderHeight + 5 + kButtonRow + 5;
const QString kFont = QStringLiteral("CALIBRI");

// A thin scroll bar that tells a body taller than its room; the finger scrolls the body itself.
const char* const kScrollBarStyle =
    "QScrollBar:vertical { width: 6px; margin: 0; background: transparent; border: none; }"
    "QScrollBar::handle:vertical { background: #8A93A6; border-radius: 3px; min-height: 32px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; background: none; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";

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

// The layer over the host: the dimming panel, the box centred 100 from the top (higher on a short host),
// the logo circle rising above the box's top edge. The box is as tall as its text needs, at least 230,
// and ends above the host's bottom edge; a body taller than that scrolls.
class MessageLayer : public toolkit::Overlay {
public:
    explicit MessageLayer(QWidget* host) : Overlay(host, 0x00000000) { toolkit::keepOwnBackgrounds(this); }

    QWidget* box = nullptr;
    QWidget* circle = nullptr;
    QWidget* body = nullptr;  // the body's page inside its scroll area

    void place()
    {
        if (!box)
            return;
        const int w = qMin(kBoxMaxWidth, width());
        int top = qBound(kCircleRise, height() - kBoxHeight - kBottomMargin, kBoxTop);
        int margin = kBottomMargin;
        if (top + kBoxHeight + margin > height()) {
            // A host too short for the least box: the box takes what there is, from its top.
            top = qMax(0, height() - kBoxHeight);
            margin = 0;
        }
        const int room = qMax(0, height() - top - margin);
        int needed = kBoxHeight;
        if (body) {
            body->ensurePolished();
            // The body's page is two pixels in from each side of the box.
            needed = qMax(needed, kFixedHeight + body->heightForWidth(qMax(0, w - 4)));
        }
        box->setGeometry((width() - w) / 2, top, w, qMin(needed, room));
        if (circle) {
            circle->move(box->x() + (w - kCircle) / 2, top - kCircleRise);
            circle->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
};

QLabel* label(QWidget* parent, const QString& text, int size, bool bold, QRgb colour, Qt::Alignment alignment)
{
    auto* l = new QLabel(text, parent);
    // Plain text: a server's failure text (an HTML error page, say) is shown as it came, never rendered.
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setFont(toolkit::pixelFont(size, bold, kFont));
    l->setAlignment(alignment);
    toolkit::setTextColour(l, colour);
    return l;
}

bool negativo(TMsgBtn kind) { return kind == mbCancel || kind == mbNo; }

}  // namespace

TKelmShowMessage::TKelmShowMessage(QObject* parent) : QObject(parent) {}

TKelmShowMessage::~TKelmShowMessage()
{
    Hide();
    toolkit::disposeWidget(PLayout.data());
}

QWidget* TKelmShowMessage::layer() const { return PLayout.data(); }

void TKelmShowMessage::KelmShowmsg(QWidget* aParent, const QString& AMsgHeader, const QString& AMsgBody,
                                   const TMsgButtons& AButtons, const TMsgStr& AMsgStr, std::vector<TMsgProc> AProcKelm,
                                   int botaoPadrao)
{
    if (!aParent)
        return;
    toolkit::disposeWidget(PLayout.data());
    FProced = std::move(AProcKelm);
    const int count = static_cast<int>(AButtons.size());
    padrao_ = botaoPadrao >= 0 && botaoPadrao < count ? botaoPadrao : -1;
    cancela_ = -1;
    for (int i = 0; i < count; ++i) {
        const TMsgBtn kind = AButtons[static_cast<std::size_t>(i)];
        if (padrao_ < 0 && botaoPadrao < 0 && (kind == mbOk || kind == mbYes))
            padrao_ = i;
        if (cancela_ < 0 && negativo(kind))
            cancela_ = i;
    }
    if (padrao_ < 0 && count > 0)
        padrao_ = 0;
    if (cancela_ < 0 && count == 1)
        cancela_ = 0;

    auto* layer = new MessageLayer(aParent);
    PLayout = layer;
    // The scanner's reader refuses the reads that come while the box shows.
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
    header->setFixedHeight(kHeaderHeight);
    contentLayout->addWidget(header);
    contentLayout->addSpacing(5);

    // The body scrolls under the finger when it is taller than the room the screen leaves the box; it
    // never takes the focus from the box's focus field.
    auto* rolagem = new QScrollArea(content);
    rolagem->setObjectName("KELMSHOWROLAGEM");
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setFocusPolicy(Qt::NoFocus);
    rolagem->viewport()->setFocusPolicy(Qt::NoFocus);
    rolagem->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    auto* pagina = new QWidget();
    pagina->setObjectName("KELMSHOWPAGINA");
    auto* paginaLayout = new QVBoxLayout(pagina);
    paginaLayout->setContentsMargins(10, 0, 10, 6);
    paginaLayout->setSpacing(0);
    QLabel* body = label(pagina, AMsgBody, 18, false, 0xFF000000, Qt::AlignHCenter | Qt::AlignTop);
    body->setObjectName("KELMSHOWBODY");
    body->setWordWrap(true);
    paginaLayout->addWidget(body);
    paginaLayout->addStretch(1);
    rolagem->setWidget(pagina);
    toolkit::RolagemPorToque(rolagem);
    layer->body = pagina;
    contentLayout->addWidget(rolagem, 1);
    boxLayout->addWidget(content, 1);

    auto* row = new QWidget(box);
    row->setObjectName("KELMSHOWLAYPCRUD");
    row->setFixedHeight(kButtonRow);
    auto* shadow = new QGraphicsDropShadowEffect(row);
    shadow->setOffset(3.5, 3.5);
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0, 0, 0, 77));
    row->setGraphicsEffect(shadow);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 1, 5, 1);
    rowLayout->setSpacing(5);
    rowLayout->addStretch(1);
    // Captions in capitals, as every button of the program shows its caption.
    QFont captionFont = toolkit::pixelFont(16, true, kFont);
    captionFont.setCapitalization(QFont::AllUppercase);
    // Right-aligned in creation order: the first button stands rightmost.
    for (int i = count - 1; i >= 0; --i) {
        const TMsgBtn kind = AButtons[static_cast<std::size_t>(i)];
        auto* button = new toolkit::RoundRect(row, negativo(kind) ? kCorBotaoNegativo : kCorBotaoPositivo, 7);
        button->setObjectName(QStringLiteral("KELMSHOWBTN%1").arg(i));
        button->setClickable(true);
        button->setProperty("TagString", QString::number(i));
        const QString caption = i < AMsgStr.size() ? AMsgStr[i] : QString();
        button->setFixedSize(qMax(kButtonWidth, QFontMetrics(captionFont).horizontalAdvance(caption) + 24),
                             kButtonHeight);
        if (negativo(kind))
            button->setStroke(kCorContornoNegativo);
        button->addCaption(caption, captionFont, negativo(kind) ? kCorContornoNegativo : 0xFFFFFFFF);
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
    // The focus field of a message box (not of a wait overlay): the keys it holds answer the box.
    focus->setProperty("caixaMensagem", true);
    focus->installEventFilter(this);
    sink_ = focus;

    layer->circle = new LogoCircle(layer);
    layer->show();
    layer->raise();
    layer->setGeometry(aParent->rect());
    layer->place();
    visible_ = true;
    CustomSetFocus(focus, false);
}

bool TKelmShowMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != sink_.data() || !visible_ ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    int answer = -1;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!press || key->isAutoRepeat())
            return true;
        answer = padrao_;
        break;
    case Qt::Key_Escape:
        if (!press || key->isAutoRepeat())
            return true;
        answer = cancela_;
        break;
    case Qt::Key_Back:
        // Answered on its release, as the screens take the key: the release must not reach the page
        // that shows again under the box.
        if (press || key->isAutoRepeat())
            return true;
        answer = cancela_;
        break;
    default:
        return false;  // the focus field swallows it
    }
    // The button's tap: its action may free this instance.
    if (answer >= 0)
        buttonClicked(answer);
    return true;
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
    // The button's handler runs through the program's one guard.
    if (action)
        toolkit::ExecutaTratador(shown ? static_cast<QObject*>(shown.data()) : this, action);
    hideShown();
}

void TKelmShowMessage::Hide()
{
    if (PLayout)
        PLayout->hide();
    visible_ = false;
}
