#include "dispatch/PaginaItensSeparados.h"

#include <QLabel>

namespace dispatch {

TPaginaItensSeparados::TPaginaItensSeparados(QStackedWidget* abas, QObject* parent)
    : TPaginaLista(abas,
                   {"TbItensSeparados", "BtItensSeparadosVoltar", "RecCabecalhoItens", "LbIdeNunotaOcLocItensBipados",
                    QString(), 15, "LbIdePRODItensBipados", 13, "lvSeparaItensSeparados", 110, &DesenhoItemSeparado,
                    "LbProdutosSeparadosNaoLocalizado", QStringLiteral("Não Possui Contagem desse Produto")},
                   parent)
{
}

void TPaginaItensSeparados::Cabecalho(const QString& trabalho, const QString& produto)
{
    Linha1()->setText(trabalho);
    Linha2()->setText(produto);
}

}  // namespace dispatch
