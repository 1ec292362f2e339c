#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// Building blocks of the toolkit's components. All of them live on the main thread and belong to their
// Qt parent.
namespace toolkit {

// A colour written 0xAARRGGBB.
inline QColor argb(QRgb value) { return QColor::fromRgba(value); }

// Takes a widget out of its parent at once (it is no longer found there and no longer drawn) and
// deletes it when control is back in the event loop, so that it may be disposed of from inside one of its
// own handlers.
void disposeWidget(QWidget* widget);

// The image with every opaque pixel painted in the given colour (alpha kept).
QPixmap tinted(const QPixmap& image, QRgb colour);

// Sets the colour of a label's text (0xAARRGGBB), as the label's own style sheet: no style sheet of a
// parent changes it.
void setTextColour(QWidget* widget, QRgb colour);

// Keeps the style sheets of the host from painting the bare containers and labels under the root: they
// stay transparent and without borders, so what the toolkit paints itself shows as it is.
void keepOwnBackgrounds(QWidget* root);

// A font of the given pixel size.
QFont pixelFont(int pixelSize, bool bold = false, const QString& family = {});

// A child that keeps its place in the parent when the parent is resized: placeInParent() runs at
// creation and after every resize of the parent.
class ParentFollower : public QWidget {
    Q_OBJECT
public:
    explicit ParentFollower(QWidget* parent);

protected:
    virtual void placeInParent() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Call at the end of the derived constructor.
    void follow();
};

// A layer that covers its whole parent, painted in one colour at an adjustable opacity. It takes every
// touch that reaches it, so nothing below it can be touched, and reports the touches on itself.
class Overlay : public ParentFollower {
    Q_OBJECT
    Q_PROPERTY(qreal dimOpacity READ dimOpacity WRITE setDimOpacity)
public:
    Overlay(QWidget* parent, QRgb colour = 0xFF000000, qreal opacity = 0.0);

    qreal dimOpacity() const { return opacity_; }
    void setDimOpacity(qreal opacity);

signals:
    void pressed();

protected:
    void placeInParent() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRgb colour_;
    qreal opacity_;
};

// A rounded rectangle with a fill and an optional stroke, the touch target of keys, message-box
// buttons and sheet options. It never takes the focus and swallows the touches it gets. When clickable it
// reports a tap (press and release inside) and, when asked, a long press (which then is no tap).
class RoundRect : public QWidget {
    Q_OBJECT
public:
    explicit RoundRect(QWidget* parent = nullptr, QRgb fill = 0xFFFFFFFF, qreal radius = 0);

    QRgb fill() const { return fill_; }
    void setFill(QRgb fill);
    void setStroke(QRgb stroke);  // 0x00000000: no stroke
    void setRadius(qreal radius);
    // A clickable rectangle also carries the property "clicavel": what reads the screen from outside (the
    // screenshots' captions) tells a key or a box's button from a plain band by it.
    void setClickable(bool clickable)
    {
        clickable_ = clickable;
        setProperty("clicavel", clickable);
    }
    // Fill shown while the finger or pointer is on the rectangle; 0x00000000 for none.
    void setHoverFill(QRgb fill) { hoverFill_ = fill; }
    void setLongPressEnabled(bool enabled) { longPressEnabled_ = enabled; }

    // A caption filling the rectangle, centred, transparent to touches.
    QLabel* addCaption(const QString& text, const QFont& font, QRgb colour, const QString& name = {});
    // An image centred in the rectangle, transparent to touches.
    QLabel* addIcon(const QPixmap& image, QSize size, const QString& name = {});

signals:
    void clicked();
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRgb fill_;
    QRgb stroke_ = 0;
    QRgb hoverFill_ = 0;
    qreal radius_;
    bool clickable_ = false;
    bool longPressEnabled_ = false;
    bool pressed_ = false;
    bool longPressFired_ = false;
    QTimer longPress_;
};

// A read-only field of no size that holds the focus while an overlay is up: every key it gets ends there,
// so scanner or keyboard input reaches neither a field nor the screen below.
class FocusSink : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusSink(QWidget* parent, const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// A one-line label that cuts a text too long for it with an ellipsis; text() keeps the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace toolkit
