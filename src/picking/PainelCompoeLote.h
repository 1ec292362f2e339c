#pragma once

// The compose-lot panel of the picking and requisition screens, laid over the product page after a scan:
// the product, control, partner, lot, order and item, quantity and unit, validity, total and the address
// to pick from, with the cut warning in its header. The screen fills it, shows its rows per item and
// reacts to its fields, reaching them through Painel().

#include "shell/PainelLote.h"

class TEnderecoResolvido;

namespace picking::ui {

// The variant of the compose-lot panel of picking and requisitions: laid over the page, with the cut
// warning, the partner, the order and item and the address to pick from.
TPainelLote::Opcoes OpcoesCompoeLote();

// That variant, its quantity taking digits only and its address written in capitals.
class TPainelCompoeLote : public TVariantePainelLote {
    Q_OBJECT
public:
    TPainelCompoeLote();

    // The panel's address as its lookup answered it (grouped mode).
    TEnderecoResolvido* Endereco() const { return endereco_; }
    // Every field empty and untagged, the total and the address's description too.
    void Limpa();

private:
    TEnderecoResolvido* endereco_ = nullptr;
};

}  // namespace picking::ui
