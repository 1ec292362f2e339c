#pragma once

// The orders page of a load (picking screen): the header band with the load and the list of its orders,
// with its "no order" label.

#include <QPixmap>
#include <QWidget>

#include "picking/ListasSeparacao.h"

class QLabel;
class QPushButton;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaPedidos : public QWidget {
public:
    // pedidos: the image of an order line.
    explicit TPaginaPedidos(const QPixmap& pedidos);

    QPushButton* BtVoltarPedidos = nullptr;
    QLabel* LbIdeOC = nullptr;
    listas::TListaLinhas* lvSeparaPed = nullptr;
    TModeloPedidos* modeloPedidos = nullptr;
    QLabel* LbPedidosDisponivelNaoLocalizado = nullptr;
};

}  // namespace picking
