/*
 * Each image function passes a base name to one loader, which builds the PNG's resource path from
 * it.
 */
#include "toolkit/Imagens.h"

#include <QString>

namespace {

QPixmap load(const char* name)
{
    QPixmap image;
    // A missing or unreadable resource leaves the pixmap null.
    image.load(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".png"), "PNG");
    return image;
}

}  // namespace

QPixmap IconeOK() { return load("IconeOK"); }
QPixmap IconeApagar() { return load("IconeApagar"); }
QPixmap IconeEspaco() { return load("IconeEspaco"); }
QPixmap ImgRaio() { return load("ImgRaio"); }
QPixmap ImgMaisOpcoes() { return load("ImgMaisOpcoes"); }
QPixmap ImgAlerta() { return load("ImgAlerta"); }
// Its resource name has no "Img" prefix.
QPixmap ImgLogo() { return load("Logo"); }
