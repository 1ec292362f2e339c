/*
 * Paints and measures the rows that compare expected with counted quantities, and builds the page
 * that lists them. Painting, row height and tap testing share the same static rectangles, so a box
 * moved in one of them moves in the others. Section headers are ordinary rows of the model, told
 * apart by Cabecalho, with their own height and no options. For the page, Mostra fills the rows
 * and Conclui then settles the empty notice and the finish button, so Conclui belongs after it.
 */
#include "receiving/PaginaComparativo.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/data/RegraUnidade.h"
#include "core/data/Conversions.h"
#include "receiving/Divergencia.h"
#include "receiving/ListasEntrada.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Imagens.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Widgets.h"
#include "toolkit/Tratador.h"

using namespace receiving;
using namespace receiving::ui;

namespace receiving {

namespace {

using toolkit::q;

double numeroDaLinha(const Linha& row, const char* key) { return DecimalDaLinha(row, key); }

QColor cor(unsigned argb) { return QColor::fromRgba(argb); }

void badge(QPainter* p, const QRect& r, unsigned argb)
{
    p->setPen(Qt::NoPen);
    p->setBrush(cor(argb));
    p->drawRoundedRect(r, 5, 5);
}

void texto(QPainter* p, const QRect& r, const QString& t, int px, QColor c, int flags = Qt::AlignCenter)
{
    pintaTexto(p, r, t, px, c, true, flags);
}

std::string aparado(const std::string& s) { return std::string(TrimBlanks(s)); }

// Builds up to three lines. Code 12, name ARROZ, control L1, label 7 and barcode 789 give "12
// ARROZ", then "L1     ETIQUETA: 7", then "789". Both sizeHint and paint use this text, which
// keeps the measured height true to what is drawn.
QString descricao(const Linha& row)
{
    QString t =
        q(aparado(TextoDaLinha(row, "CODPROD"))) + QStringLiteral("    ") + q(aparado(TextoDaLinha(row, "DESCRPROD")));
    const std::string controle = TextoDaLinha(row, "CONTROLE");
    if (!controle.empty()) {
        t += QLatin1Char('\n') + q(controle);
        // The label shares the control's line, so a row without a control shows no label; "0"
        // counts as having none.
        const std::string etiqueta = TextoDaLinha(row, "IDPALLET");
        if (!etiqueta.empty() && etiqueta != "0")
            t += QStringLiteral("     ETIQUETA: ") + q(etiqueta);
    }
    const std::string barras = TextoDaLinha(row, "CODBARRASPRO");
    // A barcode equal to the product code would only repeat the first line, so it is left out.
    if (barras != TextoDaLinha(row, "CODPROD"))
        t += QLatin1Char('\n') + q(barras);
    return t;
}

// L is the width of a quantity chip, X1 the left edge of the counted chip and G the gap between
// columns.
struct Geometria {
    int L, X1, G;
};
// For a row 400 wide, L is min(100, 60) = 60, X1 is 400 - 10 - 60 - 45 = 285, and G would be (400
// - 285 - 120) / 3, below zero, so the minimum of 10 applies. The gap exceeds 10 only in rows
// narrower than 92.
Geometria geometria(int W)
{
    Geometria g{};
    g.L = std::min(static_cast<int>(W * 0.25), 60);
    g.X1 = W - 10 - g.L - 45;
    g.G = std::max((W - g.X1 - 2 * g.L) / 3, 10);
    return g;
}

}  // namespace

QString Quantidade(double valor) { return q(FormataQuantidade(valor, Separadores{})); }

// The two icons are tinted once here and kept, so painting a row only has to draw them.
TDesenhoComparativo::TDesenhoComparativo(QObject* parent)
    : QStyledItemDelegate(parent), opcoes_(toolkit::tinted(ImgMaisOpcoes(), 0xFF3C3C3C)),
      alerta_(toolkit::tinted(ImgAlerta(), 0xFF000000))
{
}

bool TDesenhoComparativo::Cabecalho(const Linha& row)
{
    // The presence of the key marks a header; its value is not looked at.
    return row.contains("SOLICITADOS") || row.contains("NAOSOLICITADOS");
}

QString TDesenhoComparativo::Textos(const Linha& row)
{
    if (row.contains("SOLICITADOS"))
        return QStringLiteral("SOLICITADOS");
    if (row.contains("NAOSOLICITADOS"))
        return QStringLiteral("NÃO SOLICITADOS");
    const double conf = numeroDaLinha(row, "QTDCONF");
    const double semOco = numeroDaLinha(row, "QTDCONSEMOCO");
    QString t = descricao(row) + QStringLiteral(" | esperado ") + Quantidade(numeroDaLinha(row, "QTDNEG")) +
                QStringLiteral(" | contado ") + Quantidade(conf);
    // Same exact comparison as in paint, so the text mentions the second count just when the row
    // draws it.
    if (semOco != conf)
        t += QStringLiteral(" (sem ocorrência ") + Quantidade(semOco) + QLatin1Char(')');
    return t;
}

QRect TDesenhoComparativo::RetanguloOpcoes(int largura)
{
    // Relative to the row's corner: a row 400 wide gives x = 348. It is centred on kAltura, not on
    // the real height, so in a taller row the target stays near the top, level with the chips.
    return {largura - 4 - 48, (kAltura - 50) / 2, 48, 50};  // a finger wide around the ⋮
}

QSize TDesenhoComparativo::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, so this delegate may only be set on a list whose model is a
    // TModeloLinhas.
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const Linha& row = modelo.linha(index.row());
    if (Cabecalho(row))
        return {option.rect.width(), kAlturaCabecalho};
    // The row grows with its description, so that every line of it shows.
    const QRect caixa = CaixaDaDescricao(QRect(0, 0, option.rect.width(), kAltura));
    QFont f = option.font;
    // Must match the 13 that paint passes for the description, or the measured height no longer
    // fits the text.
    f.setPixelSize(13);
    f.setBold(true);
    // The huge height leaves the width as the only limit, so the result is the full height of the
    // wrapped text. A text 90 high asks for a row of 98, if that exceeds kAltura.
    const int altura =
        QFontMetrics(f).boundingRect(QRect(0, 0, caixa.width(), 100000), Qt::TextWordWrap, descricao(row)).height();
    return {option.rect.width(), std::max(kAltura, altura + 8)};
}

QRect TDesenhoComparativo::CaixaDaDescricao(const QRect& r)
{
    const Geometria g = geometria(r.width());
    const int esperado = r.left() + static_cast<int>(g.X1 - g.G - g.L);
    // Ends one gap before the expected chip. At 400 wide that chip starts at 285 - 10 - 60 = 215,
    // so the box starts at 4 and is 215 - 10 - 4 = 201 wide.
    return {r.left() + 4, r.top(), esperado - r.left() - g.G - 4, r.height()};
}

void TDesenhoComparativo::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const Linha& row = modelo.linha(index.row());
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Clipping keeps a long text from running into the neighbouring rows.
    p->setClipRect(r);
    p->fillRect(r, Qt::white);
    if (Cabecalho(row)) {
        const bool solicitados = row.contains("SOLICITADOS");
        // The top 5 pixels stay white and separate the section from the row above.
        const QRect faixa = r.adjusted(0, 5, 0, 0);
        p->fillRect(faixa, cor(solicitados ? 0xFF177E79 : 0xFFD00000));
        texto(p, faixa, solicitados ? QStringLiteral("SOLICITADOS") : QStringLiteral("NÃO SOLICITADOS"), 20, Qt::white);
        // This early exit needs its own restore to balance the save above.
        p->restore();
        return;
    }
    const double qtdneg = numeroDaLinha(row, "QTDNEG");
    const double conf = numeroDaLinha(row, "QTDCONF");
    const double semOco = numeroDaLinha(row, "QTDCONSEMOCO");
    unsigned fundo = 0xFF90EE90;
    switch (CorDaLinha(qtdneg, conf)) {
    case CorComparativo::Vermelho:
        fundo = 0xFFD00000;
        break;
    case CorComparativo::Amarelo:
        fundo = 0xFFFFFF00;
        break;
    case CorComparativo::Verde:
        break;
    }
    QColor c = cor(fundo);
    c.setAlphaF(0.1f);
    p->fillRect(r, c);
    // The green value doubles as the mark of a row that is neither red nor yellow, so changing it
    // means changing the initial value above too.
    if (fundo == 0xFF90EE90) {
        QColor traco = cor(0xFFFFFF00);
        traco.setAlphaF(0.3f);
        p->setPen(traco);
        // An outline one pixel wide reaches one pixel past the rectangle's size, so the rectangle
        // is shrunk to keep the right and bottom edges inside the clip.
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }

    const int W = r.width();
    const Geometria g = geometria(W);
    // Taken from kAltura, not from the row's height, so the chips stay put when a long description
    // makes the row taller.
    const int y = r.top() + (kAltura - 35) / 2;
    const bool solicitado = aparado(TextoDaLinha(row, "STATUS")) == "SOLICITADO";
    const QRect contado(r.left() + g.X1, y, g.L, 35);
    badge(p, contado, solicitado ? 0xFF177E79 : 0xFFDB3B00);
    texto(p, contado, Quantidade(conf), 15, Qt::white);
    if (semOco != conf) {
        // Above the chip, apart from it: the count without occurrences on the left, the warning sign on the right.
        texto(p, QRect(contado.left(), contado.top() - 16, contado.width() - 18, 15), Quantidade(semOco), 13, Qt::black,
              Qt::AlignLeft | Qt::AlignVCenter);
        p->drawPixmap(QRect(contado.right() - 15, contado.top() - 17, 16, 16), alerta_);
    }
    // The same formula as in CaixaDaDescricao; the two must agree or the description would run
    // under the chip.
    const QRect esperado(r.left() + static_cast<int>(g.X1 - g.G - g.L), y, g.L, 35);
    badge(p, esperado, 0xFFA36900);
    texto(p, esperado, Quantidade(qtdneg), 15, Qt::white);
    texto(p, CaixaDaDescricao(r), descricao(row), 13, Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
    const QRect op = RetanguloOpcoes(W).translated(r.topLeft());
    p->drawPixmap(QRect(op.center().x() - 6, op.top() + 10, 12, 30), opcoes_);
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// The page

TPaginaComparativo::TPaginaComparativo(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    auto* voltarBt = botao(nullptr, "BtVoltarComparativo", QStringLiteral("‹"));
    QWidget* textos = duasLinhas(LbComparativoIdePEDIDOouOC, "LbComparativoIdePEDIDOouOC", LbComparativoIdeParceiro,
                                 "LbComparativoIdeParceiro");
    LvComparativo = new TListaLinhas(nullptr, QStringLiteral("LvComparativo"), TDesenhoComparativo::kAltura);
    // Rows differ in height here; with uniform sizes the view would apply one row's size hint to
    // all of them.
    LvComparativo->setUniformItemSizes(false);
    LvComparativo->setAlternatingRowColors(false);
    LvComparativo->setItemDelegate(new TDesenhoComparativo(LvComparativo));
    LvComparativo->modelo().setTextos(&TDesenhoComparativo::Textos);
    pagina_ = new TPaginaLista(
        TPaginaLista::NovaPagina(abas, "TbComparativo"),
        {"RecCabecalhoComparativo", "LbComparativoNaoEncontrado", QStringLiteral("Não Possui Contagem desse Produto")},
        {voltarBt, textos}, LvComparativo);
    TbComparativo = pagina_->Pagina();
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this,
                          [this](int row, QPoint ponto) { emit tocado(row, ponto); });
    QWidget* page = TbComparativo;
    QVBoxLayout* v = pagina_->Layout();
    BtFinalizarComparativo = botao(nullptr, "BtFinalizarComparativo", QStringLiteral("FINALIZAR"));
    // Stays hidden until Conclui allows finishing.
    BtFinalizarComparativo->hide();
    v->addWidget(rodape(page, BtFinalizarComparativo));
    toolkit::LigaGuardado(BtFinalizarComparativo, &QPushButton::clicked, this, [this] { emit finalizar(); });
}

void TPaginaComparativo::Limpa()
{
    // Hidden along with the old rows, so the comparison cannot be finished while there is nothing
    // on screen to judge.
    BtFinalizarComparativo->hide();
    pagina_->Limpa();
}

void TPaginaComparativo::Mostra(const QString& titulo, std::vector<Linha> linhas)
{
    LbComparativoIdePEDIDOouOC->setText(titulo);
    LbComparativoIdeParceiro->clear();
    // Fills the model directly instead of through pagina_->Mostra, leaving the empty notice to
    // Conclui.
    LvComparativo->modelo().Preenche(std::move(linhas));
}

void TPaginaComparativo::Conclui(bool finalizar)
{
    // Header rows count too, so the notice appears only when the model has no rows at all.
    pagina_->MostraAviso(LvComparativo->modelo().rowCount() == 0);
    BtFinalizarComparativo->setVisible(finalizar);
}

const Linha& TPaginaComparativo::Comparado(int row) const { return LvComparativo->modelo().linha(row); }

bool TPaginaComparativo::NasOpcoes(int row, QPoint ponto) const
{
    // The header test comes first because headers draw no options mark. The point must be relative
    // to the row's corner, as the rectangle is not translated here. The viewport's width is used
    // because it excludes the scroll bar, like the width the rows are painted with.
    return !TDesenhoComparativo::Cabecalho(Comparado(row)) &&
           TDesenhoComparativo::RetanguloOpcoes(LvComparativo->viewport()->width()).contains(ponto);
}

}  // namespace receiving
