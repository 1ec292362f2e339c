/*
 * Builds the page listing the orders of one load and reports the row tapped. Titulo sets the
 * header, Mostra replaces the notice and rows, and Item gives the data behind a row number
 * received from tocado.
 */
#include "picking/PaginaPedidos.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;

TPaginaPedidos::TPaginaPedidos(QStackedWidget* abas, const QPixmap& pedidos)
{
    pagina_ = new QWidget;
    setParent(pagina_);
    pagina_->setObjectName(QStringLiteral("TbPedido"));
    BtVoltarPedidos = botao(nullptr, "BtVoltarPedidos", QStringLiteral("‹"));
    LbIdeOC = rotulo(nullptr, "LbIdeOC", 18, true);
    modeloPedidos = new TModeloPedidos;
    // The order image goes to the object that draws the rows, so the items passed to Mostra need
    // not carry it.
    lvSeparaPed =
        novaLista(nullptr, "lvSeparaPed", TDesenhoPedido::kAltura, modeloPedidos, new TDesenhoPedido(nullptr, pedidos));
    auto* pagina =
        new TPaginaLista(pagina_, {"", "LbPedidosDisponivelNaoLocalizado", QStringLiteral("Nenhum pedido disponível")},
                         {BtVoltarPedidos, textosDaBanda({LbIdeOC}), nullptr, kBanda}, lvSeparaPed);
    LbPedidosDisponivelNaoLocalizado = pagina->Aviso();
    abas->addWidget(pagina_);

    toolkit::LigaGuardado(BtVoltarPedidos, &QPushButton::clicked, this, [this] { emit voltar(); });
    // The tap position is dropped: a row acts as a single target here, so its number is all the
    // screen needs.
    toolkit::LigaGuardado(lvSeparaPed, &TListaLinhas::tocado, this, [this](int r, QPoint) { emit tocado(r); });
}

void TPaginaPedidos::Titulo(const QString& texto) { LbIdeOC->setText(texto); }

void TPaginaPedidos::Limpa() { modeloPedidos->Limpa(); }

void TPaginaPedidos::Mostra(std::vector<TModeloPedidos::Item> itens)
{
    // Runs for a filled list too, passing false then, so that a notice left by an earlier empty
    // result does not stay over the new rows.
    mostraAviso(LbPedidosDisponivelNaoLocalizado, itens.empty());
    modeloPedidos->Preenche(std::move(itens));
}

const TModeloPedidos::Item& TPaginaPedidos::Item(int row) const { return modeloPedidos->item(row); }

}  // namespace picking
