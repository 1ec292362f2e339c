#pragma once

// The products layer of the inventory screen: the header (the count's title and the barcode field, or
// the product search), the location and recount filter buttons, the counted products of the count and
// the floating menu button. The screen wires the controls.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TBarraLeitura;
class TTelaOperacao;

namespace inventory {

class TListaInventario;

class TPaginaProdutos : public QWidget {
public:
    explicit TPaginaProdutos(TTelaOperacao& tela);

    // Header.
    QStackedWidget* TabControlHeaderProdutos = nullptr;
    QWidget* TabItemCodBarras = nullptr;
    QLabel* LbIDECte = nullptr;
    QPushButton* BtVoltarProdutos = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    TBarraLeitura* RecCodBarras = nullptr;  // the scan bar: keyboard, field, send
    QLineEdit* EdCodBarras = nullptr;
    QWidget* TabItemPesquisaCodBarras = nullptr;
    QPushButton* BtPesquisarVoltar = nullptr;
    QPushButton* BtOrdenar = nullptr;
    QLineEdit* EdPesquisaProdutos = nullptr;
    QPushButton* ClearEdPesquisaProdutos = nullptr;
    // Filters.
    QPushButton* BtFiltrarLOCALIZACAO = nullptr;
    QPushButton* BtFiltrarRECONTAR = nullptr;
    QLabel* LbFiltrarBtFiltrarLOCALIZACAO = nullptr;
    QLabel* LbFiltrarBtFiltrarRECONTAR = nullptr;
    // Products and menu.
    TListaInventario* lvCTEIteSint = nullptr;
    QLabel* LbCteIteSintNaoLocalizado = nullptr;
    QWidget* layout_menu = nullptr;
    QPushButton* BtMenu = nullptr;

private:
    void BuildCodBarras(TTelaOperacao& tela);
    void BuildPesquisa();
    void BuildFiltros(QWidget* filtros);
};

}  // namespace inventory
