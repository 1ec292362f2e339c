/*
 * Measures and paints the rows of the transfer lists and turns each row into plain text. The
 * list's constructor picks a painter and a text function by its kind; both take their strings from
 * the same row readers, TextosLinhaDocumento and TextosLinhaItem, so what is painted and what is
 * read back agree. A painter answers a row's height from the width it is given and later paints
 * into that height, so the two steps must share widths, font sizes and margins, or wrapped text is
 * cut.
 */
#include "transfers/TransfereListas.h"
#include "shell/TelaUi.h"

#include <QPainter>

#include <algorithm>

#include "toolkit/Imagens.h"
#include "toolkit/TextoQt.h"

namespace transfers {

namespace {

using toolkit::q;

// Sizes are in pixels, not points, because the row geometry around the text is counted in pixels
// too.
QFont fonte(int pixelSize, bool bold)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Document rows: the status ribbon on the left (turned text), the date, the operation type and the note.
const Linha& linhaDe(const QModelIndex& index)
{
    // The cast is unchecked: the index must come straight from a TModeloJson, so a proxy model
    // between list and data would break the painters.
    return static_cast<const listas::TModeloJson*>(index.model())->linha(index.row());
}

// The operation type takes the lines it needs under the date; the row grows with it.
constexpr int kTopoTipo = 2 + 8 + 24;
// The status strip runs the row's height, less 2 px above and below; the row grows for its word to read whole.
constexpr int kMargemDaFita = 2 + 2;

// Height, painting and read-back take the word from here, so the strip is measured for the very
// word it shows.
QString textoDaFita(const TextosDocumento& t)
{
    return t.enviado ? QStringLiteral("ENVIADO") : QStringLiteral("NÃO ENVIADO");
}

// 28 px on the left clear the 18 px strip, 10 px are the right margin and 150 px stay free for the
// note, even when it is empty: a 400 px row leaves 212 px.
int larguraDoTipo(int largura) { return largura - 28 - 10 - 150; }

class TDesenhoDocumento : public listas::TDesenhoDeAltura<100> {
public:
    using TDesenhoDeAltura::TDesenhoDeAltura;
    bool AlturaVariavel() const override { return true; }
    int Altura(const QModelIndex& index, int largura) const override
    {
        const TextosDocumento t = TextosLinhaDocumento(linhaDe(index));
        const int tipo = AlturaDoTexto(q(t.tipo), larguraDoTipo(largura), 16, true);
        // The tallest need wins: base height, type lines or strip word. A type 80 px tall asks for
        // 34 + 80 + 8 + 2 = 124 px.
        return std::max({kAltura, kTopoTipo + tipo + 8 + 2,
                         telaui::comprimentoDaFaixaVertical(textoDaFita(t), true) + kMargemDaFita});
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Linha& row = linhaDe(index);
        const TextosDocumento t = TextosLinhaDocumento(row);
        const QRect r = option.rect.adjusted(0, kMargemDaFita / 2, 0, -kMargemDaFita / 2);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillRect(r, QColor(0xFF, 0xFF, 0xFF));
        const QColor cor = t.enviado ? QColor::fromRgb(0xFF006FDC) : QColor::fromRgb(0xFFC2410C);
        const QRect fita(r.left(), r.top(), 18, r.height());
        telaui::pintaFaixaVertical(p, fita, cor, textoDaFita(t), 12, Qt::white, true);
        p->restore();
        p->save();
        p->setPen(QColor(0x14, 0x48, 0x3B));
        const QRect texto = r.adjusted(28, 8, -10, -8);
        p->setFont(fonte(13, false));
        p->drawText(texto, Qt::AlignLeft | Qt::AlignTop, q(t.data));
        p->setFont(fonte(16, true));
        p->drawText(QRect(texto.left(), texto.top() + 24, larguraDoTipo(option.rect.width()), texto.height() - 24),
                    Qt::AlignLeft | Qt::TextWordWrap, q(t.tipo));
        if (!t.nota.empty()) {
            p->setFont(fonte(18, true));
            p->drawText(QRect(texto.right() - 140, texto.top() + 24, 140, 40), Qt::AlignRight | Qt::AlignVCenter,
                        q(t.nota));
        }
        p->setPen(QColor(0xDD, 0xDD, 0xDD));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
};

// The options icon's column of an item row: a finger wide, whatever the icon's drawing.
constexpr int kOpcoes = telaui::kAlvoDeToque;

// The quantity column of an item row: 90 px, wider for the count and its unit on one line ("2 CX"), up to
// half the row.
int larguraDaQtde(const TextosItem& t, int largura)
{
    // Measured with a blank for the line break, as one line. The last argument caps it so that the
    // product keeps its room: at 400 px, 150 px.
    return telaui::larguraDoSelo(fonte(16, true), {q(t.qtde).replace(QLatin1Char('\n'), QLatin1Char(' '))}, 2, 90,
                                 largura / 2 - 50);
}

// Item rows: product (and control), quantity and unit, pallet, and the options icon. The product takes
// the lines it needs; the row grows with it.
class TDesenhoItem : public listas::TDesenhoDeAltura<100> {
public:
    explicit TDesenhoItem(TListaTransfere* lista) : TDesenhoDeAltura(nullptr), lista_(lista), opcoes_(ImgMaisOpcoes())
    {
    }
    bool AlturaVariavel() const override { return true; }
    int Altura(const QModelIndex& index, int largura) const override
    {
        const TextosItem t = TextosLinhaItem(linhaDe(index));
        const int produto = AlturaDoTexto(q(t.produto), largura - 10 - kOpcoes - larguraDaQtde(t, largura), 15, true);
        // A product 80 px tall gives 122 px. Painting takes off 4 px for the gap between rows and
        // 38 px for the top padding and the pallet line, which leaves the same 80 px.
        return std::max(kAltura, 2 + 6 + produto + 4 + 28 + 2);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Linha& row = linhaDe(index);
        const TextosItem t = TextosLinhaItem(row);
        const QRect r = option.rect.adjusted(0, 2, 0, -2);
        p->save();
        p->fillRect(r, Qt::white);
        p->setPen(QColor(0x14, 0x48, 0x3B));
        const int qw = larguraDaQtde(t, option.rect.width());
        p->setFont(fonte(15, true));
        // The icon's column is left out of the text width even while the icon is hidden, so
        // showing or hiding it never changes the wrapping.
        p->drawText(QRect(r.left() + 10, r.top() + 6, r.width() - 10 - kOpcoes - qw, r.height() - 6 - 32),
                    Qt::AlignLeft | Qt::TextWordWrap, q(t.produto));
        p->setFont(fonte(13, false));
        p->drawText(QRect(r.left() + 10, r.bottom() - 28, r.width() - 10 - kOpcoes - qw, 24),
                    Qt::AlignLeft | Qt::AlignVCenter, q(t.pallet));
        p->setFont(fonte(16, true));
        p->drawText(QRect(r.right() - kOpcoes - qw, r.top() + 10, qw, r.height() - 20),
                    Qt::AlignRight | Qt::AlignVCenter, telaui::juntaLinhas(fonte(16, true), q(t.qtde), qw));
        if (lista_->opcoes()) {
            // RetanguloOpcoes counts from the row's own corner, hence the shift to where the row
            // lies in the view.
            const QRect icone = TListaTransfere::RetanguloOpcoes(option.rect.width(), option.rect.height())
                                    .translated(option.rect.topLeft());
            const QPixmap pm = opcoes_.scaled(QSize(10, 40), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p->drawPixmap(icone.center() - QPoint(pm.width() / 2, pm.height() / 2), pm);
        }
        p->setPen(QColor(0xDD, 0xDD, 0xDD));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }

private:
    TListaTransfere* lista_;
    QPixmap opcoes_;
};

}  // namespace

TListaTransfere::TListaTransfere(QWidget* parent, const QString& nome, Tipo tipo)
    : listas::TListaLinhas(parent, nome, 100, Botoes::Qualquer)
{
    // Inside the class these names mean its static functions, which hide the structs of the same
    // names.
    modelo().setTextos(tipo == Tipo::Documentos ? &TextosDocumento : &TextosItem);
    if (tipo == Tipo::Documentos)
        setDesenho(new TDesenhoDocumento);
    else
        setDesenho(new TDesenhoItem(this));
    setAlternatingRowColors(false);
    setProperty("fundoLista", QStringLiteral("cinza"));
}

void TListaTransfere::setOpcoes(bool visivel)
{
    opcoes_ = visivel;
    // A repaint is enough: row heights do not depend on the flag, and the painter asks the list
    // for it each time.
    viewport()->update();
}

QRect TListaTransfere::RetanguloOpcoes(int largura, int alturaLinha)
{
    return QRect(largura - kOpcoes, 0, kOpcoes, alturaLinha);
}

QString TListaTransfere::TextosDocumento(const Linha& row)
{
    const auto t = TextosLinhaDocumento(row);
    // The result has four parts whatever the row holds: an empty note leaves an empty last line.
    // Trimming drops the blanks that pad the date.
    return QStringList{textoDaFita(t), q(t.data).trimmed(), q(t.tipo), q(t.nota)}.join(QLatin1Char('\n'));
}

QString TListaTransfere::TextosItem(const Linha& row)
{
    const auto t = TextosLinhaItem(row);
    // The quantity brings its own line break, so count and unit come out on separate lines; the
    // pallet line is left out when empty.
    QStringList textos{q(t.produto), q(t.qtde)};
    if (!t.pallet.empty())
        textos << q(t.pallet);
    return textos.join(QLatin1Char('\n'));
}

}  // namespace transfers
