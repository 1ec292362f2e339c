/*
 * Builds the page of available counts: a header with back button, title and refresh button, over a
 * list of Contagem rows. As on the scans layer, TPaginaLista receives the finished controls and
 * lays them out with the notice for an empty list.
 */
#include "inventory/PaginaContagens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/InventarioListas.h"
#include "inventory/TelaInventarioUi.h"
#include "shell/PaginaLista.h"

namespace inventory {

using namespace ui;

TPaginaContagens::TPaginaContagens()
{
    setObjectName(QStringLiteral("TbContagensDisponiveis"));
    BtContagensDisponiveisVoltar = botao(nullptr, "BtContagensDisponiveisVoltar", QStringLiteral("‹"));
    BtAtualizarInventDisponivel = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloInventario", QStringLiteral("INVENTÁRIO"), 20, true);
    titulo->setAlignment(Qt::AlignCenter);
    lvCTEDisponivel = new TListaInventario(nullptr, QStringLiteral("lvCTEDisponivel"), TipoLinha::Contagem);
    // The braces give the header's controls from left to right, so the title must stay between the
    // two buttons.
    auto* pagina = new TPaginaLista(
        this,
        {"RecCabecalhoContagens", "LbCTEDisponivelNaoLocalizado", QStringLiteral("Nenhuma contagem disponível"), -1},
        {BtContagensDisponiveisVoltar, titulo, BtAtualizarInventDisponivel}, lvCTEDisponivel);
    // Kept so that the page's user can reach the notice, which TPaginaLista creates.
    LbCTEDisponivelNaoLocalizado = pagina->Aviso();
}

}  // namespace inventory
