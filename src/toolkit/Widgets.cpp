/*
 * Paints and handles touches for the toolkit's basic widgets, and disposes of widgets safely from
 * within their own handlers. Layers that follow their parent watch its resize events through an
 * event filter and place themselves anew. Touch targets keep a small press state between press,
 * hold timer and release, which decides whether a touch ends as a tap or a long press.
 */
#include "toolkit/Widgets.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>

namespace toolkit {

namespace {

// A hidden widget that is never shown: what is disposed of waits under it for its deletion, without a
// window of its own.
QWidget* disposalHolder()
{
    static QPointer<QWidget> holder;
    if (!holder) {
        holder = new QWidget;
        // Deletes the holder, with what still waits under it, as the application object goes down;
        // the QPointer then reads null.
        qAddPostRoutine([] { delete holder.data(); });
    }
    return holder.data();
}

}  // namespace

void disposeWidget(QWidget* widget)
{
    if (!widget || !QCoreApplication::instance())
        return;
    // Hidden before it is moved, so that whatever reacts to the hide event still finds the widget
    // at its old place.
    widget->hide();
    widget->setParent(disposalHolder());
    widget->deleteLater();
}

QPixmap tinted(const QPixmap& image, QRgb colour)
{
    QPixmap result(image.size());
    // Set before painting: an image 96 pixels wide with ratio 2 is drawn 48 units wide, which
    // fills the 96 pixels of the result.
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawPixmap(0, 0, image);
    // SourceIn takes the colour from the fill and multiplies its alpha by that of the image: under
    // an opaque colour a pixel of alpha 128 stays at 128, and a transparent one stays transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(result.rect(), argb(colour));
    return result;
}

void setTextColour(QWidget* widget, QRgb colour)
{
    const QColor c = argb(colour);
    widget->setStyleSheet(
        QStringLiteral("color: rgba(%1, %2, %3, %4);").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()));
}

void keepOwnBackgrounds(QWidget* root)
{
    root->setStyleSheet(QStringLiteral("QWidget { background: transparent; border: none; }"));
}

QFont pixelFont(int pixelSize, bool bold, const QString& family)
{
    QFont font;
    // The default family stays second, as the fallback for a family that is not installed.
    if (!family.isEmpty())
        font.setFamilies({family, font.family()});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// ParentFollower

ParentFollower::ParentFollower(QWidget* parent) : QWidget(parent) {}

void ParentFollower::follow()
{
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    // A virtual call, which reaches the derived class only once its own constructor is running;
    // the base constructor could not make it.
    placeInParent();
}

bool ParentFollower::eventFilter(QObject* watched, QEvent* event)
{
    // The parent already has its new size when this event arrives, so its rect() can be used at
    // once.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeInParent();
    return QWidget::eventFilter(watched, event);
}

// Overlay

Overlay::Overlay(QWidget* parent, QRgb colour, qreal opacity)
    : ParentFollower(parent), colour_(colour), opacity_(opacity)
{
    setAttribute(Qt::WA_NoSystemBackground);
    follow();
    raise();
}

void Overlay::setDimOpacity(qreal opacity)
{
    opacity_ = opacity;
    update();
}

void Overlay::placeInParent()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void Overlay::paintEvent(QPaintEvent*)
{
    QColor c = argb(colour_);
    // The colour's own alpha is scaled by the opacity: 0x80000000 at 0.5 gives about 0.25. At 0
    // nothing is painted, yet the layer still takes touches.
    c.setAlphaF(static_cast<float>(qBound<qreal>(0.0, c.alphaF() * opacity_, 1.0)));
    if (c.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), c);
}

void Overlay::mousePressEvent(QMouseEvent* event)
{
    // An event left unaccepted would go on to the parent widget.
    event->accept();
    emit pressed();
}

void Overlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void Overlay::wheelEvent(QWheelEvent* event) { event->accept(); }

// RoundRect

RoundRect::RoundRect(QWidget* parent, QRgb fill, qreal radius) : QWidget(parent), fill_(fill), radius_(radius)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    longPress_.setSingleShot(true);
    longPress_.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    // Only marks the hold and reports it; the release that follows sees longPressFired_ and emits
    // no tap.
    connect(&longPress_, &QTimer::timeout, this, [this] {
        if (!pressed_)
            return;
        longPressFired_ = true;
        emit longPressed();
    });
}

void RoundRect::setFill(QRgb fill)
{
    fill_ = fill;
    update();
}

void RoundRect::setStroke(QRgb stroke)
{
    stroke_ = stroke;
    update();
}

void RoundRect::setRadius(qreal radius)
{
    radius_ = radius;
    update();
}

QLabel* RoundRect::addCaption(const QString& text, const QFont& font, QRgb colour, const QString& name)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // a failure text with markup is shown as it came
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    setTextColour(label, colour);
    // An existing layout is reused, so an icon and a caption added to one rectangle share it
    // instead of a second layout being refused.
    auto* box = layout() ? layout() : new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(label);
    return label;
}

QLabel* RoundRect::addIcon(const QPixmap& image, QSize size, const QString& name)
{
    auto* icon = new QLabel(this);
    icon->setObjectName(name);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setFixedSize(size);
    icon->setScaledContents(true);
    icon->setPixmap(image);
    auto* box = layout() ? layout() : new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(icon);
    box->setAlignment(icon, Qt::AlignCenter);
    return icon;
}

void RoundRect::paintEvent(QPaintEvent*)
{
    if (qAlpha(fill_) == 0 && qAlpha(stroke_) == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = QRectF(rect());
    if (qAlpha(stroke_) != 0) {
        // A pen 1 px wide is centred on its path: in a width of 100 the path runs from 0.5 to
        // 99.5, so the stroke fills whole pixels and is not cut at the edge.
        r.adjust(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(argb(stroke_), 1));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(qAlpha(fill_) != 0 ? QBrush(argb(fill_)) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(r, radius_, radius_);
}

void RoundRect::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!clickable_)
        return;
    pressed_ = true;
    longPressFired_ = false;
    if (longPressEnabled_)
        longPress_.start();
}

void RoundRect::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    longPress_.stop();
    // The release arrives here even when the finger has slid off, hence the position check. The
    // press state is cleared before the signal, so a handler finds the rectangle at rest.
    const bool tap = clickable_ && pressed_ && !longPressFired_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    longPressFired_ = false;
    if (tap)
        emit clicked();
}

void RoundRect::enterEvent(QEnterEvent* event)
{
    if (qAlpha(hoverFill_) != 0)
        setFill(hoverFill_);
    QWidget::enterEvent(event);
}

void RoundRect::leaveEvent(QEvent* event)
{
    // Leaving makes the fill transparent and does not bring back an earlier one, so a hover fill
    // belongs on rectangles that are transparent at rest.
    if (qAlpha(hoverFill_) != 0)
        setFill(0x00000000);
    QWidget::leaveEvent(event);
}

// FocusSink

FocusSink::FocusSink(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrame(false);
    setGeometry(0, 0, 0, 0);
}

// The base class is not called, since a line edit ignores keys it has no use for and they would go
// on to the parent.
void FocusSink::keyPressEvent(QKeyEvent* event) { event->accept(); }

void FocusSink::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

// ElidedLabel

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect area = contentsRect();
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // Cut at each painting from the current width, so a resized label shows as much text as then
    // fits.
    p.drawText(area, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

}  // namespace toolkit
