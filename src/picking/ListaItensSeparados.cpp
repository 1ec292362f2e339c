/*
 * Paints the rows of two lists, journal rows and TextosDoca rows, and builds their accessible
 * texts. Each paint method takes its prepared texts from the list's model through de, and draws
 * them with the shared helpers for background and text. Nothing is queried or formatted here
 * beyond turning carriage returns into line breaks. The painter is shared between rows, so each
 * paint method brackets its changes with save and restore.
 */
#include "picking/ListaItensSeparados.h"

#include <QPainter>

#include "shell/TelaUi.h"
#include "toolkit/Widgets.h"

namespace picking {

namespace {

// The prepared texts part their lines with a carriage return, while Qt breaks lines at a newline.
QString linhas(const std::string& text)
{
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Writes a text in a box of the row, in the font size and colour given.
void escreve(QPainter* p, const QRect& caixa, const std::string& t, int px, QRgb argb, int alinhamento)
{
    p->setPen(QColor::fromRgba(argb));
    p->setFont(toolkit::pixelFont(px, false));
    p->drawText(caixa, alinhamento | Qt::TextWordWrap, linhas(t));
}

// White row with a thin grey line under it.
void linhaBranca(QPainter* p, const QRect& r)
{
    p->fillRect(r, Qt::white);
    p->setPen(QColor(0xDD, 0xE1, 0xEA));
    p->drawLine(r.bottomLeft(), r.bottomRight());
}

template <class Textos> const Textos& de(const QModelIndex& index)
{
    // The cast is unchecked: these delegates may be set only on a view whose model is a
    // TModeloLinhasDe of the same text type.
    return static_cast<const TModeloLinhasDe<Textos>*>(index.model())->item(index.row()).textos;
}

}  // namespace

QString Acessivel(const TextosItemSeparado& t)
{
    // The send state comes first and the badge last; a change to what paint shows has to be made
    // here too.
    QStringList partes{t.enviado ? QStringLiteral("ENVIADO") : QStringLiteral("PENDENTE"), linhas(t.codigo),
                       linhas(t.quantidade), linhas(t.endereco)};
    if (t.ocorrencia)
        partes << QStringLiteral("Ocorrência");
    return partes.join(QLatin1Char('\n'));
}

QString Acessivel(const TextosDoca& t) { return linhas(t.descricao); }

void TDesenhoItemSeparado::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TextosItemSeparado& t = de<TextosItemSeparado>(index);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    linhaBranca(p, option.rect);
    // From here on coordinates are relative to the row; linhaBranca had to run before because it
    // uses option.rect as given.
    p->translate(option.rect.topLeft());
    const int W = option.rect.width(), H = option.rect.height();

    // The send state: a band down the left edge with its word written upwards.
    const QRect banda(0, 1, 20, H - 2);
    p->fillRect(banda, QColor::fromRgba(t.enviado ? 0xFF008000 : 0xFFD00000));
    p->save();
    p->translate(banda.center().x() + 1, banda.center().y() + 1);
    p->rotate(270);
    // The origin is now the band's centre and the axes are turned, so the box is H long and 20
    // high: for H = 100 it runs from -50 to 50.
    escreve(p, QRect(-H / 2, -10, H, 20), t.enviado ? "ENVIADO" : "PENDENTE", 14, 0xFFFFFFFF, Qt::AlignCenter);
    p->restore();

    // The quantity: 110 px, wider for a longer line, up to a third of the row.
    const int qw = telaui::larguraDoSelo(toolkit::pixelFont(16, false), {linhas(t.quantidade)}, 2, 110, W / 3);
    // Margins of 30 and 10 px surround both columns: with W = 360 and qw = 110 the code ends at
    // 240, where the quantity begins.
    escreve(p, QRect(30, 6, W - 40 - qw, 34), t.codigo, 20, 0xFF000000, Qt::AlignLeft | Qt::AlignVCenter);
    escreve(p, QRect(W - 10 - qw, 6, qw, 50), t.quantidade, 16, 0xFF14483B, Qt::AlignRight | Qt::AlignVCenter);
    escreve(p, QRect(30, 42, W - 40 - qw, 30), t.endereco, 15, 0xFF696969, Qt::AlignLeft | Qt::AlignVCenter);
    if (t.ocorrencia) {
        // The badge sits at a fixed place and ends at 95 px, so a row must be at least that high
        // to show it whole.
        const QRect selo(40, 75, 80, 20);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(0xFFDB3B00));
        p->drawRoundedRect(selo, 5, 5);
        escreve(p, selo, "Ocorrência", 14, 0xFFFFFFFF, Qt::AlignCenter);
    }
    p->restore();
}

void TDesenhoDoca::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    p->save();
    linhaBranca(p, option.rect);
    // The painter is not translated here, so the box is taken from option.rect itself.
    escreve(p, option.rect.adjusted(12, 4, -12, -4), de<TextosDoca>(index).descricao, 18, 0xFF696969,
            Qt::AlignLeft | Qt::AlignVCenter);
    p->restore();
}

}  // namespace picking
