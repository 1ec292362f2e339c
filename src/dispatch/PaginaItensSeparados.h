#pragma once

// The conferred-items page of the dispatch conference screen ("TbItensSeparados"): the work and the
// product in the header, the product's conferred items (outside volumes or in one volume). The screen
// reads and deletes the items; the page shows them and says which one was tapped.

#include "dispatch/PaginaLista.h"

namespace dispatch {

class TPaginaItensSeparados : public TPaginaLista {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaItensSeparados(QStackedWidget* abas, QObject* parent);

    // The two header lines: the work, and the product with its control.
    void Cabecalho(const QString& trabalho, const QString& produto);
};

}  // namespace dispatch
