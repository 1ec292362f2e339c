/*
 * Builds the page of items already picked for a product, with two header lines, a list and an
 * empty notice. Unlike a page that wires its own button and list, this one gives both to
 * TPaginaLista and passes on that object's voltar and tocado signals. Cabecalho and Mostra are
 * independent, so a change of product needs both calls.
 */
#include "picking/PaginaItensSeparados.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;

TPaginaItensSeparados::TPaginaItensSeparados(QStackedWidget* abas)
{
    // NovaPagina is given the stack here, which is why no addWidget call follows at the end of the
    // constructor.
    pagina_ = TPaginaLista::NovaPagina(abas, "TbItensSeparados");
    setParent(pagina_);
    // A local pointer is enough, since the click comes back through the voltar signal of
    // TPaginaLista and nothing else uses the button.
    auto* voltarBt = botao(nullptr, "BtVoltarItensSeparados", QStringLiteral("‹"));
    LbIdeNunotaOcLocItensBipados = rotulo(nullptr, "LbIdeNunotaOcLocItensBipados", 15, true);
    LbIdePRODItensBipados = rotulo(nullptr, "LbIdePRODItensBipados", 14, false);
    modeloItensSeparados = new TModeloItensSeparados;
    lvSeparaItensSeparados = novaLista(nullptr, "lvSeparaItensSeparados", TDesenhoItemSeparado::kAltura,
                                       modeloItensSeparados, new TDesenhoItemSeparado(nullptr));
    auto* pagina = new TPaginaLista(
        pagina_, {"", "LbProdutosSeparadosNaoLocalizado", QStringLiteral("Não Possui Contagem desse Produto")},
        {voltarBt, textosDaBanda({LbIdeNunotaOcLocItensBipados, LbIdePRODItensBipados}), nullptr, kBanda},
        lvSeparaItensSeparados);
    LbProdutosSeparadosNaoLocalizado = pagina->Aviso();
    toolkit::LigaGuardado(pagina, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina, &TPaginaLista::tocado, this, [this](int r) { emit tocado(r); });
}

void TPaginaItensSeparados::Cabecalho(const QString& pedido, const QString& produto)
{
    LbIdeNunotaOcLocItensBipados->setText(pedido);
    LbIdePRODItensBipados->setText(produto);
}

void TPaginaItensSeparados::Limpa() { modeloItensSeparados->Limpa(); }

void TPaginaItensSeparados::Mostra(std::vector<TModeloItensSeparados::Item> itens)
{
    // The emptiness test must come before the move on the next line, which may leave itens empty
    // even when there were rows.
    telaui::mostraAviso(LbProdutosSeparadosNaoLocalizado, itens.empty());
    modeloItensSeparados->Preenche(std::move(itens));
}

const TModeloItensSeparados::Item& TPaginaItensSeparados::Item(int row) const
{
    return modeloItensSeparados->item(row);
}

}  // namespace picking
