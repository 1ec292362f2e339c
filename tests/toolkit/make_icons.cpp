// Draws the toolkit's images (keyboard keys, list-row marks, the logo) and writes them as PNG files
// into the folder given as the only argument (resources/icons). The PNG files are committed; run this
// only after changing a drawing.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

bool draw(const QString& folder, const QString& name, int w, int h, const std::function<void(QPainter&)>& body)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        body(p);
    }
    const QString file = folder + "/" + name + ".png";
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// Cuts the stroked path out of what is already drawn.
void cut(QPainter& p, const QPainterPath& path, qreal width)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    // OK key: a white disc with a check mark cut out.
    ok &= draw(folder, "IconeOK", 36, 36, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(QRectF(1, 1, 34, 34));
        QPainterPath check;
        check.moveTo(10, 18.5);
        check.lineTo(15.5, 24);
        check.lineTo(26, 12.5);
        cut(p, check, 4);
    });

    // Delete key: a white left-pointing pentagon with an X cut out.
    ok &= draw(folder, "IconeApagar", 36, 36, [](QPainter& p) {
        QPainterPath shape;
        shape.moveTo(1.5, 18);
        shape.lineTo(12, 6.5);
        shape.lineTo(34.5, 6.5);
        shape.lineTo(34.5, 29.5);
        shape.lineTo(12, 29.5);
        shape.closeSubpath();
        p.setPen(QPen(kWhite, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kWhite);
        p.drawPath(shape);
        QPainterPath x;
        x.moveTo(17.5, 12.5);
        x.lineTo(28.5, 23.5);
        x.moveTo(28.5, 12.5);
        x.lineTo(17.5, 23.5);
        cut(p, x, 3.2);
    });

    // Space key: a black space-bar bracket in the lower half.
    ok &= draw(folder, "IconeEspaco", 32, 32, [](QPainter& p) {
        QPainterPath bracket;
        bracket.moveTo(4, 17);
        bracket.lineTo(4, 25);
        bracket.lineTo(28, 25);
        bracket.lineTo(28, 17);
        p.setPen(QPen(kBlack, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(bracket);
    });

    // Occurrence badge: a zig-zag lightning bolt.
    ok &= draw(folder, "ImgRaio", 28, 64, [](QPainter& p) {
        QPainterPath bolt;
        bolt.moveTo(19, 2);
        bolt.lineTo(3, 36);
        bolt.lineTo(13, 36);
        bolt.lineTo(8, 62);
        bolt.lineTo(25, 25);
        bolt.lineTo(15, 25);
        bolt.lineTo(22, 2);
        bolt.closeSubpath();
        p.setPen(QPen(kBlack, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kBlack);
        p.drawPath(bolt);
    });

    // More-options mark: three rounded 12 x 12 squares, 4 apart, the first 8 from the top.
    ok &= draw(folder, "ImgMaisOpcoes", 12, 64, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlack);
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(0, 8 + i * 16, 12, 12), 3.5, 3.5);
    });

    // Comparison badge: a warning triangle with an exclamation mark cut out.
    ok &= draw(folder, "ImgAlerta", 56, 64, [](QPainter& p) {
        QPainterPath triangle;
        triangle.moveTo(28, 9);
        triangle.lineTo(53, 54);
        triangle.lineTo(3, 54);
        triangle.closeSubpath();
        p.setPen(QPen(kBlack, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kBlack);
        p.drawPath(triangle);
        QPainterPath bar;
        bar.moveTo(28, 24);
        bar.lineTo(28, 40);
        cut(p, bar, 5.5);
        QPainterPath dot;
        dot.addEllipse(QPointF(28, 47.5), 0.5, 0.5);
        cut(p, dot, 6);
    });

    // Application logo for the message box circle: a blue barcode over a pallet-like base.
    ok &= draw(folder, "Logo", 160, 160, [](QPainter& p) {
        const QColor blue(0x1E, 0x90, 0xFF);
        const QColor navy(0x00, 0x00, 0x8B);
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(QRectF(0, 0, 160, 160));
        const int widths[] = {6, 3, 9, 3, 6, 3, 3, 9, 6, 3, 6};
        qreal x = 36;
        bool dark = true;
        for (int w : widths) {
            if (dark) {
                p.setBrush(w >= 6 ? navy : blue);
                p.drawRect(QRectF(x, 42, w, 56));
            }
            x += w + 2;
            dark = !dark;
        }
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(30, 106, 100, 10), 3, 3);
        p.drawRoundedRect(QRectF(38, 118, 14, 8), 2, 2);
        p.drawRoundedRect(QRectF(73, 118, 14, 8), 2, 2);
        p.drawRoundedRect(QRectF(108, 118, 14, 8), 2, 2);
    });

    return ok ? 0 : 1;
}
