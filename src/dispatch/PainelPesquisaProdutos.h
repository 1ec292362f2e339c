#pragma once

// The product search by name of the dispatch conference screen ("LayPesquisaProdutos"): an overlay with
// the name edit, its keyboard and search buttons, and the list of the products found. The screen runs the
// search; the panel shows it and says what was asked and which product was chosen.

#include <QObject>
#include <QString>

#include <vector>

#include "dispatch/ExpedicaoComum.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace dispatch {

class TListaExpedicao;

class TPainelPesquisaProdutos : public QObject {
    Q_OBJECT
public:
    // Builds the overlay on the screen, hidden; `filtro` watches the name edit (the screen's keyboard rules).
    TPainelPesquisaProdutos(QWidget* tela, QObject* filtro);

    QWidget* Painel() const { return LayPesquisaProdutos; }
    QLineEdit* Campo() const { return EdPesquisaConvenio; }
    // Shows the overlay empty, the focus on the name edit.
    void Abre();
    void Esconde();
    // The name typed, without blanks around it.
    QString Texto() const;
    // The list while a search runs, and its result.
    void Limpa();
    void Mostra(std::vector<Linha> linhas);
    // The row of a product found.
    const Linha& Produto(int row) const;

signals:
    void teclado();
    void pesquisar();
    void escolhido(int row);

private:
    QWidget* LayPesquisaProdutos = nullptr;
    QLineEdit* EdPesquisaConvenio = nullptr;
    TListaExpedicao* LvBuscaProduto = nullptr;
    QLabel* LbBuscaProdutoNaoLocalizado = nullptr;
};

}  // namespace dispatch
