#pragma once

// The stored pallets page of a product: the header band "ENDEREÇOS" and the list of the pallets.

#include <QObject>

#include <vector>

#include "picking/ListasSeparacao.h"

class QPushButton;
class QStackedWidget;
class QWidget;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaArmazenados : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    explicit TPaginaArmazenados(QStackedWidget* abas);

    QWidget* Pagina() const { return pagina_; }
    void Limpa();
    void Mostra(std::vector<TModeloArmazenados::Item> itens);

signals:
    void voltar();

private:
    QWidget* pagina_ = nullptr;
    QPushButton* BtVoltarItensArmazenados = nullptr;
    listas::TListaLinhas* LvInfoProdArmazenados = nullptr;
    TModeloArmazenados* modeloArmazenados = nullptr;
};

}  // namespace picking
