#pragma once

// The address page of the compose-lot panel: the header band "ENDEREÇOS" with the product, and the list
// of the docks (picking) or of the suggested addresses (requisitions), with its "none available" label.

#include <QWidget>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListasLeitura.h"

class QLabel;
class QPushButton;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaEnderecos : public QWidget {
public:
    explicit TPaginaEnderecos(const DefinicaoSeparacao& def);

    QPushButton* BtVoltarProdxEnd = nullptr;
    QLabel* LbEndxProdDescrProd = nullptr;
    listas::TListaLinhas* lvEnderecos = nullptr;
    TModeloEnderecos* modeloEnderecos = nullptr;
    QLabel* LbENDNaoLocalizado = nullptr;
};

}  // namespace picking
