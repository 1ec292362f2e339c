/*
 * Draws the rows of three receiving lists (loads and notes, pallets, counted items) and gives the
 * same rows as plain text. A paint call fetches its row from the TModeloLinhas behind the index,
 * derives the display texts and places them at fixed pixel offsets from the row's corner. Textos
 * joins texts from the same helpers, so a change in a helper reaches both, whereas labels written
 * as literals, such as "Empresa" or "Aberto", have to be changed in both places. The rectangles of
 * the options icon and the check mark are relative to the row, so paint moves them to the row's
 * position before drawing.
 */
#include "receiving/ListasEntrada.h"
#include "shell/TelaUi.h"

#include <QMouseEvent>

#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStringList>

#include "receiving/ConferenciaItens.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/Pallet.h"
#include "toolkit/Imagens.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Widgets.h"

namespace receiving {

namespace {

using toolkit::q;

// fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor ignores.
QColor cor(QRgb argb) { return QColor::fromRgba(argb); }

// Texts go on one line, cut with an ellipsis when they do not fit, or wrapped inside their box.
void texto(QPainter* p, const QRect& r, const QString& t, int pixelSize, QRgb colour, bool bold = false,
           bool wrap = false, int align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // The font must be set before the text is cut, because the ellipsis is placed using the
    // painter's current font metrics.
    p->setFont(toolkit::pixelFont(pixelSize, bold));
    p->setPen(cor(colour));
    // Wrapped text is not shortened here; a caller whose text may be too tall for the box cuts it
    // first, as the item description does with cabeNaCaixa.
    if (wrap) {
        p->drawText(r, align | Qt::TextWordWrap, t);
        return;
    }
    p->drawText(r, align, p->fontMetrics().elidedText(t, Qt::ElideRight, r.width()));
}

void fundo(QPainter* p, const QStyleOptionViewItem& option)
{
    const bool alternada = option.features & QStyleOptionViewItem::Alternate;
    // Paints the whole row, so it has to come before anything else in paint. The separator lies on
    // the row's last pixel line, inside the clip.
    p->fillRect(option.rect, cor(alternada ? 0xFFF1F3F7 : 0xFFFFFFFF));
    p->setPen(cor(0xFFDDE1EA));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

void sombra(QPainter* p, const QRectF& r, qreal radius)
{
    // A soft drop shadow under a badge.
    p->setPen(Qt::NoPen);
    // The painter is left without a pen, and callers rely on that: the badge drawn next over the
    // shadow gets no outline unless they set a pen again.
    p->setBrush(QColor(0, 0, 0, 40));
    p->drawRoundedRect(r.translated(2, 3), radius, radius);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Work list

namespace {

QString caixaTexto(const TextosCargaNota& t)
{
    QString numero = q(t.caixa);
    // The box text arrives with a carriage return between label and number; as a line feed it
    // gives two lines, "Nota" above "77".
    numero.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return numero;
}

QString quantidade(double valor) { return q(FormataQuantidade(valor, Separadores{})); }

// The text wrapped in the box; when it does not fit, it is cut at a word and ends with "…".
QString cabeNaCaixa(const QString& t, const QFont& fonte, const QRect& caixa)
{
    const QFontMetrics m(fonte);
    const auto cabe = [&](const QString& s) {
        // Measured in a box of the same width but practically unlimited height, so the result is
        // the height the wrapped text needs, to be compared with the real one.
        return m.boundingRect(QRect(0, 0, caixa.width(), 100000), Qt::TextWordWrap, s).height() <= caixa.height();
    };
    if (cabe(t))
        return t;
    QString cortado = t;
    // Removes one character at a time and measures again with the ellipsis included, so the mark
    // itself cannot push the text onto an extra line. If nothing fits, the loop ends on an empty
    // text and the ellipsis alone is returned.
    while (!cortado.isEmpty() && !cabe(cortado + QChar(0x2026)))
        cortado.chop(1);
    // Trimming drops a blank or line break left just before the ellipsis.
    return cortado.trimmed() + QChar(0x2026);
}

QString quantidadeItem(const Linha& row)
{
    return quantidade(DecimalDaLinha(row, "QTDCOLTEL")) + QLatin1Char(' ') + TDesenhoProduto::UnidadeDoItem(row);
}

QString descricaoItem(const Linha& row)
{
    QString texto = q(TextoDaLinha(row, "DESCRPROD"));
    const QString controle = q(TextoDaLinha(row, "CONTROLE"));
    // The control goes on a line of its own; without one no line break is added, which would cost
    // a line of the small description box.
    if (!controle.isEmpty())
        texto += QLatin1Char('\n') + controle;
    return texto;
}

}  // namespace

QString TDesenhoCargaNota::Textos(const Linha& row)
{
    const TextosCargaNota t = TextosLinhaCargaNota(row);
    QStringList partes{StatusColetaTexto(t.status), caixaTexto(t)};
    // Tests for blanks as paint does, so a row without a supplier has no empty line here.
    if (!q(t.fornecedor).trimmed().isEmpty())
        partes << q(t.fornecedor);
    partes << QStringLiteral("Empresa") << q(t.empresa) << QStringLiteral("Veículo") << q(t.veiculo) << q(t.endereco)
           << q(t.envio);
    return partes.join(QLatin1Char('\n'));
}

void TDesenhoCargaNota::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked: the view must use a TModeloLinhas directly, as a proxy model in
    // between would make it invalid.
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const TextosCargaNota t = TextosLinhaCargaNota(modelo.linha(index.row()));
    // Clip, pen, brush and font set below are undone by restore, so they do not leak into the next
    // row, which shares the painter.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(option.rect);
    fundo(p, option);
    const QRect r = option.rect;
    const int x0 = r.left();
    const int y0 = r.top();
    // Text starts 23 pixels in, past the status strip, and stops 8 before the right edge: a row
    // 360 wide leaves 329.
    const int largura = r.width() - 23 - 8;

    // Status strip, its text turned upwards.
    const QRgb corStatus = StatusColetaCor(t.status);
    const QRect faixa(x0, y0 + 5, 21, r.height() - 10);
    telaui::pintaFaixaVertical(p, faixa, cor(corStatus), StatusColetaTexto(t.status), 12, cor(0xFFFBFBFB), false);

    // Load/note box.
    const QRectF caixa(x0 + 23, y0 + 5, 80, 45);
    p->setPen(cor(0xFF3C3C3C));
    p->setBrush(cor(0xFF3C3C3C));
    p->drawRoundedRect(caixa, 5, 5);
    const QString numero = caixaTexto(t);
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPixelSize(17);
    calibri.setBold(true);
    p->setFont(calibri);
    p->setPen(Qt::white);
    p->drawText(caixa, Qt::AlignCenter, numero);

    // The supplier sits to the right of the box, which ends at x0 + 103, and may wrap within 52
    // pixels; without one the area stays blank and nothing below moves up.
    if (!QString::fromStdString(t.fornecedor).trimmed().isEmpty())
        texto(p, QRect(x0 + 108, y0 + 2, r.width() - 108 - 8, 52), q(t.fornecedor), 17, 0xFF3C3C3C, false, true,
              Qt::AlignLeft | Qt::AlignVCenter);
    // The lines from here on have fixed positions ending at y0 + 164, so a lower row height would
    // clip the dispatch time.
    texto(p, QRect(x0 + 23, y0 + 51, largura, 14), QStringLiteral("Empresa"), 12, 0xFF696969);
    texto(p, QRect(x0 + 23, y0 + 64, largura, 20), q(t.empresa), 13, 0xFF3C3C3C);
    texto(p, QRect(x0 + 23, y0 + 83, largura, 14), QStringLiteral("Veículo"), 12, 0xFF696969);
    texto(p, QRect(x0 + 23, y0 + 96, largura, 20), q(t.veiculo), 13, 0xFF3C3C3C);
    texto(p, QRect(x0 + 23, y0 + 118, largura, 28), q(t.endereco), 13, 0xFF007C7C, false, true);
    texto(p, QRect(x0 + 23, y0 + 148, largura, 16), q(t.envio), 12, 0xFF3C3C3C);
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// Pallets

TDesenhoPallet::TDesenhoPallet(QObject* parent)
    : TDesenhoDeAltura(parent), opcoes_(toolkit::tinted(ImgMaisOpcoes(), 0xFF3C3C3C))
{
}

// The width is ignored: the disc has a fixed place right of the status badge. Its centre is at
// height 47 + 13 = 60, the same as that of the badge, which runs from 50 to 70.
QRect TDesenhoPallet::RetanguloConferido(int) { return {104, 47, 26, 26}; }

QString TDesenhoPallet::Textos(const Linha& row)
{
    const TextosPallet t = TextosLinhaPallet(row);
    QStringList partes{q(t.descricao), t.aberto ? QStringLiteral("Aberto") : QStringLiteral("Fechado")};
    // A pallet with neither mark adds no line, just as paint then draws nothing beside the badge.
    if (t.marca == MarcaRecontagem::Recontar)
        partes << QStringLiteral("R");
    else if (t.marca == MarcaRecontagem::Conferido)
        partes << QStringLiteral("OK");
    if (t.opcoes)
        partes << QStringLiteral("opções");
    return partes.join(QLatin1Char('\n'));
}

QRect TDesenhoPallet::RetanguloOpcoes(int largura)
{
    // Measured from the right edge: in a row 360 wide it spans x 308 to 356, centred vertically.
    return {largura - 4 - 48, (kAltura - 50) / 2, 48, 50};  // a finger wide around the ⋮
}

void TDesenhoPallet::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const TextosPallet t = TextosLinhaPallet(modelo.linha(index.row()));
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(option.rect);
    fundo(p, option);
    const QRect r = option.rect;
    texto(p, QRect(r.left() + 10, r.top(), r.width() - 60, 48), q(t.descricao), 20, 0xFF3C3C3C, true);

    const QRectF badge(r.left() + 10, r.top() + 50, 85, 20);
    sombra(p, badge, 4);
    // Violet marks an open pallet and green a closed one; sombra has already removed the pen.
    p->setBrush(cor(t.aberto ? 0xFF8A2BE2 : 0xFF008000));
    p->drawRoundedRect(badge, 4, 4);
    p->setFont(toolkit::pixelFont(12));
    p->setPen(Qt::white);
    p->drawText(badge, Qt::AlignCenter, t.aberto ? QStringLiteral("Aberto") : QStringLiteral("Fechado"));

    if (t.marca == MarcaRecontagem::Conferido) {
        // Taken from RetanguloConferido, so the drawn disc and the published rectangle cannot
        // drift apart.
        const QRectF disco = QRectF(RetanguloConferido(r.width()).translated(r.topLeft()));
        sombra(p, disco, disco.width() / 2);
        p->setBrush(cor(0xFF008000));
        p->drawEllipse(disco);
        QPainterPath tique;
        // In the 26 pixel disc the three points are (6.5, 13.5), (11, 18.5) and (20, 8) from its
        // corner: a short stroke down, then a long one up.
        tique.moveTo(disco.left() + 6.5, disco.center().y() + 0.5);
        tique.lineTo(disco.left() + 11, disco.bottom() - 7.5);
        tique.lineTo(disco.right() - 6, disco.top() + 8);
        p->setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The path is open, and with the green brush still active Qt would also fill the area
        // between its ends.
        p->setBrush(Qt::NoBrush);
        p->drawPath(tique);
    } else if (t.marca == MarcaRecontagem::Recontar) {
        const QRectF circulo(r.left() + 105, r.top() + 50, 20, 20);
        sombra(p, circulo, 10);
        p->setBrush(cor(0xFFDB3B00));
        p->drawEllipse(circulo);
        p->setFont(toolkit::pixelFont(12, true));
        p->setPen(Qt::white);
        p->drawText(circulo, Qt::AlignCenter, QStringLiteral("R"));
    }

    if (t.opcoes) {
        const QRect area = RetanguloOpcoes(r.width()).translated(r.topLeft());
        // The icon is smaller than its touch area: 48 by 50 less 20 by 10 leaves 28 by 40, and a
        // square image becomes 28 by 28, centred in the area.
        const QSize tamanho = opcoes_.size().scaled(area.size() - QSize(20, 10), Qt::KeepAspectRatio);
        p->drawPixmap(
            QRect(QPoint(area.center().x() - tamanho.width() / 2, area.center().y() - tamanho.height() / 2), tamanho),
            opcoes_);
    }
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// Counted items

TDesenhoProduto::TDesenhoProduto(QObject* parent)
    : TDesenhoDeAltura(parent), opcoes_(toolkit::tinted(ImgMaisOpcoes(), 0xFF3C3C3C))
{
}

QString TDesenhoProduto::UnidadeDoItem(const Linha& row)
{
    const std::string codvol = TextoDaLinha(row, "CODVOL");
    const double fator = DecimalDaLinha(row, "QTDMULTIPLICAVOA");
    // The short form needs both conditions. Unit "UN" equal to the standard unit with factor 1
    // shows "UN"; unit "CX" described as "CAIXA" with factor 12 shows "CAIXA x 12 CX", and the
    // standard unit with another factor also gets the long form.
    if (codvol == TextoDaLinha(row, "CODVOLPADRAO") && fator == 1)
        return q(codvol);
    return q(TextoDaLinha(row, "DESCRVOL")) + QStringLiteral(" x ") + quantidade(fator) + QLatin1Char(' ') + q(codvol);
}

QString TDesenhoProduto::ValidadeDoItem(const Linha& row)
{
    // The stored "no date" is never shown as a date.
    const QString validade = q(TextoDaLinha(row, "DTVAL")).trimmed();
    // The comparison is made on the trimmed text, and an empty result tells the callers to leave
    // the validity out.
    return validade == QLatin1String(kValidadeAusenteTexto) ? QString() : validade;
}

QString TDesenhoProduto::Textos(const Linha& row)
{
    QStringList partes{QStringLiteral("Produto ") + q(TextoDaLinha(row, "CODPROD")), descricaoItem(row),
                       quantidadeItem(row)};
    const QString validade = ValidadeDoItem(row);
    if (!validade.isEmpty())
        partes << validade;
    partes << QStringLiteral("#") + q(TextoDaLinha(row, "SEQUENCIACOLTEL"));
    return partes.join(QLatin1Char('\n'));
}

QRect TDesenhoProduto::RetanguloOpcoes(int largura)
{
    return {largura - 4 - 48, (kAltura - 50) / 2, 48, 50};  // a finger wide around the ⋮
}

void TDesenhoProduto::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const Linha& row = modelo.linha(index.row());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(option.rect);
    fundo(p, option);
    const QRect r = option.rect;
    const int W = r.width();
    const QPoint o = r.topLeft();

    // Product box.
    const QRectF produto(o.x() + 5, o.y() + 27, 80, 45);
    p->setPen(cor(0xFF3C3C3C));
    p->setBrush(cor(0xFF3C3C3C));
    p->drawRoundedRect(produto, 5, 5);
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPixelSize(17);
    p->setFont(calibri);
    p->setPen(Qt::white);
    p->drawText(produto, Qt::AlignCenter, QStringLiteral("Produto\n") + q(TextoDaLinha(row, "CODPROD")));

    // Description (and control), wrapped in its box, beside the options icon.
    const QRect descricao(o.x() + 95, o.y() + 5, W - 130 - 20, 58);
    // The text is cut with the same 15 pixel font that draws it; a different font here would make
    // the measured height wrong. The box ends at W - 55, just short of the options area, which
    // starts at W - 52.
    texto(p, descricao, cabeNaCaixa(descricaoItem(row), toolkit::pixelFont(15), descricao), 15, 0xFF393939, false, true,
          Qt::AlignLeft | Qt::AlignTop);

    // Validity, only when the item has one.
    const QString validade = ValidadeDoItem(row);
    if (!validade.isEmpty())
        texto(p, QRect(o.x() + 95, o.y() + 72, 110, 22), validade, 15, 0xFF696969);

    // Quantity badge: its right edge fixed, it grows to the left over the room the row leaves (up to the
    // validity, when shown) so that the unit and its multiplier show whole.
    p->setFont(toolkit::pixelFont(14, true));
    const int direita = W - 50;
    // With W = 360 the right edge is 310. The badge may take 310 - 99 = 211 pixels without a
    // validity, but 310 - 209 = 101 beside one, the 4 being a gap.
    const int esquerdaMinima = (validade.isEmpty() ? 95 : 95 + 110) + 4;
    // The width is measured with the painter's font, so the bold 14 pixel font has to be set
    // before this call and kept for the drawing.
    const int largura = telaui::larguraDoSelo(p->font(), {quantidadeItem(row)}, 14, 100, direita - esquerdaMinima);
    const QRectF badge(o.x() + direita - largura, o.y() + 65, largura, 30);
    p->setPen(Qt::NoPen);
    p->setBrush(cor(0xFF177E79));
    p->drawRoundedRect(badge, 5, 5);
    p->setPen(Qt::white);
    // The 3 pixels of margin on either side are the 6 taken off the width; a text still too long
    // for the limited badge ends in an ellipsis.
    p->drawText(badge.adjusted(3, 0, -3, 0), Qt::AlignCenter,
                p->fontMetrics().elidedText(quantidadeItem(row), Qt::ElideRight, static_cast<int>(badge.width()) - 6));

    // Sequence badge.
    const QRectF sequencia(o.x() + 10, o.y() + 75, 20, 20);
    // Drawing the shadow also clears the white pen left by the quantity text, which would
    // otherwise outline the circle.
    sombra(p, sequencia, 10);
    p->setBrush(cor(0xFF8A2BE2));
    p->drawEllipse(sequencia);
    p->setFont(toolkit::pixelFont(12, true));
    p->setPen(Qt::white);
    p->drawText(sequencia, Qt::AlignCenter, q(TextoDaLinha(row, "SEQUENCIACOLTEL")));

    // One switch for the whole list, unlike the pallets, where the row's own texts decide.
    // RetanguloOpcoes gives the same area even while the icon is hidden, so code that tests a tap
    // against it must consider the switch too.
    if (opcoesVisiveis_) {
        const QRect area = RetanguloOpcoes(W).translated(o);
        const QSize tamanho = opcoes_.size().scaled(area.size() - QSize(20, 10), Qt::KeepAspectRatio);
        p->drawPixmap(
            QRect(QPoint(area.center().x() - tamanho.width() / 2, area.center().y() - tamanho.height() / 2), tamanho),
            opcoes_);
    }
    p->restore();
}

}  // namespace receiving
