#pragma once

// The compose-lot panel of the picking and requisition screens with its confirmation: laid over the
// product page after a scan, it shows the item the lookup found (product, control, partner, lot, order
// and item, quantity and unit, validity, total), reacts to its fields and lookups and confirms the item on
// the screen's worker, once per composed item. The rules are the services' (LeituraSeparacao,
// ConfirmaSeparacao); the panel's address (grouped mode) is the addresses' (TEnderecosSeparacao).

#include <QObject>

#include <optional>

#include "picking/DefinicaoSeparacao.h"
#include "picking/LeituraSeparacao.h"
#include "picking/ListaSepara.h"

class QStackedWidget;
class QTimer;
class TPainelLote;
class TTelaOperacao;

namespace picking {
class TPaginaProduto;
namespace ui {
class TPainelCompoeLote;
}

class TLoteSeparacao : public QObject {
    Q_OBJECT
public:
    // Built hidden over the product page of `abas`; `pick` is the screen's open pick and `localizacao`
    // its load's dock, both read when an item is composed; the panel's lookups open on `busca`.
    TLoteSeparacao(TTelaOperacao& tela, const DefinicaoSeparacao& def, const std::optional<TPedido>& pick,
                   const std::optional<TOcNunotaLocalizacao>& localizacao, QStackedWidget* abas,
                   TPaginaProduto& produto, QWidget* busca);
    ~TLoteSeparacao() override;

    TPainelLote& Painel() const;
    ui::TPainelCompoeLote& Composicao() const { return *compoeLote_; }
    // The item being composed; its address is written by the panel's address lookup.
    TItemSeparacao& Item() { return FItem; }
    // The automatic confirmation: it emits confirmar at its end.
    QTimer* Timer() const { return TimerConfirmarLote; }

    // Prepares and shows the panel for the first row of the lookup (in the cut mode or not).
    void Compoe(bool AOcorrencia);
    // The panel hidden without an item and without the address's description.
    void Esconde();
    // Back from the panel to the product list: emptied and hidden, the focus on the barcode field.
    void Volta();
    // The first field still to fill takes the focus (the barcode field while the panel is hidden).
    void FocaPrimeiroCampo();
    // Records and sends the composed item on the screen's worker: once per composed item.
    void Confirma();

signals:
    // The confirm button, or the automatic confirmation at its end while the screen is open.
    void confirmar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConfiguraComposicaoLote();
    void AtualizaQtdTotal();
    void MostraLote();
    void EdLoteValidate();
    void EdQtdeValidate();
    void EdUnidadeValidate();
    void EdUnidadeClick();
    void BtBuscaLoteSerieClick();

    TTelaOperacao& tela_;
    const DefinicaoSeparacao& def_;
    const std::optional<TPedido>& FListaSeparaProdutos;
    const std::optional<TOcNunotaLocalizacao>& FOcNunotaLocalizacao;
    QStackedWidget* TbcSeparacao;
    TPaginaProduto& produto_;
    // Where the panel's lookups open, over the whole screen.
    QWidget* LayBusca;
    ui::TPainelCompoeLote* compoeLote_ = nullptr;
    TItemSeparacao FItem;      // the item being composed
    bool FItemPronto = false;  // the panel holds an item not yet confirmed
    QTimer* TimerConfirmarLote = nullptr;
};

}  // namespace picking
