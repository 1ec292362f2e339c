#include "picking/PaginaPedidos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"

namespace picking {

using namespace picking::ui;

TPaginaPedidos::TPaginaPedidos(const QPixmap& pedidos)
{
    setObjectName(QStringLiteral("TbPedido"));
    BtVoltarPedidos = botao(nullptr, "BtVoltarPedidos", QStringLiteral("‹"));
    LbIdeOC = rotulo(nullptr, "LbIdeOC", 18, true);
    modeloPedidos = new TModeloPedidos;
    lvSeparaPed = novaLista(nullptr, "lvSeparaPed", TDesenhoPedido::kAltura, modeloPedidos, new TDesenhoPedido(nullptr, pedidos));
    auto* pagina = new TPaginaLista(this,
                                    {"", "LbPedidosDisponivelNaoLocalizado", QStringLiteral("Nenhum pedido disponível")},
                                    {BtVoltarPedidos, textosDaBanda({LbIdeOC}), nullptr, kBanda}, lvSeparaPed);
    LbPedidosDisponivelNaoLocalizado = pagina->Aviso();
}

}  // namespace picking
