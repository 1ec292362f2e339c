#include "putaway/PaginaProdutos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "putaway/ArmazenagemUi.h"
#include "shell/BarraLeitura.h"
#include "shell/ListaLinhas.h"
#include "shell/TelaUi.h"
#include "toolkit/Widgets.h"

namespace putaway {

using namespace putaway::ui;
using telaui::named;

namespace {

constexpr int kMargem = 10;
constexpr int kLarguraQtd = 75;

// The parts of a productivity card, top to bottom: the pallet (beside the quantity badge), the product,
// the partner, the note and item, and the addresses of entry and exit side by side. Each takes the lines
// it needs.
struct TCartao {
    TCartaoProdutividade c;
    QString entrada, saida;
};

TCartao Cartao(const Linha& row, const Separadores& sep)
{
    TCartao k{CartaoProdutividade(row, sep), {}, {}};
    if (k.c.Entrou)
        k.entrada = QStringLiteral("▲ ") + q(k.c.EnderecoEntrada);
    if (k.c.Saiu)
        k.saida = q(k.c.EnderecoSaida) + QStringLiteral(" ▼");
    return k;
}

QString TextosDoCartao(const Linha& row)
{
    const TCartao k = Cartao(row, Separadores{});
    QStringList textos;
    for (const QString& t :
         {q(k.c.Pallet), q(k.c.Quantidade), q(k.c.Produto), q(k.c.Parceiro), q(k.c.PedidoItem), k.entrada, k.saida})
        if (!t.isEmpty())
            textos << t;
    return textos.join(QLatin1Char('\n'));
}

class TDesenhoCartao : public listas::TDesenhoDeAltura<190> {
public:
    using TDesenhoDeAltura::TDesenhoDeAltura;
    Separadores sep;

    bool AlturaVariavel() const override { return true; }

    int Altura(const QModelIndex& index, int largura) const override
    {
        return Partes(Cartao(linha(index), sep), largura).back().bottom() + 1 + 5;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TCartao k = Cartao(linha(index), sep);
        const std::vector<QRect> r = Partes(k, option.rect.width());
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillRect(option.rect, index.row() % 2 ? QColor(0xF4, 0xF6, 0xF9) : QColor(Qt::white));
        p->setPen(QColor(0xDD, 0xE1, 0xEA));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->translate(option.rect.topLeft());
        telaui::pintaTexto(p, r[0], q(k.c.Pallet), 20, QColor(0x3C, 0x3C, 0x3C), true, Qt::AlignLeft | Qt::AlignTop);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0x14, 0x48, 0x3B));
        p->drawRoundedRect(r[1], 7, 7);
        telaui::pintaTexto(p, r[1], q(k.c.Quantidade), 14, Qt::white, false, Qt::AlignCenter);
        telaui::pintaTexto(p, r[2], q(k.c.Produto), 18, Qt::black, true, Qt::AlignLeft | Qt::AlignTop);
        telaui::pintaTexto(p, r[3], q(k.c.Parceiro), 18, Qt::black, false, Qt::AlignLeft | Qt::AlignTop);
        telaui::pintaTexto(p, r[4], q(k.c.PedidoItem), 18, Qt::black, false, Qt::AlignLeft | Qt::AlignTop);
        telaui::pintaTexto(p, r[5], k.entrada, 14, QColor(0, 0, 0xFF), false, Qt::AlignLeft | Qt::AlignTop);
        telaui::pintaTexto(p, r[6], k.saida, 14, QColor(0xD0, 0, 0), false, Qt::AlignRight | Qt::AlignTop);
        p->restore();
    }

private:
    static const Linha& linha(const QModelIndex& index)
    {
        return static_cast<const listas::TModeloJson*>(index.model())->linha(index.row());
    }

    // pallet, quantity, product, partner, note and item, entry, exit; the last one ends lowest.
    static std::vector<QRect> Partes(const TCartao& k, int largura)
    {
        const int w = largura - 2 * kMargem;
        const int wTopo = w - kLarguraQtd - 6;
        std::vector<QRect> r;
        const int hPallet = std::max(AlturaDoTexto(q(k.c.Pallet), wTopo, 20, true), 24);
        r.emplace_back(kMargem, 5, wTopo, hPallet);
        r.emplace_back(largura - kMargem - kLarguraQtd, 5, kLarguraQtd, 40);
        int y = 5 + hPallet + 2;
        const auto abaixo = [&](const QString& t, int px, bool bold, int largura_) {
            const int h = std::max(AlturaDoTexto(t, largura_, px, bold), 22);
            r.emplace_back(kMargem, y, largura_, h);
            y += h + 2;
        };
        abaixo(q(k.c.Produto), 18, true, wTopo);
        y = std::max(y, 5 + 40 + 2);
        abaixo(q(k.c.Parceiro), 18, false, w);
        abaixo(q(k.c.PedidoItem), 18, false, w);
        const int metade = (w - 6) / 2;
        const int hEnd =
            std::max({AlturaDoTexto(k.entrada, metade, 14, false), AlturaDoTexto(k.saida, metade, 14, false), 18});
        r.emplace_back(kMargem, y, metade, hEnd);
        r.emplace_back(kMargem + metade + 6, y, metade, hEnd);
        return r;
    }
};

// A text of a fixed number of lines: it wraps at blanks over them, and the last one is cut with "…" when the
// text needs more; its height is that of its lines whatever it shows, an empty text too, so the tasks
// summary takes one place from the start and nothing under it moves when its texts come. text() keeps the
// whole text.
class TRotuloDeLinhas : public QLabel {
public:
    TRotuloDeLinhas(QWidget* parent, const QString& texto, int linhas, int px, bool bold, QRgb cor, const char* nome)
        : QLabel(texto, parent), linhas_(linhas)
    {
        setObjectName(QString::fromUtf8(nome));
        setFont(toolkit::pixelFont(px, bold));
        toolkit::setTextColour(this, cor);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The width is the layout's to give; the height never follows the text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {0, altura()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The lines shown in that width.
    QStringList Linhas(int largura) const
    {
        const QFontMetrics fm(font());
        QStringList linhas;
        QString resto = text().simplified();
        while (linhas.size() < linhas_ - 1 && fm.horizontalAdvance(resto) > largura) {
            // The longest start that fits, broken at a blank; a first word wider than the line is cut below.
            qsizetype corte = -1;
            for (qsizetype i = resto.indexOf(QLatin1Char(' ')); i > 0 && fm.horizontalAdvance(resto.left(i)) <= largura;
                 i = resto.indexOf(QLatin1Char(' '), i + 1))
                corte = i;
            if (corte <= 0)
                break;
            linhas << resto.left(corte);
            resto = resto.mid(corte + 1);
        }
        if (!resto.isEmpty())
            linhas << fm.elidedText(resto, Qt::ElideRight, largura);
        return linhas;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect area = contentsRect();
        style()->drawItemText(&p, area, static_cast<int>(alignment()), palette(), isEnabled(),
                              Linhas(area.width()).join(QLatin1Char('\n')), foregroundRole());
    }

private:
    int altura() const
    {
        const QMargins m = contentsMargins();
        return QFontMetrics(font()).lineSpacing() * linhas_ + m.top() + m.bottom();
    }

    int linhas_;
};

}  // namespace

TPaginaProdutos::TPaginaProdutos(TTelaOperacao& tela, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbProdutos"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    auto* main = named(new QWidget(this), "LayProdutos");
    grid_->addWidget(main, 0, 0);
    auto* v = new QVBoxLayout(main);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    BtVoltarTarefas = botao(main, QStringLiteral("‹"), "BtVoltarTarefas");
    BtCargaParcial = botao(main, QStringLiteral("↻"), "BtCargaParcial");
    v->addWidget(
        telaui::bandaRecuada(main, cabecalho(main, QStringLiteral("ENDEREÇAMENTO"), BtVoltarTarefas, BtCargaParcial)));

    TBarraLeitura::Opcoes barra;
    barra.teclado = "BtTecladoCodBarras";
    barra.enviar = "BtEnviarCodBarras";
    // The screen empties the field when it takes the code.
    barra.limpaAoEntregar = false;
    RecCodBarras = new TBarraLeitura(tela, main, this, barra);
    EdCodBarras = RecCodBarras->Campo();
    // Inset as the band above it, as on every page.
    auto* margem = new QHBoxLayout;
    margem->setContentsMargins(telaui::kRecuoDaBanda, 0, telaui::kRecuoDaBanda, 0);
    margem->addWidget(RecCodBarras);
    v->addLayout(margem);

    Rectarefas = painel(main, "Rectarefas");
    auto* t = new QVBoxLayout(Rectarefas);
    t->setContentsMargins(10, 6, 10, 8);
    auto* tituloTarefas = rotulo(Rectarefas, QStringLiteral("TAREFAS PENDENTES"), 14, true, 0xFFFFD966);
    tituloTarefas->setAlignment(Qt::AlignCenter);
    t->addWidget(tituloTarefas);
    auto* linha = new QHBoxLayout;
    // The product on up to two lines, the address on one: the summary's height is theirs whatever they hold.
    LbIdeProduto =
        new TRotuloDeLinhas(Rectarefas, QStringLiteral("IDE PRODUTO"), 2, 18, true, 0xFFFFFFFF, "LbIdeProduto");
    LbQtdPallet = rotulo(Rectarefas, QStringLiteral("0"), 21, true, 0xFFFFFFFF, "LbQtdPallet");
    LbQtdPallet->setWordWrap(false);
    linha->addWidget(LbIdeProduto, 1);
    linha->addWidget(LbQtdPallet);
    t->addLayout(linha);
    LbLocalizacaoProdutoPallet = new TRotuloDeLinhas(Rectarefas, QStringLiteral("LOCALIZAÇAO ATUAL DO PALETE"), 1, 16,
                                                     false, 0xFFFFFFFF, "LbLocalizacaoProdutoPallet");
    t->addWidget(LbLocalizacaoProdutoPallet);
    auto* tarefasMargem = new QHBoxLayout;
    tarefasMargem->setContentsMargins(8, 0, 8, 0);
    tarefasMargem->addWidget(Rectarefas);
    v->addLayout(tarefasMargem);
    // The summary comes with the idle refresh, after the screen shows: its room, one height whatever its
    // texts, is kept while it is hidden, so that the list and its rows never move under a finger when it
    // appears.
    QSizePolicy reserva = Rectarefas->sizePolicy();
    reserva.setRetainSizeWhenHidden(true);
    Rectarefas->setSizePolicy(reserva);
    Rectarefas->hide();

    v->addWidget(faixa(main, QStringLiteral("TAREFAS EXECUTADAS")));
    LvProdutDia = new listas::TListaLinhas(main, QStringLiteral("LvProdutDia"), 190);
    desenho_ = new TDesenhoCartao;
    LvProdutDia->setDesenho(desenho_);
    LvProdutDia->modelo().setTextos(&TextosDoCartao);
    LvProdutDia->setAlternatingRowColors(false);
    LvProdutDia->setMinimumHeight(80);
    v->addWidget(LvProdutDia, 1);
}

void TPaginaProdutos::Sobrepoe(QWidget* painel) { grid_->addWidget(painel, 0, 0); }

void TPaginaProdutos::LimpaResumoTarefas()
{
    Rectarefas->hide();
    LbQtdPallet->setText(QStringLiteral("0 PALETE"));
    LbIdeProduto->clear();
    LbLocalizacaoProdutoPallet->clear();
}

void TPaginaProdutos::MostraResumoTarefas(const std::optional<TResumoTarefas>& resumo)
{
    if (!resumo)
        return;
    Rectarefas->show();
    LbQtdPallet->setText(q(resumo->TextoQtd()));
    LbIdeProduto->setText(q(resumo->DescrProd));
    LbLocalizacaoProdutoPallet->setText(q(resumo->DescrEnd));
}

void TPaginaProdutos::ListaPRODUT(const std::vector<Linha>& rows, const Separadores& sep)
{
    // A row the card cannot read is refused here, as the list is filled, never while it is painted.
    for (const Linha& row : rows)
        CartaoProdutividade(row, sep);
    static_cast<TDesenhoCartao*>(desenho_)->sep = sep;
    LvProdutDia->modelo().Preenche(rows);
}

}  // namespace putaway
