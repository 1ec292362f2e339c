#pragma once

// The orders page of the dispatch conference screen ("TbPedido"): the orders of one load, read from the
// downloaded work list. The screen reads them and opens the chosen one; the page shows them and says
// which one was tapped.

#include "dispatch/PaginaLista.h"

namespace dispatch {

class TPaginaPedidos : public TPaginaLista {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaPedidos(QStackedWidget* abas, QObject* parent);

    // The load under the title ("ORDEM CARGA: " and its number).
    void Carga(int ordemCarga);
    const Linha& Pedido(int row) const { return Item(row); }
};

}  // namespace dispatch
