/*
 * Runs the panel in which a scanned item is composed before it is stored. CompoeLote loads
 * product, control, unit and address into item_ and shows them. A tapped row opens a lookup, whose
 * choice comes back as a text change, and ValidaPainel then reloads whatever depends on it. item_
 * is what gets stored; a field carries only a display text and, as its tag, the row behind it.
 * Writes by the panel itself go through escritas_, so that the change handlers can ignore them. A
 * typed address is resolved through the screen's Executa, and ResolveDigitado makes a confirmation
 * wait for the result.
 */
#include "transfers/PainelCompoeLote.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "core/server/MasterData.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "shell/EnderecoResolvido.h"
#include "shell/Temporizador.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

namespace transfers {

using telaui::botao;
using telaui::named;
using telaui::rotulo;
using ui::q;
using ui::s;

// Being a free function, it can be called in the constructor's initializer list, before the
// panel's own members exist.
TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    // The bits choose the rows of the shared panel. The constructor wires widgets of these rows
    // and the other methods write to them, so this set and that code have to change together.
    o.linhas = painellote::Produto | painellote::Controle | painellote::Lote | painellote::Quantidade |
               painellote::Validade | painellote::Total | painellote::Endereco | painellote::BuscaEndereco;
    o.nomeTitulo = "LbIdPalletCodBarra";
    o.nomeProduto = "EdDescrProd";
    o.nomeLinhaQtde = "LayQtde";
    o.loteDigitado = true;
    o.validadeComCalendario = true;
    return o;
}

// The base constructor has to run first, since the body only renames and wires the rows of
// painel_. The screen, the variant and the scan timer are kept by reference or pointer and must
// outlive this object.
TPainelCompoeLote::TPainelCompoeLote(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante,
                                     QWidget* layBusca, const QTimer* timerCodBarras)
    : TVariantePainelLote(parent, OpcoesCompoeLote()), tela_(tela), v_(variante), LayBusca(layBusca),
      TimerCodBarras(timerCodBarras)
{
    LbIdPalletCodBarra = painel_->Titulo;
    toolkit::LigaGuardado(painel_, &TPainelLote::voltar, this, &tela_, [this] { FechaComposicaoLote(); });

    EdDescrProd = painel_->EdProduto;
    ListBoxItemProduto = painel_->LinhaProduto;
    ListBoxItemControle = painel_->LinhaControle;
    ListBoxItemLote = painel_->LinhaLote;
    LayQtde = painel_->LinhaQtde;
    // The unit has no separate row here: the field itself is the widget that takes the tap.
    ListBoxItemUnidade = painel_->EdUnidade;
    // A lookup field takes no tap of its own: its row does (it opens the row's lookup); what was chosen
    // there reloads the item.
    for (QLineEdit* e : {EdDescrProd, painel_->EdControle, painel_->EdUnidade}) {
        e->setFocusPolicy(Qt::NoFocus);
        toolkit::LigaGuardado(e, &QLineEdit::textChanged, this, &tela_, [this, e] { ValidaPainel(e); });
    }
    // With the field transparent to the mouse, the release reaches the row under it, where the
    // event filter waits. The unit field is left out because it is its own tap target.
    for (QLineEdit* e : {EdDescrProd, painel_->EdControle})
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* w : {ListBoxItemProduto, ListBoxItemControle, ListBoxItemUnidade}) {
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
    }
    painel_->EdQtde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tela_.CampoDeQuantidade(painel_->EdQtde);
    painel_->EdQtde->installEventFilter(this);
    tela_.TecladoAoTocar(painel_->EdQtde, ttInteger, QStringLiteral("Qtde."));
    // CompoeLote sets a pallet's quantity and total itself; without the check on escritas_ that
    // write would trigger a second calculation from the field's text.
    toolkit::LigaGuardado(painel_->EdQtde, &QLineEdit::textChanged, this, &tela_, [this] {
        if (!escritas_.Em(painel_->EdQtde))
            AtualizaQtdTotal();
    });
    toolkit::LigaGuardado(painel_->EdQtde, &QLineEdit::returnPressed, painel_, [this] { emit painel_->confirmar(); });

    LayCompoeLoteValidade = painel_->LinhaValidade;
    EdDtVcto = painel_->EdDtVctoData;
    tela_.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));

    ListBoxItemEnderecamento = painel_->LinhaEndereco;
    painel_->EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);
    painel_->EdEnderecamento->installEventFilter(this);
    // Addresses hold letters ("A01-R05-N01"): the letter keyboard for them.
    tela_.TecladoAoTocar(painel_->EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    painel_->LbEnderecamentoDescrResumida->setText(QStringLiteral("DESCRIÇÃO DO ENDEREÇO"));
    // Ties the code in the field to its lookup result: Atribui reports each answer here, and
    // ResolveDigitado asks whether the code shown is still pending.
    endereco_ = new TEnderecoResolvido(painel_->EdEnderecamento, painel_->LbEnderecamentoDescrResumida);
    toolkit::LigaGuardado(painel_->EdEnderecamento, &QLineEdit::returnPressed, this, &tela_,
                          [this] { EdEnderecamentoValidate(); });
    toolkit::LigaGuardado(painel_->BtBuscarEnderecos, &QPushButton::clicked, this, [this] { emit buscarEnderecos(); });

    // Enter only starts this timer; the lookup begins when it fires, with the text the field holds
    // by then. A text of blanks trims to empty and just clears the description.
    TimerEndereco = telaui::timerUnico(painel_, "TimerEndereco", telaui::kAtrasoDaLeitura, [this] {
        const QString codigo = painel_->EdEnderecamento->text().trimmed();
        if (!codigo.isEmpty())
            Atribui(codigo);
        else
            painel_->LbEnderecamentoDescrResumida->clear();
    });
    // The confirmation asked again once a typed address was accepted: after the lookup has ended.
    TimerConfirmarLote = telaui::timerUnico(painel_, "TimerConfirmarLote", telaui::kAtrasoDaLeitura, [this] {
        // The panel may have been closed during the delay, and a hidden panel must not ask for a
        // confirmation.
        if (painel_->isVisible())
            emit painel_->confirmar();
    });
    // With the panel open the storage address is read into it; a read waits for its address's lookup.
    tela_.RegistraLeitura(ListBoxItemEnderecamento, painel_->EdEnderecamento,
                          [this] { return TimerEndereco->isActive(); });
}

// Drops an address lookup or a repeated confirmation that is still waiting for its delay. A lookup
// already handed to Executa is not affected.
void TPainelCompoeLote::StopTimers()
{
    TimerEndereco->stop();
    TimerConfirmarLote->stop();
}

bool TPainelCompoeLote::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A disabled unit field opens no lookup: its release falls through to the base class.
        if (w && w->isEnabled()) {
            if (w == ListBoxItemProduto || w == ListBoxItemControle || w == ListBoxItemUnidade) {
                toolkit::ExecutaTratador(&tela_, [this, w] { LinhaPainelClick(w); });
                return true;
            }
        }
    }
    // The quantity and address fields use this filter too, but have no case above, so their events
    // are handled by the base class.
    return TVariantePainelLote::eventFilter(watched, event);
}

void TPainelCompoeLote::LimpaComposicaoLote()
{
    // Written through escritas_, so ValidaPainel does not take each emptied field for a choice
    // that was cleared.
    for (QLineEdit* e : {EdDescrProd, painel_->EdControle, painel_->EdLote, painel_->EdQtde, painel_->EdUnidade,
                         painel_->EdEnderecamento})
        escritas_.Preenche(e, {}, {});
    // The date field cannot go through the line-edit loop. It falls back to today rather than to
    // an empty value, so an enabled date that nobody touches is stored as today.
    escritas_.Durante(EdDtVcto, [this] {
        EdDtVcto->setProperty("TagString", QString());
        EdDtVcto->setDate(QDate::currentDate());
    });
    painel_->QtdTotal->clear();
    painel_->QtdTotal->setProperty("TagString", QString());
    painel_->LbEnderecamentoDescrResumida->clear();
    LbIdPalletCodBarra->clear();
}

// Expects item_ to be loaded already: the row only becomes the tag, while the text comes from
// item_. Code 120 with description CAFE shows "120 - CAFE". The title is the pallet id for a
// pallet, otherwise the scanned barcode.
void TPainelCompoeLote::MostraProduto(const Linha& row)
{
    escritas_.Preenche(EdDescrProd, row.empty() ? std::string() : row.dump(),
                       q(item_.CODPROD + " - " + item_.DESCRPROD));
    LbIdPalletCodBarra->setText(q(EhPallet(item_.IDPALLET) ? item_.IDPALLET : item_.FCodbarra));
}

// FControle is shown in one of two fields, depending on TIPCONTEST: "N" and "S" put it in the
// control field, "L" in the lot field, and the other field is emptied. With any other value both
// fields stay as they are.
void TPainelCompoeLote::MostraControle(const Linha& row)
{
    const std::string& t = item_.TIPCONTEST;
    if (t == "N" || t == "S") {
        escritas_.Preenche(painel_->EdControle, row.empty() ? std::string() : row.dump(), q(item_.FControle));
        escritas_.Preenche(painel_->EdLote, {}, {});
    } else if (t == "L") {
        escritas_.Preenche(painel_->EdControle, {}, {});
        painel_->EdControle->setReadOnly(true);
        escritas_.Preenche(painel_->EdLote, row.empty() ? std::string() : row.dump(), q(item_.FControle));
        painel_->EdLote->setReadOnly(true);
    }
}

void TPainelCompoeLote::MostraUnidade(const Linha& row)
{
    escritas_.Preenche(painel_->EdUnidade, row.empty() ? std::string() : row.dump(), q(TextoUnidadeItem(row)));
}

void TPainelCompoeLote::AtualizaQtdTotal()
{
    // The namespace is needed: the member of the same name would otherwise hide the free function.
    // That function also receives item_, so the text shown and the item come from one calculation.
    painel_->MostraTotal(q(transfers::AtualizaQtdTotal(item_, s(painel_->EdQtde->text()))));
}

void TPainelCompoeLote::AplicaConfiguracao(const ConfiguracaoPainel& c)
{
    // Control and lot settings are optional; one without a value leaves its field and row as they
    // were.
    if (c.controle) {
        painel_->EdControle->setEnabled(*c.controle);
        ListBoxItemControle->setVisible(*c.controle);
    }
    if (c.lote) {
        painel_->EdLote->setEnabled(*c.lote);
        ListBoxItemLote->setVisible(*c.lote);
    }
    EdDtVcto->setEnabled(c.validade);
    LayCompoeLoteValidade->setVisible(c.validade);
    // Quantity and unit stay visible when disabled, unlike the validity and address rows, which
    // disappear.
    painel_->EdQtde->setEnabled(c.qtdeUnidade);
    painel_->EdUnidade->setEnabled(c.qtdeUnidade);
    ListBoxItemUnidade->setEnabled(c.qtdeUnidade);
    painel_->EdEnderecamento->setEnabled(c.endereco);
    ListBoxItemEnderecamento->setVisible(c.endereco);
}

// Starts again from an empty item for each scan. The loaders fill item_ by reference and return
// the row to show, so their order matters: control needs CODPROD, and unit and address need
// CODPROD and FControle.
void TPainelCompoeLote::CompoeLote(const TCabecalho& cabecalho)
{
    TDMConn& db = tela_.DMConn();
    item_ = TProdutoContado{};
    LimpaComposicaoLote();
    // MostraControle may have locked the lot field for an earlier item, so it is unlocked before
    // the new one is shown.
    painel_->EdLote->setReadOnly(false);
    painel_->EdControle->setReadOnly(true);
    MostraProduto(CarregaProdutoBipado(db, item_, {}, {}));
    MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
    MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
    CarregaEnderecoProduto(db, item_, item_.CODPROD, item_.FControle);
    const bool pallet = EhPallet(item_.IDPALLET);
    if (pallet) {
        // Both refusals return before the panel is configured and shown. item_ already holds the
        // refused label's data by then.
        switch (ChecaEtiqueta(db, v_, item_, cabecalho, tela_.Contexto().Operador().CodEmpPreferencial)) {
        case FimComposicao::EmpresaOperador:
            ui::ToastRecusa(tela_, QStringLiteral("Etiqueta não consta na empresa do operador!"));
            return;
        case FimComposicao::SemLocalAtrelado:
            tela_.Contexto().NovaMensagem().KelmShowmsg(&tela_.Contexto().Janela(), QStringLiteral("VALIDAÇÃO"),
                                                        QStringLiteral("Produto sem Local atrelado"), {mbOk},
                                                        {QStringLiteral("OK")}, {TMsgProc{}});
            return;
        case FimComposicao::Abre:
            break;
        }
        // A pallet takes its quantity from the label, not from typing. With QTDVOA 3 and
        // QUANTIDADE 12, the field shows 3 and the total shows 36 followed by DESCRVOLPADRAO.
        item_.FQtdContadaTela = item_.QTDVOA;
        item_.FQtdContada = item_.QTDVOA * item_.QUANTIDADE;
        escritas_.Preenche(painel_->EdQtde, {}, q(FormataQtd(item_.QTDVOA)));
        painel_->QtdTotal->setText(q(FormataQtd(item_.FQtdContada) + " " + item_.DESCRVOLPADRAO));
    } else {
        AtualizaQtdTotal();
    }
    // Done last, because it depends on the loaded TIPCONTEST and USALOTEDTVAL, and before show(),
    // so the panel appears with the right rows.
    AplicaConfiguracao(ConfiguraComposicaoLote(item_.TIPCONTEST, item_.USALOTEDTVAL, pallet, LerModoEnderecamento(db)));
    painel_->show();
    painel_->raise();
}

// Nothing is returned from the lookup here: it gets the field to fill, and the resulting text
// change leads to ValidaPainel. Control choices are narrowed by product, unit choices by product
// and control.
void TPainelCompoeLote::LinhaPainelClick(QWidget* linha)
{
    if (tela_.Ocupada() || !painel_->isVisible())
        return;
    const TBuscaAmbiente amb(tela_);
    if (linha == ListBoxItemProduto)
        TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, amb);
    else if (linha == ListBoxItemControle && painel_->EdControle->isEnabled())
        TFBuscaControle::ShowListaControle(LayBusca, painel_->EdControle, q(item_.CODPROD), amb);
    else if (linha == ListBoxItemUnidade && painel_->EdUnidade->isEnabled())
        TFBuscaUnid::ShowListaUnid(LayBusca, painel_->EdUnidade, q(item_.CODPROD), q(item_.FControle), amb);
}

void TPainelCompoeLote::ValidaPainel(QLineEdit* edit)
{
    // The Mostra methods called below write to these same fields; without this return their text
    // changes would start the reload again.
    if (escritas_.Em(edit))
        return;
    TDMConn& db = tela_.DMConn();
    const Linha tag = ui::Tag(edit);
    if (edit == EdDescrProd) {
        // An empty tag means that no row stands behind the text, so only the item's own value is
        // dropped and nothing is reloaded.
        if (tag.empty()) {
            item_.CODPROD.clear();
            item_.temProduto = false;
            return;
        }
        // A new product invalidates everything below it: control, then unit, then total. A new
        // control reloads unit and total, and a new unit only the total.
        MostraProduto(CarregaProdutoBipado(db, item_, TextoDaLinha(tag, "CODPROD"), {}));
        MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == painel_->EdControle) {
        if (tag.empty()) {
            item_.FControle.clear();
            return;
        }
        MostraControle(CarregaControle(db, item_, item_.CODPROD, TextoDaLinha(tag, "CONTROLE")));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == painel_->EdUnidade) {
        if (tag.empty()) {
            item_.CODVOL.clear();
            item_.temUnidade = false;
            return;
        }
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, TextoDaLinha(tag, "CODVOL")));
        AtualizaQtdTotal();
    }
}

void TPainelCompoeLote::Grava(TCabecalho& cabecalho)
{
    // Takes the quantity as it stands in the field at this moment. When the field is disabled,
    // item_ keeps the figures it already has, such as those read from a pallet label.
    if (painel_->EdQtde->isEnabled())
        AtualizaQtdTotal();
    // The date is stored as zero-padded year-month-day text, or as an empty string when the item
    // takes no validity.
    item_.FDtValidade =
        EdDtVcto->isEnabled() ? s(EdDtVcto->date().toString(QStringLiteral("yyyy-MM-dd"))) : std::string();
    // A refused item keeps the panel open with its values; the text reaches a plain message.
    Gravar(tela_.DMConn(), v_, cabecalho, item_);
    // Reached only if Gravar returns, so an exception from it leaves the panel open. Unlike the
    // back button, storing does not emit fechado().
    FecharTeclado(tela_.teclado);
    painel_->hide();
}

void TPainelCompoeLote::FechaComposicaoLote()
{
    FecharTeclado(tela_.teclado);
    painel_->hide();
    emit fechado();
}

// ---------------------------------------------------------------------------------------------------
// The storage address

void TPainelCompoeLote::EdEnderecamentoValidate()
{
    // Enter is ignored while the screen updates, while a scan is on its way and while a lookup is
    // already waiting, so pressing it twice does not restart the delay.
    if (tela_.Atualizando() || TimerCodBarras->isActive() || TimerEndereco->isActive())
        return;
    painel_->EdEnderecamento->clearFocus();
    FecharTeclado(tela_.teclado);
    if (!escritas_.Em(painel_->EdEnderecamento) && painel_->EdEnderecamento->isEnabled())
        TimerEndereco->start();
}

void TPainelCompoeLote::Atribui(const QString& codigo, bool confirma)
{
    // A busy screen drops the request without notice, so a caller that has to know must check
    // first, as ResolveDigitado does.
    if (tela_.Ocupada())
        return;
    TDMConn* db = &tela_.DMConn();
    const std::string code = s(codigo);
    // Carries the outcome from the second step to the last one. It is shared because both lambdas
    // outlive this function's locals.
    auto aceito = std::make_shared<bool>(false);
    tela_.Executa(
        [db, code, operador = tela_.Contexto().Operador().CodOperador](TTrabalho& t) {
            t.MarcaAtualizando();
            TConnWS* client = &t.Cliente();
            TEnderecoArmazem::GetArmazem(*db, *client, operador, code);
        },
        [this, code, aceito] {
            // Runs after GetArmazem has fetched the address and looks the code up through the
            // local connection, putting the result in item_.
            const auto descricao = AplicaEndereco(tela_.DMConn(), item_, code);
            if (!descricao) {
                endereco_->NaoEncontrado(code);
                // The emptied field also tells the last step that the address was not found.
                escritas_.Preenche(painel_->EdEnderecamento, {}, {});
                return;
            }
            endereco_->Resolve(code, *descricao);
            painel_->LbEnderecamentoDescrResumida->setText(q(*descricao));
            *aceito = true;
        },
        [this, confirma, aceito] {
            // A message already on display takes precedence: no focus change, no toast and no
            // confirmation.
            if (tela_.Contexto().Mensagem())
                return;
            if (painel_->EdEnderecamento->text().isEmpty()) {
                CustomSetFocus(painel_->EdEnderecamento, false);
                ui::ToastRecusa(tela_, QStringLiteral("Endereço não localizado!"));
                return;
            }
            // Confirmation is asked for only if the caller wanted it, the code was accepted and
            // the panel is still open. The timer lets this lookup end first.
            if (confirma && *aceito && painel_->isVisible())
                TimerConfirmarLote->start();
        },
        false, QStringLiteral("Aguarde..."));
}

bool TPainelCompoeLote::ResolveDigitado()
{
    QLineEdit* campo = painel_->EdEnderecamento;
    // The busy check matters here: Atribui would return without starting, yet the caller would be
    // told to wait for it.
    if (!painel_->isVisible() || !campo->isEnabled() || !ListBoxItemEnderecamento->isVisible() ||
        !endereco_->Pendente() || tela_.Ocupada())
        return false;
    // An Enter may have started the delay already; left running, it would look the same code up a
    // second time.
    TimerEndereco->stop();
    campo->clearFocus();
    FecharTeclado(tela_.teclado);
    Atribui(campo->text().trimmed(), true);
    return true;
}

// Skips the delay used for typed codes and does not confirm: the user still has to do that after
// picking an address.
void TPainelCompoeLote::SelecionaEndereco(const QString& codigo)
{
    escritas_.Preenche(painel_->EdEnderecamento, {}, codigo);
    Atribui(codigo);
}

}  // namespace transfers
