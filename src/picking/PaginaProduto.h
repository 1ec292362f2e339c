#pragma once

// The product list of a pick: the header band with the pick and its partner, the barcode row (keyboard,
// barcode field, the camera button of the picking screen, send and product-search buttons) and the list
// of the products with its "nothing found" label. The screen lays its panels over this page.

#include <QWidget>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListasSeparacao.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaProduto : public QWidget {
public:
    explicit TPaginaProduto(const DefinicaoSeparacao& def);

    QPushButton* BtVoltarProdutos = nullptr;
    QLabel* LbIdePEDIDOouOC = nullptr;
    QLabel* LbIdeParceiro = nullptr;
    QPushButton* BtTecladoCodBarras = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    QPushButton* BtCameraCodBarras = nullptr;  // picking screen only (hidden until the screen shows it)
    QPushButton* BtEnviarCodBarras = nullptr;
    QPushButton* BtPesquisaProdCodBarras = nullptr;
    listas::TListaLinhas* lvSeparaProdutos = nullptr;
    TModeloProdutos* modeloProdutos = nullptr;
    QLabel* LbCteIteSintNaoLocalizado = nullptr;
};

}  // namespace picking
