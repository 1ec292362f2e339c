/*
 * Runs the panel that composes one picked item, from the scan's lookup to its confirmation. Compoe
 * loads FItem from the open pick and fills the fields with signals blocked; later edits reach the
 * validators, which write them back to FItem and refresh the total. A tap on confirm or the end of
 * the timer only emits confirmar, while Confirma copies FItem, records it on the screen's worker
 * and hands the rebuilt product list to the product page. FItemPronto ties these steps together:
 * Compoe sets it last, and Confirma does nothing without it.
 */
#include "picking/LoteSeparacao.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "picking/ConfirmaSeparacao.h"
#include "picking/InicioSeparacao.h"
#include "picking/ListaSeparaProdutos.h"
#include "picking/ListasLeitura.h"
#include "picking/PaginaProduto.h"
#include "picking/PainelCompoeLote.h"
#include "picking/TelaSeparacaoUi.h"
#include "shell/EnderecoResolvido.h"
#include "shell/TagLinha.h"
#include "shell/TelaOperacao.h"
#include "shell/Temporizador.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;
using ::InteiroDaLinha;
using ::TextoDaLinha;
using telaui::defineTag;
using telaui::tagDe;
using toolkit::s;

// The screen, definition, pick and dock are kept as references, so the caller's objects must
// outlive this one, and a pick replaced later is seen without telling the panel.
TLoteSeparacao::TLoteSeparacao(TTelaOperacao& tela, const DefinicaoSeparacao& def, const std::optional<TPedido>& pick,
                               const std::optional<TOcNunotaLocalizacao>& localizacao, QStackedWidget* abas,
                               TPaginaProduto& produto, QWidget* busca)
    : tela_(tela), def_(def), FListaSeparaProdutos(pick), FOcNunotaLocalizacao(localizacao), TbcSeparacao(abas),
      produto_(produto), LayBusca(busca)
{
    // Comes first because Painel() reads through this pointer and the connections below need its
    // fields.
    compoeLote_ = new TPainelCompoeLote;
    TPainelLote& painel = Painel();
    toolkit::LigaGuardado(painel.BtVoltar, &QPushButton::clicked, this, &tela_, [this] { Volta(); });
    toolkit::LigaGuardado(painel.BtConfirmar, &QPushButton::clicked, this, &tela_, [this] { emit confirmar(); });
    toolkit::LigaGuardado(painel.BtBuscaLoteSerie, &QPushButton::clicked, this, &tela_,
                          [this] { BtBuscaLoteSerieClick(); });
    // textChanged also fires when code sets the text, not just on typing, so the methods that fill
    // these fields block signals around setText.
    toolkit::LigaGuardado(painel.EdLote, &QLineEdit::textChanged, this, &tela_, [this] { EdLoteValidate(); });
    toolkit::LigaGuardado(painel.EdUnidade, &QLineEdit::textChanged, this, &tela_, [this] { EdUnidadeValidate(); });
    toolkit::LigaGuardado(painel.EdQtde, &QLineEdit::textChanged, this, &tela_, [this] { EdQtdeValidate(); });
    // QLineEdit has no clicked signal and none for losing focus without conditions, so both are
    // caught as events.
    for (QLineEdit* e : {painel.EdQtde, painel.EdUnidade})
        e->installEventFilter(this);
    tela_.CampoDeQuantidade(painel.EdQtde);
    tela_.TecladoAoTocar(painel.EdQtde, ttInteger, QStringLiteral("Quantidade"));
    // The automatic confirmation follows the accepted address at once: its timer only lets the lookup's
    // continuations return before the confirmation's worker starts (the address's read already had its pause).
    TimerConfirmarLote = telaui::timerUnico(&tela_, "TimerConfirmarLote", 0, [this] {
        // The timer may end after the screen has closed; nothing is emitted then.
        if (tela_.aberta())
            emit confirmar();
    });
}

TLoteSeparacao::~TLoteSeparacao() = default;

TPainelLote& TLoteSeparacao::Painel() const { return compoeLote_->Painel(); }

// Only watches: the base call at the end lets the event go on to the field, so cursor and focus
// behave as usual. A disabled unit field, as for label items, opens no lookup.
bool TLoteSeparacao::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* unidade = Painel().EdUnidade;
    if (event->type() == QEvent::MouseButtonRelease && watched == unidade && unidade->isEnabled()) {
        toolkit::ExecutaTratador(&tela_, [this] { EdUnidadeClick(); });
    } else if (event->type() == QEvent::FocusOut && watched == Painel().EdQtde) {
        FecharTeclado(tela_.teclado);
    }
    return QObject::eventFilter(watched, event);
}

void TLoteSeparacao::FocaPrimeiroCampo()
{
    // A visible message box keeps the focus; taking it away would send the next input to a field
    // behind the box.
    if (TKelmShowMessage* caixa = tela_.Worker().caixaValidacao(); caixa && caixa->FVisible())
        return;
    TPainelLote& painel = Painel();
    if (painel.isHidden()) {
        CustomSetFocus(produto_.Campo(), false);
        return;
    }
    // Tries lot, quantity, then address, skipping rows that are hidden, disabled or already
    // filled. With lot filled and quantity blank, quantity gets the focus; if all are filled, the
    // focus stays where it is.
    for (QLineEdit* e : {painel.EdLote, painel.EdQtde, painel.EdEnderecamento})
        if (e->parentWidget()->isVisibleTo(&painel) && e->isEnabled() && e->text().trimmed().isEmpty()) {
            CustomSetFocus(e, false);
            return;
        }
}

void TLoteSeparacao::Compoe(bool AOcorrencia)
{
    // Cleared before anything loads, so if a step below throws, the half-built item cannot be
    // confirmed.
    FItemPronto = false;
    TimerConfirmarLote->stop();
    TDMConn& db = tela_.DMConn();
    const Separadores sep = separadoresDoDispositivo();
    TPainelLote& painel = Painel();
    {
        // Without these blockers each setText would run its validator and reload or clear parts of
        // the item still being shown.
        const QSignalBlocker b1(painel.EdLote), b2(painel.EdQtde), b3(painel.EdUnidade);
        compoeLote_->Limpa();
        // The pick must hold a value here, since it is dereferenced without a test.
        FItem = CompoeItem(def_, db, *FListaSeparaProdutos, AOcorrencia, tela_.Contexto().Operador().CodOperador);
        defineTag(painel.EdProduto, FItem.linhaProduto);
        painel.EdProduto->setText(q(FItem.DESCRPROD));
        const bool parceiro = !QString::fromStdString(FItem.RAZAOSOCIAL).trimmed().isEmpty();
        painel.LinhaParceiro->setVisible(parceiro);
        if (parceiro) {
            defineTag(painel.EdParceiro, FItem.linhaProduto);
            painel.EdParceiro->setText(q(FItem.RAZAOSOCIAL));
        }
        // A NUNOTA of 0 means the item has no order: the box is hidden and its tag becomes an
        // empty object, so no earlier row stays behind.
        painel.RecPedidoxItem->setVisible(FItem.NUNOTA != 0);
        defineTag(painel.LbPedidoxItem, FItem.NUNOTA != 0 ? FItem.linhaProduto : Linha::object());
        painel.LbPedidoxItem->setText(q(FItem.TextoPedidoItem()));
        // The same CONTROLE goes to one of two fields: with TIPCONTEST "N" it appears in
        // EdControle, with "O" in EdLote.
        if (FItem.TIPCONTEST == "N" || FItem.TIPCONTEST == "S") {
            defineTag(painel.EdControle, FItem.linhaControle);
            painel.EdControle->setText(q(FItem.CONTROLE));
        } else {
            MostraLote();
        }
        defineTag(painel.EdUnidade, FItem.linhaUnidade);
        painel.EdUnidade->setText(q(FItem.TextoUnidade(sep)));
        painel.EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
        if (FItem.etiqueta())
            painel.EdQtde->setText(q(FItem.TextoQtdeEtiqueta(sep)));
        if (FItem.usaLote())
            painel.BtBuscaLoteSerie->setEnabled(FItem.loteLivre);
        painel.Titulo->setText(q(FItem.TextoCabecalho()));
        painel.Titulo->show();
        ConfiguraComposicaoLote();
        // Called by hand because the blocked quantity field did not trigger it, and after that
        // field is filled because the total is worked out from its text.
        AtualizaQtdTotal();
    }
    painel.Cabecalho->setProperty("ocorrencia", AOcorrencia);
    painel.MostraCorte(AOcorrencia);
    painel.QtdTotal->show();
    TbcSeparacao->setCurrentWidget(produto_.Pagina());
    painel.setGeometry(produto_.Pagina()->rect());
    painel.show();
    painel.raise();
    FItemPronto = true;
}

// A confirmation that arrives after this finds FItemPronto false and is ignored.
void TLoteSeparacao::Esconde()
{
    Painel().hide();
    FItemPronto = false;
    Painel().LbEnderecamentoDescrResumida->clear();
}

void TLoteSeparacao::MostraLote()
{
    QLineEdit* lote = Painel().EdLote;
    // EdLoteValidate calls this while handling the field's own textChanged; unblocked, setText
    // could enter it again.
    const QSignalBlocker bloqueio(lote);
    defineTag(lote, FItem.linhaLote);
    lote->setText(q(FItem.CONTROLE));
}

void TLoteSeparacao::ConfiguraComposicaoLote()
{
    TPainelLote& painel = Painel();
    const std::string& tipo = FItem.TIPCONTEST;
    // For other types that use neither control nor lot, both rows keep their present state. With
    // "N" and neither in use, both are hidden.
    if (FItem.usaControle() || FItem.usaLote() || tipo == "N" || tipo == "O" || tipo == "C") {
        painel.LinhaControle->setVisible(FItem.usaControle());
        painel.EdControle->setEnabled(FItem.usaControle());
        painel.LinhaLote->setVisible(FItem.usaLote());
        painel.EdLote->setEnabled(FItem.usaLote());
    }
    const bool validade = FItem.USALOTEDTVAL == "S";
    painel.EdDtVctoTexto->setEnabled(validade);
    painel.LinhaValidade->setVisible(validade);
    // A label item brings its own quantity and unit, so neither can be edited.
    painel.EdQtde->setEnabled(!FItem.etiqueta());
    painel.EdUnidade->setEnabled(!FItem.etiqueta());
    painel.LinhaEndereco->hide();
    painel.EdEnderecamento->setEnabled(false);
    // The address is asked for only outside the cut mode and when the parameter groups by client;
    // the dock's description, if there is one, serves as the prompt.
    if (!FItem.OCORRENCIA && LerParametro(tela_.DMConn(), "UTILIZAENDERECAMENTO").ResultLista == kAgrupadoPorCliente) {
        painel.LinhaEndereco->show();
        painel.EdEnderecamento->setEnabled(true);
        const QString prompt = FOcNunotaLocalizacao ? q(FOcNunotaLocalizacao->DescrEndDoca) : QString();
        painel.EdEnderecamento->setPlaceholderText(prompt.isEmpty() ? QStringLiteral("Endereço de armazenagem")
                                                                    : prompt);
    }
}

void TLoteSeparacao::AtualizaQtdTotal()
{
    TPainelLote& painel = Painel();
    painel.MostraTotal(q(FItem.TextoTotal(s(painel.EdQtde->text()), separadoresDoDispositivo())));
}

void TLoteSeparacao::EdQtdeValidate()
{
    // The quantity of a label item comes from the label, so the field's text must not overwrite
    // it.
    if (FItem.etiqueta())
        return;
    FItem.DefineQuantidade(s(Painel().EdQtde->text()));
    AtualizaQtdTotal();
}

void TLoteSeparacao::EdLoteValidate()
{
    // The field's tag decides, not its text: a tagged row loads that lot into the item, and no tag
    // empties CONTROLE.
    if (const std::optional<Linha> row = tagDe(Painel().EdLote)) {
        FItem.CarregaLotePedido(def_, tela_.DMConn(), *FListaSeparaProdutos, TextoDaLinha(*row, "CONTROLE"));
        MostraLote();
    } else {
        FItem.CONTROLE.clear();
    }
}

void TLoteSeparacao::EdUnidadeClick()
{
    // The item's current CONTROLE goes along with the product, so a lot chosen earlier takes part
    // in the unit lookup.
    TFBuscaUnid::ShowListaUnid(LayBusca, Painel().EdUnidade, q(FItem.CODPROD), q(FItem.CONTROLE),
                               TBuscaAmbiente(tela_));
}

void TLoteSeparacao::EdUnidadeValidate()
{
    QLineEdit* unidade = Painel().EdUnidade;
    const std::optional<Linha> row = tagDe(unidade);
    // Without a tagged row no unit is chosen: CODVOL is emptied and the quantity is left alone.
    if (!row) {
        FItem.CODVOL.clear();
        return;
    }
    FItem.CarregaUnidade(tela_.DMConn(), TextoDaLinha(*row, "CODVOL"));
    {
        const QSignalBlocker bloqueio(unidade);
        defineTag(unidade, FItem.linhaUnidade);
        unidade->setText(q(FItem.TextoUnidade(separadoresDoDispositivo())));
        unidade->setCursorPosition(0);
    }
    // The quantity text has not changed but its unit has: a typed 3 must be defined again under
    // the new unit, and the total with it.
    EdQtdeValidate();
}

void TLoteSeparacao::BtBuscaLoteSerieClick()
{
    if (FListaSeparaProdutos)
        AbreBusca(LayBusca, Painel().EdLote, BuscaLotePedido(def_, *FListaSeparaProdutos, FItem.CODPROD),
                  TBuscaAmbiente(tela_));
}

void TLoteSeparacao::Volta()
{
    // Going back is ignored while the worker runs, so the panel is not emptied under a
    // confirmation whose end still decides whether it stays.
    if (tela_.Worker().running())
        return;
    TPainelLote& painel = Painel();
    FItemPronto = false;
    TimerConfirmarLote->stop();
    painel.Titulo->hide();
    {
        // Blocked so that emptying the fields does not run the lot and quantity validators on
        // FItem.
        const QSignalBlocker b1(painel.EdLote), b2(painel.EdQtde);
        for (QLineEdit* e : {painel.EdLote, painel.EdQtde, painel.EdEnderecamento}) {
            e->clear();
            // ConfiguraComposicaoLote enables the fields that the next item needs.
            e->setEnabled(false);
        }
    }
    painel.EdDtVctoTexto->clear();
    painel.QtdTotal->clear();
    painel.hide();
    CustomSetFocus(produto_.Campo(), false);
}

void TLoteSeparacao::Confirma()
{
    // One confirmation per composed item: a second tap, or the automatic confirmation arriving with a
    // tap, finds the item taken (or the worker running) and does nothing.
    if (!FItemPronto || !FListaSeparaProdutos || Painel().isHidden() || !tela_.QuantidadesAceitas())
        return;
    TimerConfirmarLote->stop();
    // The quantity is what the field shows now.
    EdQtdeValidate();
    // The address its lookup accepted, never the field's text.
    TItemSeparacao item = FItem;
    // The address goes into the copy only, so FItem stays as composed if the confirmation is
    // refused.
    item.EDRCODBARRAS = compoeLote_->Endereco()->Codigo();
    item.DESCRENDRESUMIDA = compoeLote_->Endereco()->Descricao();
    // Shared by the worker's step and the finishing step, which outlive this call. An empty
    // optional means that no new list was built.
    auto itens = std::make_shared<std::optional<std::vector<TModeloProdutos::Item>>>();
    auto feito = std::make_shared<bool>(false);
    // Pick, item and operator are captured by value, so changes on the screen do not reach the
    // running work; the definition goes as a pointer and must stay alive.
    const bool iniciado = tela_.Executa(
        [def = &def_, itens, feito, pick = *FListaSeparaProdutos, item, doca = item.EDRCODBARRAS,
         operador = tela_.Contexto().Operador().CodOperador, sep = separadoresDoDispositivo()](TTrabalho& t) {
            // The work uses the connection its task provides, not the screen's.
            TDMConn& db = t.DMConn();
            const ModoEnderecamento modo = def->separacao ? LerModoEnderecamento(db) : ModoEnderecamento::NaoUtiliza;
            ClienteDoWorker c(t);
            try {
                ConfirmaItemSeparado(*def, db, *c.client, pick, item, modo, doca, operador, feito.get());
            } catch (const FalhaInicioSeparacao&) {
                // The line is recorded: the list shows it even though the confirmation failed.
                *itens = MontaListaProdutos(*def, db, pick, sep);
                // Thrown again so that the failure is still reported once the list is ready.
                throw;
            }
            *itens = MontaListaProdutos(*def, db, pick, sep);
        },
        [this] { CustomSetFocus(produto_.Campo(), false); },
        [this, itens, feito] {
            // feito is filled in by ConfirmaItemSeparado and tells a recorded item from a refused
            // one, whether or not the work ended in an error.
            if (*feito) {
                Painel().hide();
            } else if (!Painel().isHidden()) {
                // Refused before anything was recorded: the panel stays with what the operator typed, to be
                // corrected and confirmed again.
                FItemPronto = true;
            }
            // After a failure that built no list, the page keeps the rows it has.
            if (*itens)
                produto_.Mostra(std::move(**itens));
        });
    // If the worker did not start, the item stays ready and can be confirmed again.
    if (iniciado)
        FItemPronto = false;
}

}  // namespace picking
