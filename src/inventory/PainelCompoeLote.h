#pragma once

// The entry panel of a scan (layer LayCompoeLote of the products page): the product, control, lot,
// quantity and unit, expiry, address and the label's load and pallet, and CONFIRMAR. The panel shows
// what the scan service prepared (TPainel); the screen wires the fields to the entry and confirms.

#include "shell/PainelLote.h"

#include "inventory/InventarioBipagem.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TTelaOperacao;

namespace inventory {

// The inventory variant of the compose-lot panel: the lot picked, the validity on a calendar.
TPainelLote::Opcoes OpcoesCompoeLote();

class TPainelCompoeLote : public TVariantePainelLote {
public:
    explicit TPainelCompoeLote(TTelaOperacao& tela);

    // Shows the prepared entry: texts, the rows it needs and what may be edited; the quantity field takes
    // that many decimals. The fields' edit signals see Atualizando() while the panel fills them.
    void Mostra(const TPainel& p, bool enderecamento, int casasDecimais);
    bool Atualizando() const { return atualizando_; }

    // The rows of the shell panel under the names of this screen.
    QPushButton* BtCompoeLoteVoltar = nullptr;
    QLabel* LbIdPalletCodBarra = nullptr;
    QLineEdit* EdDescrProd = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QDateEdit* EdDtVcto = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QWidget* ListBoxItemIDPALLET = nullptr;
    QLabel* LbIdPallet = nullptr;
    QLineEdit* EdOrdemCarga = nullptr;
    QLineEdit* EdPallet = nullptr;
    QPushButton* BtConfirmarLote = nullptr;

private:
    TTelaOperacao& tela_;
    bool atualizando_ = false;
};

}  // namespace inventory
