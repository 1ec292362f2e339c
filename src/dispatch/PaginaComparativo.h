#pragma once

// The comparison page of the dispatch conference screen ("TbComparativo"): the title of the work, the
// requested rows against the conferred ones in two sections, and the page's own FINALIZAR. The screen
// reads the comparison and decides whether FINALIZAR shows; the page shows it and says what was tapped.

#include <QObject>

#include "dispatch/FinalizaExpedicao.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace dispatch {

class TListaExpedicao;

class TPaginaComparativo : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaComparativo(QStackedWidget* abas, QObject* parent);

    QWidget* Pagina() const;
    // The page while the comparison is read: an empty list, FINALIZAR hidden.
    void Limpa();
    // The title, then the "SOLICITADOS" section and the "NÃO SOLICITADOS" one, each only when it has rows.
    void Mostra(const QString& titulo, const Comparativo& comparativo);
    // After the read: the empty text when nothing was compared, FINALIZAR as the screen says.
    void Conclui(bool finalizar);

signals:
    void voltar();
    void finalizar();

private:
    TPaginaLista* pagina_ = nullptr;
    QLabel* LbComparativoIdePEDIDOouOC = nullptr;
    QLabel* LbComparativoIdeParceiro = nullptr;
    TListaExpedicao* LvComparativo = nullptr;
    QPushButton* BtFinalizarComparativo = nullptr;
};

}  // namespace dispatch
