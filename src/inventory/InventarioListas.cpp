/*
 * Draws the rows of the inventory lists and gives the same records as plain text for
 * accessibility. TListaInventario creates its model and its Desenho with one TipoLinha, and that
 * kind selects the layout, the row height and the text. Painting takes the record straight from
 * the model; product and scan rows first pass through TextosDoProduto or TextosDaBipagem, which
 * TextosDaLinha uses too, so screen and spoken wording share a source. A new kind needs a case in
 * paint, TextosDaLinha and Altura.
 */
#include "inventory/InventarioListas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "shell/TelaUi.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Widgets.h"
#include "inventory/InventarioProdutos.h"

namespace inventory {

namespace {

using toolkit::q;

// QColor's constructor from a QRgb ignores the alpha byte; fromRgba keeps it, so colours here must
// include it, as in 0xFFxxxxxx for opaque.
QColor cor(QRgb argb) { return QColor::fromRgba(argb); }

void texto(QPainter* p, const QRect& r, const QString& t, int px, QRgb c, bool bold = false,
           int align = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = true)
{
    // The font is set before anything is measured, because the shortening below uses the painter's
    // current metrics. Without wrap the text stays on one line and ends in an ellipsis when it is
    // wider than the rectangle.
    p->setFont(toolkit::pixelFont(px, bold));
    p->setPen(cor(c));
    if (wrap)
        p->drawText(r, align | Qt::TextWordWrap, t);
    else
        p->drawText(r, align, p->fontMetrics().elidedText(t, Qt::ElideRight, r.width()));
}

void circulo(QPainter* p, const QRect& r, QRgb fill, const QString& t, int px, QRgb c)
{
    // The shadow is the same ellipse moved 3 px down in black at 50/255 opacity, about 20%; it is
    // drawn first so that the disc covers all but its lower edge.
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, 50));
    p->drawEllipse(r.translated(0, 3));
    p->setBrush(cor(fill));
    p->drawEllipse(r);
    texto(p, r, t, px, c, false, Qt::AlignCenter, false);
}

void selo(QPainter* p, const QRect& r, QRgb fill, const QString& t)
{
    p->setPen(Qt::NoPen);
    p->setBrush(cor(fill));
    p->drawRoundedRect(r, 7, 7);
    // Wrapping is left on, so a long caption can take two lines in a tall badge.
    texto(p, r, t, 14, 0xFFFFFFFF, false, Qt::AlignCenter);
}

// Rows of one height per kind of row.
class Desenho : public listas::TDesenhoLinha {
public:
    Desenho(QObject* parent, TipoLinha tipo)
        : listas::TDesenhoLinha(parent, TListaInventario::Altura(tipo)), tipo_(tipo)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast is unchecked: this delegate may only be set on a view whose model is a
        // TModeloInventario, as TListaInventario's constructor does.
        const auto& m = static_cast<const TModeloInventario&>(*index.model());
        const Linha& row = m.linha(index.row());
        const QRect r = option.rect;
        // Pen, brush, font, clip and rotation all change below, and the painter is shared between
        // rows; each case must therefore leave through break to reach the final restore.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setClipRect(r);
        p->fillRect(r, cor(0xFFFFFFFF));
        p->setPen(cor(0xFFDDE1EA));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        const int x = r.left(), y = r.top(), w = r.width();
        switch (tipo_) {
        case TipoLinha::Contagem:
            // In a row of 100 px the circle spans 25 to 75, centred, beside three lines of 25 px
            // that start at 5, 35 and 65.
            circulo(p, QRect(x + 5, y + 25, 50, 50), 0xFFD3D3D3, q(TextoDaLinha(row, "SEQUENCIA")), 30, 0xFF14483B);
            texto(p, QRect(x + 70, y + 5, w - 75, 25),
                  q(TextoDaLinha(row, "CODEMP") + " - " + TextoDaLinha(row, "NOMEFANTASIA")), 16, 0xFF008080, true,
                  Qt::AlignLeft | Qt::AlignVCenter, false);
            texto(p, QRect(x + 70, y + 35, w - 75, 25),
                  q(TextoDaLinha(row, "CODLOCAL") + " - " + TextoDaLinha(row, "DESCRLOCAL")), 16, 0xFF696969, false,
                  Qt::AlignLeft | Qt::AlignVCenter, false);
            texto(p, QRect(x + 70, y + 65, w - 75, 25), q(TextoDaLinha(row, "DTCONTAGEM_datetime")), 16, 0xFF696969,
                  false, Qt::AlignLeft | Qt::AlignVCenter, false);
            break;
        case TipoLinha::Produto: {
            // The tint has an opacity of 77/255, about 30%, and covers the whole row, so it goes
            // down before the opaque status band and the texts.
            const TextosProduto t = TextosDoProduto(row);
            if (t.ultimoBipado)
                p->fillRect(r, QColor(0xFF, 0xE4, 0xC4, 77));
            const QRect faixa(x, y + 1, 20, r.height() - 2);
            p->fillRect(faixa, cor(t.enviado ? 0xFF008000 : 0xFFD00000));
            p->save();
            // The origin moves to the middle of the band and the axes turn a quarter left, so the
            // caption's rectangle is given around 0,0 with the band's height as its width: for a
            // row of 110 px, 108 wide and 20 high. The inner restore undoes this before the
            // horizontal texts.
            p->translate(faixa.center() + QPointF(0.5, 0.5));
            p->rotate(-90);
            texto(p, QRect(-faixa.height() / 2, -10, faixa.height(), 20), t.enviado ? "ENVIADO" : "PENDENTE", 14,
                  0xFFFFFFFF, false, Qt::AlignCenter, false);
            p->restore();
            // With a location the texts end at y + 75, where its line starts; without one they may
            // run to y + 105 of the 110 px row.
            const int alto = t.localizacao.empty() ? 100 : 70;
            // The quantity: 95 px, wider for a longer line (its unit), up to a third of the row.
            const int qw = telaui::larguraDoSelo(toolkit::pixelFont(15, true), {q(t.quantidade)}, 2, 95, w / 3);
            // For w = 360 and qw = 95 the product spans 25 to 255 and the quantity starts at 260,
            // which leaves a gap of 5 px.
            texto(p, QRect(x + 25, y + 5, w - 35 - qw, alto), q(t.produto), 18, 0xFF696969, true,
                  Qt::AlignLeft | Qt::AlignTop);
            texto(p, QRect(x + w - 5 - qw, y + 5, qw, alto), q(t.quantidade), 15, 0xFF000000, true,
                  Qt::AlignRight | Qt::AlignTop);
            // The location gives up 90 px for the last-scan badge and 80 px for Picking, so its
            // text ends before them. With w = 360 and both badges it spans 25 to 100.
            if (!t.localizacao.empty())
                texto(p, QRect(x + 25, y + 75, w - 115 - (t.ultimoBipado ? 90 : 0) - (t.picking ? 80 : 0), 30),
                      q(t.localizacao), 13, 0xFF008080, false, Qt::AlignLeft | Qt::AlignVCenter, false);
            if (t.ultimoBipado)
                selo(p, QRect(x + w - 80, y + 66, 75, 40), 0xFF008080, QStringLiteral("Ultimo Bipado"));
            // Picking takes the right edge when it is alone and moves 90 px left beside the other
            // badge: for w = 360 it starts at 280 or at 190.
            if (t.picking)
                selo(p, QRect(x + w - 80 - (t.ultimoBipado ? 90 : 0), y + 80, 75, 20), 0xFF800080,
                     QStringLiteral("Picking"));
            break;
        }
        case TipoLinha::Bipagem: {
            const TextosBipagem t = TextosDaBipagem(row);
            circulo(p, QRect(x + 8, y + 40, 35, 35), 0xFF14483B, q(t.sequencia), 18, 0xFFFFFFFF);
            texto(p, QRect(x + 55, y + 5, w - 60, 25), q(t.validade), 15, 0xFF333333, false,
                  Qt::AlignLeft | Qt::AlignVCenter, false);
            // The quantity: 115 px, wider for a longer line (the unit and its multiplier), up to half the row.
            const QString quantidade = telaui::juntaLinhas(toolkit::pixelFont(16, true), q(t.quantidade), w / 2 - 62);
            const int qw = telaui::larguraDoSelo(toolkit::pixelFont(16, true), {quantidade}, 2, 115, w / 2 - 60);
            texto(p, QRect(x + 55, y + 30, w - 65 - qw, 60), q(t.codBarras), 16, 0xFF14483B, true);
            texto(p, QRect(x + w - 5 - qw, y + 30, qw, 80), quantidade, 16, 0xFF14483B, true,
                  Qt::AlignRight | Qt::AlignTop);
            // The badge starts at y + 92, just under the barcode block that ends at y + 90, and
            // fits in the row of 120 px.
            if (TextoDaLinha(row, "ENVIADO") == "S")
                selo(p, QRect(x + 55, y + 92, 80, 22), 0xFF008000, QStringLiteral("ENVIADO"));
            break;
        }
        case TipoLinha::Localizacao:
            texto(p, QRect(x + 15, y, w - 30, r.height()), q(TextoDaLinha(row, "IDELOCALIZACAO")), 16, 0xFF14483B, true,
                  Qt::AlignLeft | Qt::AlignVCenter, false);
            break;
        }
        p->restore();
    }

private:
    TipoLinha tipo_;
};

}  // namespace

QVariant TModeloInventario::Dado(int row, int role) const
{
    // Other roles get an empty value, since the delegate paints from the record and not from the
    // model's display text.
    if (role == Qt::AccessibleTextRole)
        return TextosDaLinha(tipo_, linha(row));
    return {};
}

QString TextosDaLinha(TipoLinha tipo, const Linha& row)
{
    QStringList l;
    switch (tipo) {
    case TipoLinha::Contagem:
        l << q(TextoDaLinha(row, "SEQUENCIA"))
          << q(TextoDaLinha(row, "CODEMP") + " - " + TextoDaLinha(row, "NOMEFANTASIA"))
          << q(TextoDaLinha(row, "CODLOCAL") + " - " + TextoDaLinha(row, "DESCRLOCAL"))
          << q(TextoDaLinha(row, "DTCONTAGEM_datetime"));
        break;
    case TipoLinha::Produto: {
        const TextosProduto t = TextosDoProduto(row);
        l << (t.enviado ? "ENVIADO" : "PENDENTE") << q(t.produto) << q(t.quantidade);
        // Optional parts are added only when present, so the joined text has no blank lines.
        if (!t.localizacao.empty())
            l << q(t.localizacao);
        if (t.ultimoBipado)
            l << QStringLiteral("Ultimo Bipado");
        if (t.picking)
            l << QStringLiteral("Picking");
        break;
    }
    case TipoLinha::Bipagem: {
        const TextosBipagem t = TextosDaBipagem(row);
        l << q(t.sequencia) << q(t.codBarras) << q(t.quantidade);
        if (!t.validade.empty())
            l << q(t.validade);
        break;
    }
    case TipoLinha::Localizacao:
        l << q(TextoDaLinha(row, "IDELOCALIZACAO"));
        break;
    }
    return l.join(QLatin1Char('\n'));
}

// The delegate's row height and the scroll step both come from here, and the coordinates in paint
// assume these values. Location rows use the default of 50, as would a kind added without a case.
int TListaInventario::Altura(TipoLinha tipo)
{
    switch (tipo) {
    case TipoLinha::Contagem:
        return 100;
    case TipoLinha::Produto:
        return 110;
    case TipoLinha::Bipagem:
        return 120;
    default:
        return 50;
    }
}

TListaInventario::TListaInventario(QWidget* parent, const QString& nome, TipoLinha tipo)
    : listas::TListaToque(parent, Botoes::Esquerdo), modelo_(new TModeloInventario(this, tipo))
{
    setObjectName(nome);
    setModel(modelo_);
    setDesenho(new Desenho(this, tipo));
    // One step is a third of a row in whole numbers: 36 for a product row of 110.
    verticalScrollBar()->setSingleStep(Altura(tipo) / 3);
    setProperty("fundoLista", QStringLiteral("branco"));
}

}  // namespace inventory
