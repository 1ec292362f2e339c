/*
 * Wraps one shared list page and gives it a two-line header. The constructor builds the widgets,
 * hands them to TPaginaLista and passes its back and tap signals on as the page's own. After that
 * Cabecalho fills the header, while Limpa, Mostra and Item go straight to the wrapped page.
 */
#include "dispatch/PaginaItensSeparados.h"

#include <QLabel>

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

using namespace dispatch::ui;

namespace dispatch {

TPaginaItensSeparados::TPaginaItensSeparados(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    auto* voltarBt = botao(nullptr, "BtItensSeparadosVoltar", QStringLiteral("‹"));
    LbIdeNunotaOcLocItensBipados = rotuloComTexto(nullptr, "LbIdeNunotaOcLocItensBipados", QString(), 15, true);
    LbIdePRODItensBipados = rotuloComTexto(nullptr, "LbIdePRODItensBipados", QString(), 13);
    auto* lista = new TListaExpedicao(nullptr, QStringLiteral("lvSeparaItensSeparados"), 110, &DesenhoItemSeparado);
    // This is the global TPaginaLista of shell/PaginaLista.h, not the class of the same name in
    // namespace dispatch, whose constructor takes a Forma.
    pagina_ = new TPaginaLista(
        TPaginaLista::NovaPagina(abas, "TbItensSeparados"),
        {"RecCabecalhoItens", "LbProdutosSeparadosNaoLocalizado", QStringLiteral("Não Possui Contagem desse Produto")},
        {voltarBt, coluna({LbIdeNunotaOcLocItensBipados, LbIdePRODItensBipados})}, lista);
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this, [this](int row) { emit tocado(row); });
}

QWidget* TPaginaItensSeparados::Pagina() const { return pagina_->Pagina(); }

void TPaginaItensSeparados::Cabecalho(const QString& trabalho, const QString& produto)
{
    LbIdeNunotaOcLocItensBipados->setText(trabalho);
    LbIdePRODItensBipados->setText(produto);
}

void TPaginaItensSeparados::Limpa() { pagina_->Limpa(); }

void TPaginaItensSeparados::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

// The row is meant to be the one tocado delivered; no range check is added here.
const Linha& TPaginaItensSeparados::Item(int row) const { return pagina_->Item(row); }

}  // namespace dispatch
