#pragma once

// The main page of the put-away screen: the header, the scan bar, the summary of the pending tasks and
// today's productivity cards. The compose panel lies over it, in the same place.

#include <QWidget>

#include <optional>
#include <vector>

#include "core/data/LinhaDados.h"
#include "putaway/Armazenagem.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TBarraLeitura;
class TTelaOperacao;

namespace listas {
class TDesenhoLinha;
class TListaLinhas;
}  // namespace listas

namespace putaway {

class TPaginaProdutos : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaProdutos(TTelaOperacao& tela, QWidget* parent = nullptr);

    // Lays the panel over the whole page.
    void Sobrepoe(QWidget* painel);

    // The pending-task summary: shown with the group when there is one (nothing changes otherwise);
    // hidden and emptied.
    void MostraResumoTarefas(const std::optional<TResumoTarefas>& resumo);
    void LimpaResumoTarefas();
    // Rebuilds today's productivity cards.
    void ListaPRODUT(const std::vector<Linha>& rows, const Separadores& sep);

    QPushButton* BtVoltarTarefas = nullptr;
    QPushButton* BtCargaParcial = nullptr;
    TBarraLeitura* RecCodBarras = nullptr;  // the scan bar: keyboard, field, send
    QLineEdit* EdCodBarras = nullptr;
    QWidget* Rectarefas = nullptr;
    QLabel* LbIdeProduto = nullptr;
    QLabel* LbQtdPallet = nullptr;
    QLabel* LbLocalizacaoProdutoPallet = nullptr;
    listas::TListaLinhas* LvProdutDia = nullptr;

private:
    QGridLayout* grid_ = nullptr;
    listas::TDesenhoLinha* desenho_ = nullptr;
};

}  // namespace putaway
