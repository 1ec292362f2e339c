#pragma once

// The picked-items page of a product ("TbItensSeparados"): the pick and the product in the header band,
// and the product's picks or cuts. The screen reads and deletes the items; the page shows them and says
// which one was tapped.

#include <QObject>
#include <QString>

#include <vector>

#include "picking/ListaItensSeparados.h"

class QLabel;
class QStackedWidget;
class QWidget;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaItensSeparados : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    explicit TPaginaItensSeparados(QStackedWidget* abas);

    QWidget* Pagina() const { return pagina_; }
    // The two header lines: the pick, and the product with its control.
    void Cabecalho(const QString& pedido, const QString& produto);
    void Limpa();
    void Mostra(std::vector<TModeloItensSeparados::Item> itens);
    const TModeloItensSeparados::Item& Item(int row) const;

signals:
    void voltar();
    void tocado(int row);

private:
    QWidget* pagina_ = nullptr;
    QLabel* LbIdeNunotaOcLocItensBipados = nullptr;
    QLabel* LbIdePRODItensBipados = nullptr;
    listas::TListaLinhas* lvSeparaItensSeparados = nullptr;
    TModeloItensSeparados* modeloItensSeparados = nullptr;
    QLabel* LbProdutosSeparadosNaoLocalizado = nullptr;
};

}  // namespace picking
