/*
 * Draws the rows of four lists (work list, orders of a load, products, stored pallets) and joins
 * their texts into accessible strings. A painter takes the prepared texts from the model behind
 * the index and reads no data itself. Where rows grow with wrapped text, one function computes the
 * measure from the row width and the texts, and both the height query and the painting call it;
 * for products the hit test shares it too. A change to a font size, margin or column width
 * therefore has to be made on the measuring and the drawing side together.
 */
#include "picking/ListasSeparacao.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include "toolkit/Imagens.h"
#include "shell/TelaUi.h"
#include "toolkit/Widgets.h"

namespace picking {

namespace {

// The prepared texts separate their lines with "\r"; Qt breaks lines on "\n", so a text has to
// pass through here before it is measured or drawn.
QString qLinhas(const std::string& text)
{
    QString t = QString::fromStdString(text);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QColor cor(QRgb argb) { return QColor::fromRgba(argb); }

constexpr QRgb kVerdeEscuro = 0xFF14483B;
constexpr QRgb kCinza = 0xFF696969;  // dim grey

// Leaves its font and pen set on the painter, so callers set their own pen before drawing shapes
// afterwards. Word wrap is added to whatever alignment is passed, which is why the height
// measurements below ask for it as well.
void texto(QPainter* p, const QRect& r, const QString& t, int pixelSize, QRgb colour, int align, bool bold = false)
{
    p->setFont(toolkit::pixelFont(pixelSize, bold));
    p->setPen(cor(colour));
    p->drawText(r, align | Qt::TextWordWrap, t);
}

// Fills the whole row, so it must come before any other drawing. It works in the view's
// coordinates and does not move the origin; painters that want row coordinates translate after
// calling it.
void fundo(QPainter* p, const QStyleOptionViewItem& option)
{
    p->fillRect(option.rect, cor(0xFFFFFFFF));
    p->setPen(cor(0xFFDDE1EA));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

// A coloured badge with its text centred, bold and white.
void selo(QPainter* p, const QRect& r, QRgb colour, const std::string& t, qreal radius = 5)
{
    p->setPen(cor(colour));
    p->setBrush(cor(colour));
    // The half-pixel inset centres the 1 px outline on the pixels, which keeps it sharp under
    // antialiasing and inside the rectangle.
    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    texto(p, r.adjusted(2, 0, -2, 0), qLinhas(t), 15, 0xFFFFFFFF, Qt::AlignCenter, true);
}

template <class Textos> const Textos& textosDe(const QModelIndex& index)
{
    // Unchecked cast: a delegate must be used on a TModeloLinhasDe of its own text type, without a
    // proxy model in between.
    return static_cast<const TModeloLinhasDe<Textos>*>(index.model())->item(index.row()).textos;
}

// Empty parts are skipped, so they leave no blank line: "A", "" and "5" give two lines, "A" and
// "5". A part that holds "\r" itself spreads over several lines.
QString juntar(std::initializer_list<std::string> partes)
{
    QStringList linhas;
    for (const std::string& p : partes)
        if (!p.empty())
            linhas << qLinhas(p);
    return linhas.join(QLatin1Char('\n'));
}

}  // namespace

QString Acessivel(const TextosLinhaSepara& t) { return juntar({t.numero, t.data, t.hora, t.status, t.parceiros}); }

QString Acessivel(const TextosLinhaPedido& t) { return juntar({t.tipo, t.numero, t.parceiro, t.sequencia}); }

QString Acessivel(const TextosProduto& t)
{
    // A cut badge that is drawn with an empty text adds nothing here, because juntar goes by the
    // text and not by mostraCorte.
    return juntar({t.descricao, t.separados, t.pendentes, t.corte, t.endereco, t.mistura});
}

QString Acessivel(const TextosArmazenado& t) { return juntar({t.endereco, t.pallet, t.quantidade, t.pallets}); }

// ---------------------------------------------------------------------------------------------------
// Work list

TDesenhoSepara::TDesenhoSepara(QObject* parent, QPixmap caminhao, QPixmap pedidos)
    : TDesenhoDeAltura(parent), caminhao_(std::move(caminhao)), pedidos_(std::move(pedidos))
{
}

namespace {

constexpr int kMargemX = 8, kMargemY = 6, kImagem = 45, kColunaNumero = 130, kLinhaData = 20;

// The partners' text as drawn: one line each, wrapped.
QString textoParceiros(const TextosLinhaSepara& t)
{
    QString texto = qLinhas(t.parceiros);
    // Trailing line breaks would be measured as empty lines and make the row taller than its
    // visible text.
    while (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    return texto;
}

}  // namespace

// Lays out the partners' text in row coordinates and derives the row height from it. At width 400
// the text gets 400 - 16 - 45 - 130 = 209 px. Up to 62 px of text the layout asks for 6 + 62 + 4 +
// 20 + 6 = 98 px; text 100 px high raises that to 136. kAltura is the lower limit in both cases.
RegioesSepara RegioesSepara::De(int largura, const TextosLinhaSepara& t)
{
    RegioesSepara r;
    // Clamped to 1 so that a very narrow row still gives a valid rectangle to wrap in.
    const int largParceiros = std::max(1, largura - 2 * kMargemX - kImagem - kColunaNumero);
    const QFontMetrics fm(toolkit::pixelFont(16, false));
    // The box is far higher than any expected text, so only the width limits the wrapping. Font
    // and flags have to match the call in paint that draws the partners.
    const int alturaTexto = fm.boundingRect(QRect(0, 0, largParceiros, 100000),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, textoParceiros(t))
                                .height();
    const int alturaParceiros = std::max(62, alturaTexto);
    r.parceiros = QRect(kMargemX + kImagem, kMargemY, largParceiros, alturaParceiros);
    r.altura = std::max(TDesenhoSepara::kAltura, kMargemY + alturaParceiros + 4 + kLinhaData + kMargemY);
    return r;
}

int TDesenhoSepara::Altura(const QModelIndex& index, int largura) const
{
    return RegioesSepara::De(largura, textosDe<TextosLinhaSepara>(index)).altura;
}

void TDesenhoSepara::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& t = textosDe<TextosLinhaSepara>(index);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    fundo(p, option);
    // Still in view coordinates, since this painter does not translate; the partners' region is
    // row-relative and is shifted by the row's corner when drawn.
    const QRect r = option.rect.adjusted(kMargemX, kMargemY, -kMargemX, -kMargemY);
    const QPixmap& img = t.carga ? caminhao_ : pedidos_;
    // Without a picture the space stays reserved, so the text columns keep their place.
    if (!img.isNull())
        p->drawPixmap(QRect(r.left(), r.top() + 4, 35, 55),
                      img.scaled(35, 55, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const int meio = r.left() + kImagem;
    const RegioesSepara regioes = RegioesSepara::De(option.rect.width(), t);
    texto(p, regioes.parceiros.translated(option.rect.topLeft()), textoParceiros(t), 16, kCinza,
          Qt::AlignLeft | Qt::AlignTop);
    texto(p, QRect(r.right() - 125, r.top(), 125, 48), qLinhas(t.numero), 18, kVerdeEscuro,
          Qt::AlignRight | Qt::AlignTop, true);
    texto(p, QRect(r.right() - 150, r.top() + 50, 150, 20), qLinhas(t.status), 13, 0xFF800080,
          Qt::AlignRight | Qt::AlignVCenter, true);
    // Date and time hang from the bottom edge, so they move down with a row that grew for its
    // partners; the height formula keeps a kLinhaData strip free for them.
    texto(p, QRect(meio, r.bottom() - 20, 150, 20), qLinhas(t.data), 13, kCinza, Qt::AlignLeft | Qt::AlignVCenter);
    texto(p, QRect(meio + 155, r.bottom() - 20, 150, 20), qLinhas(t.hora), 13, kCinza,
          Qt::AlignLeft | Qt::AlignVCenter);
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// Orders of a load

TDesenhoPedido::TDesenhoPedido(QObject* parent, QPixmap pedidos)
    : TDesenhoDeAltura(parent), pedidos_(std::move(pedidos))
{
}

namespace {

constexpr int kTopoParceiro = 22, kAlturaParceiro = 50, kAlturaSequencia = 22;

// The height the partner's lines take in a row of that width (at least the two lines the row was drawn for).
int AlturaDoParceiro(int largura, const TextosLinhaPedido& t)
{
    const QFontMetrics fm(toolkit::pixelFont(16, false));
    // The same width as in paint: the 16 are the two 8 px margins, 45 the picture column and 130
    // the number column.
    const int larg = std::max(1, largura - 16 - 45 - 130);
    const int altura =
        fm.boundingRect(QRect(0, 0, larg, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qLinhas(t.parceiro))
            .height();
    return std::max(kAlturaParceiro, altura);
}

}  // namespace

int TDesenhoPedido::Altura(const QModelIndex& index, int largura) const
{
    const int parceiro = AlturaDoParceiro(largura, textosDe<TextosLinhaPedido>(index));
    // The margins, type line, partner and sequence stacked: with the 50 px minimum this is 6 + 22
    // + 50 + 22 + 6 = 106, and a partner text 80 px high makes it 136. kAltura still applies as a
    // minimum.
    return std::max(kAltura, 6 + kTopoParceiro + parceiro + kAlturaSequencia + 6);
}

void TDesenhoPedido::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& t = textosDe<TextosLinhaPedido>(index);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    fundo(p, option);
    const QRect r = option.rect.adjusted(8, 6, -8, -6);
    texto(p, QRect(r.left(), r.top(), r.width() - 130, 18), qLinhas(t.tipo), 13, kCinza, Qt::AlignLeft | Qt::AlignTop);
    if (!pedidos_.isNull())
        p->drawPixmap(QRect(r.left(), r.top() + 24, 35, 55),
                      pedidos_.scaled(35, 55, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Takes the full row width, as Altura does, because AlturaDoParceiro subtracts the margins
    // itself; passing r.width() would subtract them twice.
    const int alturaParceiro = AlturaDoParceiro(option.rect.width(), t);
    texto(p, QRect(r.left() + 45, r.top() + kTopoParceiro, r.width() - 45 - 130, alturaParceiro), qLinhas(t.parceiro),
          16, kCinza, Qt::AlignLeft | Qt::AlignVCenter);
    // Anchored to the bottom, so the sequence stays under a partner text that grew.
    texto(p, QRect(r.left() + 45, r.bottom() - kAlturaSequencia, r.width() - 175, kAlturaSequencia),
          qLinhas(t.sequencia), 18, kVerdeEscuro, Qt::AlignLeft | Qt::AlignVCenter);
    texto(p, QRect(r.right() - 125, r.top() + 18, 125, 50), qLinhas(t.numero), 18, kVerdeEscuro,
          Qt::AlignRight | Qt::AlignVCenter, true);
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// Products

namespace {

constexpr int kAlturaDescricao = 55;

// Used for both measuring and drawing, so the two cannot disagree about the size.
int TamanhoDaDescricao(const TextosProduto& t) { return t.descricaoLonga ? 15 : 21; }

// Where the description is drawn inside its part of the row.
QRect AreaDaDescricao(const QRect& descricao) { return descricao.adjusted(30, 2, 0, 0); }

}  // namespace

// Single source of the product row's geometry, in row coordinates. A part that is not shown keeps
// its default QRect, which is invalid, and that is how paint and ParteTocada know to skip it.
RegioesProduto RegioesProduto::De(int W, const TextosProduto& t)
{
    RegioesProduto r;
    // The description takes the lines it needs; the parts under it move down as much.
    const int largura = AreaDaDescricao(QRect(5, 0, W - 100, kAlturaDescricao)).width();
    const int texto = listas::TDesenhoLinha::AlturaDoTexto(qLinhas(t.descricao), largura, TamanhoDaDescricao(t), false);
    const int descricao = std::max(kAlturaDescricao, texto + 6);
    // The extra height: a text of up to 49 px gives 0, while one of 80 px gives 80 + 6 - 55 = 31,
    // so the address moves from 55 to 86, the badges from 105 to 136, and the row grows by 31.
    const int d = descricao - kAlturaDescricao;
    r.descricao = QRect(5, 0, W - 100, descricao);
    r.opcoes = QRect(W - 55, 0, 50, 50);
    // Badges are placed from the right edge leftwards, 130 px wide with 10 px between them, and a
    // missing one leaves no hole. At W 500 all three start at 365, 225 and 85; without the picked
    // badge, pending starts at 355 and cut at 215.
    int x = W - 5;
    if (!t.separados.empty()) {
        x -= 130;
        r.separados = QRect(x, 105 + d, 130, 45);
    }
    if (!t.pendentes.empty()) {
        x -= 140;
        r.pendentes = QRect(x, 105 + d, 130, 45);
    }
    // Decided by the flag and not the text, so a cut badge with an empty text still takes its
    // place and can be tapped.
    if (t.mostraCorte) {
        x -= 140;
        r.corte = QRect(x, 105 + d, 130, 45);
    }
    if (!t.endereco.empty())
        r.endereco = QRect(5, 55 + d, W - 10, 45);
    // Sits in the corner and ends at x 35, where the indented description area begins.
    if (!t.mistura.empty())
        r.mistura = QRect(0, 0, 35, 23);
    r.altura = TDesenhoProduto::kAltura + d;
    return r;
}

int TDesenhoProduto::Altura(const QModelIndex& index, int largura) const
{
    return RegioesProduto::De(largura, textosDe<TextosProduto>(index)).altura;
}

// The point is relative to the row's top left corner, and largura must be the width the row was
// painted with, or the regions will not match the screen. Touches on the description, the pending
// badge or the mix quantity give Nada.
ParteProduto ParteTocada(int largura, const TextosProduto& t, QPoint ponto)
{
    const RegioesProduto r = RegioesProduto::De(largura, t);
    if (r.opcoes.contains(ponto))
        return ParteProduto::Opcoes;
    if (r.endereco.isValid() && r.endereco.contains(ponto))
        return ParteProduto::Endereco;
    if (r.separados.isValid() && r.separados.contains(ponto))
        return ParteProduto::Separados;
    if (r.corte.isValid() && r.corte.contains(ponto))
        return ParteProduto::Corte;
    return ParteProduto::Nada;
}

TDesenhoProduto::TDesenhoProduto(QObject* parent) : TDesenhoDeAltura(parent), opcoes_(ImgMaisOpcoes()) {}

void TDesenhoProduto::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& t = textosDe<TextosProduto>(index);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    fundo(p, option);
    // From here on the regions can be used as they are, being relative to the row.
    p->translate(option.rect.topLeft());
    const int W = option.rect.width();
    const RegioesProduto r = RegioesProduto::De(W, t);
    texto(p, AreaDaDescricao(r.descricao), qLinhas(t.descricao), TamanhoDaDescricao(t), kCinza,
          t.descricaoLonga ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    // Options button.
    QColor fundoOpcoes = cor(kVerdeEscuro);
    fundoOpcoes.setAlphaF(0.6);
    p->setPen(Qt::NoPen);
    p->setBrush(fundoOpcoes);
    p->drawRoundedRect(r.opcoes, 5, 5);
    if (!opcoes_.isNull()) {
        // The icon keeps its proportions at 32 px high, and half its own size is subtracted to
        // centre it in the 50 px button.
        const QPixmap icone = opcoes_.scaledToHeight(32, Qt::SmoothTransformation);
        p->drawPixmap(r.opcoes.center() - QPoint(icone.width() / 2, icone.height() / 2), icone);
    }
    if (r.separados.isValid())
        selo(p, r.separados, 0xFF177E79, t.separados);
    if (r.pendentes.isValid())
        selo(p, r.pendentes, 0xFFB35C00, t.pendentes);
    if (r.corte.isValid())
        selo(p, r.corte, 0xFFD00000, t.corte);
    if (r.endereco.isValid())
        selo(p, r.endereco, kVerdeEscuro, t.endereco);
    // Radius 0 gives this badge square corners, unlike the others.
    if (r.mistura.isValid())
        selo(p, r.mistura, 0xFF8A2BE2, t.mistura, 0);
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// Stored pallets

void TDesenhoArmazenado::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& t = textosDe<TextosArmazenado>(index);
    constexpr QRgb kVerdeAgua = 0xFF177E79;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    fundo(p, option);
    p->translate(option.rect.topLeft());
    const int W = option.rect.width();
    // The two badges: 110 px each, both wider for a longer line, leaving the address 120 px.
    const int b = telaui::larguraDoSelo(toolkit::pixelFont(15, true), {qLinhas(t.quantidade), qLinhas(t.pallets)}, 8,
                                        110, (W - 40 - 6 - 10 - 120) / 2);
    // At W 400 the width limit is (400 - 176) / 2 = 112. With b at 110 the left badge starts at
    // 140, the right one at 260 and the address gets 124 px; at the limit of 112 it gets exactly
    // 120.
    const int esquerda = W - 40 - 2 * b;
    texto(p, QRect(6, 0, esquerda - 16, 100), qLinhas(t.endereco), 16, kVerdeAgua, Qt::AlignLeft | Qt::AlignVCenter);
    // Spans both badges below it and the 10 px between them, so the edges line up.
    const QRect pallet(esquerda, 5, 2 * b + 10, 35);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, 60));
    // The translucent shadow, offset by 3 px, has to be drawn before the white box that covers
    // most of it.
    p->drawRoundedRect(pallet.translated(3, 3), 5, 5);
    p->setBrush(cor(0xFFFFFFFF));
    p->setPen(QPen(cor(kVerdeAgua), 1));
    p->drawRoundedRect(QRectF(pallet).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    texto(p, pallet, qLinhas(t.pallet), 18, kVerdeAgua, Qt::AlignCenter);
    selo(p, QRect(W - 30 - b, 45, b, 43), kVerdeAgua, t.quantidade);
    selo(p, QRect(esquerda, 45, b, 43), kVerdeAgua, t.pallets);
    p->restore();
}

}  // namespace picking
