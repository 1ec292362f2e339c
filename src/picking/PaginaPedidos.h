#pragma once

// The orders page of a load (picking screen): the header band with the load and the list of its orders,
// with its "no order" label. The page shows them and says which was tapped.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <vector>

#include "picking/ListasSeparacao.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaPedidos : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack. pedidos: the image of an order line.
    TPaginaPedidos(QStackedWidget* abas, const QPixmap& pedidos);

    QWidget* Pagina() const { return pagina_; }
    // The load in the header band.
    void Titulo(const QString& texto);
    void Limpa();
    void Mostra(std::vector<TModeloPedidos::Item> itens);
    const TModeloPedidos::Item& Item(int row) const;

signals:
    void voltar();
    void tocado(int row);

private:
    QWidget* pagina_ = nullptr;
    QPushButton* BtVoltarPedidos = nullptr;
    QLabel* LbIdeOC = nullptr;
    listas::TListaLinhas* lvSeparaPed = nullptr;
    TModeloPedidos* modeloPedidos = nullptr;
    QLabel* LbPedidosDisponivelNaoLocalizado = nullptr;
};

}  // namespace picking
