#pragma once

// The first page of a transfer screen: the documents kept on the device, newest first, each with its
// state; the back, refresh and "Adicionar" buttons. What the taps do is the screen's.

#include <QWidget>

#include <vector>

#include "transfers/TransfereDocumento.h"

class QLabel;
class QPushButton;
class TPaginaLista;

namespace transfers {

class TListaTransfere;
struct TransfereVariante;

class TPaginaDocumentos : public QWidget {
    Q_OBJECT
public:
    TPaginaDocumentos(QWidget* parent, const TransfereVariante& variante);

    void Limpa();
    void Mostra(std::vector<Linha> linhas);

    TListaTransfere* lvCargaNota = nullptr;
    QLabel* LbCargaNotaNaoLocalizado = nullptr;
    QWidget* LayNovoPedido = nullptr;

signals:
    void voltar();
    void atualizar();
    void novo();
    void documentoTocado(int row);

private:
    TPaginaLista* pagina_ = nullptr;
};

}  // namespace transfers
