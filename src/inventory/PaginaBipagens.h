#pragma once

// The scans layer of the products page: the count's and the product's titles over the operator's scans
// of that product. The screen wires the back button and the list.

#include <QWidget>

class QLabel;
class QPushButton;

namespace inventory {

class TListaInventario;

class TPaginaBipagens : public QWidget {
public:
    TPaginaBipagens();

    QPushButton* BtVoltarBipagens = nullptr;
    QLabel* LbIDECteCab = nullptr;
    QLabel* LbIDECteIte = nullptr;
    TListaInventario* lvCteIteAnalitic = nullptr;
    QLabel* LbCteIteAnaliticNaoLocalizado = nullptr;
};

}  // namespace inventory
