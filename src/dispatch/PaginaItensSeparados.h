#pragma once

// The conferred-items page of the dispatch conference screen ("TbItensSeparados"): the work and the
// product in the header, the product's conferred items (outside volumes or in one volume). The screen
// reads and deletes the items; the page shows them and says which one was tapped.

#include <QObject>

#include <vector>

#include "dispatch/ExpedicaoComum.h"

class QLabel;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace dispatch {

class TPaginaItensSeparados : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaItensSeparados(QStackedWidget* abas, QObject* parent);

    QWidget* Pagina() const;
    // The two header lines: the work, and the product with its control.
    void Cabecalho(const QString& trabalho, const QString& produto);
    void Limpa();
    void Mostra(std::vector<Linha> linhas);
    const Linha& Item(int row) const;

signals:
    void voltar();
    void tocado(int row);

private:
    TPaginaLista* pagina_ = nullptr;
    QLabel* LbIdeNunotaOcLocItensBipados = nullptr;
    QLabel* LbIdePRODItensBipados = nullptr;
};

}  // namespace dispatch
