#pragma once

// The work-list page of the receiving screen ("TbCargaNota"): the header with back and refresh, the search
// by load or order number and the loads and notes offered. The screen downloads and opens them; the page
// shows them and says what was tapped.

#include <QObject>
#include <QString>

#include <vector>

#include "receiving/EntradaComum.h"

class QLineEdit;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace listas {
class TListaLinhas;
}

namespace receiving {

class TPaginaCargaNota : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; `filtro` watches the search edit (the screen's keyboard rules).
    TPaginaCargaNota(QStackedWidget* abas, QObject* filtro, QObject* parent);

    QWidget* Pagina() const { return TbCargaNota; }
    QLineEdit* Busca() const { return EdBuscaOCPedidoDisponivel; }
    void Limpa();
    void Mostra(std::vector<Linha> linhas);
    const Linha& CargaNota(int row) const;

signals:
    void voltar();
    void atualizar();
    void teclado();
    void buscar();
    void tocado(int row);

private:
    TPaginaLista* pagina_ = nullptr;
    QWidget* TbCargaNota = nullptr;
    QLineEdit* EdBuscaOCPedidoDisponivel = nullptr;
    listas::TListaLinhas* lvCargaNota = nullptr;
};

}  // namespace receiving
