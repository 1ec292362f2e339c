#pragma once

// The product list of a pick: the header band with the pick and its partner, the scan bar and the list
// of the products with its "nothing found" label. The screen lays its panels over this page.

#include <QWidget>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListasSeparacao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBarraLeitura;
class TTelaOperacao;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaProduto : public QWidget {
public:
    TPaginaProduto(TTelaOperacao& tela, const DefinicaoSeparacao& def);

    QPushButton* BtVoltarProdutos = nullptr;
    QLabel* LbIdePEDIDOouOC = nullptr;
    QLabel* LbIdeParceiro = nullptr;
    // The scan bar: keyboard, field, send, the camera of the picking screen (hidden until the screen shows
    // it) and the product search.
    TBarraLeitura* LayCodBarras = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    listas::TListaLinhas* lvSeparaProdutos = nullptr;
    TModeloProdutos* modeloProdutos = nullptr;
    QLabel* LbCteIteSintNaoLocalizado = nullptr;
};

}  // namespace picking
