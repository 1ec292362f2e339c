#include "dispatch/PaginaPedidos.h"

#include <QStackedWidget>

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"

using namespace expedicaoui;

namespace dispatch {

TPaginaPedidos::TPaginaPedidos(QStackedWidget* abas, QObject* parent)
    : QObject(parent)
{
    QVBoxLayout* v = novaPagina(abas, "TbPedido", TbPedido);
    auto* voltarBt = botao(nullptr, "Button1", QStringLiteral("‹"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloPedidos", QStringLiteral("PEDIDOS"), 20, true);
    LbIdeOC = rotuloComTexto(nullptr, "LbIdeOC", QString(), 14);
    v->addWidget(cabecalho(TbPedido, "RecCabecalhoPedidos", voltarBt, coluna({titulo, LbIdeOC}), nullptr));
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaPedidos::voltar);
    lvSeparaPed = new TListaExpedicao(nullptr, QStringLiteral("lvSeparaPed"), 75, &DesenhoPedido);
    v->addWidget(listaComAviso(TbPedido, lvSeparaPed, LbPedidoNaoLocalizado, "LbPedidoNaoLocalizado",
                               QStringLiteral("Nenhum pedido disponível")),
                 1);
    connect(lvSeparaPed, &TListaExpedicao::tocado, this, &TPaginaPedidos::tocado);
}

void TPaginaPedidos::Carga(int ordemCarga)
{
    LbIdeOC->setText(QStringLiteral("ORDEM CARGA: ") + QString::number(ordemCarga));
}

void TPaginaPedidos::Limpa()
{
    lvSeparaPed->modelo().Limpa();
}

void TPaginaPedidos::Mostra(std::vector<Linha> linhas)
{
    mostraAviso(LbPedidoNaoLocalizado, linhas.empty());
    lvSeparaPed->modelo().Preenche(std::move(linhas));
}

const Linha& TPaginaPedidos::Pedido(int row) const
{
    return lvSeparaPed->modelo().linha(row);
}

}  // namespace dispatch
