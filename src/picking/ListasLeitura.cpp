/*
 * Builds the texts of an address row, measures and paints that row, and packs the product rows of
 * a pick for the list model. TextosDoEndereco fills the two texts, and an empty quantity then
 * means "no badge" to the accessible text, the width helpers and the painter alike. Altura and
 * paint both take the address width from LarguraDoEndereco, so the height reserved for wrapped
 * lines matches what is drawn.
 */
#include "picking/ListasLeitura.h"

#include <QPainter>

#include <algorithm>

#include "core/data/Conversions.h"
#include "shell/TelaUi.h"
#include "toolkit/Widgets.h"

namespace picking {

using ::TextoDaLinha;

namespace {

QString q(const std::string& text)
{
    QString t = QString::fromStdString(text);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

constexpr QRgb kVerdeAgua = 0xFF177E79;

template <class Textos> const Textos& textosDe(const QModelIndex& index)
{
    // The cast is unchecked: the index must come straight from a TModeloLinhasDe of the same
    // Textos, as a proxy model in between would make this undefined behaviour.
    return static_cast<const TModeloLinhasDe<Textos>*>(index.model())->item(index.row()).textos;
}

// The row's white background, its line below, and the painter moved to the row.
void linha(QPainter* p, const QStyleOptionViewItem& option, bool alternada)
{
    p->fillRect(option.rect, QColor::fromRgba(alternada ? 0xFFF4F6F9 : 0xFFFFFFFF));
    p->setPen(QColor::fromRgba(0xFFDDE1EA));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    p->translate(option.rect.topLeft());
}

}  // namespace

TextosEndereco TextosDoEndereco(const Linha& row, bool comQuantidade, const Separadores& sep)
{
    TextosEndereco t;
    t.endereco = TextoDaLinha(row, "DESCRENDRESUMIDAPAI") + "\r" + TextoDaLinha(row, "DESCRENDRESUMIDA");
    // The "\r" goes in even when the unit is blank, so a requested quantity is never empty and its
    // badge is drawn.
    if (comQuantidade)
        t.quantidade = FormataQuantidade(DecimalDaLinha(row, "QTD"), sep) + "\r" + TextoDaLinha(row, "CODVOLPADRAO");
    return t;
}

QString Acessivel(const TextosEndereco& t)
{
    return t.quantidade.empty() ? q(t.endereco) : q(t.endereco) + QLatin1Char('\n') + q(t.quantidade);
}

namespace {

// The quantity badge: 110 px, wider for a longer line, up to half the row.
int LarguraDoSelo(int W, const TextosEndereco& t)
{
    return telaui::larguraDoSelo(toolkit::pixelFont(14, false), {q(t.quantidade)}, 12, 110, W / 2 - 30);
}

int LarguraDoEndereco(int W, const TextosEndereco& t)
{
    // The 40 px are 6 before the text, 4 between text and badge, and 30 after the badge: at W 400
    // with a 110 px badge, the text spans 6 to 256 and the badge starts at 260.
    return t.quantidade.empty() ? W - 12 : W - 40 - LarguraDoSelo(W, t);
}

}  // namespace

int TDesenhoEndereco::Altura(const QModelIndex& index, int largura) const
{
    const auto& t = textosDe<TextosEndereco>(index);
    // Size 18 and bold must stay equal to those in paint, or wrapped lines are measured wrongly.
    return std::max(kAltura, AlturaDoTexto(q(t.endereco), LarguraDoEndereco(largura, t), 18, true) + 10);
}

void TDesenhoEndereco::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& t = textosDe<TextosEndereco>(index);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // After this call the origin is the row's corner, until restore.
    linha(p, option, false);
    const int W = option.rect.width();
    const int largura = LarguraDoEndereco(W, t);
    telaui::pintaTexto(p, QRect(6, 0, largura, option.rect.height()), q(t.endereco), 18, QColor::fromRgba(kVerdeAgua),
                       true, (centrado_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
    if (!t.quantidade.empty()) {
        const int b = LarguraDoSelo(W, t);
        const QRect selo(W - 30 - b, 15, b, 43);
        p->setPen(QColor::fromRgba(kVerdeAgua));
        p->setBrush(QColor::fromRgba(kVerdeAgua));
        p->drawRoundedRect(QRectF(selo).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        telaui::pintaTexto(p, selo, q(t.quantidade), 14, Qt::white, false, Qt::AlignCenter);
    }
    p->restore();
}

std::vector<TModeloProdutos::Item> MontaListaProdutos(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                                      const Separadores& sep)
{
    std::vector<ProdutoDaLista> produtos = ListaDeProdutos(def, db, pick, sep);
    std::vector<TModeloProdutos::Item> itens;
    itens.reserve(produtos.size());
    for (ProdutoDaLista& p : produtos)
        itens.push_back({std::move(p.linha), std::move(p.textos)});
    return itens;
}

}  // namespace picking
