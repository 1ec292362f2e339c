/*
 * Builds and drives a panel that narrows a storage place down from warehouse to street to address,
 * and draws the address rows. Each listing takes the same path: a busy screen refuses it, a query
 * goes to the screen's Executa, and a completion function takes the rows from a shared vector and
 * rebuilds the widgets. Warehouse and street buttons are numbered from 1, and that number links a
 * button's object name, its place in the row and its entry in armazens_ or ruas_. A tap on a
 * button marks it and starts the next listing; a tap on an address emits its bar code.
 */
#include "shell/NavegadorEnderecos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "core/addressing/Enderecos.h"
#include "core/data/Conversions.h"
#include "shell/ListaLinhas.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using telaui::named;

namespace {

using toolkit::q;

// A count of the row; 0 when it is no whole number.
int Contagem(const Linha& row, const char* key)
{
    return static_cast<int>(InteiroDoTexto(TextoDaLinha(row, key)).value_or(0));
}

bool Cabecalho(const Linha& row) { return TextoDaLinha(row, "EDRTIPO") == "P"; }

constexpr QRgb kVerde = 0xFF14483B;
constexpr QRgb kAzulPedido = 0xFF1E64C8;
constexpr QRgb kVerdeCliente = 0xFF008000;
constexpr int kAlturaCabecalho = 25;
constexpr int kMargem = 8;
constexpr int kIndicador = 20;  // the height of a count badge

// Address rows: a heading ('P') as a dark band with its description, the others as "parent | address"
// with the counts of pallets of the same note and of the same partner under it. Both grow to fit a
// description that wraps.
class TDesenhoEndereco : public listas::TDesenhoDeAltura<80> {
public:
    using TDesenhoDeAltura::TDesenhoDeAltura;

    bool AlturaVariavel() const override { return true; }

    int Altura(const QModelIndex& index, int largura) const override
    {
        const Linha& row = linha(index);
        // Measured with the width, size and weight that paint uses; a difference in any of them
        // would wrap the text elsewhere and cut it off.
        const int texto = AlturaDoTexto(TNavegadorEnderecos::TextoDoEndereco(row), largura - 2 * kMargem, 18, true);
        if (Cabecalho(row))
            return std::max(kAlturaCabecalho, texto + 4);
        // Room for the badges is kept even in a row without counts: 8 + text + 6 + 20 + 8, so a
        // text 50 high needs 92.
        return std::max(kAltura, kMargem + texto + 6 + kIndicador + kMargem);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Linha& row = linha(index);
        const QRect r = option.rect;
        const QString texto = TNavegadorEnderecos::TextoDoEndereco(row);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (Cabecalho(row)) {
            p->fillRect(r, QColor(0x3C, 0x3C, 0x3C));
            telaui::pintaTexto(p, r.adjusted(kMargem, 0, -kMargem, 0), texto, 18, Qt::white, true, Qt::AlignCenter);
            // A heading ends here, without separator line or badges, so the painter's state has to
            // be restored on this path too.
            p->restore();
            return;
        }
        p->fillRect(r, Qt::white);
        p->setPen(QColor(0xDD, 0xDD, 0xDD));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        const bool contagens = Contagem(row, "QTDPALLETPEDIDO") != 0 || Contagem(row, "QTDPALLETCODPARC") != 0;
        // With badges the text ends 34 above the row's edge: margin 8, badge 20 and gap 6, the
        // same sum Altura allows for. Without them it is centred in the full height between the
        // margins.
        const QRect area = r.adjusted(kMargem, kMargem, -kMargem, contagens ? -(kMargem + kIndicador + 6) : -kMargem);
        telaui::pintaTexto(p, area, texto, 18, QColor::fromRgb(kVerde), true, Qt::AlignCenter);
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1: in a row covering
        // 0 to 79 the badge takes 52 to 71 and leaves 8 below it.
        const int y = r.bottom() - kMargem - kIndicador + 1;
        const auto indicador = [&](int x, int count, QRgb cor) {
            if (count == 0)
                return;
            const QRect badge(r.left() + x, y, 50, kIndicador);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgb(cor));
            p->drawRoundedRect(badge, 10, 10);
            telaui::pintaTexto(p, badge, QString::number(count), 13, Qt::white, true, Qt::AlignCenter);
        };
        // Both badges have fixed places, so the second does not move when the first has a zero
        // count and is not drawn.
        indicador(5, Contagem(row, "QTDPALLETPEDIDO"), kAzulPedido);
        indicador(75, Contagem(row, "QTDPALLETCODPARC"), kVerdeCliente);
        p->restore();
    }

private:
    // The cast is unchecked: this delegate may serve only views whose model is a TModeloJson.
    static const Linha& linha(const QModelIndex& index)
    {
        return static_cast<const listas::TModeloJson*>(index.model())->linha(index.row());
    }
};

constexpr int kLarguraDoBotao = 150;
// A button of a row grows with its description up to this width (the row scrolls sideways); only a
// longer description is elided.
constexpr int kLarguraMaximaDoBotao = 300;

// The description on a rectangle of a button row; `botao` (the rectangle or the item holding it) grows
// to show it whole, up to the widest button, and the text is elided past that.
QString Resumo(QWidget* rect, const QString& texto, QWidget* botao)
{
    // Applies the style's font before the text is measured; an unpolished widget could still
    // report the metrics of another font.
    rect->ensurePolished();
    rect->setToolTip(texto);
    // A text 200 wide gives a button of 220 and is shown whole, as 204 are free for it. One of 400
    // stops at 300 and is elided to 284, with the full text left in the tooltip.
    const int largura =
        std::clamp(rect->fontMetrics().horizontalAdvance(texto) + 20, kLarguraDoBotao, kLarguraMaximaDoBotao);
    botao->setFixedWidth(largura);
    return rect->fontMetrics().elidedText(texto, Qt::ElideRight, largura - 16);
}

}  // namespace

// Measuring, painting and the model's own text all go through here, so the height computed for a
// row fits the text drawn in it.
QString TNavegadorEnderecos::TextoDoEndereco(const Linha& row)
{
    if (Cabecalho(row))
        return q(TextoDaLinha(row, "DESCRENDRESUMIDA"));
    return q(TextoDaLinha(row, "DESCRENDRESUMIDAPAI") + " | " + TextoDaLinha(row, "DESCRENDRESUMIDA"));
}

TNavegadorEnderecos::TNavegadorEnderecos(TTelaOperacao& tela, Opcoes opcoes, QWidget* parent)
    : QWidget(parent), tela_(tela), opcoes_(std::move(opcoes))
{
    setObjectName(QStringLiteral("TbEnderecamentoXProduto"));
    // A QWidget subclass paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 6);
    v->setSpacing(6);
    BtVoltarProdxEnd = telaui::botao(nullptr, "BtVoltarProdxEnd", QStringLiteral("‹"));
    auto* titulo = telaui::rotulo(nullptr, "LbTituloEnderecos", 20, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(telaui::bandaRecuada(
        this, telaui::cabecalho(this, "RecCabecalhoEnderecos", BtVoltarProdxEnd, titulo, nullptr)));
    toolkit::LigaGuardado(BtVoltarProdxEnd, &QPushButton::clicked, this, [this] { emit voltar(); });

    auto* legenda = named(new QWidget(this), "RecLegendaAgrupador");
    auto* lg = new QHBoxLayout(legenda);
    lg->setContentsMargins(10, 0, 6, 0);
    // The legend's dots in the colours of the rows' marks (kAzulPedido, kVerdeCliente).
    for (auto [texto, marca] : {std::pair{"Mesmo Pedido", "pedido"}, std::pair{"Mesmo Cliente", "cliente"}}) {
        auto* ponto = new QLabel(legenda);
        ponto->setFixedSize(16, 16);
        ponto->setProperty("marca", QString::fromLatin1(marca));
        lg->addWidget(ponto);
        lg->addWidget(new QLabel(QString::fromUtf8(texto), legenda));
        lg->addSpacing(10);
    }
    lg->addStretch(1);
    Button3 = telaui::botao(legenda, "Button3", QStringLiteral("Listar todos"));
    Button3->setMinimumSize(130, telaui::kAlvoDeToque);
    lg->addWidget(Button3);
    v->addWidget(legenda);
    toolkit::LigaGuardado(Button3, &QPushButton::clicked, this, [this] { ListaArmazem(); });

    LbEndxProdDescrProd =
        telaui::rotuloComTexto(this, "LbEndxProdDescrProd", QStringLiteral("NOME DO PRODUTO"), 17, true);
    LbEndxProdDescrProd->setContentsMargins(10, 0, 10, 0);
    v->addWidget(LbEndxProdDescrProd);

    // Builds one hidden button row and hands its arrows and scroll area back through the reference
    // parameters, so that the warehouse and street rows behave alike.
    const auto linhaBotoes = [&](const char* layName, const char* listName, QPushButton*& prior, QPushButton*& next,
                                 const char* priorName, const char* nextName, QScrollArea*& area) {
        auto* lay = named(new QWidget(this), layName);
        auto* h = new QHBoxLayout(lay);
        h->setContentsMargins(4, 0, 4, 0);
        h->setSpacing(2);
        prior = telaui::botao(lay, priorName, QStringLiteral("‹"));
        next = telaui::botao(lay, nextName, QStringLiteral("›"));
        // Hidden until the row holds more than it shows.
        for (QPushButton* seta : {prior, next}) {
            seta->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
            seta->setProperty("seta", true);
            seta->hide();
        }
        area = named(new QScrollArea(lay), listName);
        area->setFrameShape(QFrame::NoFrame);
        // The bar is out of sight but still holds the position and the range; the arrows scroll by
        // setting its value.
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setFixedHeight(52);
        auto* content = new QWidget;
        content->setObjectName(QString::fromLatin1(listName) + QStringLiteral("Itens"));
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(5);
        // This stretch must stay the last item: buttons are inserted before it and Esvazia leaves
        // it in place, which keeps a few buttons packed to the left.
        row->addStretch(1);
        area->setWidget(content);
        h->addWidget(prior);
        h->addWidget(area, 1);
        h->addWidget(next);
        v->addWidget(lay);
        lay->hide();
        QScrollArea* a = area;
        QPushButton* p = prior;
        QPushButton* n = next;
        QScrollBar* bar = area->horizontalScrollBar();
        // The bar clamps the value to its range, so a step of 300, the width of the widest button,
        // simply stops at either end.
        toolkit::LigaGuardado(prior, &QPushButton::clicked, this, [bar] { bar->setValue(bar->value() - 300); });
        toolkit::LigaGuardado(next, &QPushButton::clicked, this, [bar] { bar->setValue(bar->value() + 300); });
        connect(bar, &QScrollBar::valueChanged, this, [a, p, n] { AtualizaSetas(a, p, n); });
        // The range changes when buttons come or go or the panel is resized, even if the position
        // stays the same; without this connection the arrows would not follow.
        connect(bar, &QScrollBar::rangeChanged, this, [a, p, n] { AtualizaSetas(a, p, n); });
        return lay;
    };
    LayListaArmazem = linhaBotoes("LayListaArmazem", "ListBoxARMAZEM", BtPriorArmazem, BtNextArmazem, "BtPriorArmazem",
                                  "BtNextArmazem", ListBoxARMAZEM);
    LayListaRua =
        linhaBotoes("LayListaRua", "ListBoxRUA", LayPriorRua, LayNextRua, "LayPriorRua", "LayNextRua", ListBoxRUA);

    lvEnderecos = new listas::TListaLinhas(nullptr, QStringLiteral("lvEnderecos"), TDesenhoEndereco::kAltura);
    lvEnderecos->setAlternatingRowColors(false);
    lvEnderecos->setDesenho(new TDesenhoEndereco);
    lvEnderecos->modelo().setTextos(&TNavegadorEnderecos::TextoDoEndereco);
    v->addWidget(telaui::listaComAviso(this, lvEnderecos, LbNenhumEndereco, opcoes_.nomeDoAviso,
                                       QStringLiteral("Nenhum Endereço Disponível")),
                 1);
    toolkit::LigaGuardado(lvEnderecos, &listas::TListaLinhas::tocado, this,
                          [this](int row, QPoint) { EnderecoTocado(row); });
}

// A call while the screen is busy is dropped silently. Operator and company are read before the
// work starts and reach it as copies. The work only fills the shared vector, and the widgets are
// left to the completion function.
void TNavegadorEnderecos::ListaEnderecos(std::int64_t nunota, std::int64_t codParc, const std::string& idPallet,
                                         const std::string& codRua)
{
    if (tela_.Ocupada())
        return;
    TDMConn* db = &tela_.DMConn();
    auto linhas = std::make_shared<std::vector<Linha>>();
    tela_.Executa(
        [db, linhas, nunota, codParc, idPallet, codRua, operador = tela_.Contexto().Operador().CodOperador,
         empresa = tela_.Contexto().Operador().CodEmpPreferencial](TTrabalho& t) {
            t.MarcaAtualizando();
            // A street code of blanks counts as none, so the request then asks for the pallet's
            // suggestions.
            const bool daRua = !TrimBlanks(codRua).empty();
            BaixaSugestaoEnderecos(*db, t.Cliente(), operador, idPallet, 0, daRua ? "S" : "N");
            FiltroEnderecos f;
            f.codEmp = empresa;
            f.nunota = nunota;
            f.codParc = codParc;
            f.codRua = codRua;
            *linhas = EnderecosSugeridos(*db, f);
        },
        [this, linhas] {
            // Emitted before anything below changes, so a directly connected listener runs while
            // the previous rows are still listed.
            emit listada();
            if (opcoes_.descricaoDoItem)
                LbEndxProdDescrProd->setText(opcoes_.descricaoDoItem());
            // When a street button started this listing, it is deleted here, after the work, and
            // not while its own click is being handled.
            Esvazia(ListBoxRUA);
            Esvazia(ListBoxARMAZEM);
            LayListaRua->hide();
            LayListaArmazem->hide();
            // The test has to come before the rows are moved out of the vector.
            telaui::mostraAviso(LbNenhumEndereco, linhas->empty());
            lvEnderecos->modelo().Preenche(std::move(*linhas));
        },
        {}, false, QStringLiteral("Aguarde..."));
}

void TNavegadorEnderecos::ListaArmazem()
{
    if (tela_.Ocupada())
        return;
    // The old buttons and addresses go at once, so none can be tapped while the new list loads.
    // This follows the busy check, as a refused call must leave the panel as it was.
    Esvazia(ListBoxARMAZEM);
    lvEnderecos->modelo().Limpa();
    TDMConn* db = &tela_.DMConn();
    auto linhas = std::make_shared<std::vector<Linha>>();
    tela_.Executa(
        [db, linhas, operador = tela_.Contexto().Operador().CodOperador,
         empresa = tela_.Contexto().Operador().CodEmpPreferencial](TTrabalho& t) {
            BaixaSugestaoEnderecos(*db, t.Cliente(), operador, {}, 0, "S");
            *linhas = ArmazensSugeridos(*db, empresa);
        },
        [this, linhas] {
            armazens_ = std::move(*linhas);
            auto* faixa = static_cast<QHBoxLayout*>(ListBoxARMAZEM->widget()->layout());
            int n = 0;
            for (const Linha& a : armazens_) {
                ++n;
                auto* b = telaui::botao(ListBoxARMAZEM->widget(), "", {});
                b->setObjectName(QStringLiteral("BtArm%1").arg(n));
                // The properties are set before Resumo polishes the button, so that a style rule
                // selecting on them already counts when the text is measured.
                b->setProperty("endereco", true);
                b->setProperty("escolhido", false);
                b->setProperty("TagString", q(a.dump()));
                // Resumo later replaces only the width; the height set here stays.
                b->setFixedSize(kLarguraDoBotao, telaui::kAlvoDeToque);
                b->setText(Resumo(b, q(TextoDaLinha(a, "DESCRENDRESUMIDA")), b));
                // Position n - 1 keeps the buttons in the order of armazens_ and in front of the
                // closing stretch.
                faixa->insertWidget(n - 1, b);
                // The number is captured by value: each button keeps its own, while the counter
                // moves on and ends with this function.
                toolkit::LigaGuardado(b, &QPushButton::clicked, this, [this, n] { SelecionaArmazem(n); });
            }
            LayListaArmazem->show();
        },
        {}, false, QStringLiteral("Aguarde..."));
}

// Marks the tapped warehouse, clears the addresses of the earlier choice and lists the streets.
// The busy check comes before the marking, because ListaRuas would refuse as well and leave a
// warehouse marked above another one's streets.
void TNavegadorEnderecos::SelecionaArmazem(int numero)
{
    if (tela_.Ocupada())
        return;
    MarcaEscolhido(QStringLiteral("BtArm"), numero);
    lvEnderecos->modelo().Limpa();
    // Button 1 stands for index 0. A number outside the list starts no query.
    if (numero >= 1 && numero <= static_cast<int>(armazens_.size()))
        ListaRuas(TextoDaLinha(armazens_[static_cast<std::size_t>(numero - 1)], "CODEND"));
}

void TNavegadorEnderecos::ListaRuas(const std::string& codArmazem)
{
    if (tela_.Ocupada())
        return;
    // Removes the previous warehouse's streets before the new ones are read. The tapped warehouse
    // button sits in the other row, so it is not deleted during its own click.
    Esvazia(ListBoxRUA);
    TDMConn* db = &tela_.DMConn();
    auto linhas = std::make_shared<std::vector<Linha>>();
    tela_.Executa([db, linhas, codArmazem](TTrabalho&) { *linhas = RuasSugeridas(*db, codArmazem); },
                  [this, linhas] {
                      // The rows are kept because a later tap brings only a number, which
                      // SelecionaRuas turns back into the street's code.
                      ruas_ = std::move(*linhas);
                      auto* faixa = static_cast<QHBoxLayout*>(ListBoxRUA->widget()->layout());
                      int n = 0;
                      for (const Linha& r : ruas_) {
                          ++n;
                          // The street's item takes the tap; its rectangle only shows the choice.
                          auto* item = telaui::botao(ListBoxRUA->widget(), "", {});
                          item->setObjectName(QStringLiteral("LBIRua%1").arg(n));
                          item->setProperty("rua", true);
                          item->setProperty("TagString", q(r.dump()));
                          item->setFixedSize(kLarguraDoBotao, telaui::kAlvoDeToque);
                          auto* lay = new QHBoxLayout(item);
                          lay->setContentsMargins(0, 0, 0, 0);
                          auto* rect = new QLabel(item);
                          rect->setObjectName(QStringLiteral("BtRua%1").arg(n));
                          rect->setAlignment(Qt::AlignCenter);
                          rect->setAttribute(Qt::WA_TransparentForMouseEvents);
                          rect->setProperty("endereco", true);
                          rect->setProperty("escolhido", false);
                          rect->setProperty("TagString", q(r.dump()));
                          lay->addWidget(rect);
                          // The text is measured with the label's font, but the width goes to the
                          // item around it; the label fills the item through a layout without
                          // margins.
                          rect->setText(Resumo(rect, q(TextoDaLinha(r, "DESCRENDRESUMIDA")), item));
                          faixa->insertWidget(n - 1, item);
                          toolkit::LigaGuardado(item, &QPushButton::clicked, this, [this, n] { SelecionaRuas(n); });
                      }
                      LayListaRua->show();
                  },
                  {}, false, QStringLiteral("Aguarde..."));
}

void TNavegadorEnderecos::SelecionaRuas(int numero)
{
    if (tela_.Ocupada())
        return;
    MarcaEscolhido(QStringLiteral("BtRua"), numero);
    lvEnderecos->modelo().Limpa();
    // The street takes the place of note, partner and pallet, which are passed as 0 and empty. Its
    // code, unless blank, makes ListaEnderecos send the flag "S".
    if (numero >= 1 && numero <= static_cast<int>(ruas_.size()))
        ListaEnderecos(0, 0, {}, TextoDaLinha(ruas_[static_cast<std::size_t>(numero - 1)], "CODEND"));
}

void TNavegadorEnderecos::MarcaEscolhido(const QString& prefixo, int numero)
{
    // The rectangles named prefix + 1, 2, ... up to the first missing one; the chosen one stands out.
    for (int i = 1;; ++i) {
        // The search reaches nested widgets, which matters for the streets: their name is on the
        // label inside the item. Numbers must have no gap, or the buttons after it would keep
        // their old mark.
        auto* r = findChild<QWidget*>(prefixo + QString::number(i));
        if (!r)
            break;
        r->setProperty("escolhido", i == numero);
        // Changing a dynamic property does not restyle a widget by itself; unpolish and polish
        // make the style sheet's rules match again.
        r->style()->unpolish(r);
        r->style()->polish(r);
    }
}

void TNavegadorEnderecos::EnderecoTocado(int row)
{
    // The range check comes before linha(row) reads the model, so a row that is no longer listed
    // is ignored.
    if (tela_.Ocupada() || row < 0 || row >= lvEnderecos->modelo().rowCount())
        return;
    const Linha& r = lvEnderecos->modelo().linha(row);
    if (Cabecalho(r))
        return;
    emit enderecoEscolhido(q(TextoDaLinha(r, "EDRCODBARRAS")));
}

void TNavegadorEnderecos::Esvazia(QScrollArea* area)
{
    auto* faixa = area->widget()->layout();
    // Stops at one item, the stretch that linhaBotoes put at the end.
    while (faixa->count() > 1) {
        QLayoutItem* item = faixa->takeAt(0);
        // Deleting a layout item does not delete its widget, so both are deleted. A street's item
        // takes its label along, and MarcaEscolhido then no longer finds that number.
        delete item->widget();
        delete item;
    }
}

void TNavegadorEnderecos::AtualizaSetas(QScrollArea* area, QPushButton* prior, QPushButton* next)
{
    const QScrollBar* bar = area->horizontalScrollBar();
    // With a range of 0 to 400 only next shows at 0, both show at 300 and only prior at 400. When
    // everything fits, minimum and maximum are equal and both arrows stay hidden.
    prior->setVisible(bar->value() > bar->minimum());
    next->setVisible(bar->value() < bar->maximum());
}
