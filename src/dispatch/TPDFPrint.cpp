/*
 * Draws labels into a PDF through a writer and a painter that live from Open to Close. Abrir
 * stores the size and calls Open, which begins the first page; the Imp methods draw on the current
 * page until NewPage moves on. With no painter, before Open or after Close, they draw nothing. The
 * text methods end in ImpTexto, and the borders are added to the coordinates at drawing time.
 * Preview belongs after Close, when the file is complete.
 */
#include "dispatch/TPDFPrint.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cctype>

namespace {

// One viewer is shared by the whole program; being a local static, it is built on first use. The
// platform is tested first, so an offscreen run never reaches openUrl.
TPDFPrint::Visualizador& visualizador()
{
    static TPDFPrint::Visualizador v = [](const QUrl& url) {
        return QGuiApplication::platformName() != QLatin1String("offscreen") && QDesktopServices::openUrl(url);
    };
    return v;
}

std::string nomeSeguro(const std::string& nome)
{
    std::string s;
    // Works byte by byte, so an accented letter in UTF-8 becomes two "_"; "Pedido 12/3" becomes
    // "Pedido_12_3". The 0x80 test keeps the result independent of the C locale.
    for (unsigned char c : nome)
        s += (std::isalnum(c) != 0 && c < 0x80) || c == '_' ? static_cast<char>(c) : '_';
    return s.empty() ? std::string("Documento") : s;
}

}  // namespace

TPDFPrint::TPDFPrint(const std::string& pDocumentName, const std::filesystem::path& pasta)
    : arquivo_(pasta / (nomeSeguro(pDocumentName) + ".pdf"))
{
}

TPDFPrint::~TPDFPrint() { Close(); }

void TPDFPrint::DefineVisualizador(Visualizador v) { visualizador() = std::move(v); }

void TPDFPrint::Abrir(double ApageWidth, double ApageHeight)
{
    FpageWidth = ApageWidth;
    FpageHeight = ApageHeight;
    Open();
}

void TPDFPrint::Open()
{
    writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(arquivo_.string()));
    writer_->setResolution(kResolucao);
    // PDF sizes are in points, 72 to the inch: 1500 x 500 pixels at 300 give 360 x 120 points.
    // With the same resolution on the writer and no margins, one painter unit is one label pixel.
    const QSizeF pontos(FpageWidth * 72.0 / kResolucao, FpageHeight * 72.0 / kResolucao);
    writer_->setPageLayout(
        QPageLayout(QPageSize(pontos, QPageSize::Point, QStringLiteral("Etiqueta"), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer_->setCreator(QStringLiteral("Coletor"));
    NewPage();
}

void TPDFPrint::NewPage()
{
    if (writer_) {
        // Starting the painter already begins page one; calling newPage there as well would leave
        // a blank page in front.
        if (!painter_) {
            painter_ = std::make_unique<QPainter>(writer_.get());
            painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
        } else {
            writer_->newPage();
        }
    }
    ++FPagina;
}

void TPDFPrint::ImpTexto(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color,
                         int TamFonte, int alinhamento)
{
    if (!painter_)
        return;
    QFont fonte(FFonteName.empty() ? QString() : QString::fromStdString(FFonteName));
    fonte.setPointSize(TamFonte > 0 ? TamFonte : 10);
    fonte.setBold(TipoFonte == TTipoFonte::Negrito);
    fonte.setItalic(TipoFonte == TTipoFonte::Italico);
    painter_->setFont(fonte);
    painter_->setPen(Color);
    const int largura = painter_->fontMetrics().horizontalAdvance(Texto);
    // With column 700 and a text 200 wide, the text starts at 700 for left, 500 for right and 600
    // for centred.
    double x = Coluna + FBordaLefRig;
    if (alinhamento == 1)
        x -= largura;
    else if (alinhamento == 2)
        x -= largura / 2.0;
    // drawText takes the baseline; adding the ascent makes Linha the top of the text.
    painter_->drawText(QPointF(x, Linha + FBordaSupInf + painter_->fontMetrics().ascent()), Texto);
}

void TPDFPrint::ImpL(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color,
                     int TamFonte)
{
    ImpTexto(Linha, Coluna, Texto, TipoFonte, Color, TamFonte, 0);
}

void TPDFPrint::ImpR(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color,
                     int TamFonte)
{
    ImpTexto(Linha, Coluna, Texto, TipoFonte, Color, TamFonte, 1);
}

void TPDFPrint::ImpC(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color,
                     int TamFonte)
{
    ImpTexto(Linha, Coluna, Texto, TipoFonte, Color, TamFonte, 2);
}

void TPDFPrint::ImpVal(int ALinha, int AColuna, const QString& AMascara, double AValor, TTipoFonte ATipoFonte,
                       const QColor& AColor, int ATamFonte)
{
    // With "###,##0.###", 1234.5 is first "1.234,500" and ends as "1.234,5"; 100 goes from
    // "100,000" to "100," and then "100". The loop stops at the mask's decimals, so zeros of the
    // whole part stay.
    const int ponto = AMascara.lastIndexOf(QLatin1Char('.'));
    const int decimais = ponto < 0 ? 0 : static_cast<int>(AMascara.size() - ponto - 1);
    const int obrigatorios = ponto < 0 ? 0 : static_cast<int>(AMascara.mid(ponto + 1).count(QLatin1Char('0')));
    QString texto = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(AValor, 'f', decimais);
    // The optional decimals ("#") go when they are zeros.
    for (int i = decimais; i > obrigatorios && texto.endsWith(QLatin1Char('0')); --i)
        texto.chop(1);
    if (texto.endsWith(QLatin1Char(',')))
        texto.chop(1);
    ImpTexto(ALinha, AColuna, texto, ATipoFonte, AColor, ATamFonte, 1);
}

void TPDFPrint::ImpLinhaH(int ALinha, int AColuna, int ATamanho, const QColor& Color)
{
    if (!painter_)
        return;
    // Setting a colour also resets the pen to width 1, so a thick border from ImpBox does not
    // carry over.
    painter_->setPen(Color);
    painter_->drawLine(QPointF(AColuna + FBordaLefRig, ALinha + FBordaSupInf),
                       QPointF(AColuna + ATamanho + FBordaLefRig, ALinha + FBordaSupInf));
}

void TPDFPrint::ImpLinhaV(int ALinha, int AColuna, int ATamanho, const QColor& Color)
{
    if (!painter_)
        return;
    painter_->setPen(Color);
    painter_->drawLine(QPointF(AColuna + FBordaLefRig, ALinha + FBordaSupInf),
                       QPointF(AColuna + FBordaLefRig, ALinha + ATamanho + FBordaSupInf));
}

void TPDFPrint::ImpBox(int ATop, int ABottom, int ALeft, int ARight, int ATamBorda, const QColor& AColor)
{
    if (!painter_)
        return;
    QPen pen(AColor);
    pen.setWidth(ATamBorda);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(QPointF(ALeft + FBordaLefRig, ATop + FBordaSupInf),
                              QPointF(ARight + FBordaLefRig, ABottom + FBordaSupInf)));
}

void TPDFPrint::ImpImage(const QImage& Image, double ATop, double ALeft)
{
    if (painter_)
        painter_->drawImage(QPointF(ALeft + FBordaLefRig, ATop + FBordaSupInf), Image);
}

void TPDFPrint::ImpDesenho(double ATop, double ALeft, double escala, const std::function<void(QPainter&)>& desenho)
{
    if (!painter_)
        return;
    // Saving and restoring keeps the shift and scale away from later prints. The shift comes
    // before the scale, so the position stays in page pixels: at left 50 and scale 2, x 10 lands
    // on 70 plus the border.
    painter_->save();
    painter_->translate(ALeft + FBordaLefRig, ATop + FBordaSupInf);
    painter_->scale(escala, escala);
    desenho(*painter_);
    painter_->restore();
}

void TPDFPrint::Close()
{
    // The painter must end before its writer is destroyed. A second call finds both empty, so the
    // destructor can follow an explicit Close.
    if (painter_)
        painter_->end();
    painter_.reset();
    writer_.reset();
}

bool TPDFPrint::Preview()
{
    return std::filesystem::exists(arquivo_) &&
           visualizador()(QUrl::fromLocalFile(QString::fromStdString(arquivo_.string())));
}

QString TPDFPrint::FileNameToUri(const QString& AFileName) { return QUrl::fromLocalFile(AFileName).toString(); }
