#pragma once

// The product search laid over the product page: header "PESQUISA DE PRODUTOS" with its back button, the
// search field (typed in upper case, with its clear button) and the list of the products found, with its
// "nothing found" label. The panel is the widget "LayPesquisaProdutos"; the screen wires it.

#include <QWidget>

#include "picking/ListasLeitura.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPainelPesquisaProdutos : public QWidget {
public:
    TPainelPesquisaProdutos();

    QPushButton* BtPesquisaProdutosVoltar = nullptr;
    QLineEdit* EdPesquisaConvenio = nullptr;
    listas::TListaLinhas* LvBuscaProduto = nullptr;
    TModeloBuscaProdutos* modeloBuscaProdutos = nullptr;
    QLabel* LbPesquisaProdutoNaoLocalizado = nullptr;
};

}  // namespace picking
