/*
 * Lets the operator complete one counted product and stores it on the current pallet. CompoeLote
 * loads the product, control and unit into item_, fills the fields, sets up the rows and shows the
 * panel. From then on, field changes reach item_ through textChanged handlers, and ConfirmarLote
 * checks item_ and leads to Grava, which stores it, hides the panel and emits itemGravado. Lookup
 * fields carry the chosen row as text in their TagString property, and the handlers read that tag,
 * not the visible text. Code that fills fields holds atualizando_, or the handlers would take its
 * changes for the operator's.
 */
#include "receiving/PainelCompoeLote.h"

#include "receiving/FinalizaEntrada.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>
#include <tuple>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "shell/TelaOperacao.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "shell/TelaUi.h"
#include "receiving/TelaEntradaUi.h"
#include "toolkit/Tratador.h"

using namespace receiving;

namespace {

// The values travel as int through AbreBusca, because the header cannot name an enum of this
// unnamed namespace.
enum QualBusca { AbreProduto, AbreControle, AbreLote, AbreUnidade };

using telaui::named;

using toolkit::q;
using toolkit::s;

// A field the operator taps to pick a value from a lookup; it never takes the focus.
void escolhaPorToque(QLineEdit* e)
{
    e->setFocusPolicy(Qt::NoFocus);
    e->setCursor(Qt::PointingHandCursor);
}

// Code updates of a control: its typing and validation handlers see atualizando_ and ignore them.
using Atualizando = receiving::ui::TemporariamenteAtualizando;

// The tag is the dumped row behind the visible text. An empty tag means that nothing is chosen.
void setTag(QWidget* w, const std::string& tag) { w->setProperty("TagString", q(tag)); }

// A widget that never got the property gives an invalid QVariant, which reads as an empty string,
// the same as a cleared tag.
std::string tag(const QWidget* w) { return s(w->property("TagString").toString()); }

// Hides and disables together, so a field of a hidden row cannot pass the isEnabled tests of
// eventFilter and Disponivel.
void setRow(QWidget* row, bool visivel, QWidget* edit)
{
    row->setVisible(visivel);
    edit->setEnabled(visivel);
}

}  // namespace

// Runs in the constructor's initializer list, before the panel's own members exist, so it may
// depend on none of them. Build needs the date field to be a TCampoData, which
// validadeComCalendario asks for.
TPainelLote::Opcoes receiving::OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    o.linhas = painellote::Produto | painellote::Controle | painellote::Lote | painellote::BuscaLote |
               painellote::Quantidade | painellote::Validade | painellote::Total | painellote::Endereco;
    o.nomeTitulo = "LbIdPalletCodBarra";
    o.nomeLinhaProduto = "ListBoxItemProduto";
    o.nomeProduto = "EdDescrProd";
    o.nomeLinhaQtde = "LayQtde";
    o.tituloQtde = QStringLiteral("Qtde.");
    o.loteDigitado = true;
    o.validadeComCalendario = true;
    return o;
}

namespace receiving {

TPainelCompoeLote::TPainelCompoeLote(TTelaOperacao& tela, Estado& estado, QWidget* pagina)
    : TVariantePainelLote(pagina, OpcoesCompoeLote()), tela_(tela), estado_(estado)
{
    // Build comes before the filter on painel_, since a resize of the panel moves LayBusca, which
    // Build creates.
    Build();
    pagina->installEventFilter(this);
    // The lookups' host follows the panel's size.
    painel_->installEventFilter(this);
    // The filter reacts only to later resizes of the page, so the first size is set by hand.
    painel_->setGeometry(pagina->rect());
    painel_->hide();
}

TPainelCompoeLote::~TPainelCompoeLote() = default;

// Gives the shell panel's widgets their names on this screen, adds the fields only receiving has
// (the "Informada" box, lastro and camadas) and connects them all. It runs once, from the
// constructor, and the other methods use these pointers without a test.
void TPainelCompoeLote::Build()
{
    LbIdPalletCodBarra = painel_->Titulo;
    toolkit::LigaGuardado(painel_, &TPainelLote::voltar, this, painel_, [this] {
        painel_->hide();
        emit voltou();
    });
    EdDescrProd = painel_->EdProduto;
    ListBoxItemControle = painel_->LinhaControle;
    ListBoxItemLote = painel_->LinhaLote;
    for (QLineEdit* e : {EdDescrProd, painel_->EdControle, painel_->EdUnidade})
        escolhaPorToque(e);
    LayCompoeLoteValidade = painel_->LinhaValidade;
    // The receiving variant asks for the validity on a calendar (OpcoesCompoeLote).
    EdDtVcto = qobject_cast<toolkit::TCampoData*>(painel_->EdDtVctoData);
    // A wrong variant stops the construction here instead of crashing at the first use of the
    // calendar.
    if (!EdDtVcto)
        throw std::logic_error("o painel de composição do recebimento não tem o calendário da validade");
    tela_.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
    CbDtVcto = named(new QCheckBox(QStringLiteral("Informada")), "CbDtVcto");
    CbDtVcto->setMinimumHeight(48);  // the box and its caption a finger high
    painel_->AdicionaNaLinha(LayCompoeLoteValidade, CbDtVcto);
    EdLastro = named(new QLineEdit, "EdLastro");
    EdCamadas = named(new QLineEdit, "EdCamadas");
    LayLastroCamada = named(new QWidget, "LayLastroCamada");
    {
        auto* h = new QHBoxLayout(LayLastroCamada);
        h->setContentsMargins(0, 0, 0, 0);
        for (auto [nome, titulo, e] : {std::tuple{"ListBoxItemLastro", QStringLiteral("Lastro"), EdLastro},
                                       std::tuple{"ListBoxItemCamadas", QStringLiteral("Camadas"), EdCamadas}}) {
            e->setInputMethodHints(Qt::ImhDigitsOnly);
            h->addWidget(telaui::linhaPainel(LayLastroCamada, nome, titulo, {e}));
        }
    }
    painel_->AdicionaWidget(LayLastroCamada, painel_->LinhaQtde);
    LayQtde = painel_->LinhaQtde;
    // Addresses hold letters ("A01-R05-N01").
    tela_.TecladoAoTocar(painel_->EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    ListBoxItemEnderecamento = painel_->LinhaEndereco;
    BtConfirmarLote = painel_->BtConfirmar;

    // The host of the lookups is a child of the panel, so it is hidden along with it and shares
    // its coordinates.
    LayBusca = named(new QWidget(painel_), "LayBusca");
    LayBusca->hide();

    // These fields need the filter because a QLineEdit has no clicked signal; for EdQtde it is the
    // loss of focus that counts.
    for (QLineEdit* e : {EdDescrProd, painel_->EdControle, painel_->EdUnidade, EdLastro, EdCamadas, painel_->EdQtde})
        e->installEventFilter(this);

    // textChanged also fires on setText, unlike textEdited. That lets a value set by a lookup
    // reach the handler, and it is also why each update made by this class has to hold
    // atualizando_.
    toolkit::LigaGuardado(EdDescrProd, &QLineEdit::textChanged, this, [this] { EdDescrProdValidate(); });
    toolkit::LigaGuardado(painel_->EdControle, &QLineEdit::textChanged, this, [this] { EdControleValidate(); });
    toolkit::LigaGuardado(painel_->EdUnidade, &QLineEdit::textChanged, this, [this] { EdUnidadeValidate(); });
    // The lot has no row of its own in item_: what is typed or picked goes straight into the
    // product's FControle, the same member that the control field fills.
    toolkit::LigaGuardado(painel_->EdLote, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!atualizando_ && item_.Produto)
            item_.Produto->FControle = s(text);
    });
    toolkit::LigaGuardado(EdLastro, &QLineEdit::textChanged, this, [this] { LastroCamadasValidate(); });
    toolkit::LigaGuardado(EdCamadas, &QLineEdit::textChanged, this, [this] { LastroCamadasValidate(); });
    // A typed quantity only refreshes the total here.
    toolkit::LigaGuardado(painel_->EdQtde, &QLineEdit::textChanged, this, painel_, [this] {
        if (!atualizando_)
            AtualizaQtdTotal();
    });
    tela_.TecladoAoTocar(EdLastro, ttInteger, QStringLiteral("Lastro"));
    tela_.TecladoAoTocar(EdCamadas, ttInteger, QStringLiteral("Camadas"));
    tela_.TecladoAoTocar(painel_->EdQtde, ttInteger, QStringLiteral("Quantidade"));
    toolkit::LigaGuardado(EdLastro, &QLineEdit::returnPressed, this, [this] { EnterLastro(); });
    toolkit::LigaGuardado(EdCamadas, &QLineEdit::returnPressed, this, [this] { EnterCamadas(); });
    toolkit::LigaGuardado(painel_->EdQtde, &QLineEdit::returnPressed, this, [this] { EnterQtde(); });
    for (QLineEdit* e : {EdLastro, EdCamadas, painel_->EdQtde})
        tela_.CampoDeQuantidade(e);
    tela_.RegistraLeitura(painel_, painel_->EdEnderecamento);
    // A picked date implies "Informada". The box is ticked with its signals blocked, so its own
    // handler does not run for a date that is already stored.
    toolkit::LigaGuardado(EdDtVcto, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!atualizando_) {
            item_.FDtValidade = s(d.toString(QStringLiteral("yyyy-MM-dd")));
            const QSignalBlocker b(CbDtVcto);
            CbDtVcto->setChecked(true);
        }
    });
    // The counterpart of the dateChanged handler: the box decides whether the item has a validity
    // at all. The guard around setDate keeps the other handler from ticking the box in turn.
    toolkit::LigaGuardado(CbDtVcto, &QCheckBox::toggled, this, [this](bool marcada) {
        if (atualizando_)
            return;
        {
            // A ticked date shows (today's, when none was picked); an unticked one shows no date.
            const Atualizando a(atualizando_);
            if (marcada && EdDtVcto->SemData())
                EdDtVcto->setDate(QDate::currentDate());
            else if (!marcada)
                EdDtVcto->MostraSemData();
        }
        // Read after the block above, so a date just set to today is the one stored. An unticked
        // box stores an empty string, which stands for no validity.
        item_.FDtValidade = marcada ? s(EdDtVcto->date().toString(QStringLiteral("yyyy-MM-dd"))) : std::string();
    });
    toolkit::LigaGuardado(painel_->BtBuscaLoteSerie, &QPushButton::clicked, this, painel_,
                          [this] { AbreBusca(AbreLote); });
    toolkit::LigaGuardado(painel_, &TPainelLote::confirmar, this, [this] { ConfirmarLote(); });
}

// Keeps the panel over the page and the lookup host over the panel, opens the lookups on a tap and
// closes the keyboard when the quantity is left. It handles the event and still hands it to the
// base class, so the fields keep their normal behaviour.
bool TPainelCompoeLote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == painel_->parentWidget() && event->type() == QEvent::Resize) {
        painel_->setGeometry(painel_->parentWidget()->rect());
    } else if (watched == painel_ && event->type() == QEvent::Resize) {
        LayBusca->setGeometry(painel_->rect());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // An event filter sees a mouse release before Qt discards it for a disabled widget, so
        // control and unit test isEnabled themselves. Without that, the unit of a labelled pallet
        // could still be changed by a tap.
        if (watched == EdDescrProd)
            toolkit::ExecutaTratador(painel_, [this] { AbreBusca(AbreProduto); });
        else if (watched == painel_->EdControle && painel_->EdControle->isEnabled())
            toolkit::ExecutaTratador(painel_, [this] { AbreBusca(AbreControle); });
        else if (watched == painel_->EdUnidade && painel_->EdUnidade->isEnabled())
            toolkit::ExecutaTratador(painel_, [this] { AbreBusca(AbreUnidade); });
    } else if (watched == painel_->EdQtde && event->type() == QEvent::FocusOut) {
        // Losing the focus to another window or to a popup is temporary, so the keyboard stays
        // open for those two reasons.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(tela_.teclado);
    }
    return TVariantePainelLote::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------

void TPainelCompoeLote::CompoeLote()
{
    // The order matters: the product must be loaded before control and unit, which are looked up
    // for it, and the rows are set up last from the type that the product brought. An exception on
    // the way leaves before show().
    TDMConn& db = tela_.DMConn();
    if (!estado_.GCarga)
        throw AppError("Nenhuma entrada selecionada.");
    const TCarga& carga = *estado_.GCarga;
    // Clears the widgets only; item_ is renewed by NovoItem on the next line, so nothing of the
    // previous product is left in either place.
    LimpaComposicaoLote();
    item_.NovoItem();
    {
        const Atualizando a(atualizando_);
        const Linha produto = CarregaProdutoBipado(db, item_, {}, {}, tela_.Contexto().Operador().CodEmpPreferencial);
        setTag(EdDescrProd, produto.dump());
        EdDescrProd->setText(q(item_.Produto->FDescrprod));
    }
    // Only a label is tested, because it identifies one pallet; a plain product may be counted
    // again.
    if (item_.Pallet.etiqueta() && EtiquetaJaConferida(db, carga.chave(), item_.Pallet.FIdPallet))
        throw AppError("Etiqueta já está separada!");
    // The unit is looked up with the product's FControle, so the control comes first.
    MostraControle(CarregaControle(db, *item_.Produto, {}));
    CarregaUnidade(db, item_, item_.Produto->FControle, {});
    MostraUnidade();
    {
        const Atualizando a(atualizando_);
        // A label brings its own quantity and its id as the title. A plain product shows its
        // barcode and leaves the quantity for the operator.
        if (item_.Pallet.etiqueta()) {
            painel_->EdQtde->setText(q(FormataQuantidade(item_.Pallet.FQtdVoa, {})));
            LbIdPalletCodBarra->setText(q(item_.Pallet.FIdPallet));
        } else {
            LbIdPalletCodBarra->setText(q(item_.Produto->FCodbarra));
        }
    }
    // The quantity was set under the guard, so its handler did not run and the total has to be
    // refreshed here.
    AtualizaQtdTotal();
    const std::string& tipo = item_.Produto->FTipContEst;
    // For these types the lot search is offered only while the product has no control yet. With an
    // empty FControle, the lots already counted for this load or note are consulted, and the field
    // shows FControle as it stands after that call.
    if (tipo == "E" || tipo == "L") {
        const bool temControle = !item_.Produto->FControle.empty();
        painel_->BtBuscaLoteSerie->setEnabled(!temControle);
        if (!temControle) {
            const Linha lote = CarregaLotesConferidos(db, *item_.Produto, carga.FOrdemcarga, carga.FNunota);
            const Atualizando a(atualizando_);
            setTag(painel_->EdLote, lote.dump());
            painel_->EdLote->setText(q(item_.Produto->FControle));
        }
    }
    ConfiguraComposicaoLote();
    // The total is shown only for a loaded unit that holds other than one: with Quantidade 12 it
    // appears, with 1 it stays hidden.
    painel_->QtdTotal->setVisible(item_.Unidade && item_.Unidade->Quantidade != 1);
    painel_->setGeometry(painel_->parentWidget()->rect());
    painel_->show();
    painel_->raise();
}

// Both text and tag are emptied, since a tag left behind would still name the old choice to the
// handlers. The guard keeps those handlers from writing to item_ meanwhile.
void TPainelCompoeLote::LimpaComposicaoLote()
{
    const Atualizando a(atualizando_);
    for (QLineEdit* e : {EdDescrProd, painel_->EdControle, painel_->EdLote, EdLastro, EdCamadas, painel_->EdQtde,
                         painel_->EdUnidade, painel_->EdEnderecamento}) {
        e->clear();
        setTag(e, {});
    }
    // No date shows until the operator picks or types one, or ticks "Informada".
    EdDtVcto->MostraSemData();
    CbDtVcto->setChecked(false);
    painel_->QtdTotal->clear();
    painel_->LbEnderecamentoDescrResumida->clear();
    LbIdPalletCodBarra->clear();
}

// Decides which rows the loaded product needs, from its control type, its validity flag, the label
// and two settings. It needs item_.Produto, so it runs after the load.
void TPainelCompoeLote::ConfiguraComposicaoLote()
{
    TDMConn& db = tela_.DMConn();
    if (const auto linhas = LinhasDoTipo(item_.Produto->FTipContEst)) {
        setRow(ListBoxItemControle, linhas->controle, painel_->EdControle);
        setRow(ListBoxItemLote, linhas->lote, painel_->EdLote);
    }
    setRow(LayCompoeLoteValidade, item_.Produto->FUsaLoteDtval == "S", EdDtVcto);
    CbDtVcto->setEnabled(EdDtVcto->isEnabled());
    // Quantity and unit of a label are fixed by the label, so both fields are locked; Disponivel
    // then makes the focus steps pass over the quantity.
    const bool etiqueta = item_.Pallet.etiqueta();
    painel_->EdQtde->setEnabled(!etiqueta);
    painel_->EdUnidade->setEnabled(!etiqueta);
    bool enderecamento = false;
    try {
        enderecamento =
            LerParametro(db, "UTILIZAENDERECAMENTOENTRADA").ResultLista == "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";
    } catch (const std::exception&) {
        enderecamento = false;  // not configured: no address row
    }
    setRow(ListBoxItemEnderecamento, enderecamento, painel_->EdEnderecamento);
    LayLastroCamada->setVisible(RecebePorPallet(db));
}

// One row from CarregaControle goes to either the control or the lot field, depending on the
// control type. The field not used loses text and tag, so only one of the two holds a value.
void TPainelCompoeLote::MostraControle(const Linha& linha)
{
    const Atualizando a(atualizando_);
    if (ControlePorLinha(item_.Produto->FTipContEst)) {
        setTag(painel_->EdControle, linha.dump());
        painel_->EdControle->setText(q(TextoDaLinha(linha, "CONTROLE")));
        setTag(painel_->EdLote, {});
        painel_->EdLote->clear();
        return;
    }
    setTag(painel_->EdControle, {});
    painel_->EdControle->clear();
    setTag(painel_->EdLote, linha.dump());
    painel_->EdLote->setText(q(TextoDaLinha(linha, "CONTROLE")));
}

// Without a unit the tag is emptied, so no older choice stays behind the field.
void TPainelCompoeLote::MostraUnidade()
{
    const Atualizando a(atualizando_);
    setTag(painel_->EdUnidade, item_.Unidade ? item_.Unidade->TAGSTRING : std::string());
    painel_->EdUnidade->setText(q(UnidadeTexto(item_)));
    painel_->EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
}

void TPainelCompoeLote::AtualizaQtdTotal()
{
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // counting function of the same name.
    painel_->MostraTotal(q(receiving::AtualizaQtdTotal(item_, s(painel_->EdQtde->text()))));
}

// ---------------------------------------------------------------------------------------------------
// Field events

void TPainelCompoeLote::EdDescrProdValidate()
{
    if (atualizando_)
        return;
    // An empty tag drops the product from item_, and the other handlers then return early.
    // Otherwise the CODPROD of the chosen row reloads the product, and with it control, unit and
    // total, because these belong to the product.
    const std::string t = tag(EdDescrProd);
    if (t.empty()) {
        item_.Produto.reset();
        return;
    }
    TDMConn& db = tela_.DMConn();
    // With false as the last argument, a malformed tag does not raise an exception.
    const Linha linha = Linha::parse(t, nullptr, false);
    CarregaProdutoBipado(db, item_, TextoDaLinha(linha, "CODPROD"), {}, tela_.Contexto().Operador().CodEmpPreferencial);
    {
        // The tag keeps the chosen row, while the text becomes the description of the product as
        // loaded.
        const Atualizando a(atualizando_);
        setTag(EdDescrProd, t);
        EdDescrProd->setText(q(item_.Produto->FDescrprod));
    }
    MostraControle(CarregaControle(db, *item_.Produto, {}));
    CarregaUnidade(db, item_, item_.Produto->FControle, {});
    MostraUnidade();
    AtualizaQtdTotal();
}

// A chosen control can change the unit, which is looked up by product and control, so unit and
// total follow it. An empty tag clears only the control of the product.
void TPainelCompoeLote::EdControleValidate()
{
    if (atualizando_ || !item_.Produto)
        return;
    const std::string t = tag(painel_->EdControle);
    if (t.empty()) {
        item_.Produto->FControle.clear();
        return;
    }
    TDMConn& db = tela_.DMConn();
    MostraControle(CarregaControle(db, *item_.Produto, TextoDaLinha(Linha::parse(t, nullptr, false), "CONTROLE")));
    CarregaUnidade(db, item_, item_.Produto->FControle, {});
    MostraUnidade();
    AtualizaQtdTotal();
}

// An empty tag clears the unit's code but keeps the unit object. A chosen unit is reloaded by its
// CODVOL, and the total then appears or disappears with its Quantidade.
void TPainelCompoeLote::EdUnidadeValidate()
{
    if (atualizando_ || !item_.Produto)
        return;
    const std::string t = tag(painel_->EdUnidade);
    if (t.empty()) {
        if (item_.Unidade)
            item_.Unidade->Codvol.clear();
        return;
    }
    CarregaUnidade(tela_.DMConn(), item_, item_.Produto->FControle,
                   TextoDaLinha(Linha::parse(t, nullptr, false), "CODVOL"));
    MostraUnidade();
    AtualizaQtdTotal();
    painel_->QtdTotal->setVisible(item_.Unidade->Quantidade != 1);
}

// Each change of lastro or camadas recalculates the quantity and replaces what stood in EdQtde,
// even a typed value. EdQtde is set under the guard, so the total is refreshed once, at the end.
void TPainelCompoeLote::LastroCamadasValidate()
{
    if (atualizando_)
        return;
    item_.FLastroTela = QuantidadeDigitada(s(EdLastro->text()), 1);
    item_.FCamadasTela = QuantidadeDigitada(s(EdCamadas->text()), 1);
    {
        const Atualizando a(atualizando_);
        painel_->EdQtde->setText(q(CalculaQtdLastroCamada(s(EdLastro->text()), s(EdCamadas->text()))));
    }
    AtualizaQtdTotal();
}

// isHidden reads the row's own state; isVisible would also be false whenever a parent is not
// showing.
bool TPainelCompoeLote::Disponivel(QWidget* linha, QLineEdit* campo) const
{
    return !linha->isHidden() && campo->isEnabled();
}

void TPainelCompoeLote::Foca(QWidget* campo)
{
    CustomSetFocus(campo, false);
    painel_->MostraCampo(campo);
}

// Enter walks from lastro to camadas, quantity and address, skipping what is hidden or locked. If
// camadas cannot be filled, the step after it is taken at once.
void TPainelCompoeLote::EnterLastro()
{
    if (Disponivel(LayLastroCamada, EdCamadas))
        Foca(EdCamadas);
    else
        EnterCamadas();
}

// With a label the quantity is locked, so Enter goes on to the address. If that row is hidden too,
// the focus stays where it is.
void TPainelCompoeLote::EnterCamadas()
{
    if (Disponivel(LayQtde, painel_->EdQtde))
        Foca(painel_->EdQtde);
    else if (Disponivel(ListBoxItemEnderecamento, painel_->EdEnderecamento))
        Foca(painel_->EdEnderecamento);
}

// The quantity is the last field when there is no address row, so Enter confirms the item.
void TPainelCompoeLote::EnterQtde()
{
    if (Disponivel(ListBoxItemEnderecamento, painel_->EdEnderecamento))
        Foca(painel_->EdEnderecamento);
    else
        ConfirmarLote();
}

// Tries the fields in the order of filling. A lot that already has text is passed over, while
// lastro, camadas and quantity are chosen even when filled. The result is true for a shown panel
// even if no field could take the focus.
bool TPainelCompoeLote::FocaPrimeiroCampo()
{
    if (painel_->isHidden())
        return false;
    if (Disponivel(ListBoxItemLote, painel_->EdLote) && painel_->EdLote->text().trimmed().isEmpty())
        Foca(painel_->EdLote);
    else if (Disponivel(LayLastroCamada, EdLastro))
        Foca(EdLastro);
    else if (Disponivel(LayLastroCamada, EdCamadas))
        Foca(EdCamadas);
    else if (Disponivel(LayQtde, painel_->EdQtde))
        Foca(painel_->EdQtde);
    else if (Disponivel(ListBoxItemEnderecamento, painel_->EdEnderecamento))
        Foca(painel_->EdEnderecamento);
    return true;
}

void TPainelCompoeLote::AbreBusca(int qual)
{
    // The other lookups filter by the product, so without one only the product lookup opens.
    if (!item_.Produto && qual != AbreProduto)
        return;
    const TBuscaAmbiente ambiente(tela_);
    LayBusca->setGeometry(painel_->rect());
    const QString codprod = item_.Produto ? q(item_.Produto->FCodprod) : QString();
    switch (qual) {
    case AbreProduto:
        TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, ambiente);
        break;
    case AbreControle:
        TFBuscaControle::ShowListaControle(LayBusca, painel_->EdControle, codprod, ambiente);
        break;
    case AbreLote:
        // The lots are searched within the load or note, so nothing opens while none is selected.
        if (estado_.GCarga)
            TFBuscaLoteDefVenda::ShowListaLoteDefVenda(LayBusca, painel_->EdLote, estado_.GCarga->FOrdemcarga,
                                                       estado_.GCarga->FNunota, codprod, QStringLiteral("ENTRADAS"),
                                                       ambiente);
        break;
    case AbreUnidade:
        TFBuscaUnid::ShowListaUnid(LayBusca, painel_->EdUnidade, codprod, q(item_.Produto->FControle), ambiente);
        break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Confirmation

void TPainelCompoeLote::ConfirmarLote()
{
    // Runs the checks in order: typed quantities, pallet, then the fields of item_. A refusal at
    // the first step ends it with nothing stored.
    if (!tela_.QuantidadesAceitas())
        return;
    const bool porPallet = RecebePorPallet(tela_.DMConn());
    // In pallet mode a count always belongs to a pallet: pallet 0 is never sent.
    if (estado_.GPallet)
        VerificaPalletDaContagem(porPallet, *estado_.GPallet);
    // VerificaCampos returns a question when the operator has to decide; with an empty one the
    // item is stored at once.
    const Verificacao v = VerificaCampos(item_, porPallet);
    if (v.pergunta.empty()) {
        Grava();
        return;
    }
    // Buttons, captions and actions match by position: Cancelar has an empty action, Sim stores
    // the item.
    tela_.Contexto().NovaMensagem().KelmShowmsg(&tela_, QStringLiteral("ATENÇÃO"), q(v.pergunta), {mbCancel, mbYes},
                                                {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
                                                {{}, [this] { Grava(); }});
}

// If Gravar raises, the panel stays open with the typed values and itemGravado is not emitted. On
// success the panel is hidden before the signal, so FocaPrimeiroCampo already returns false for
// those who react to it.
void TPainelCompoeLote::Grava()
{
    if (!estado_.GCarga || !estado_.GPallet)
        throw AppError("Nenhum pallet selecionado.");
    Gravar(tela_.DMConn(), item_, estado_.GCarga->chave(), estado_.GPallet->FNuPallet);
    painel_->hide();
    emit itemGravado();
}

}  // namespace receiving
