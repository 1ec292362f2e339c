#pragma once

// The compose-lot panel laid over the product page: its header (back, the scanned code, the cut warning)
// and its rows (product, control, partner, lot with its picker, quantity and unit with the order box,
// validity and total, the address with its list button and description, CONFIRMAR). The panel is the
// widget "LayCompoeLote"; the screen fills the rows, shows or hides them and wires the controls.

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace picking {

class TPainelCompoeLote : public QWidget {
public:
    TPainelCompoeLote();

    QFrame* RecCompoeLoteHeader = nullptr;
    QPushButton* BtVoltarCompoeLote = nullptr;
    QLabel* LbIdPallet = nullptr;
    QLabel* BtCompoeloteAdvertencia = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QWidget* ListBoxItemParceiro = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QWidget* RecPedidoxItem = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QLineEdit* EdProduto = nullptr;
    QLineEdit* EdControle = nullptr;
    QLineEdit* EdParceiro = nullptr;
    QLineEdit* EdLote = nullptr;
    QLineEdit* EdQtde = nullptr;
    QLineEdit* EdUnidade = nullptr;
    QLineEdit* EdDtVcto = nullptr;
    QLineEdit* EdEnderecamento = nullptr;
    QLabel* LbPedidoxItem = nullptr;
    QLabel* QtdTotal = nullptr;
    QLabel* LbEnderecamentoDescrResumida = nullptr;
    QPushButton* BtBuscaLoteSerie = nullptr;
    QPushButton* BtBuscarEnderecos = nullptr;  // "BtBuscarEndereços"
    QPushButton* BtConfirmarLote = nullptr;
};

}  // namespace picking
