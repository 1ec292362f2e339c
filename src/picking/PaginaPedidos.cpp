#include "picking/PaginaPedidos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"

namespace picking {

using namespace telaseparacao;

TPaginaPedidos::TPaginaPedidos(const QPixmap& pedidos)
{
    QVBoxLayout* v = corpoDaPagina(this, "TbPedido");
    BtVoltarPedidos = botao(nullptr, "BtVoltarPedidos", QStringLiteral("‹"));
    LbIdeOC = rotulo(nullptr, "LbIdeOC", 18, true);
    v->addWidget(banda(this, BtVoltarPedidos, {LbIdeOC}));
    modeloPedidos = new TModeloPedidos;
    lvSeparaPed = lista(v, this, "lvSeparaPed", TDesenhoPedido::kAltura, modeloPedidos,
                        new TDesenhoPedido(nullptr, pedidos), &LbPedidosDisponivelNaoLocalizado,
                        "LbPedidosDisponivelNaoLocalizado", QStringLiteral("Nenhum pedido disponível"));
}

}  // namespace picking
