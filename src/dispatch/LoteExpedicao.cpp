/*
 * Composes the item that a read found, lets the operator settle its lot and quantity, and records
 * it on the screen's worker. CompoeLote or CompoeLoteCorte fills item_ and shows a panel;
 * BeforeConfirmarLote compares the quantity with the order and asks about a divergence;
 * ConfirmarLote writes the item and then signals the screen to send, leave the volume or reload.
 * Both panels work on the same item_, so composing for one replaces the item of the other.
 * atualizando_ is raised while code fills fields, so that EdLoteValidate does not take the fill
 * for a choice of the operator.
 */
#include "dispatch/LoteExpedicao.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVariant>

#include <exception>
#include <vector>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/MensagensExpedicao.h"
#include "dispatch/PaginaProdutos.h"
#include "dispatch/PainelCompoeLote.h"
#include "dispatch/VolumeCaixa.h"
#include "shell/FormWorker.h"
#include "shell/PainelLote.h"
#include "shell/TelaOperacao.h"
#include "shell/Temporizador.h"
#include "shell/lookups/Buscas.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace dispatch {

using toolkit::q;
using toolkit::s;

// The order, list, volume and menu are held as references to the caller's variables, so these must
// outlive this object.
TLoteExpedicao::TLoteExpedicao(TTelaOperacao& tela, const std::optional<TPedido>& pedido,
                               const std::optional<ChaveDocumento>& lista, const std::shared_ptr<TVOLUMECAIXA>& volume,
                               const std::unique_ptr<TActionSheet>& menu, TPaginaProdutos& produtos, QWidget* busca)
    : tela_(tela), FPedido(pedido), FListaSeparaProdutos(lista), FVOLUMECAIXA(volume), FMenuSheet(menu),
      produtos_(produtos), LayBusca(busca)
{
    lote_ = new TPainelCompoeLote(&tela_);
    TPainelLote& painel = lote_->Painel();
    tela_.CampoDeQuantidade(painel.EdQtde);
    // The screen's keyboard rule: the keyboard closes when the field loses the focus.
    painel.EdQtde->installEventFilter(&tela_);
    // The quantity is typed: a tap on its edit brings the on-screen keyboard, as the device's own would.
    tela_.TecladoAoTocar(painel.EdQtde, ttInteger, QStringLiteral("Quantidade"));
    toolkit::LigaGuardado(&painel, &TPainelLote::voltar, this, &tela_, [this] { FechaComposicaoLote(); });
    toolkit::LigaGuardado(&painel, &TPainelLote::confirmar, this, &tela_, [this] { BeforeConfirmarLote(); });
    // The lot comes from the proposal or the lot picker, never typed.
    toolkit::LigaGuardado(painel.BtBuscaLoteSerie, &QPushButton::clicked, this, &tela_,
                          [this] { BtBuscaLoteSerieClick(); });
    // textChanged also fires when code calls setText, which is why the fills below run under
    // atualizando_.
    toolkit::LigaGuardado(painel.EdLote, &QLineEdit::textChanged, this, &tela_, [this] { EdLoteValidate(); });
    corte_ = new TPainelCompoeLoteCorte(&tela_);
    TPainelLote& painelCorte = corte_->Painel();
    toolkit::LigaGuardado(&painelCorte, &TPainelLote::voltar, this, &tela_, [this] {
        corte_->Painel().hide();
        CustomSetFocus(produtos_.CampoCorte(), false);
    });
    tela_.CampoDeQuantidade(painelCorte.EdQtde);
    painelCorte.EdQtde->installEventFilter(&tela_);
    tela_.TecladoAoTocar(painelCorte.EdQtde, ttInteger, QStringLiteral("Quantidade"));
    // The cut panel goes straight to ConfirmarLote: a cut gets neither the check of the requested
    // quantity nor the divergence question.
    toolkit::LigaGuardado(painelCorte.BtConfirmar, &QPushButton::clicked, this, &tela_,
                          [this] { ConfirmarLote(false); });
    // The timer ends in the same method as the panel's confirm signal, so an automatic
    // confirmation passes the same checks as a tap.
    TimerConfirmarLote = telaui::timerUnico(&tela_, "TimerConfirmarLote", 100, [this] { BeforeConfirmarLote(); });
}

TLoteExpedicao::~TLoteExpedicao() = default;

TPainelLote& TLoteExpedicao::Painel() const { return lote_->Painel(); }

TPainelLote& TLoteExpedicao::PainelCorte() const { return corte_->Painel(); }

void TLoteExpedicao::EscondePaineis()
{
    lote_->Painel().hide();
    corte_->Painel().hide();
}

// ---------------------------------------------------------------------------------------------------
// The lot panel

void TLoteExpedicao::FocoNoPainel() { lote_->Foco(); }

// The stop matters as much as the start: a timer still running for an earlier item would otherwise
// confirm this one by itself.
void TLoteExpedicao::ConfirmacaoAutomatica()
{
    if (ConfirmaAutomatico(tela_.DMConn(), item_.origem, item_.QUANTIDADE))
        TimerConfirmarLote->start();
    else
        TimerConfirmarLote->stop();
}

// Needs an open product list, since the optional is dereferenced without a test.
void TLoteExpedicao::CompoeLote(bool corte, const std::string& origem)
{
    atualizando_ = true;
    lote_->Limpa();
    atualizando_ = false;
    item_ = CompoeItem(tela_.DMConn(), *FListaSeparaProdutos, corte, origem, tela_.Contexto().Operador().CodOperador,
                       "Etiqueta já está Conferida!");
    MostraItemNoPainel();
    lote_->Painel().show();
    lote_->Painel().raise();
}

void TLoteExpedicao::MostraItemNoPainel()
{
    // If the fill changes the lot text while TagString is empty, an unguarded EdLoteValidate would
    // wipe the CONTROLE of the item being shown.
    atualizando_ = true;
    lote_->Mostra(item_);
    atualizando_ = false;
}

// The timer stops first, so that a pending automatic confirmation does not outlive the closed
// panel.
void TLoteExpedicao::FechaComposicaoLote()
{
    TimerConfirmarLote->stop();
    lote_->Painel().hide();
    atualizando_ = true;
    produtos_.LimpaLeitura();
    atualizando_ = false;
    produtos_.FocoNaLeitura();
}

void TLoteExpedicao::BtBuscaLoteSerieClick()
{
    if (tela_.Ocupada() || !FListaSeparaProdutos)
        return;
    // Empties the host of an earlier lookup. Only direct children are listed because their own
    // children go with them, and deleteLater waits for the event loop, so a widget still inside
    // one of its handlers is not destroyed under it.
    for (QWidget* w : LayBusca->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->deleteLater();
    const TBuscaAmbiente ambiente(tela_);
    TFBuscaLoteDefVenda::ShowListaLoteDefVenda(LayBusca, lote_->Painel().EdLote, FListaSeparaProdutos->ORDEMCARGA,
                                               FListaSeparaProdutos->NUNOTA, q(item_.CODPROD),
                                               QStringLiteral("EXPEDICAO"), ambiente);
}

// Runs synchronously on each change of the lot text and reads the chosen row from the TagString
// property, so the property has to be set before the text. An empty property means no lot is
// chosen and clears CONTROLE.
void TLoteExpedicao::EdLoteValidate()
{
    if (atualizando_ || !FListaSeparaProdutos)
        return;
    const QString tag = lote_->Painel().EdLote->property("TagString").toString();
    if (tag.isEmpty()) {
        item_.CONTROLE.clear();
        return;
    }
    // Parsing with exceptions off yields a non-object for malformed text; LoteRequisitado then
    // receives an empty lot instead of an exception leaving this handler.
    const Linha linha = Linha::parse(s(tag), nullptr, false);
    item_.CONTROLE = LoteRequisitado(tela_.DMConn(), *FListaSeparaProdutos, item_.CODPROD,
                                     linha.is_object() ? TextoDaLinha(linha, "CONTROLE") : std::string());
    // LoteRequisitado may settle on another lot than the one picked, so the field is rewritten
    // from the item. Without the flag this setText would enter the method again.
    atualizando_ = true;
    lote_->Painel().EdLote->setText(q(item_.CONTROLE));
    atualizando_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Confirmation and recording

void TLoteExpedicao::QuantidadeDoPainel()
{
    // The quantity confirmed is what the panel's field shows when it is confirmed, once the operator has edited
    // it; a field left as the panel showed it (empty: the read's own quantity) or locked (a label's) leaves the
    // item's own.
    const QLineEdit* campo = (corte_->Painel().isVisible() ? corte_->Painel() : lote_->Painel()).EdQtde;
    // QLineEdit counts typing as a modification but setText resets that mark. With an item of 5,
    // an untouched field keeps 5, while a typed 8 hands "8" to DefineQuantidade.
    if (campo->isEnabled() && campo->isModified())
        item_.DefineQuantidade(s(campo->text()));
}

void TLoteExpedicao::BeforeConfirmarLote()
{
    // The visibility test drops a confirmation that arrives after the panel was closed.
    if (tela_.Ocupada() || !FPedido || !lote_->Painel().isVisible())
        return;
    // Has to come before the validation, which would otherwise compare the quantity from before
    // the operator's edit.
    QuantidadeDoPainel();
    Divergencia d;
    try {
        d = ValidaQuantidadeSolicitada(tela_.DMConn(), FPedido->chave, item_);
    } catch (const std::exception&) {
        // A failed check records nothing and leaves the panel open, so the operator can confirm
        // again.
        tela_.Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    if (!d.divergente) {
        ConfirmarLote(false);
        return;
    }
    Pergunta(tela_.Contexto(), QStringLiteral("Divergência"), q(d.texto),
             {QStringLiteral("Cancelar"), QStringLiteral("Armazenar")},
             {[this] {
                  EscondePaineis();
                  emit recarregar();
              },
              [this] {
                  // Set before ConfirmarLote, which copies item_ for the worker; later it would
                  // miss the recorded copy.
                  item_.corte = true;
                  toolkit::ExecutaTratador(&tela_, [this] { ConfirmarLote(true); });
              }},
             false);
}

void TLoteExpedicao::ConfirmarLote(bool AEnviarArmazenagem)
{
    if (tela_.Ocupada() || !FPedido || !FListaSeparaProdutos)
        return;
    // Keeps the timer from confirming the same item a second time once a recording is under way.
    TimerConfirmarLote->stop();
    if (!tela_.QuantidadesAceitas())
        return;
    // Read here too because the cut panel does not pass through BeforeConfirmarLote.
    QuantidadeDoPainel();
    TDMConn* db = &tela_.DMConn();
    // The worker gets copies of the keys and the item, so it does not read members that the screen
    // may change meanwhile. A volume of 0 stands for no viewed volume.
    const ChaveDocumento pedido = FPedido->chave;
    const ChaveDocumento lista = *FListaSeparaProdutos;
    const int volume = FVOLUMECAIXA ? FVOLUMECAIXA->FNuPallet : 0;
    const ItemExpedicao item = item_;
    tela_.Executa(
        [db, pedido, lista, volume, item, operador = tela_.Contexto().Operador().CodOperador](TTrabalho& t) {
            // The item is written before the start of the conference is marked, so an exception in
            // the write leaves the start unmarked. The extra client is created only if
            // AtualizaInicioExpedicao calls the lambda.
            GravaItemExpedido(*db, pedido, item, volume);
            AtualizaInicioExpedicao(
                *db, [&t] { return t.NovoCliente(); }, lista, operador);
        },
        [this, AEnviarArmazenagem] {
            EscondePaineis();
            // The send-now path returns early: the screen gets enviar with the pallet label and no
            // reload from here.
            if (AEnviarArmazenagem) {
                emit enviar(item_.IDPALLET);
                return;
            }
            // The volume is left before the reload is asked for, because the list to load depends
            // on whether a volume is being viewed.
            if (item_.origem == kOrigemProduto)
                emit deixaVolume();
            emit recarregar();
        },
        [this, origem = item.origem] {
            if (origem == kOrigemProduto)
                emit deixaVolume();
        });
}

// ---------------------------------------------------------------------------------------------------
// Cuts

void TLoteExpedicao::AbreCorte()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    produtos_.MostraCorte();
}

// The field is emptied before the guards, so a blank read or one made while the screen is busy is
// dropped rather than left to mix with the next label.
void TLoteExpedicao::LeCodigoBarrasCorte(const QString& ACodBarras)
{
    atualizando_ = true;
    produtos_.CampoCorte()->clear();
    atualizando_ = false;
    if (ACodBarras.trimmed().isEmpty() || tela_.Ocupada() || !FListaSeparaProdutos)
        return;
    TDMConn* db = &tela_.DMConn();
    const ChaveDocumento lista = *FListaSeparaProdutos;
    tela_.Executa(
        [db, lista, codigo = s(ACodBarras.trimmed()),
         operador = tela_.Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetCodBarrasCorte(*client, *db, operador, codigo, lista);
        },
        [this] {
            emit corteLido();
            // CompoeItem is not given the code that was read; it works from the database, so it
            // can run only after the lookup has ended.
            CompoeLoteCorte();
        },
        [this] {
            // Focus returns to the label field only when no cut panel opened; otherwise it would
            // be taken from the panel over it.
            if (!corte_->Painel().isVisible())
                CustomSetFocus(produtos_.CampoCorte(), false);
        });
}

// No atualizando_ is needed here, since EdLoteValidate listens to the lot panel's field and not to
// this one.
void TLoteExpedicao::CompoeLoteCorte()
{
    corte_->Limpa();
    // A cut records goods that will not leave: it never falls under the unit-volume rule of a scan.
    item_ = CompoeItem(tela_.DMConn(), *FListaSeparaProdutos, true, std::string(),
                       tela_.Contexto().Operador().CodOperador, "Etiqueta já está separada!");
    corte_->Mostra(item_);
    corte_->Painel().show();
    corte_->Painel().raise();
}

}  // namespace dispatch
