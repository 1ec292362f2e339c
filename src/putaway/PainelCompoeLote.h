#pragma once

// The compose panel of the put-away screen, laid over its main page: what the scanned label holds
// (product, control, partner, note and item, quantity and unit), where the pallet stands, and the
// storage address to put it away at.

#include "shell/PainelLote.h"

#include "putaway/Armazenagem.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TTelaOperacao;

namespace putaway {

// The put-away variant of the compose-lot panel: the partner, the order and item, the address to store at.
TPainelLote::Opcoes OpcoesCompoeLote();

class TPainelCompoeLote : public TVariantePainelLote {
    Q_OBJECT
public:
    // The screen gives the quantity field and the keyboard taps of its fields.
    TPainelCompoeLote(QWidget* parent, TTelaOperacao& tela);

    // Empties every field and its tag, and the suggested address.
    void Limpa();
    // Shows the scan: emptied first, then every row and field as the scan says.
    void Mostra(const TLeituraArmazenagem& l);

    // The rows of the shell panel under the names of this screen.
    QPushButton* BtCompoeloteVoltar = nullptr;
    QLabel* LbIDPallet = nullptr;
    QLabel* LBEnderecoAtual = nullptr;
    // The address the server suggests, above the address field ("Sugestão: " and the address).
    QLabel* LbEnderecoSugerido = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QWidget* ListBoxItemParceiro = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QPushButton* BtConfirmarLote = nullptr;
};

}  // namespace putaway
