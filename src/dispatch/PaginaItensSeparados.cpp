#include "dispatch/PaginaItensSeparados.h"

#include <QStackedWidget>

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"

using namespace expedicaoui;

namespace dispatch {

TPaginaItensSeparados::TPaginaItensSeparados(QStackedWidget* abas, QObject* parent)
    : QObject(parent)
{
    QVBoxLayout* v = novaPagina(abas, "TbItensSeparados", TbItensSeparados);
    auto* voltarBt = botao(nullptr, "BtItensSeparadosVoltar", QStringLiteral("‹"));
    LbIdeNunotaOcLocItensBipados = rotuloComTexto(nullptr, "LbIdeNunotaOcLocItensBipados", QString(), 15, true);
    LbIdePRODItensBipados = rotuloComTexto(nullptr, "LbIdePRODItensBipados", QString(), 13);
    v->addWidget(cabecalho(TbItensSeparados, "RecCabecalhoItens", voltarBt,
                           coluna({LbIdeNunotaOcLocItensBipados, LbIdePRODItensBipados}), nullptr));
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaItensSeparados::voltar);
    lvSeparaItensSeparados =
        new TListaExpedicao(nullptr, QStringLiteral("lvSeparaItensSeparados"), 110, &DesenhoItemSeparado);
    v->addWidget(listaComAviso(TbItensSeparados, lvSeparaItensSeparados, LbProdutosSeparadosNaoLocalizado,
                               "LbProdutosSeparadosNaoLocalizado", QStringLiteral("Não Possui Contagem desse Produto")),
                 1);
    connect(lvSeparaItensSeparados, &TListaExpedicao::tocado, this, &TPaginaItensSeparados::tocado);
}

void TPaginaItensSeparados::Cabecalho(const QString& trabalho, const QString& produto)
{
    LbIdeNunotaOcLocItensBipados->setText(trabalho);
    LbIdePRODItensBipados->setText(produto);
}

void TPaginaItensSeparados::Limpa()
{
    lvSeparaItensSeparados->modelo().Limpa();
}

void TPaginaItensSeparados::Mostra(std::vector<Linha> linhas)
{
    mostraAviso(LbProdutosSeparadosNaoLocalizado, linhas.empty());
    lvSeparaItensSeparados->modelo().Preenche(std::move(linhas));
}

const Linha& TPaginaItensSeparados::Item(int row) const
{
    return lvSeparaItensSeparados->modelo().linha(row);
}

}  // namespace dispatch
