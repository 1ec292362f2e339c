/*
 * Shows the orders of one load by wrapping a shared list page. The constructor builds the title,
 * the load line and the list, hands them to TPaginaLista and passes its signals on. The rows given
 * to Mostra can then be read back with Pedido, using the row number that tocado carries.
 */
#include "dispatch/PaginaPedidos.h"

#include <QLabel>

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

using namespace dispatch::ui;

namespace dispatch {

TPaginaPedidos::TPaginaPedidos(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    auto* voltarBt = botao(nullptr, "Button1", QStringLiteral("‹"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloPedidos", QStringLiteral("PEDIDOS"), 20, true);
    LbIdeOC = rotuloComTexto(nullptr, "LbIdeOC", QString(), 14);
    auto* lista = new TListaExpedicao(nullptr, QStringLiteral("lvSeparaPed"), 75, &DesenhoPedido);
    pagina_ =
        new TPaginaLista(TPaginaLista::NovaPagina(abas, "TbPedido"),
                         {"RecCabecalhoPedidos", "LbPedidoNaoLocalizado", QStringLiteral("Nenhum pedido disponível")},
                         {voltarBt, coluna({titulo, LbIdeOC})}, lista);
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this, [this](int row) { emit tocado(row); });
}

QWidget* TPaginaPedidos::Pagina() const { return pagina_->Pagina(); }

// The line has no text until the first call. Carga(123) makes it "ORDEM CARGA: 123" and leaves the
// rows as they are.
void TPaginaPedidos::Carga(int ordemCarga)
{
    LbIdeOC->setText(QStringLiteral("ORDEM CARGA: ") + QString::number(ordemCarga));
}

void TPaginaPedidos::Limpa() { pagina_->Limpa(); }

void TPaginaPedidos::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

const Linha& TPaginaPedidos::Pedido(int row) const { return pagina_->Item(row); }

}  // namespace dispatch
