#pragma once

// The first page of the inventory screen: the counts the server offers the operator, with the refresh
// and back buttons. The screen wires the buttons and the list.

#include <QWidget>

class QLabel;
class QPushButton;

namespace inventory {

class TListaInventario;

class TPaginaContagens : public QWidget {
public:
    TPaginaContagens();

    QPushButton* BtContagensDisponiveisVoltar = nullptr;
    QPushButton* BtAtualizarInventDisponivel = nullptr;
    TListaInventario* lvCTEDisponivel = nullptr;
    QLabel* LbCTEDisponivelNaoLocalizado = nullptr;
};

}  // namespace inventory
