/*
 * Lays a product search over the screen and turns its buttons, the Enter key and list taps into
 * signals. The receiver reads Texto(), runs the search and hands the rows to Mostra, which moves
 * them into the list's model. The row number sent with escolhido is the index Produto expects, and
 * it refers to the rows held at that moment: Abre, Limpa and Mostra replace them.
 */
#include "dispatch/PainelPesquisaProdutos.h"

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "toolkit/KelmUtils.h"

using namespace expedicaoui;

namespace dispatch {

TPainelPesquisaProdutos::TPainelPesquisaProdutos(QWidget* tela, QObject* filtro)
    : QObject(tela)
{
    LayPesquisaProdutos = named(new QWidget(tela), "LayPesquisaProdutos");
    LayPesquisaProdutos->setAttribute(Qt::WA_StyledBackground);
    LayPesquisaProdutos->setStyleSheet(QStringLiteral("#LayPesquisaProdutos { background: #3C3C3C; }"));
    auto* v = new QVBoxLayout(LayPesquisaProdutos);
    v->setContentsMargins(6, 6, 6, 6);
    auto* voltar = botao(nullptr, "BtPesquisaProdutosVoltar", QStringLiteral("‹"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloPesquisa", QStringLiteral("PESQUISA DE PRODUTOS"), 17, true);
    v->addWidget(cabecalho(LayPesquisaProdutos, "RecCabecalhoPesquisa", voltar, coluna({titulo}), nullptr));
    // Going back is handled here without a signal, so the screen is not told that the overlay
    // closed.
    connect(voltar, &QPushButton::clicked, this, [this] { Esconde(); });
    EdPesquisaConvenio = campo("EdPesquisaConvenio", QStringLiteral("Nome do produto"));
    EdPesquisaConvenio->installEventFilter(filtro);
    auto* tecla = botao(nullptr, "BtTecladoPesquisa", QStringLiteral("⌨"));
    auto* buscar = botao(nullptr, "BtPesquisarProdutos", QStringLiteral("BUSCAR"));
    v->addWidget(barra(LayPesquisaProdutos, "RecPesquisa", EdPesquisaConvenio, {tecla, buscar}));
    connect(tecla, &QPushButton::clicked, this, &TPainelPesquisaProdutos::teclado);
    connect(buscar, &QPushButton::clicked, this, &TPainelPesquisaProdutos::pesquisar);
    // Enter and the BUSCAR button raise the same signal, so both lead to one search path.
    connect(EdPesquisaConvenio, &QLineEdit::returnPressed, this, &TPainelPesquisaProdutos::pesquisar);
    LvBuscaProduto = new TListaExpedicao(nullptr, QStringLiteral("LvBuscaProduto"), 75, &DesenhoBuscaProduto);
    v->addWidget(listaComAviso(LayPesquisaProdutos, LvBuscaProduto, LbBuscaProdutoNaoLocalizado,
                               "LbBuscaProdutoNaoLocalizado", QStringLiteral("Nenhum Produto Localizado")),
                 1);
    connect(LvBuscaProduto, &TListaExpedicao::tocado, this, &TPainelPesquisaProdutos::escolhido);
}

// Clears what the last search left, because Esconde keeps the text and rows. The warning is hidden
// as well: an empty list here means that nothing was searched yet, not that nothing was found.
void TPainelPesquisaProdutos::Abre()
{
    LayPesquisaProdutos->show();
    LayPesquisaProdutos->raise();
    EdPesquisaConvenio->clear();
    LvBuscaProduto->modelo().Limpa();
    LbBuscaProdutoNaoLocalizado->hide();
    CustomSetFocus(EdPesquisaConvenio, false);
}

void TPainelPesquisaProdutos::Esconde()
{
    LayPesquisaProdutos->hide();
}

QString TPainelPesquisaProdutos::Texto() const
{
    return EdPesquisaConvenio->text().trimmed();
}

// Leaves the warning label as it is; the next Mostra decides whether it shows.
void TPainelPesquisaProdutos::Limpa()
{
    LvBuscaProduto->modelo().Limpa();
}

void TPainelPesquisaProdutos::Mostra(std::vector<Linha> linhas)
{
    // Emptiness must be tested before the move below, after which the contents of linhas can no
    // longer be relied on.
    mostraAviso(LbBuscaProdutoNaoLocalizado, linhas.empty());
    LvBuscaProduto->modelo().Preenche(std::move(linhas));
}

// The reference points at a row of the list, so copy it if it must outlive the next refill. The
// row has to be one the list currently holds.
const Linha& TPainelPesquisaProdutos::Produto(int row) const
{
    return LvBuscaProduto->modelo().linha(row);
}

}  // namespace dispatch
