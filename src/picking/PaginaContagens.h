#pragma once

// The work-list page of the picking and requisition screens: the header band (back, title, refresh), the
// search row (keyboard, search field, its clear button, search button) and the list of the work, with its
// "nothing available" label. The screen wires the controls to its steps.

#include <QPixmap>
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

class TPaginaContagens : public QWidget {
public:
    // caminhao and pedidos: the images of load and order lines.
    TPaginaContagens(const DefinicaoSeparacao& def, const QPixmap& caminhao, const QPixmap& pedidos);

    QPushButton* BtVoltarContagensDisponiveis = nullptr;
    QPushButton* BtAtualizar = nullptr;  // named after the screen's refresh button
    QLabel* lbCtgDispHeader1 = nullptr;
    QPushButton* BtTecladoPedidosOC = nullptr;
    QLineEdit* EdBuscaOCPedidoDisponivel = nullptr;
    QPushButton* ClearEditButton1 = nullptr;
    QPushButton* BtEnviarPedidosOC = nullptr;
    listas::TListaLinhas* lvOCPedidoDisponivel = nullptr;
    TModeloSepara* modeloSepara = nullptr;
    QLabel* LbOCSeparaDisponivelNaoLocalizado = nullptr;
};

}  // namespace picking
