#include "dispatch/PaginaPedidos.h"

#include <QLabel>

namespace dispatch {

TPaginaPedidos::TPaginaPedidos(QStackedWidget* abas, QObject* parent)
    : TPaginaLista(abas,
                   {"TbPedido", "Button1", "RecCabecalhoPedidos", "LbTituloPedidos", QStringLiteral("PEDIDOS"), 20,
                    "LbIdeOC", 14, "lvSeparaPed", 75, &DesenhoPedido, "LbPedidoNaoLocalizado",
                    QStringLiteral("Nenhum pedido disponível")},
                   parent)
{
}

void TPaginaPedidos::Carga(int ordemCarga)
{
    Linha2()->setText(QStringLiteral("ORDEM CARGA: ") + QString::number(ordemCarga));
}

}  // namespace dispatch
