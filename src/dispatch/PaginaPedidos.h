#pragma once

// The orders page of the dispatch conference screen ("TbPedido"): the orders of one load, read from the
// downloaded work list. The screen reads them and opens the chosen one; the page shows them and says
// which one was tapped.

#include <QObject>

#include <vector>

#include "dispatch/ExpedicaoComum.h"

class QLabel;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace dispatch {

class TPaginaPedidos : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaPedidos(QStackedWidget* abas, QObject* parent);

    QWidget* Pagina() const;
    // The load under the title ("ORDEM CARGA: " and its number).
    void Carga(int ordemCarga);
    void Limpa();
    void Mostra(std::vector<Linha> linhas);
    const Linha& Pedido(int row) const;

signals:
    void voltar();
    void tocado(int row);

private:
    TPaginaLista* pagina_ = nullptr;
    QLabel* LbIdeOC = nullptr;
};

}  // namespace dispatch
