/*
 * Fills two variants of the shared lot panel, one for a read item and one for a cut. Each
 * constructor hands an options record to the base, and everything afterwards goes through painel_.
 * Mostra copies an ItemExpedicao into the edits and then decides which rows show and which edits
 * accept typing. It leaves the validity date alone, and the quantity too for an item without a
 * label, so Limpa has to come before Mostra if the previous item's values must not remain.
 */
#include "dispatch/PainelCompoeLote.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/Conversions.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "shell/PainelLote.h"
#include "toolkit/KelmUtils.h"

using namespace dispatch::ui;

namespace dispatch {

TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    o.linhas = painellote::Produto | painellote::Parceiro | painellote::Controle | painellote::Lote |
               painellote::BuscaLote | painellote::PedidoItem | painellote::Quantidade | painellote::Validade;
    o.camada = true;
    o.nomeAdvertencia = "BtCompoeloteAdvertencia";
    o.nomeLinhaProduto = "ListBoxItemProduto1";
    o.parceiroAntesDoControle = true;
    return o;
}

TPainelLote::Opcoes OpcoesCompoeLoteCorte()
{
    // Limpa and Mostra of the cut variant touch just the edits that belong to these rows, so a row
    // added here needs handling in both. The separate Corte object names keep findChild and style
    // sheets from confusing this panel with the other variant.
    TPainelLote::Opcoes o;
    o.linhas = painellote::Produto | painellote::Controle | painellote::Quantidade | painellote::Validade;
    o.camada = true;
    o.nome = "LayCompoeLoteCorte";
    o.nomeCabecalho = "RecCompoeLoteCorteHeader";
    o.nomeVoltar = "BtVoltarCompoeLoteCorte";
    o.nomeTitulo = "LbTituloCompoeCorte";
    o.titulo = QStringLiteral("CORTE");
    o.nomeLinhaProduto = "ListBoxItemProdutoCorte";
    o.nomeProduto = "EdDescrProdCorte";
    o.nomeLinhaControle = "ListBoxItemControleCorte";
    o.nomeControle = "EdControleCorte";
    o.nomeLinhaQtde = "ListBoxItemQtdeCorte";
    o.nomeQtde = "EdQtdeCorte";
    o.nomeUnidade = "EdUnidadeCorte";
    o.nomeLinhaValidade = "LayCompoeLoteValidadeCorte";
    o.nomeValidade = "EdDtVctoCorte";
    o.nomeConfirmar = "BtConfirmarLoteCorte";
    return o;
}

TPainelCompoeLote::TPainelCompoeLote(QWidget* tela) : TVariantePainelLote(tela, OpcoesCompoeLote()) {}

TPainelCompoeLoteCorte::TPainelCompoeLoteCorte(QWidget* tela) : TVariantePainelLote(tela, OpcoesCompoeLoteCorte())
{
    // Set once here, since this variant's Mostra does not touch the cut marking, while
    // TPainelCompoeLote::Mostra sets it again for each item.
    painel_->MostraCorte(true);
}

void TPainelCompoeLote::Limpa() { painel_->LimpaCampos(); }

void TPainelCompoeLote::Mostra(const ItemExpedicao& it)
{
    TPainelLote& p = *painel_;
    QLineEdit* EdProduto = p.EdProduto;
    QLineEdit* EdParceiro = p.EdParceiro;
    QWidget* ListBoxItemParceiro = p.LinhaParceiro;
    QWidget* RecPedidoxItem = p.RecPedidoxItem;
    QLabel* LbPedidoxItem = p.LbPedidoxItem;
    QLineEdit* EdControle = p.EdControle;
    QWidget* ListBoxItemControle = p.LinhaControle;
    QLineEdit* EdLote = p.EdLote;
    QWidget* ListBoxItemLote = p.LinhaLote;
    QLineEdit* EdUnidade = p.EdUnidade;
    QLineEdit* EdQtde = p.EdQtde;
    QLineEdit* EdDtVcto = p.EdDtVctoTexto;
    QWidget* LayCompoeLoteValidade = p.LinhaValidade;
    QLabel* LbIdPallet = p.Titulo;
    defineTag(EdProduto, it.linha);
    EdProduto->setText(q(it.DESCRPROD));
    // A name made of blanks counts as no partner: tag and text are emptied and the row is hidden,
    // so nothing of the previous item's partner stays behind.
    const bool parceiro = !TrimBlanks(it.RAZAOSOCIAL).empty();
    defineTag(EdParceiro, parceiro ? it.linha : Linha::object());
    EdParceiro->setText(parceiro ? q(it.RAZAOSOCIAL) : QString());
    ListBoxItemParceiro->setVisible(parceiro);
    // NUNOTA 0 means there is no order to show. With NUNOTA 1520 and SEQUENCIAORIG 3 the label
    // reads "1520 / 3".
    RecPedidoxItem->setVisible(it.NUNOTA != 0);
    LbPedidoxItem->setText(it.NUNOTA != 0
                               ? QString::number(it.NUNOTA) + QStringLiteral(" / ") + QString::number(it.SEQUENCIAORIG)
                               : QString());
    // CONTROLE can go to either edit or to both. "N" without a lot fills EdControle, "N" with a
    // lot fills both, and "C" fills EdLote. Which of them the user sees is settled further down.
    const bool controlePorLinha = it.TIPCONTEST == "N" || it.TIPCONTEST == "S";
    if (controlePorLinha) {
        defineTag(EdControle, it.linha);
        EdControle->setText(q(it.CONTROLE));
    }
    if (it.usaLote() || !controlePorLinha) {
        // A proposed lot carries its own row as the tag; otherwise the lot edit shares the item's
        // row.
        defineTag(EdLote, it.loteProposto ? it.linhaLote : it.linha);
        EdLote->setText(q(it.CONTROLE));
    }
    p.BtBuscaLoteSerie->setEnabled(it.usaLote() && it.loteProposto);
    defineTag(EdUnidade, it.linhaUnidade);
    EdUnidade->setText(q(it.TextoUnidade()));
    EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
    // A label brings its own quantity, and the edit is locked below. Without a label the edit
    // keeps what it holds, ready for typing.
    if (it.etiqueta())
        EdQtde->setText(q(Quantidade(it.QTDNEG)));
    // The barcode takes precedence over the pallet id; when neither passes TemEtiqueta the title
    // keeps its present text.
    LbIdPallet->setText(TemEtiqueta(it.CODBARRA)   ? q(it.CODBARRA)
                        : TemEtiqueta(it.IDPALLET) ? q(it.IDPALLET)
                                                   : LbIdPallet->text());

    // The order of the tests decides: an item that uses both control and lot gets the control row.
    // The first three branches never show both rows together, and an item that matches none of
    // them leaves rows and edits as they stood.
    if (it.usaControle()) {
        EdLote->setEnabled(false);
        ListBoxItemLote->hide();
        EdControle->setEnabled(true);
        ListBoxItemControle->show();
    } else if (it.usaLote()) {
        EdLote->setEnabled(true);
        ListBoxItemLote->show();
        EdControle->setEnabled(false);
        ListBoxItemControle->hide();
    } else if (it.TIPCONTEST == "N" || it.TIPCONTEST == "O" || it.TIPCONTEST == "C") {
        EdLote->setEnabled(false);
        EdControle->setEnabled(false);
        ListBoxItemLote->hide();
        ListBoxItemControle->hide();
    }
    const bool validade = it.USALOTEDTVAL == "S";
    EdDtVcto->setEnabled(validade);
    LayCompoeLoteValidade->setVisible(validade);
    EdQtde->setEnabled(!it.etiqueta());
    EdUnidade->setEnabled(!it.etiqueta());
    p.MostraCorte(it.corte);
}

// isVisible() is true only when the parents are visible too, so the panel must be on screen before
// this call or no edit takes the focus. With a lot filled in and an empty, unlocked quantity, the
// focus goes to the quantity.
void TPainelCompoeLote::Foco()
{
    for (QLineEdit* e : {painel_->EdLote, painel_->EdQtde})
        if (e->isVisible() && e->isEnabled() && e->text().isEmpty()) {
            CustomSetFocus(e, false);
            return;
        }
}

// Clears texts only; which rows show and which edits are enabled stays as the last Mostra left it.
void TPainelCompoeLoteCorte::Limpa()
{
    TPainelLote& p = *painel_;
    for (QLineEdit* e : {p.EdProduto, p.EdControle, p.EdQtde, p.EdUnidade, p.EdDtVctoTexto})
        e->clear();
}

void TPainelCompoeLoteCorte::Mostra(const ItemExpedicao& it)
{
    TPainelLote& p = *painel_;
    p.EdProduto->setText(q(it.DESCRPROD));
    // The text may be set while its row stays hidden: "N" without control fills EdControle, but
    // the row's visibility below depends on usaControle() alone.
    if (it.TIPCONTEST == "N" || it.TIPCONTEST == "S" || it.usaControle())
        p.EdControle->setText(q(it.CONTROLE));
    p.EdUnidade->setText(q(it.TextoUnidade()));
    p.EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
    if (it.etiqueta())
        p.EdQtde->setText(q(Quantidade(it.QTDNEG)));
    p.EdControle->setEnabled(it.usaControle());
    p.LinhaControle->setVisible(it.usaControle());
    const bool validade = it.USALOTEDTVAL == "S";
    p.EdDtVctoTexto->setEnabled(validade);
    p.LinhaValidade->setVisible(validade);
    p.EdQtde->setEnabled(!it.etiqueta());
    p.EdUnidade->setEnabled(!it.etiqueta());
}

}  // namespace dispatch
