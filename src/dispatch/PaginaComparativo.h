#pragma once

// The comparison page of the dispatch conference screen ("TbComparativo"): the title of the work, the
// requested rows against the conferred ones in two sections, and the page's own FINALIZAR. The screen
// reads the comparison and decides whether FINALIZAR shows; the page shows it and says what was tapped.

#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/PaginaLista.h"

class QPushButton;

namespace dispatch {

class TPaginaComparativo : public TPaginaLista {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaComparativo(QStackedWidget* abas, QObject* parent);

    // The page while the comparison is read: an empty list, FINALIZAR hidden.
    void Limpa();
    // The title, then the "SOLICITADOS" section and the "NÃO SOLICITADOS" one, each only when it has rows.
    void Mostra(const QString& titulo, const Comparativo& comparativo);
    // After the read: the empty text when nothing was compared, FINALIZAR as the screen says.
    void Conclui(bool finalizar);

signals:
    void finalizar();

private:
    QPushButton* BtFinalizarComparativo = nullptr;
};

}  // namespace dispatch
