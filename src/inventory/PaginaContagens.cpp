#include "inventory/PaginaContagens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/InventarioListas.h"
#include "inventory/TelaInventarioUi.h"

namespace inventario {

using namespace ui;

TPaginaContagens::TPaginaContagens()
{
    setObjectName(QStringLiteral("TbContagensDisponiveis"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    BtContagensDisponiveisVoltar = botao(nullptr, "BtContagensDisponiveisVoltar", QStringLiteral("‹"));
    BtAtualizarInventDisponivel = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloInventario", QStringLiteral("INVENTÁRIO"), 20, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(cabecalho(this, "RecCabecalhoContagens", BtContagensDisponiveisVoltar, titulo,
                           BtAtualizarInventDisponivel));
    lvCTEDisponivel = new TListaInventario(nullptr, QStringLiteral("lvCTEDisponivel"), TipoLinha::Contagem);
    v->addWidget(listaComAviso(this, lvCTEDisponivel, LbCTEDisponivelNaoLocalizado, "LbCTEDisponivelNaoLocalizado",
                               QStringLiteral("Nenhuma contagem disponível")),
                 1);
}

}  // namespace inventario
