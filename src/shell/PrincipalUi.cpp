/*
 * Makes the widgets and drawn icons that pages are assembled from, as free functions that keep no
 * state between calls. The widget builders set size, font and object name, and headerBar() joins a
 * label() title with the shared header-band helpers. libraryImage() paints its picture afresh on
 * each call, choosing by name and falling back to a lettered square for a name it does not know.
 */
#include "shell/PrincipalUi.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "shell/TelaUi.h"

namespace principalui {

using telaui::named;

QPushButton* bigButton(QWidget* parent, const char* name, const QString& text, bool primary)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setMinimumHeight(56);
    // A tap leaves the focus where it was, for instance in the field being filled in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    // A dynamic property that a style sheet can select on. Changing it once the button has been
    // styled needs a repolish to show.
    b->setProperty("primary", primary);
    return b;
}

QLineEdit* field(QWidget* parent, const char* name, const QString& prompt)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setPlaceholderText(prompt);
    e->setMinimumHeight(52);
    return e;
}

QLabel* label(QWidget* parent, const QString& text, const char* name, int pixelSize, bool bold)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

QWidget* headerBar(QWidget* parent, const char* name, const QString& title, QPushButton* left, QLabel** titleLabel)
{
    auto* t = label(nullptr, title, nullptr, 20, true);
    t->setAlignment(Qt::AlignCenter);
    // Hands the title label out so that the caller can change its text later; null when the caller
    // has no use for it.
    if (titleLabel)
        *titleLabel = t;
    QFrame* band = telaui::cabecalho(nullptr, name, left, t, nullptr);
    return telaui::bandaRecuada(parent, band);
}

QPixmap libraryImage(const QString& name)
{
    QPixmap image(48, 48);
    // A new pixmap starts with undefined content, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    auto circle = [&](QRgb colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(colour));
        p.drawEllipse(QRectF(6, 6, 36, 36));
    };
    if (name == "ImageIndicadoresBlue")
        circle(0xFF1E64C8);
    else if (name == "ImageIndicadoresGreen" || name == "ImageBibliotecaCircleGreen1_1")
        circle(0xFF22AF70);
    else if (name == "ImageIndicadoresGreenENVIADO") {
        circle(0xFF22AF70);
        // circle() has switched the pen off, so the pen for the tick must be set after it, and the
        // tick is drawn on top of the disc.
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(15, 25), QPointF(21, 31), QPointF(33, 17)}));
    } else if (name == "ImageIndicadoresOrangeRed")
        circle(0xFFFF4500);
    else if (name == "ImageIndicadoresRed")
        circle(0xFFE02020);
    else if (name == "ImageBibliotecaLogo1") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kAzul));
        p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
        p.setPen(Qt::white);
        QFont f;
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("CK"));
    } else {
        // A neutral glyph: a rounded square with the first letters of the picture's role.
        p.setPen(QPen(QColor(0x44, 0x44, 0x55), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 8, 8);
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        QString role = name;
        // Without this the letters would come from the common prefix: "ImageBibliotecaLupa" gives
        // "LU", while a name lacking the prefix, such as "ImageOutra", gives "IM".
        role.remove(QStringLiteral("ImageBiblioteca"));
        p.drawText(image.rect(), Qt::AlignCenter, role.left(2).toUpper());
    }
    return image;
}

}  // namespace principalui
