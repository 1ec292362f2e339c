#pragma once

// The work-list page of the picking and requisition screens: the header band (back, title, refresh), the
// search row (keyboard, search field, its clear button, search button) and the list of the work, with its
// "nothing available" label. The page shows the work and says what the operator did; the screen decides.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <vector>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListasSeparacao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaContagens : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack. caminhao and pedidos: the images of load and order lines.
    TPaginaContagens(QStackedWidget* abas, const DefinicaoSeparacao& def, const QPixmap& caminhao,
                     const QPixmap& pedidos);

    QWidget* Pagina() const { return pagina_; }
    // The search field (the screen's keyboard and the scanner's focus key reach it).
    QLineEdit* Campo() const { return EdBuscaOCPedidoDisponivel; }
    QString Texto() const;
    // Empties the search field without a signal of it.
    void LimpaBusca();
    // The work: emptied, or shown (with the notice when there is none); a row.
    void Limpa();
    void Mostra(std::vector<TModeloSepara::Item> itens);
    const TModeloSepara::Item& Item(int row) const;

signals:
    void voltar();
    void atualizar();
    void teclado();
    void limpar();
    void buscar();
    // The search field's Enter.
    void busca();
    void tocado(int row);

private:
    QWidget* pagina_ = nullptr;
    QPushButton* BtVoltarContagensDisponiveis = nullptr;
    QPushButton* BtAtualizar = nullptr;  // named after the screen's refresh button
    QLabel* lbCtgDispHeader1 = nullptr;
    QPushButton* BtTecladoPedidosOC = nullptr;
    QLineEdit* EdBuscaOCPedidoDisponivel = nullptr;
    QPushButton* ClearEditButton1 = nullptr;
    QPushButton* BtEnviarPedidosOC = nullptr;
    listas::TListaLinhas* lvOCPedidoDisponivel = nullptr;
    TModeloSepara* modeloSepara = nullptr;
    QLabel* LbOCSeparaDisponivelNaoLocalizado = nullptr;
};

}  // namespace picking
