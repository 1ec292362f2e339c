// The scan of the picking and requisition screens: the barcode row of the product page, the compose-lot
// panel in normal and cut mode and its confirmation in the addressing modes (the address field and page
// are in TFrmSeparacaoEnderecos.cpp, the product search by name in TFrmSeparacaoPesquisa.cpp). The rules are the services' (LeituraSeparacao,
// ConfirmaSeparacao, EnvioSeparacao); this file shows, reacts and runs them on the screen's worker.

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "picking/ConfirmaSeparacao.h"
#include "picking/TFrmSeparacao.h"
#include "shell/EnderecoResolvido.h"
#include "picking/TelaSeparacaoUi.h"
#include "picking/PainelCompoeLote.h"
#include "shell/TagLinha.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "shell/BarraLeitura.h"
#include "shell/PesquisaProdutos.h"
#include "toolkit/Funcoes.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace picking;
using namespace picking::ui;
using ::InteiroDaLinha;
using ::TextoDaLinha;
using telaui::defineTag;
using telaui::tagDe;

namespace {

using toolkit::s;



// An overlay of the product page follows the page's size.
struct SegueTamanho : QObject {
    QWidget* overlay;
    // The overlay is the parent of this object, so the filter ends with the overlay it resizes and
    // needs no other owner.
    SegueTamanho(QWidget* pagina, QWidget* o) : QObject(o), overlay(o) { pagina->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show counts as well as Resize, so the overlay also gets the page's current size when the
        // page appears without being resized.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            overlay->setGeometry(static_cast<QWidget*>(watched)->rect());
        // False lets the page go on to handle its own event.
        return false;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Building

void TFrmSeparacaoComum::BuildLeitura(QGridLayout* grid)
{
    // The overlays become children of the page without entering its layout, so nothing but
    // SegueTamanho and the explicit setGeometry calls made on opening gives them a size.
    for (QWidget* overlay : {BuildCompoeLote(), BuildPesquisaProdutos()}) {
        overlay->setParent(TbProduto);
        new SegueTamanho(TbProduto, overlay);
        overlay->hide();
    }
    TbEnderecamentoXProduto = BuildEnderecamento();
    LayBusca = named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();
}

// The panel creates the widgets and the screen keeps their pointers in its own fields, which the
// other methods use. The fields must be filled before the connections below, which dereference
// several of them.
QWidget* TFrmSeparacaoComum::BuildCompoeLote()
{
    TPainelLote* painel = &(new picking::ui::TPainelCompoeLote)->Painel();
    painelLote_ = painel;
    LayCompoeLote = painel;
    RecCompoeLoteHeader = painel->Cabecalho;
    LbIdPallet = painel->Titulo;
    BtCompoeloteAdvertencia = painel->Advertencia;
    ListBoxItemControle = painel->LinhaControle;
    ListBoxItemParceiro = painel->LinhaParceiro;
    ListBoxItemLote = painel->LinhaLote;
    ListBoxItemEnderecamento = painel->LinhaEndereco;
    RecPedidoxItem = painel->RecPedidoxItem;
    LayCompoeLoteValidade = painel->LinhaValidade;
    EdProduto = painel->EdProduto;
    EdControle = painel->EdControle;
    EdParceiro = painel->EdParceiro;
    EdLote = painel->EdLote;
    EdQtde = painel->EdQtde;
    EdUnidade = painel->EdUnidade;
    EdDtVcto = painel->EdDtVctoTexto;
    EdEnderecamento = painel->EdEnderecamento;
    LbPedidoxItem = painel->LbPedidoxItem;
    QtdTotal = painel->QtdTotal;
    LbEnderecamentoDescrResumida = painel->LbEnderecamentoDescrResumida;
    BtBuscaLoteSerie = painel->BtBuscaLoteSerie;
    BtConfirmarLote = painel->BtConfirmar;

    toolkit::LigaGuardado(painel->BtVoltar, &QPushButton::clicked, this, [this] { BtVoltarCompoeLoteClick(); });
    toolkit::LigaGuardado(BtConfirmarLote, &QPushButton::clicked, this, [this] { ConfirmarLote(); });
    toolkit::LigaGuardado(BtBuscaLoteSerie, &QPushButton::clicked, this, [this] { BtBuscaLoteSerieClick(); });
    toolkit::LigaGuardado(painel->BtBuscarEnderecos, &QPushButton::clicked, this, [this] { BtBuscarEnderecosClick(); });
    // textChanged also fires when code sets the text, so a value written by a lookup is validated
    // like a typed one. Code that fills these fields for display has to block their signals first.
    toolkit::LigaGuardado(EdLote, &QLineEdit::textChanged, this, [this] { EdLoteValidate(); });
    toolkit::LigaGuardado(EdUnidade, &QLineEdit::textChanged, this, [this] { EdUnidadeValidate(); });
    toolkit::LigaGuardado(EdQtde, &QLineEdit::textChanged, this, [this] { EdQtdeValidate(); });
    toolkit::LigaGuardado(EdEnderecamento, &QLineEdit::returnPressed, this, [this] { EdEnderecamentoValidate(); });
    // A line edit has no clicked signal and the keyboard has to close when the quantity loses the
    // focus; eventFilter handles both.
    for (QLineEdit* e : {EdQtde, EdUnidade})
        e->installEventFilter(this);
    CampoDeQuantidade(EdQtde);
    TecladoAoTocar(EdQtde, ttInteger, QStringLiteral("Quantidade"));
    // Addresses hold letters ("A01-R05-N01"); the keyboard's OK is the field's Enter.
    TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    // ConfirmarLote takes the address code and description from this object.
    enderecoPainel_ = new TEnderecoResolvido(EdEnderecamento, LbEnderecamentoDescrResumida);
    // In the grouped mode the dock's code is read into the panel; its read waits for its pause, its
    // lookup and the panel's automatic confirmation.
    RegistraLeitura(LayCompoeLote, EdEnderecamento,
                    [this] { return TimerEndDoca->isActive() || TimerConfirmarLote->isActive(); });
    return LayCompoeLote;
}

bool TFrmSeparacaoComum::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled unit field, as on a labelled item, does not open the unit list. The event is not
    // consumed: it still goes to the base class below.
    if (event->type() == QEvent::MouseButtonRelease && watched == EdUnidade && EdUnidade->isEnabled()) {
        toolkit::ExecutaTratador(this, [this] { EdUnidadeClick(); });
    } else if (event->type() == QEvent::FocusOut && watched == EdQtde) {
        FecharTeclado(teclado);
    }
    return TTelaOperacao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// The scan

void TFrmSeparacaoComum::SetOcorrencia(const Linha& ADados)
{
    // An empty barcode with a product code makes the lookup go by product, and true opens the
    // panel in cut mode.
    EnviarCodBarras({}, InteiroDaLinha(ADados, "CODPROD"), true);
}

// Either the barcode or the product code identifies the product; the callers in these sources that
// pass a code leave the barcode empty. The lookup runs on the worker, then CompoeLote builds the
// panel on the screen from the local database.
void TFrmSeparacaoComum::EnviarCodBarras(const std::string& ACodBarras, int ACodprod, bool AOcorrencia)
{
    if (!FListaSeparaProdutos || Ocupada())
        return;
    // The body gets copies of the pick, the code and the operator, so it reads no screen state
    // while it runs. The definition goes by pointer and must outlive the work.
    Executa(
        [def = &def_, pick = *FListaSeparaProdutos, ACodBarras, ACodprod, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            GetSeparaCodBarras(*def, *c.client, db, operador, ACodBarras, ACodprod, pick);
        },
        [this, AOcorrencia] {
            // The scan may have come from the search by name, so the search closes and its flag
            // falls before the panel covers the page.
            LayPesquisaProdutos->hide();
            FBuscaProdutos = false;
            CompoeLote(AOcorrencia);
        },
        [this] { FocaPrimeiroCampo(); }, true);
}

// Puts the focus where the operator has to type next: the barcode field while the panel is closed,
// otherwise the first blank field of the panel.
void TFrmSeparacaoComum::FocaPrimeiroCampo()
{
    // A message box on display keeps the focus.
    if (TKelmShowMessage* caixa = Worker().caixaValidacao(); caixa && caixa->FVisible())
        return;
    if (LayCompoeLote->isHidden()) {
        CustomSetFocus(EdCodBarras, false);
        return;
    }
    // isVisibleTo asks whether the field's row is shown within the panel, whatever the state of
    // the panel itself. With the lot filled and the quantity disabled by a label, for instance,
    // the focus goes to a blank address; when nothing is blank it stays where it is.
    for (QLineEdit* e : {EdLote, EdQtde, EdEnderecamento})
        if (e->parentWidget()->isVisibleTo(LayCompoeLote) && e->isEnabled() && e->text().trimmed().isEmpty()) {
            CustomSetFocus(e, false);
            return;
        }
}

// ---------------------------------------------------------------------------------------------------
// The compose-lot panel

void TFrmSeparacaoComum::LimpaComposicaoLote()
{
    // The row attached to a field goes with its text, otherwise a validation could read the
    // previous item's row. clear() emits textChanged, so the caller must hold the blockers of the
    // lot, quantity and unit fields.
    for (QLineEdit* e : {EdProduto, EdParceiro, EdControle, EdLote, EdQtde, EdUnidade, EdEnderecamento, EdDtVcto}) {
        e->clear();
        e->setProperty("TagString", QString());
    }
    QtdTotal->clear();
    LbEnderecamentoDescrResumida->clear();
}

// Builds FItem from the pick and fills the panel with it. FItemPronto is false from the first line
// to the last, so ConfirmarLote does nothing while the fields and FItem may belong to different
// items.
void TFrmSeparacaoComum::CompoeLote(bool AOcorrencia)
{
    FItemPronto = false;
    TimerConfirmarLote->stop();
    TDMConn& db = DMConn();
    const Separadores sep = separadoresDoDispositivo();
    {
        // Without these blockers each text set below would run its validation against a
        // half-filled panel; the lot's would empty CONTROLE when the field has no row yet.
        const QSignalBlocker b1(EdLote), b2(EdQtde), b3(EdUnidade);
        LimpaComposicaoLote();
        FItem = CompoeItem(def_, db, *FListaSeparaProdutos, AOcorrencia, Contexto().Operador().CodOperador);
        defineTag(EdProduto, FItem.linhaProduto);
        EdProduto->setText(q(FItem.DESCRPROD));
        const bool parceiro = !QString::fromStdString(FItem.RAZAOSOCIAL).trimmed().isEmpty();
        ListBoxItemParceiro->setVisible(parceiro);
        if (parceiro) {
            defineTag(EdParceiro, FItem.linhaProduto);
            EdParceiro->setText(q(FItem.RAZAOSOCIAL));
        }
        RecPedidoxItem->setVisible(FItem.NUNOTA != 0);
        defineTag(LbPedidoxItem, FItem.NUNOTA != 0 ? FItem.linhaProduto : Linha::object());
        LbPedidoxItem->setText(q(FItem.TextoPedidoItem()));
        // The same CONTROLE value is shown in one of two fields: types N and S use the control
        // field, the other types the lot field.
        if (FItem.TIPCONTEST == "N" || FItem.TIPCONTEST == "S") {
            defineTag(EdControle, FItem.linhaControle);
            EdControle->setText(q(FItem.CONTROLE));
        } else {
            MostraLote();
        }
        defineTag(EdUnidade, FItem.linhaUnidade);
        EdUnidade->setText(q(FItem.TextoUnidade(sep)));
        EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
        // A labelled item brings its quantity with it; ConfiguraComposicaoLote then disables the
        // field and EdQtdeValidate ignores it.
        if (FItem.etiqueta())
            EdQtde->setText(q(FItem.TextoQtdeEtiqueta(sep)));
        if (FItem.usaLote())
            BtBuscaLoteSerie->setEnabled(FItem.loteLivre);
        LbIdPallet->setText(q(FItem.TextoCabecalho()));
        LbIdPallet->show();
        ConfiguraComposicaoLote();
        // The quantity's signal is blocked here, so the total has to be computed by hand, after
        // the quantity text is in place.
        AtualizaQtdTotal();
    }
    RecCompoeLoteHeader->setProperty("ocorrencia", AOcorrencia);
    painelLote_->MostraCorte(AOcorrencia);
    QtdTotal->show();
    TbcSeparacao->setCurrentWidget(TbProduto);
    LayCompoeLote->setGeometry(TbProduto->rect());
    LayCompoeLote->show();
    LayCompoeLote->raise();
    // From here on the item can be confirmed, once.
    FItemPronto = true;
}

// EdLoteValidate calls this, so without the blocker setText would call EdLoteValidate again. A
// blocker restores the state it found, so the one CompoeLote holds stays in force after this one
// ends.
void TFrmSeparacaoComum::MostraLote()
{
    const QSignalBlocker bloqueio(EdLote);
    defineTag(EdLote, FItem.linhaLote);
    EdLote->setText(q(FItem.CONTROLE));
}

void TFrmSeparacaoComum::ConfiguraComposicaoLote()
{
    const std::string& tipo = FItem.TIPCONTEST;
    if (FItem.usaControle() || FItem.usaLote() || tipo == "N" || tipo == "O" || tipo == "C") {
        ListBoxItemControle->setVisible(FItem.usaControle());
        EdControle->setEnabled(FItem.usaControle());
        ListBoxItemLote->setVisible(FItem.usaLote());
        EdLote->setEnabled(FItem.usaLote());
    }
    const bool validade = FItem.USALOTEDTVAL == "S";
    EdDtVcto->setEnabled(validade);
    LayCompoeLoteValidade->setVisible(validade);
    // Quantity and unit of a labelled item come from the label and cannot be edited.
    EdQtde->setEnabled(!FItem.etiqueta());
    EdUnidade->setEnabled(!FItem.etiqueta());
    // The address row starts hidden and disabled for every item and returns only when the item is
    // not a cut and the parameter holds the mode grouped by customer. FocaPrimeiroCampo relies on
    // both states to skip it.
    ListBoxItemEnderecamento->hide();
    EdEnderecamento->setEnabled(false);
    if (!FItem.OCORRENCIA && LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista == kAgrupadoPorCliente) {
        ListBoxItemEnderecamento->show();
        EdEnderecamento->setEnabled(true);
        // The dock's description serves as the prompt when the open pick has one; the general text
        // stands in when it is missing or empty.
        const QString prompt = FOcNunotaLocalizacao ? q(FOcNunotaLocalizacao->DescrEndDoca) : QString();
        EdEnderecamento->setPlaceholderText(prompt.isEmpty() ? QStringLiteral("Endereço de armazenagem") : prompt);
    }
}

void TFrmSeparacaoComum::AtualizaQtdTotal()
{
    QtdTotal->setText(q(FItem.TextoTotal(s(EdQtde->text()), separadoresDoDispositivo())));
}

// The text goes into FItem first, because the total is then worked out by the item.
void TFrmSeparacaoComum::EdQtdeValidate()
{
    if (FItem.etiqueta())
        return;
    FItem.DefineQuantidade(s(EdQtde->text()));
    AtualizaQtdTotal();
}

// With a row attached to the field, the item loads that row's CONTROLE and the field shows the
// result. Without one the item's CONTROLE is emptied, so plain text in the field does not become
// the item's lot.
void TFrmSeparacaoComum::EdLoteValidate()
{
    if (const std::optional<Linha> row = tagDe(EdLote)) {
        FItem.CarregaLotePedido(def_, DMConn(), *FListaSeparaProdutos, TextoDaLinha(*row, "CONTROLE"));
        MostraLote();
    } else {
        FItem.CONTROLE.clear();
    }
}

void TFrmSeparacaoComum::EdUnidadeClick()
{
    TFBuscaUnid::ShowListaUnid(LayBusca, EdUnidade, q(FItem.CODPROD), q(FItem.CONTROLE), TBuscaAmbiente(*this));
}

// Without a row the item loses its CODVOL and nothing else is recalculated. With one, the item
// loads the unit and the field takes the item's own row and text in place of those the lookup
// left.
void TFrmSeparacaoComum::EdUnidadeValidate()
{
    const std::optional<Linha> row = tagDe(EdUnidade);
    if (!row) {
        FItem.CODVOL.clear();
        return;
    }
    FItem.CarregaUnidade(DMConn(), TextoDaLinha(*row, "CODVOL"));
    {
        // The text set here would otherwise start this same validation again.
        const QSignalBlocker bloqueio(EdUnidade);
        defineTag(EdUnidade, FItem.linhaUnidade);
        EdUnidade->setText(q(FItem.TextoUnidade(separadoresDoDispositivo())));
        EdUnidade->setCursorPosition(0);
    }
    // The quantity was entered under the previous unit, so it is applied again and the total
    // redone.
    EdQtdeValidate();
}

void TFrmSeparacaoComum::BtBuscaLoteSerieClick()
{
    if (FListaSeparaProdutos)
        AbreBusca(LayBusca, EdLote, BuscaLotePedido(def_, *FListaSeparaProdutos, FItem.CODPROD), TBuscaAmbiente(*this));
}

void TFrmSeparacaoComum::BtVoltarCompoeLoteClick()
{
    // While the worker runs, its callbacks still count on the panel, so Back is ignored.
    if (Worker().running())
        return;
    FItemPronto = false;
    TimerConfirmarLote->stop();
    LbIdPallet->hide();
    {
        // Clearing the fields must not run their validations, which would change FItem and write
        // the total again.
        const QSignalBlocker b1(EdLote), b2(EdQtde);
        for (QLineEdit* e : {EdLote, EdQtde, EdEnderecamento}) {
            e->clear();
            // The fields stay disabled until ConfiguraComposicaoLote sets them for the next item.
            e->setEnabled(false);
        }
    }
    EdDtVcto->clear();
    QtdTotal->clear();
    LayCompoeLote->hide();
    CustomSetFocus(EdCodBarras, false);
}

// ---------------------------------------------------------------------------------------------------
// Confirmation

void TFrmSeparacaoComum::ConfirmarLote()
{
    // One confirmation per composed item: a second tap, or the automatic confirmation arriving with a
    // tap, finds the item taken (or the worker running) and does nothing.
    if (!FItemPronto || !FListaSeparaProdutos || LayCompoeLote->isHidden())
        return;
    // An address read and still waiting for its pause: its lookup comes first, and the panel confirms
    // itself once the address is accepted.
    if (TimerEndDoca->isActive())
        return;
    // A tap may come before the automatic confirmation fires; stopping the timer leaves one
    // confirmation.
    TimerConfirmarLote->stop();
    // The address its lookup accepted, never the field's text.
    TItemSeparacao item = FItem;
    item.EDRCODBARRAS = enderecoPainel_->Codigo();
    item.DESCRENDRESUMIDA = enderecoPainel_->Descricao();
    // The worker's body and the last callback share these two results. No value means that no list
    // was built and the screen keeps its own; an empty vector is a list with no products, which
    // shows the notice.
    auto itens = std::make_shared<std::optional<std::vector<TModeloProdutos::Item>>>();
    auto feito = std::make_shared<bool>(false);
    const bool iniciado = Executa(
        [def = &def_, itens, feito, pick = *FListaSeparaProdutos, item,
         doca = item.EDRCODBARRAS, operador = Contexto().Operador().CodOperador, sep = separadoresDoDispositivo()](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            // Requisitions do not read the addressing parameter: they confirm as if addressing
            // were not in use.
            const ModoEnderecamento modo = def->separacao ? LerModoEnderecamento(db) : ModoEnderecamento::NaoUtiliza;
            ClienteDoWorker c(t);
            try {
                ConfirmaItemSeparado(*def, db, *c.client, pick, item, modo, doca, operador, feito.get());
            } catch (const FalhaInicioSeparacao&) {
                // The line is recorded: the list shows it even though the confirmation failed.
                *itens = MontaListaProdutos(*def, db, pick, sep);
                // The error goes on, so the success callback does not hide the failure, while the
                // list built above still reaches the last callback.
                throw;
            }
            *itens = MontaListaProdutos(*def, db, pick, sep);
        },
        [this] { CustomSetFocus(EdCodBarras, false); },
        [this, itens, feito] {
            // This callback also has to deal with failures. A recorded item closes the panel even
            // when a later step failed, so it cannot be confirmed twice.
            if (*feito) {
                LayCompoeLote->hide();
            } else if (!LayCompoeLote->isHidden()) {
                // Refused before anything was recorded: the panel stays with what the operator typed, to be
                // corrected and confirmed again.
                FItemPronto = true;
            }
            if (*itens) {
                // The notice must be set before the next line, which moves the list away.
                mostraAviso(LbCteIteSintNaoLocalizado, (*itens)->empty());
                modeloProdutos_->Preenche(std::move(**itens));
            }
        });
    // The item is taken only if the work started; when Executa refuses, it stays ready for another
    // tap.
    if (iniciado)
        FItemPronto = false;
}
