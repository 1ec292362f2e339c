/*
 * Builds a touch panel that collects the data of a lot: a header band over a scrolling column of
 * rows, chosen by a bit mask, with the confirm button under them. The constructor copies the
 * options and builds the widgets once; parts that were not asked for stay null, and later calls
 * test for that or rely on the caller. Taps on the back and confirm buttons leave as signals, so
 * the owner decides what happens next. The quantity helpers read a field's text together with the
 * unit beside it, and the total label depends on their answer. A variant object creates its panel
 * and then becomes its child, so deleting the panel ends both.
 */
#include "shell/PainelLote.h"
#include "core/data/LinhaDados.h"
#include "core/data/RegraUnidade.h"
#include "shell/Estilo.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "shell/TelaUi.h"
#include "toolkit/CampoData.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Toque.h"
#include "toolkit/Tratador.h"

using telaui::named;

namespace painellote {

namespace {

// The room a line edit keeps around its text: the frame, the style sheet's padding and the text margins.
int margemDoTexto(const QLineEdit* e)
{
    // The option is filled by hand because QLineEdit::initStyleOption is protected and this is a
    // free function.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    // The extra 4 matches the 2 pixels paintEvent trims from each side; change both together or
    // the elided text will not fit its rectangle. A field 200 wide with a 190 contents rectangle
    // and no text margins gives 14, leaving 186 for the text.
    return e->width() - r.width() + m.left() + m.right() + 4;
}

}  // namespace

TCampoTextoLongo::TCampoTextoLongo(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

// Clamped at zero because a very narrow field can be smaller than its own margins.
int TCampoTextoLongo::LarguraDoTexto() const { return std::max(0, width() - margemDoTexto(this)); }

// elidedText returns the string unchanged when it fits, and paintEvent relies on that to tell
// whether anything was cut.
QString TCampoTextoLongo::TextoVisivel() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, LarguraDoTexto());
}

// Takes over the painting just for a cut text in a field without focus. With focus, the base class
// paints, so the cursor, selection and horizontal scrolling keep working. An empty text equals its
// elided form, so it also goes to the base class, which draws the placeholder.
void TCampoTextoLongo::paintEvent(QPaintEvent* event)
{
    const QString inteiro = text();
    const QString visivel = TextoVisivel();
    if (visivel == inteiro || hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The frame as the style draws it, then the start of the text ended with "…".
    QPainter p(this);
    QStyleOptionFrame opt;
    // A fresh option from the widget itself, so the frame drawn here follows its current state,
    // such as disabled or read-only.
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins());
    r.adjust(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, visivel);
}

// The box passed as `antes` may be null; otherwise this widget becomes its parent and so its
// owner. Both edits are direct children of this widget, which RecusaDoCampo needs to find the unit
// from the quantity edit.
TCampoQtdeUnidade::TCampoQtdeUnidade(QWidget* parent, const char* nomeQtde, const char* nomeUnidade, QWidget* antes)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CampoQtdeUnidade"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    if (antes) {
        antes->setParent(this);
        h->addWidget(antes);
    }
    qtde_ = named(new QLineEdit(this), nomeQtde);
    qtde_->setInputMethodHints(Qt::ImhDigitsOnly);
    qtde_->setMinimumWidth(90);
    unidade_ = named(new TCampoTextoLongo(this), nomeUnidade);
    unidade_->setPlaceholderText(QStringLiteral("Unidade"));
    unidade_->setCursor(Qt::PointingHandCursor);
    // Stretch 2 against 3 gives the unit the larger share of the width, since its text tends to be
    // the longer one.
    h->addWidget(qtde_, 2);
    h->addWidget(unidade_, 3);
}

std::optional<std::string> RecusaDoCampo(const QLineEdit* campo)
{
    QString unidade;
    // dynamic_cast, because TCampoQtdeUnidade has no Q_OBJECT and qobject_cast needs it. A field
    // standing elsewhere, or with no parent, is judged with an empty unit.
    if (auto* par = dynamic_cast<TCampoQtdeUnidade*>(campo->parentWidget()))
        unidade = par->Unidade()->text();
    // A field on which "casasDecimais" was never set reads as 0 decimals, as an invalid QVariant
    // converts to 0.
    return RecusaDaQuantidade(campo->text().toStdString(), campo->property("casasDecimais").toInt(),
                              unidade.toStdString());
}

bool QuantidadeComTotal(const QLineEdit* campo)
{
    // Text made of spaces counts as nothing typed. The refusal is tested next, so the number is
    // read from text the unit accepts, and a zero then fails the last comparison.
    if (campo->text().trimmed().isEmpty())
        return true;
    if (RecusaDoCampo(campo))
        return false;
    return QuantidadeDigitada(campo->text().toStdString(), 0) > 0;
}

}  // namespace painellote

namespace {

// The room of one line of a row's text.
constexpr int kLinhaDaDescricao = 20;

// Made without a parent; the row or layout it is placed in takes it over.
QLineEdit* campo(const char* nome, const QString& prompt, bool somenteLeitura)
{
    auto* e = named(new QLineEdit, nome);
    e->setPlaceholderText(prompt);
    e->setReadOnly(somenteLeitura);
    return e;
}

QPushButton* acao(const char* nome, const QString& texto)
{
    QPushButton* b = telaui::botao(nullptr, nome, texto);
    b->setProperty("acaoLote", true);
    b->setMinimumSize(telaui::kAlvoDeToque, 44);
    return b;
}

}  // namespace

// The copy of the options holds the name pointers, not their characters, so the names should be
// literals or otherwise outlive the panel for opcoes() to stay usable. Build() comes last because
// it reads opcoes_.
TPainelLote::TPainelLote(QWidget* parent, const Opcoes& opcoes) : QFrame(parent), opcoes_(opcoes)
{
    setObjectName(QString::fromUtf8(opcoes_.nome));
    setAttribute(Qt::WA_StyledBackground);
    // Its look is the program's style sheet's, for every panel of this kind.
    setProperty("painelLote", true);
    setProperty("camada", opcoes_.camada);
    Build();
}

// The variant is also a QObject child, but children are deleted after this body, when the order
// would no longer be under control. Deleting it here takes it off the child list, so it is not
// deleted twice. The QPointer is null if the variant went first or never existed, and deleting
// null does nothing.
TPainelLote::~TPainelLote() { delete variante_.data(); }

QWidget* TPainelLote::NovaLinha(const char* nome, const QString& titulo, std::initializer_list<QWidget*> campos)
{
    QWidget* row = telaui::linhaPainel(nullptr, nome, titulo, campos);
    row->setProperty("linhaLote", true);
    return row;
}

void TPainelLote::Build()
{
    using namespace painellote;
    // The panel's card stands where a page stands, its band where every page's band stands.
    auto* fora = new QVBoxLayout(this);
    fora->setContentsMargins(telaui::kRecuoDaBanda, telaui::kRecuoDaBanda, telaui::kRecuoDaBanda,
                             telaui::kRecuoDaBanda);
    // A plain widget, not a frame: the screens' panel styles dress every plain frame.
    auto* caixa = new QWidget(this);
    caixa->setProperty("caixaLote", true);
    caixa->setAttribute(Qt::WA_StyledBackground);
    fora->addWidget(caixa);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(0, 0, 0, 8);
    v->setSpacing(6);

    // The header band: back, the code, the warning of a cut (or a blank of the back's width).
    // The screens' one header band (a panel's own colour): back, the code, the warning of a cut.
    BtVoltar = telaui::botao(nullptr, opcoes_.nomeVoltar, QStringLiteral("‹"));
    Titulo = named(new QLabel(opcoes_.titulo), opcoes_.nomeTitulo);
    Titulo->setAlignment(Qt::AlignCenter);
    // Without a name no warning label is made: the header receives null, and MostraCorte skips it.
    if (opcoes_.nomeAdvertencia) {
        Advertencia = named(new QLabel(QStringLiteral("⚠")), opcoes_.nomeAdvertencia);
        Advertencia->setAlignment(Qt::AlignCenter);
        QFont f = Advertencia->font();
        f.setPixelSize(telaui::kLetraDoTitulo);
        f.setBold(true);
        Advertencia->setFont(f);
    }
    Cabecalho = telaui::cabecalho(caixa, opcoes_.nomeCabecalho, BtVoltar, Titulo, Advertencia);
    Cabecalho->setProperty("bandaLote", true);
    Cabecalho->setAttribute(Qt::WA_StyledBackground);
    v->addWidget(Cabecalho);
    toolkit::LigaGuardado(BtVoltar, &QPushButton::clicked, this, [this] { emit voltar(); });

    rolagem_ = new QScrollArea(caixa);
    // Lets the rows follow the viewport's width; with the horizontal bar off, a wider body would
    // be cut with no bar to reach the rest.
    rolagem_->setWidgetResizable(true);
    rolagem_->setFrameShape(QFrame::NoFrame);
    rolagem_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows scroll under the finger, and the field being typed in is brought into sight: no bar.
    rolagem_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolkit::RolagemPorToque(rolagem_);
    auto* corpo = new QWidget;
    corpo->setProperty("corpoLote", true);
    linhas_ = new QVBoxLayout(corpo);
    linhas_->setContentsMargins(8, 0, 8, 0);
    linhas_->setSpacing(8);
    rolagem_->setWidget(corpo);
    rolagem_->viewport()->setAutoFillBackground(false);
    v->addWidget(rolagem_, 1);

    // One bit per row or part. The default mask, Produto | Quantidade, is 1 + 64 = 65 and gives
    // the product and quantity rows. BuscaLote, PedidoItem and BuscaEndereco are tested inside
    // their rows, so each does nothing without Lote, Quantidade or Endereco.
    const unsigned l = opcoes_.linhas;
    if (l & Produto) {
        EdProduto = campo(opcoes_.nomeProduto, QStringLiteral("Descrição do produto"), true);
        LinhaProduto = NovaLinha(opcoes_.nomeLinhaProduto, QStringLiteral("Produto"), {EdProduto});
        linhas_->addWidget(LinhaProduto);
    }
    if (l & Parceiro && opcoes_.parceiroAntesDoControle) {
        EdParceiro = campo("EdParceiro", QStringLiteral("Descrição do Parceiro"), true);
        LinhaParceiro = NovaLinha("ListBoxItemParceiro", QStringLiteral("Parceiro"), {EdParceiro});
        linhas_->addWidget(LinhaParceiro);
    }
    if (l & Controle) {
        EdControle = campo(opcoes_.nomeControle, QStringLiteral("Controle"), true);
        LinhaControle = NovaLinha(opcoes_.nomeLinhaControle, QStringLiteral("Controle"), {EdControle});
        linhas_->addWidget(LinhaControle);
    }
    // The null test keeps the partner row from being built twice when it was already placed before
    // the control row.
    if (l & Parceiro && !LinhaParceiro) {
        EdParceiro = campo("EdParceiro", QStringLiteral("Descrição do Parceiro"), true);
        LinhaParceiro = NovaLinha("ListBoxItemParceiro", QStringLiteral("Parceiro"), {EdParceiro});
        linhas_->addWidget(LinhaParceiro);
    }
    if (l & Lote) {
        EdLote = campo(opcoes_.nomeLote, QStringLiteral("Informe o lote"), !opcoes_.loteDigitado);
        if (l & BuscaLote) {
            BtBuscaLoteSerie = acao(opcoes_.nomeBuscaLote, opcoes_.textoBuscaLote);
            LinhaLote = NovaLinha(opcoes_.nomeLinhaLote, opcoes_.tituloLote, {EdLote, BtBuscaLoteSerie});
        } else {
            LinhaLote = NovaLinha(opcoes_.nomeLinhaLote, opcoes_.tituloLote, {EdLote});
        }
        linhas_->addWidget(LinhaLote);
    }
    if (l & Quantidade) {
        if (l & PedidoItem) {
            RecPedidoxItem = named(new QWidget, "RecPedidoxItem");
            RecPedidoxItem->setAttribute(Qt::WA_StyledBackground);
            auto* pv = new QVBoxLayout(RecPedidoxItem);
            pv->setContentsMargins(6, 0, 6, 0);
            LbPedidoxItem = named(new QLabel(RecPedidoxItem), "LbPedidoxItem");
            LbPedidoxItem->setAlignment(Qt::AlignCenter);
            pv->addWidget(LbPedidoxItem);
        }
        // RecPedidoxItem is still null here when PedidoItem was not asked for, and the field is
        // then built without the box.
        CampoQtde = new painellote::TCampoQtdeUnidade(nullptr, opcoes_.nomeQtde, opcoes_.nomeUnidade, RecPedidoxItem);
        // Shortcuts to edits that CampoQtde owns; they live exactly as long as it does.
        EdQtde = CampoQtde->Qtde();
        EdUnidade = CampoQtde->Unidade();
        LinhaQtde = NovaLinha(opcoes_.nomeLinhaQtde, opcoes_.tituloQtde, {CampoQtde});
        CampoQtde->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        linhas_->addWidget(LinhaQtde);
    }
    if (l & Validade) {
        QWidget* data = nullptr;
        // Just one of EdDtVctoData and EdDtVctoTexto is set, so code that reads the validity must
        // check which one is not null.
        if (opcoes_.validadeComCalendario) {
            EdDtVctoData = named(new toolkit::TCampoData, opcoes_.nomeValidade);
            data = EdDtVctoData;
        } else {
            EdDtVctoTexto = campo(opcoes_.nomeValidade, QStringLiteral("dd/mm/aaaa"), false);
            data = EdDtVctoTexto;
        }
        data->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        LinhaValidade = NovaLinha(opcoes_.nomeLinhaValidade, QStringLiteral("Validade"), {data});
        linhas_->addWidget(LinhaValidade);
    }
    if (l & Total) {
        QtdTotal = named(new QLabel(corpo), opcoes_.nomeTotal);
        QtdTotal->setProperty("totalLote", true);
        QtdTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QtdTotal->setWordWrap(true);
        linhas_->addWidget(QtdTotal);
    }
    if (l & Endereco) {
        // Field, list button and description are stacked in one widget, so the row treats them as
        // a single field and they show or hide together.
        auto* endereco = new QWidget;
        auto* ev = new QVBoxLayout(endereco);
        ev->setContentsMargins(0, 0, 0, 0);
        ev->setSpacing(2);
        auto* eh = new QHBoxLayout;
        eh->setSpacing(6);
        EdEnderecamento = campo("EdEnderecamento", QStringLiteral("Endereço de armazenagem"), false);
        eh->addWidget(EdEnderecamento, 1);
        if (l & BuscaEndereco) {
            BtBuscarEnderecos = acao("BtBuscarEndereços", QStringLiteral("LISTA"));
            eh->addWidget(BtBuscarEnderecos);
        }
        ev->addLayout(eh);
        LbEnderecamentoDescrResumida = named(new QLabel(endereco), "LbEnderecamentoDescrResumida");
        LbEnderecamentoDescrResumida->setWordWrap(true);
        // The address's description comes once the address resolves: a line of it is kept, so that
        // CONFIRMAR under it does not move then.
        LbEnderecamentoDescrResumida->setMinimumHeight(kLinhaDaDescricao);
        ev->addWidget(LbEnderecamentoDescrResumida);
        endereco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        LinhaEndereco = NovaLinha("ListBoxItemEnderecamento", QStringLiteral("Endereço"), {endereco});
        linhas_->addWidget(LinhaEndereco);
    }
    // CONFIRMAR right under the rows, where the eye ends; the stretch keeps them all at the top.
    BtConfirmar = telaui::botao(corpo, opcoes_.nomeConfirmar, opcoes_.textoConfirmar);
    telaui::papel(BtConfirmar, telaui::Papel::Primario);
    BtConfirmar->setMinimumHeight(52);
    linhas_->addWidget(BtConfirmar);
    // A field typed in with the keys up shows with CONFIRMAR under it, not cut by the keys' edge.
    RevelaJunto(rolagem_, BtConfirmar);
    linhas_->addStretch(1);
    // Emits without checking the fields; validating them is left to whoever receives the signal.
    toolkit::LigaGuardado(BtConfirmar, &QPushButton::clicked, this, [this] { emit confirmar(); });
}

// `linha` must be a row made by NovaLinha: the casts are unchecked and would misread any other
// layout. Taking the last item of the column, not a fixed index, finds the box whatever stands
// above it.
void TPainelLote::AdicionaNaLinha(QWidget* linha, QWidget* campo)
{
    // A row holds its title and the box of its fields, the last item of its column.
    auto* coluna = static_cast<QVBoxLayout*>(linha->layout());
    auto* campos = static_cast<QHBoxLayout*>(coluna->itemAt(coluna->count() - 1)->layout());
    campo->setParent(linha);
    campos->addWidget(campo);
}

void TPainelLote::AdicionaWidget(QWidget* widget, QWidget* antes)
{
    // indexOf gives -1 for a widget that is not a direct item of the column, such as an edit
    // inside a row; the new widget then goes above the confirm button, as with no `antes`. With
    // the default rows, product is 0, quantity 1 and confirm 2, so a new widget takes 2 and
    // confirm moves to 3. Repeated calls therefore keep their order.
    const int i = antes ? linhas_->indexOf(antes) : -1;
    // Under the built rows, above CONFIRMAR.
    linhas_->insertWidget(i >= 0 ? i : linhas_->indexOf(BtConfirmar), widget);
}

// The row is returned so that the caller can hide it or pass it on to AdicionaNaLinha.
QWidget* TPainelLote::AdicionaLinha(const char* nome, const QString& titulo, std::initializer_list<QWidget*> campos,
                                    QWidget* antes)
{
    QWidget* row = NovaLinha(nome, titulo, campos);
    AdicionaWidget(row, antes);
    return row;
}

void TPainelLote::MostraCorte(bool corte)
{
    Cabecalho->setProperty("corte", corte);
    // Style sheet rules that select on a property are not evaluated again when it changes;
    // unpolish and polish force that, and without them the band would keep its old colour.
    Cabecalho->style()->unpolish(Cabecalho);
    Cabecalho->style()->polish(Cabecalho);
    if (Advertencia)
        Advertencia->setVisible(corte);
}

// The field must lie inside the scrolling body; for a widget outside it, such as one in the header
// band, nothing scrolls.
void TPainelLote::MostraCampo(QWidget* campo) { rolagem_->ensureWidgetVisible(campo); }

void TPainelLote::LimpaCampos()
{
    // The search goes down through all levels, so it reaches read-only fields and those the screen
    // added. A calendar date keeps its value, and labels such as the total and the address
    // description are not line edits, so they keep their text.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (qobject_cast<QDateEdit*>(e->parentWidget()))
            continue;  // the date field's own edit
        e->clear();
        e->setProperty("TagString", QString());
    }
}

void TPainelLote::MostraTotal(const QString& total)
{
    // The condition groups as (no quantity field, or a quantity with a total) ? total : empty. A
    // panel without the quantity row thus shows whatever it is given, and one without the total
    // row ignores the call. Nothing here follows the typing, so call it again after the quantity
    // changes.
    if (QtdTotal)
        QtdTotal->setText(!EdQtde || painellote::QuantidadeComTotal(EdQtde) ? total : QString());
}

// Create variants with new, because the panel deletes them. With a null `parent` the panel has no
// owner until it is placed, and deleting the variant alone leaves the panel standing.
TVariantePainelLote::TVariantePainelLote(QWidget* parent, const TPainelLote::Opcoes& opcoes)
    : painel_(new TPainelLote(parent, opcoes))
{
    setParent(painel_);
    painel_->variante_ = this;
}
