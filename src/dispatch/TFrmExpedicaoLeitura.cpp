// The dispatch conference screen: scans, the compose-lot panel, recording, cuts and the product search.
#include "dispatch/TFrmExpedicao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/PainelCompoeLote.h"
#include "dispatch/PaginaVolume.h"
#include "dispatch/TFEtiquetaExpede1.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TelaComum.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "dispatch/TPDFPrint.h"
#include "shell/MenuScreens.h"
#include "shell/TagLinha.h"
#include "shell/BarraLeitura.h"
#include "shell/PesquisaProdutos.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"
#include "platform/AppError.h"
using namespace dispatch;
using namespace dispatch::ui;

// ---------------------------------------------------------------------------------------------------
// Scanning

void TFrmExpedicao::ProcessaCodigoBarras(const QString& ACodBarras, const std::string& AOrigem)
{
    // A blank or whitespace-only read is dropped here, before any server call.
    if (ACodBarras.trimmed().isEmpty())
        return;
    // A plain read passes no cut flag and product 0; the other callers of EnviarCodBarras can
    // supply both.
    EnviarCodBarras(s(ACodBarras.trimmed()), AOrigem, false, 0);
}

// The worker looks the code up through the server and the local database; the next step takes no
// result from it but reads the outcome back through the database, in RecusaDoScan and CompoeLote.
// ATipo is the origin of the scan and decides where the focus returns.
void TFrmExpedicao::EnviarCodBarras(const std::string& ACodBarras, const std::string& ATipo, bool AOcorrencia,
                                    int ACodprod)
{
    if (Ocupada() || !FListaSeparaProdutos_ || !FPedido_)
        return;
    TDMConn* db = &DMConn();
    // Key, code and operator are all copied into the worker, so it touches no screen state.
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    Executa(
        [db, lista, ACodBarras, ACodprod, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetExpedeCodBarras(*client, *db, operador, ACodBarras, ACodprod, lista.NUNOTA, lista.ORDEMCARGA);
        },
        [this, ATipo, AOcorrencia] {
            TDMConn& db = DMConn();
            // An engaged optional is a refusal and carries its text; the panel is then not
            // composed for this scan.
            if (const auto recusa = RecusaDoScan(db, FPedido_->chave, ATipo)) {
                Validacao(q(*recusa), [this, ATipo] {
                    if (LayCompoeLote->isVisible()) {
                        FocoNoPainel();
                        TimerConfirmarLote->start();
                    } else {
                        FocoNaOrigem(ATipo);
                    }
                });
                return;
            }
            // The search layer closes only once the code is accepted, so after a refusal the
            // operator still has it.
            pesquisa_->Fechar();
            CompoeLote(AOcorrencia, ATipo);
        },
        [this, ATipo] {
            // While a message is up the focus stays with it; moving it to a field would let the
            // next scan type behind the message.
            if (Contexto().Mensagem())
                return;
            if (LayCompoeLote->isVisible()) {
                FocoNoPainel();
                // Decided after the panel was filled, because the rule depends on the origin and
                // quantity that CompoeLote put in item_.
                ConfirmacaoAutomatica();
            } else {
                FocoNaOrigem(ATipo);
            }
        });
}

// Any origin other than the volume one falls back to the product page's scan field. A hidden field
// is left alone, as the page may have changed meanwhile.
void TFrmExpedicao::FocoNaOrigem(const std::string& origem)
{
    QLineEdit* edit = origem == kOrigemVolume ? volume_->Campo() : EdCodBarras;
    if (edit->isVisible())
        CustomSetFocus(edit, false);
}

void TFrmExpedicao::FocoNoPainel()
{
    lote_->Foco();
}

// Starting a running QTimer restarts its interval, so a new scan gets the full wait. The else
// branch matters too: it stops a countdown left by the previous item, which would confirm this one
// unasked.
void TFrmExpedicao::ConfirmacaoAutomatica()
{
    if (ConfirmaAutomatico(DMConn(), item_.origem, item_.QUANTIDADE))
        TimerConfirmarLote->start();
    else
        TimerConfirmarLote->stop();
}

// Empties the panel, builds item_ from the database, shows it and raises the panel over the page.
// If CompoeItem throws, the new item is neither displayed nor the panel shown.
void TFrmExpedicao::CompoeLote(bool corte, const std::string& origem)
{
    // While atualizando_ is true, EdLoteValidate returns at once, so clearing the fields from code
    // is not taken for a lot change by the operator.
    atualizando_ = true;
    lote_->Limpa();
    atualizando_ = false;
    item_ = CompoeItem(DMConn(), *FListaSeparaProdutos_, corte, origem, Contexto().Operador().CodOperador,
                       "Etiqueta já está Conferida!");
    MostraItemNoPainel();
    LayCompoeLote->show();
    LayCompoeLote->raise();
}

void TFrmExpedicao::MostraItemNoPainel()
{
    // Without the flag, writing the lot into its field could trigger EdLoteValidate and replace
    // the lot just composed.
    atualizando_ = true;
    lote_->Mostra(item_);
    atualizando_ = false;
}

// The timer stops first, so a pending automatic confirmation does not fire for a panel that is
// already closed.
void TFrmExpedicao::FechaComposicaoLote()
{
    TimerConfirmarLote->stop();
    LayCompoeLote->hide();
    atualizando_ = true;
    EdCodBarras->clear();
    atualizando_ = false;
    if (EdCodBarras->isVisible())
        CustomSetFocus(EdCodBarras, false);
}

// Opens the lot picker for the current item. It is given the panel's lot field, and EdLoteValidate
// later takes the chosen row from that field's TagString property.
void TFrmExpedicao::BtBuscaLoteSerieClick()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    // Removes a picker left from an earlier opening. Direct children are enough, since each takes
    // its own children along; deleteLater waits for the event loop, so a widget still handling a
    // signal is not destroyed under it.
    for (QWidget* w : LayBusca->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->deleteLater();
    const TBuscaAmbiente ambiente(*this);
    TFBuscaLoteDefVenda::ShowListaLoteDefVenda(LayBusca, lote_->Painel().EdLote, FListaSeparaProdutos_->ORDEMCARGA,
                                               FListaSeparaProdutos_->NUNOTA, q(item_.CODPROD),
                                               QStringLiteral("EXPEDICAO"), ambiente);
}

// Turns the picked row into the item's lot. LoteRequisitado has the last word, so the field is
// rewritten with its answer, which may differ from the picked text.
void TFrmExpedicao::EdLoteValidate()
{
    if (atualizando_ || !FListaSeparaProdutos_)
        return;
    const QString tag = lote_->Painel().EdLote->property("TagString").toString();
    // No picked row means no lot: the item's lot is cleared and the field is left as it is.
    if (tag.isEmpty()) {
        item_.CONTROLE.clear();
        return;
    }
    // Parsing with exceptions off yields a discarded value for malformed text; is_object() is then
    // false and an empty lot is passed on.
    const Linha linha = Linha::parse(s(tag), nullptr, false);
    item_.CONTROLE = LoteRequisitado(DMConn(), *FListaSeparaProdutos_, item_.CODPROD,
                                     linha.is_object() ? TextoDaLinha(linha, "CONTROLE") : std::string());
    // The flag keeps this setText from calling the validation again on its own result.
    atualizando_ = true;
    lote_->Painel().EdLote->setText(q(item_.CONTROLE));
    atualizando_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Confirmation and recording

void TFrmExpedicao::BeforeConfirmarLote()
{
    // The visibility test ignores a confirmation that arrives after the panel was closed, when
    // item_ may still hold the previous item.
    if (Ocupada() || !FPedido_ || !LayCompoeLote->isVisible())
        return;
    Divergencia d;
    try {
        // A failed check becomes a toast and ends here: nothing is recorded and the panel stays
        // open with its values.
        d = ValidaQuantidadeSolicitada(DMConn(), FPedido_->chave, item_);
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    if (!d.divergente) {
        ConfirmarLote(false);
        return;
    }
    // "Cancelar" records nothing, hides both panels and starts a reload of the list in view;
    // "Armazenar" records the item as a cut and has it sent right after.
    Pergunta(QStringLiteral("Divergência"), q(d.texto), {QStringLiteral("Cancelar"), QStringLiteral("Armazenar")},
             {[this] {
                  LayCompoeLote->hide();
                  LayCompoeLoteCorte->hide();
                  (FVOLUMECAIXA_ ? TimerListaVolumeCaixa : TimerListaProdutos)->start();
              },
              [this] {
                  // Must be set before ConfirmarLote, which copies item_ for the worker.
                  item_.corte = true;
                  toolkit::ExecutaTratador(this, [this] { ConfirmarLote(true); });
              }},
             false);
}

// Records item_ locally, then updates the start of the conference. With AEnviarArmazenagem the
// sending timer follows, otherwise the list reloads.
void TFrmExpedicao::ConfirmarLote(bool AEnviarArmazenagem)
{
    if (Ocupada() || !FPedido_ || !FListaSeparaProdutos_)
        return;
    // Stopped by hand as well as by timer expiry, so a manual confirmation is not followed by an
    // automatic one for the same item.
    TimerConfirmarLote->stop();
    TDMConn* db = &DMConn();
    const ChaveConferencia pedido = FPedido_->chave;
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    // 0 stands for an item conferred outside a volume.
    const int volume = FVOLUMECAIXA_ ? FVOLUMECAIXA_->FNuPallet : 0;
    const ItemExpedicao item = item_;
    Executa(
        [db, pedido, lista, volume, item, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            GravaItemExpedido(*db, pedido, item, volume);
            // Runs after the item is stored. It receives a way to create a client instead of a
            // ready one, so opening the connection is left to the call.
            AtualizaInicioExpedicao(*db, [&t] { return t.NovoCliente(); }, lista, operador);
        },
        [this, AEnviarArmazenagem] {
            LayCompoeLote->hide();
            LayCompoeLoteCorte->hide();
            if (AEnviarArmazenagem) {
                // Kept in its own field because item_ can be overwritten by another scan before
                // the timer fires.
                idPalletEnvio_ = item_.IDPALLET;
                TimerEnviaArmazenagem->start();
                return;
            }
            RecarregaAposGravar();
        },
        [this, origem = item.origem] {
            if (origem == kOrigemProduto)
                FVOLUMECAIXA_.reset();
        });
}

// The reset comes before the choice of timer: an item scanned on the product page always reloads
// the product list, while one scanned into a volume reloads that volume.
void TFrmExpedicao::RecarregaAposGravar()
{
    if (item_.origem == kOrigemProduto)
        FVOLUMECAIXA_.reset();
    (FVOLUMECAIXA_ ? TimerListaVolumeCaixa : TimerListaProdutos)->start();
}

// ---------------------------------------------------------------------------------------------------
// Cuts

void TFrmExpedicao::AbreCorte()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    TabControlExpDisponivel->setCurrentWidget(TbiCorte);
    CustomSetFocus(EdCodBarrasCorte, false);
}

void TFrmExpedicao::LeCodigoBarrasCorte(const QString& ACodBarras)
{
    // The field is emptied before the checks, so even an ignored read leaves it ready for the next
    // scan.
    atualizando_ = true;
    EdCodBarrasCorte->clear();
    atualizando_ = false;
    if (ACodBarras.trimmed().isEmpty() || Ocupada() || !FListaSeparaProdutos_)
        return;
    TDMConn* db = &DMConn();
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    Executa(
        [db, lista, codigo = s(ACodBarras.trimmed()), operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetCodBarrasCorte(*client, *db, operador, codigo, lista);
        },
        [this] {
            pesquisa_->Fechar();
            CompoeLoteCorte();
        },
        [this] {
            // With the cut panel open the focus is not pulled back to the scan field behind it.
            if (!LayCompoeLoteCorte->isVisible())
                CustomSetFocus(EdCodBarrasCorte, false);
        });
}

// Fills the cut panel from a freshly composed item. All fields are emptied first because lot and
// quantity are written only in some cases and would otherwise keep the previous item's values.
void TFrmExpedicao::CompoeLoteCorte()
{
    for (QLineEdit* e : {EdDescrProdCorte, EdControleCorte, EdQtdeCorte, EdUnidadeCorte, EdDtVctoCorte}) {
        atualizando_ = true;
        e->clear();
        atualizando_ = false;
    }
    // A cut records goods that will not leave: it never falls under the unit-volume rule of a scan.
    item_ = CompoeItem(DMConn(), *FListaSeparaProdutos_, true, std::string(), Contexto().Operador().CodOperador,
                       "Etiqueta já está separada!");
    const ItemExpedicao& it = item_;
    atualizando_ = true;
    EdDescrProdCorte->setText(q(it.DESCRPROD));
    if (it.TIPCONTEST == "N" || it.TIPCONTEST == "S" || it.usaControle())
        EdControleCorte->setText(q(it.CONTROLE));
    EdUnidadeCorte->setText(q(it.TextoUnidade()));
    EdUnidadeCorte->setCursorPosition(0);  // a unit longer than the field shows its start
    // A labelled item brings its own quantity: it is shown here and locked further down with the
    // unit. Without a label the field stays empty and open for typing.
    if (it.etiqueta())
        EdQtdeCorte->setText(q(Quantidade(it.QTDNEG)));
    atualizando_ = false;
    EdControleCorte->setEnabled(it.usaControle());
    ListBoxItemControleCorte->setVisible(it.usaControle());
    // Only items with "S" here take an expiry date; for the others the field is disabled and its
    // row hidden.
    const bool validade = it.USALOTEDTVAL == "S";
    EdDtVctoCorte->setEnabled(validade);
    LayCompoeLoteValidadeCorte->setVisible(validade);
    EdQtdeCorte->setEnabled(!it.etiqueta());
    EdUnidadeCorte->setEnabled(!it.etiqueta());
    LayCompoeLoteCorte->show();
    LayCompoeLoteCorte->raise();
}

// ---------------------------------------------------------------------------------------------------
// Product search by name

void TFrmExpedicao::BtPesquisaProdCodBarrasClick()
{
    if (Ocupada())
        return;
    pesquisa_->Abrir();
}

// Searches by name on the server, limited to the open load and order. Old results are cleared
// first, so they cannot be picked while the new search runs.
void TFrmExpedicao::PesquisaProdutos(const std::string& nome)
{
    if (Ocupada() || !FPedido_)
        return;
    pesquisa_->Limpa();
    // Filled on the worker and then moved into the search layer; both steps share the vector,
    // which outlives this call.
    auto linhas = std::make_shared<std::vector<Linha>>();
    const ChaveConferencia k = FPedido_->chave;
    Executa(
        [linhas, k, nome](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            *linhas = GetBuscaProdutos(*client, nome, k.ORDEMCARGA, k.NUNOTA);
        },
        [this, linhas] { pesquisa_->Mostra(std::move(*linhas)); });
}
