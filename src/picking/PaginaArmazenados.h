#pragma once

// The stored pallets page of a product: the header band "ENDEREÇOS" and the list of the pallets.

#include <QWidget>

#include "picking/ListasSeparacao.h"

class QPushButton;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaArmazenados : public QWidget {
public:
    TPaginaArmazenados();

    QPushButton* BtVoltarItensArmazenados = nullptr;
    listas::TListaLinhas* LvInfoProdArmazenados = nullptr;
    TModeloArmazenados* modeloArmazenados = nullptr;
};

}  // namespace picking
