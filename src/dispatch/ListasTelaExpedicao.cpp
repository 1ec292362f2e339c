/*
 * Draws the rows of the dispatch lists and settles what each kind of row shows. The Desenho
 * functions turn a data row into a DesenhoLinha holding badges, lines, tag, colours or a section
 * title; a list is created with such a function, and its model hands the result out through
 * desenho(). The delegate asks for it in Altura to measure the row and again in paint to draw it,
 * so both must lay the lines out with the same widths, fonts and gaps. Dado builds the row's text
 * from the same structure.
 */
#include "dispatch/ListasTelaExpedicao.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "core/data/Conversions.h"
#include "dispatch/Embarque.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "shell/TelaUi.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Widgets.h"

namespace dispatch {

namespace {

using toolkit::q;

// The width of a row's badges: a quarter of the row (at most 90 px), wider where a line of a badge needs
// it (a quantity with its unit and multiplier), up to a third of the row.
int LarguraDoSelo(const DesenhoLinha& d, int largura)
{
    // A row of 300 px gives a usual width of 75 and a limit of 100; from 360 px on, the usual
    // width stays at 90.
    const int padrao = std::min(largura / 4, 90);
    return telaui::larguraDoSelo(toolkit::pixelFont(15, true), {d.badge, d.badge2}, 12, padrao, largura / 3);
}

// Where the lines of a row stand: from the left margin to the badges (or the right margin).
int LarguraDasLinhas(const DesenhoLinha& d, int largura)
{
    // The result is a width, not a position: a 400 px row with one 90 px badge gives 400 - 90 - 10
    // - 18 = 282, and a second badge takes 98 more, leaving 184. Since paint starts the text 10 px
    // in, 8 px stay free before the badge.
    int x0 = largura - 10;
    if (!d.badge.isEmpty()) {
        const int b = LarguraDoSelo(d, largura);
        x0 = largura - b - 10;
        if (!d.badge2.isEmpty())
            x0 -= b + 8;
    }
    return x0 - 18;
}

// Rows grow to fit their lines: the first (bold) takes the lines it needs, the others one each (wrapped
// when longer than the row).
class TDesenhoExpedicao : public listas::TDesenhoLinha {
public:
    TDesenhoExpedicao(QObject* parent, int altura) : listas::TDesenhoLinha(parent, altura) {}

    bool AlturaVariavel() const override { return true; }

    int Altura(const QModelIndex& index, int largura) const override
    {
        // The cast is unchecked, so this delegate may only serve views whose model is a
        // TModeloExpedicao.
        const auto* modelo = static_cast<const TModeloExpedicao*>(index.model());
        const DesenhoLinha d = modelo->desenho(index.row());
        // A section bar is lower than a row (only lists of varying heights have them).
        if (!d.secao.isEmpty())
            return variavel_ ? 40 : AlturaMinima();
        const int w = LarguraDasLinhas(d, largura);
        // The 8 px on top and the gaps of 4 and 2 repeat those in paint; changed in one place
        // only, the text would be cut off or leave a hole. Lines of 21 and 17 px need 8 + 21 + 4 +
        // 17 + 2 + 6 = 58, used when it exceeds the minimum height.
        int y = 8;
        for (int i = 0; i < d.linhas.size(); ++i) {
            const bool primeira = i == 0;
            y += AlturaDoTexto(d.linhas[i], w, primeira ? 17 : 14, primeira) + (primeira ? 4 : 2);
        }
        return std::max(AlturaMinima(), y + 6);
    }

    void setVariavel(bool variavel) { variavel_ = variavel; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* modelo = static_cast<const TModeloExpedicao*>(index.model());
        const DesenhoLinha d = modelo->desenho(index.row());
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillRect(r, QColor(0xFF, 0xFF, 0xFF));
        if (!d.secao.isEmpty()) {
            // A 40 px row gives a 30 px bar with 5 px free above and below; in a higher row the
            // bar keeps its 30 px at the top.
            const QRect barra(r.left(), r.top() + 5, r.width(), std::min(r.height() - 10, 30));
            p->fillRect(barra, QColor::fromRgba(d.corSecao));
            p->setPen(Qt::white);
            p->setFont(toolkit::pixelFont(20, true));
            p->drawText(barra, Qt::AlignCenter, d.secao);
            p->restore();
            return;
        }
        if (d.vermelha)
            p->fillRect(r, QColor(0xFF, 0x00, 0x00, 26));
        // 0 means no tint. The alpha of the given colour is replaced, so opaque values such as
        // 0xFFD00000 come out as a pale wash, 26 of 255, over the white.
        if (d.fundo != 0) {
            QColor tinta = QColor::fromRgba(d.fundo);
            tinta.setAlpha(26);
            p->fillRect(r, tinta);
        }
        p->setPen(QColor(0xDD, 0xE1, 0xEA));
        p->drawLine(r.bottomLeft(), r.bottomRight());

        const int largura = r.width();
        if (!d.badge.isEmpty()) {
            const int b = LarguraDoSelo(d, largura);
            int x0 = largura - b - 10;
            // The box is centred vertically at a fixed height of 60 px: in an 80 px row it begins
            // 10 px down.
            const QRectF caixa(r.left() + x0, r.top() + (r.height() - 60) / 2.0, b, 60);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(d.corBadge));
            p->drawRoundedRect(caixa, 5, 5);
            p->setPen(Qt::white);
            p->setFont(toolkit::pixelFont(15, true));
            QString badge = d.badge;
            // Badges use a carriage return as their line break, while drawText breaks at newlines.
            badge.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            p->drawText(caixa, Qt::AlignCenter | Qt::TextWordWrap, badge);
            if (!d.badge2.isEmpty()) {
                x0 -= b + 8;
                const QRectF segunda(r.left() + x0, caixa.top(), b, caixa.height());
                p->setPen(Qt::NoPen);
                p->setBrush(QColor::fromRgba(d.corBadge2));
                p->drawRoundedRect(segunda, 5, 5);
                p->setPen(Qt::white);
                p->drawText(segunda, Qt::AlignCenter | Qt::TextWordWrap, d.badge2);
            }
        }
        int y = r.top() + 8;
        // The tag shares the right edge with the badge and is drawn after it, so it lies on top
        // where they meet.
        if (!d.tag.isEmpty()) {
            p->setFont(toolkit::pixelFont(12, false));
            const int wt = std::max(85, p->fontMetrics().horizontalAdvance(d.tag) + 12);
            const QRect tag(r.left() + largura - wt - 10, r.top() + 3, wt, 20);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(d.corTag));
            p->drawRoundedRect(tag, 4, 4);
            p->setPen(Qt::white);
            p->drawText(tag, Qt::AlignCenter, d.tag);
        }
        const int w = LarguraDasLinhas(d, largura);
        for (int i = 0; i < d.linhas.size(); ++i) {
            const bool primeira = i == 0;
            const int h = AlturaDoTexto(d.linhas[i], w, primeira ? 17 : 14, primeira);
            p->setFont(toolkit::pixelFont(primeira ? 17 : 14, primeira));
            p->setPen(QColor::fromRgba(primeira ? 0xFF000000 : 0xFF14483B));
            p->drawText(QRect(r.left() + 10, y, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, d.linhas[i]);
            y += h + (primeira ? 4 : 2);
        }
        p->restore();
    }

private:
    bool variavel_ = false;
};

}  // namespace

QVariant TModeloExpedicao::Dado(int row, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const DesenhoLinha d = desenho(row);
        QStringList partes = d.linhas;
        if (!d.secao.isEmpty())
            partes << d.secao;
        // The carriage return becomes a blank so that a badge stays one part of the joined text,
        // as in "CARGA 12".
        if (!d.badge.isEmpty())
            partes << QString(d.badge).replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (!d.badge2.isEmpty())
            partes << d.badge2;
        if (!d.tag.isEmpty())
            partes << d.tag;
        return partes.join(QLatin1Char('\n'));
    }
    return {};
}

TListaExpedicao::TListaExpedicao(QWidget* parent, const QString& nome, int alturaLinha, Desenho desenho)
    : listas::TListaToque(parent, Botoes::Qualquer), modelo_(new TModeloExpedicao(this, desenho))
{
    setObjectName(nome);
    setModel(modelo_);
    delegado_ = new TDesenhoExpedicao(this, alturaLinha);
    setDesenho(delegado_);
}

// The constructor stores a TDesenhoExpedicao in delegado_, which the cast relies on. Only the flag
// changes here; the view is not asked to measure its rows again.
void TListaExpedicao::AlturasVariaveis() { static_cast<TDesenhoExpedicao*>(delegado_)->setVariavel(true); }

DesenhoLinha DesenhoOCPedido(const Linha& row)
{
    const TextosLinhaOC t = TextosDaLinhaOC(row);
    DesenhoLinha d;
    d.badge = q(t.badge);
    // Load lines have an empty NOMEPARC, so t.parc is empty and the company name takes the first,
    // bold line.
    d.linhas << (t.parc.empty() ? q(TextoDaLinha(row, "EMP_NOMEFANTASIA")) : q(t.parc)) << q(t.dthr);
    if (!t.doca.empty())
        d.linhas << q(t.doca);
    QStringList veiculo;
    for (const std::string& v : {t.placa, t.marcaModelo})
        if (!v.empty())
            veiculo << q(v);
    if (!veiculo.isEmpty())
        d.linhas << veiculo.join(QStringLiteral("  "));
    if (!t.status.empty()) {
        d.tag = q(t.status).trimmed();
        d.corTag = 0xFF800080;
    }
    return d;
}

DesenhoLinha DesenhoPedido(const Linha& row)
{
    DesenhoLinha d;
    d.badge = q(TextoDaLinha(row, "SEQCARGA"));
    d.linhas << QStringLiteral("Pedido ") + q(TextoDaLinha(row, "NUNOTA"))
             << QStringLiteral("[") + q(TextoDaLinha(row, "CODPARC")) + QStringLiteral("]") +
                    q(TextoDaLinha(row, "NOMEPARC"));
    return d;
}

// Serves both kinds of line from AbreConsultaProdutos. A volume has NUNOTAETQ 0 and a STATUS, so
// it gets a tag and no order line; goods have an empty STATUS and no tag. Order 345 with sequence
// 2 reads "345/2".
DesenhoLinha DesenhoProduto(const Linha& row)
{
    DesenhoLinha d;
    d.badge = q(BadgeProduto(row));
    d.vermelha = TrimBlanks(TextoDaLinha(row, "OCORRENCIA")) == "S";
    const std::string nunotaEtq(TrimBlanks(TextoDaLinha(row, "NUNOTAETQ")));
    QString descricao = q(TextoDaLinha(row, "DESCRPROD"));
    if (!TextoDaLinha(row, "CONTROLE").empty())
        descricao += QLatin1Char(' ') + q(TextoDaLinha(row, "CONTROLE"));
    d.linhas << descricao.trimmed();
    if (!TrimBlanks(TextoDaLinha(row, "NOMEPARC")).empty())
        d.linhas << q(TextoDaLinha(row, "NOMEPARC"));
    if (!nunotaEtq.empty() && nunotaEtq != "0") {
        QString pedido = q(nunotaEtq);
        if (!TextoDaLinha(row, "SEQPEDETQ").empty())
            pedido += QLatin1Char('/') + q(TextoDaLinha(row, "SEQPEDETQ"));
        d.linhas << pedido;
    }
    const std::string status = TextoDaLinha(row, "STATUS");
    if (status == "A") {
        d.tag = QStringLiteral("Aberto");
        d.corTag = 0xFF8A2BE2;
    } else if (status == "F") {
        d.tag = QStringLiteral("Fechado");
        d.corTag = 0xFF008000;
    }
    return d;
}

DesenhoLinha DesenhoItemVolume(const Linha& row)
{
    DesenhoLinha d;
    d.badge = q(Quantidade(DecimalDaLinha(row, "QTDNEG")));
    QString texto = q(std::string(TrimBlanks(TextoDaLinha(row, "DESCRPROD"))));
    const std::string controle(TrimBlanks(TextoDaLinha(row, "CONTROLE")));
    if (!controle.empty())
        texto += QLatin1Char(' ') + q(controle);
    d.linhas << texto;
    return d;
}

DesenhoLinha DesenhoItemSeparado(const Linha& row)
{
    DesenhoLinha d;
    // BadgeItem separates its lines with a newline; the carriage return lets Dado show them as one
    // part, and paint turns it back into a newline.
    d.badge = q(BadgeItem(row)).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    d.linhas << q(TextoItem(row)) << q(TextoDaLinha(row, "DHBIPAGEM"));
    if (TextoDaLinha(row, "ENVIADO") == "S")
        d.linhas << QStringLiteral("Enviado");
    return d;
}

DesenhoLinha DesenhoComparativo(const Linha& row)
{
    DesenhoLinha d;
    // Section rows are known by the presence of the key, whatever its value. They return without
    // lines or badges, since Altura and paint handle a section before anything else.
    if (row.contains("SOLICITADOS")) {
        d.secao = QStringLiteral("SOLICITADOS");
        d.corSecao = 0xFF177E79;
        return d;
    }
    if (row.contains("NAOSOLICITADOS")) {
        d.secao = QStringLiteral("NÃO SOLICITADOS");
        d.corSecao = 0xFFD00000;
        return d;
    }
    switch (CorDaLinha(row)) {
    case CorComparativo::NaoSolicitado:
        d.fundo = 0xFFD00000;
        break;
    case CorComparativo::Diferente:
        d.fundo = 0xFFFFFF00;
        break;
    case CorComparativo::Igual:
        d.fundo = 0xFF90EE90;
        break;
    }
    // The confirmed quantity stands at the right edge and QTDNEG to its left.
    d.badge = q(Quantidade(DecimalDaLinha(row, "QTDCONF")));
    d.corBadge = TextoDaLinha(row, "STATUS") == "SOLICITADO" ? 0xFF177E79 : 0xFFDB3B00;
    d.badge2 = q(Quantidade(DecimalDaLinha(row, "QTDNEG")));
    d.corBadge2 = 0xFFA36900;
    // Splitting gives each part its own entry, so the first is drawn bold and each is measured
    // alone.
    d.linhas = q(TextoComparativo(row)).split(QLatin1Char('\n'));
    return d;
}

DesenhoLinha DesenhoEmbarque(const Linha& row)
{
    DesenhoLinha d;
    d.badge = q("EMP\r" + TextoDaLinha(row, "CODEMP"));
    d.corBadge = 0xFF127A80;
    d.linhas << q(TituloEmbarque(row)) << q(TextoDaLinha(row, "EMP_RAZAOABREV"));
    return d;
}

DesenhoLinha DesenhoItemEmbarcado(const Linha& row)
{
    DesenhoLinha d;
    d.linhas << q(TextoDaLinha(row, "DESCRPROD"));
    std::string codigo = TextoDaLinha(row, "CODPROD");
    if (!TrimBlanks(TextoDaLinha(row, "CONTROLE")).empty())
        codigo += "   " + TextoDaLinha(row, "CONTROLE");
    d.linhas << q(codigo) << q(QuantidadeEmbarcada(row));
    // Without a volume there is no badge, and LarguraDasLinhas gives the lines the whole width
    // apart from the margins.
    if (DecimalDaLinha(row, "NUVOLUME") != 0) {
        d.badge = q("VOLUME\r" + TextoDaLinha(row, "NUVOLUME"));
        d.corBadge = 0xFF127A80;
    }
    if (TemEtiqueta(TextoDaLinha(row, "IDPALLET"))) {
        d.tag = q(std::string(TrimBlanks(TextoDaLinha(row, "IDPALLET"))));
        d.corTag = 0xFF3C3C3C;
    }
    return d;
}

}  // namespace dispatch
