/*
 * Paints the rows of a product's occurrences and builds the page that holds them. The screen
 * pushes data in through Produto, Totais and Mostra; the list page takes the rows, and the
 * delegate reads each one back from the list's model when it draws. Taps travel the other way: the
 * list page and the add button raise signals that the page sends on as its own, and NasOpcoes then
 * tells whether a tap hit the options icon. Painter and hit test share RetanguloOpcoes, so the
 * icon and its touch area move together.
 */
#include "receiving/PaginaOcorrencia.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "receiving/ListasEntrada.h"
#include "receiving/Ocorrencia.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Imagens.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Widgets.h"
#include "toolkit/Tratador.h"

using namespace receiving;
using namespace receiving::ui;

namespace {

using toolkit::q;

}  // namespace

namespace receiving {

TDesenhoOcorrencia::TDesenhoOcorrencia(QObject* parent)
    : TDesenhoDeAltura(parent), opcoes_(toolkit::tinted(ImgMaisOpcoes(), 0xFF3C3C3C)),
      raio_(toolkit::tinted(ImgRaio(), 0xFFFFFFFF))
{
}

QString TDesenhoOcorrencia::Textos(const Linha& row)
{
    // The row as plain text, one field per line in the order paint draws them. The action's
    // description goes in even when CODACAO is empty or 0, where paint leaves the badge out.
    return QStringList{q(TextoDaLinha(row, "CODPROD")),
                       q(TextoDaLinha(row, "DESCRPROD")),
                       q(TextoDaLinha(row, "DESCOCO")),
                       q(TextoParceiroOcorrencia(row)),
                       q(TextoDaLinha(row, "DESCACAO")),
                       Quantidade(DecimalDaLinha(row, "QTDOCOTELA")) + QLatin1Char(' ') +
                           q(TextoDaLinha(row, "DESCRVOL"))}
        .join(QLatin1Char('\n'));
}

QRect TDesenhoOcorrencia::RetanguloOpcoes(int largura)
{
    // Relative to the row's own corner: a width of 400 gives x from 348 to 396, 4 pixels short of
    // the right edge, and y from 5 to 55. paint moves it to the row's place; NasOpcoes uses it as
    // it is.
    return {largura - 4 - 48, 5, 48, 50};  // a finger wide around the ⋮
}

void TDesenhoOcorrencia::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked: this delegate may only serve a view whose model is itself a
    // TModeloLinhas, with no proxy in between.
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const Linha& row = modelo.linha(index.row());
    const QRect r = option.rect;
    const int W = r.width();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The clip keeps a text that overflows its fixed box from marking the neighbouring rows; save
    // and restore keep the clip, pen and brush from leaking into them.
    p->setClipRect(r);
    p->fillRect(r, index.row() % 2 ? QColor(0xF4, 0xF4, 0xF4) : QColor(Qt::white));
    p->setPen(Qt::NoPen);
    const QRect produto(r.left() + 5, r.top() + 5, 80, 45);
    p->setBrush(QColor::fromRgba(0xFF3C3C3C));
    p->drawRoundedRect(produto, 5, 5);
    pintaTexto(p, produto, QStringLiteral("Produto\n") + q(TextoDaLinha(row, "CODPROD")), 16, Qt::white, true,
               Qt::AlignCenter);
    pintaTexto(p, QRect(r.left() + 95, r.top() + 5, W - 140, 45), q(TextoDaLinha(row, "DESCRPROD")), 16,
               QColor::fromRgba(0xFF393939), true, Qt::AlignLeft | Qt::AlignVCenter);
    pintaTexto(p, QRect(r.left() + 5, r.top() + 55, 200, 14), QStringLiteral("Ocorrência"), 12,
               QColor(0x69, 0x69, 0x69), false, Qt::AlignLeft);
    pintaTexto(p, QRect(r.left() + 5, r.top() + 70, W - 165, 22), q(TextoDaLinha(row, "DESCOCO")), 13,
               QColor::fromRgba(0xFF393939), true, Qt::AlignLeft);
    pintaTexto(p, QRect(r.left() + 5, r.top() + 95, W - 165, 20), q(TextoParceiroOcorrencia(row)), 13,
               QColor::fromRgba(0xFF393939), false, Qt::AlignLeft);
    const std::string acao = TextoDaLinha(row, "CODACAO");
    // An empty code and 0 both count as no action, and the row goes without a badge.
    if (!acao.empty() && acao != "0") {
        // The badge grows with the action's text up to the quantity box; a longer text ends in "…".
        QFont f = p->font();
        // Same size and weight as the text drawn below, or the measured badge would not fit it.
        f.setPixelSize(12);
        f.setBold(true);
        const QFontMetrics fm(f);
        const QString descricao = q(TextoDaLinha(row, "DESCACAO"));
        // The 23 pixels leave room for the icon and the margins. In a row 400 wide, a text of 100
        // pixels gives 123, raised to 150; one of 300 gives 323, cut to 235, and the elision below
        // then fits the text into 216.
        const int largura = std::min(std::max(150, fm.horizontalAdvance(descricao) + 23), W - 165);
        const QRect badge(r.left() + 5, r.top() + 118, largura, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(0xFF1565C0));
        p->drawRoundedRect(badge, 2, 2);
        p->drawPixmap(QRect(badge.left() + 3, badge.top() + 2, 6, 14), raio_);
        pintaTexto(p, badge.adjusted(13, 0, 0, 0), fm.elidedText(descricao, Qt::ElideRight, badge.width() - 19), 12,
                   Qt::white, true, Qt::AlignCenter);
    }
    const QRect qtd(r.left() + W - 150, r.top() + 70, 100, 45);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor::fromRgba(0xFF177E79));
    p->drawRoundedRect(qtd, 5, 5);
    pintaTexto(p, qtd,
               Quantidade(DecimalDaLinha(row, "QTDOCOTELA")) + QLatin1Char('\n') + q(TextoDaLinha(row, "DESCRVOL")), 16,
               Qt::white, true, Qt::AlignCenter);
    const QRect op = RetanguloOpcoes(W).translated(r.topLeft());
    p->drawPixmap(QRect(op.center().x() - 6, op.top() + 10, 12, 30), opcoes_);
    p->restore();
}

}  // namespace receiving

// ---------------------------------------------------------------------------------------------------
// The page

namespace receiving {

// The grid and what holds it.
TPaginaOcorrencia::TPaginaOcorrencia(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    QWidget* page = nullptr;
    QVBoxLayout* externo = novaPagina(abas, "TbOcorrencia", page);
    TbOcorrencia = page;
    externo->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(page);
    auto* sobre = new QGridLayout(area);
    sobre->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(area);
    TbcOcorrencia = named(new QStackedWidget(area), "TbcOcorrencia");
    sobre->addWidget(TbcOcorrencia, 0, 0);
    // The lookups' host shares the stack's grid cell and is created after it, so once shown it
    // lies over the grid or the editor.
    LayBusca = named(new QWidget(area), "LayBusca");
    LayBusca->hide();
    sobre->addWidget(LayBusca, 0, 0);

    TbOcoGrid = TPaginaLista::NovaPagina(TbcOcorrencia, "TbOcoGrid");
    auto* voltarBt = botao(nullptr, "BtVoltarOcoGrid", QStringLiteral("‹"));
    QWidget* textos =
        duasLinhas(LbOcorrenciaProduto, "LbOcorrenciaProduto", LbOcorrenciaControle, "LbOcorrenciaControle");
    // The totals under the band, side by side.
    auto* totais = new QWidget(TbOcoGrid);
    auto* th = new QHBoxLayout(totais);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(6);
    LbOcorrenciaDivergencia = rotulo(totais, "LbOcorrenciaDivergencia", 15, true);
    LbOcorrenciaOco = rotulo(totais, "LbOcorrenciaOco", 15, true);
    for (QLabel* l : {LbOcorrenciaDivergencia, LbOcorrenciaOco}) {
        l->setAlignment(Qt::AlignCenter);
        th->addWidget(l, 1);
    }
    LvOcorrencia = new TListaLinhas(nullptr, QStringLiteral("LvOcorrencia"), TDesenhoOcorrencia::kAltura);
    // paint fills its own alternating background by row number, so the view's striping stays off.
    LvOcorrencia->setAlternatingRowColors(false);
    LvOcorrencia->setItemDelegate(new TDesenhoOcorrencia(LvOcorrencia));
    LvOcorrencia->modelo().setTextos(&TDesenhoOcorrencia::Textos);
    pagina_ = new TPaginaLista(
        TbOcoGrid,
        {"RecCabecalhoOcorrencia", "LbOcorrenciaNaoLocalizada", QStringLiteral("Não Possui Ocorrência desse Produto")},
        {voltarBt, textos}, LvOcorrencia, {totais});
    auto* adicionarBt = botao(nullptr, "BtAddOcorrencia", QStringLiteral("OCORRÊNCIA"));
    pagina_->Layout()->addWidget(rodape(TbOcoGrid, adicionarBt));
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(adicionarBt, &QPushButton::clicked, this, [this] { emit adicionar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this,
                          [this](int row, QPoint ponto) { emit tocado(row, ponto); });
}

void TPaginaOcorrencia::MostraGrade() { TbcOcorrencia->setCurrentWidget(TbOcoGrid); }

void TPaginaOcorrencia::Produto(const QString& descricao, const QString& controle, const QString& tagControle)
{
    LbOcorrenciaProduto->setText(descricao);
    LbOcorrenciaControle->setProperty("TagString", tagControle);
    LbOcorrenciaControle->setText(controle);
}

void TPaginaOcorrencia::Totais(double divergencia, double ocorrencia)
{
    LbOcorrenciaDivergencia->setText(QStringLiteral("Divergência: ") + Quantidade(divergencia));
    Ocorrencia(ocorrencia);
}

// Also called on its own, to refresh the occurrence total while the divergence stays as shown.
void TPaginaOcorrencia::Ocorrencia(double ocorrencia)
{
    LbOcorrenciaOco->setText(QStringLiteral("Ocorrência: ") + Quantidade(ocorrencia));
}

void TPaginaOcorrencia::Limpa() { pagina_->Limpa(); }

void TPaginaOcorrencia::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

const Linha& TPaginaOcorrencia::Item(int row) const { return pagina_->Item(row); }

bool TPaginaOcorrencia::NasOpcoes(QPoint ponto) const
{
    // paint draws the icon on every row, so no row number is needed. The point must be relative to
    // the row's top left corner, and the viewport's width stands for the row width paint works
    // with.
    return TDesenhoOcorrencia::RetanguloOpcoes(LvOcorrencia->viewport()->width()).contains(ponto);
}

}  // namespace receiving
