#pragma once

// The work-list page of the dispatch conference screen ("TbContagensDisponiveis"): the loads and loose
// orders offered to the operator, with the search by number. The screen downloads and opens the work; the
// page shows it and says what was tapped or searched.

#include <QObject>
#include <QString>

#include "dispatch/ExpedicaoComum.h"

class QLineEdit;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace dispatch {

class TListaExpedicao;

class TPaginaDisponiveis : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; `filtro` watches the search edit (the screen's keyboard rules).
    TPaginaDisponiveis(QStackedWidget* abas, QObject* filtro, QObject* parent);

    QWidget* Pagina() const { return TbContagensDisponiveis; }
    QLineEdit* Busca() const { return EdBuscaOCPedidoDisponivel; }
    TListaExpedicao* Lista() const { return lvOCPedidoDisponivel; }
    // The empty text when the list has no line.
    void MostraAviso();

signals:
    void fechar();
    void atualizar();
    void teclado();
    void buscar();
    void tocado(int row);

private:
    TPaginaLista* pagina_ = nullptr;
    QWidget* TbContagensDisponiveis = nullptr;
    QLineEdit* EdBuscaOCPedidoDisponivel = nullptr;
    TListaExpedicao* lvOCPedidoDisponivel = nullptr;
};

}  // namespace dispatch
