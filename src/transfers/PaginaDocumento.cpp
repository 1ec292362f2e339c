/*
 * Lays out the page of an open document as one column of header, scan row, item list and footer,
 * with the compose-lot panel stacked over it. It decides nothing itself: taps leave as the signals
 * voltar, itemTocado and finalizar, and rows come in through MostraItens. The order of
 * construction matters, because later parts are given pointers to earlier ones.
 */
#include "transfers/PaginaDocumento.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/BarraLeitura.h"
#include "shell/Estilo.h"
#include "shell/TelaOperacao.h"
#include "shell/PaginaLista.h"
#include "shell/TelaUi.h"
#include "transfers/CabecalhoDocumento.h"
#include "transfers/PainelCompoeLote.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereListas.h"
#include "transfers/TransfereVariante.h"
#include "toolkit/Tratador.h"

namespace transfers {

using telaui::botao;
using telaui::named;

TPaginaDocumento::TPaginaDocumento(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante,
                                   QWidget* layBusca)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tbProdutos"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* coluna = new QWidget(this);
    grid->addWidget(coluna, 0, 0);

    auto* voltarBt = botao(nullptr, "BtVoltarDocumento", QStringLiteral("‹"));
    auto* titulo = telaui::rotulo(nullptr, "LbTipoMovimentacao", 18, true);
    titulo->setText(QString::fromUtf8(variante.titulo));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);

    LayCab = new TCabecalhoDocumento(coluna, tela, variante, layBusca);

    // Barcode row.
    LayCodBarras = named(new QWidget(coluna), "LayCodBarras");
    auto* lay = new QHBoxLayout(LayCodBarras);
    lay->setContentsMargins(0, 0, 0, 0);
    TBarraLeitura::Opcoes barra;
    barra.teclado = "BtTecladoCodBarras";
    barra.enviar = "BtEnviarCodBarras";
    // The field keeps the code until the lookup has ended: the screen empties it then.
    barra.limpaAoEntregar = false;
    RecCodBarras = new TBarraLeitura(tela, LayCodBarras, coluna, barra);
    EdCodBarras = RecCodBarras->Campo();
    lay->addWidget(RecCodBarras);

    lvProdutosAnalitico =
        new TListaTransfere(nullptr, QStringLiteral("lvProdutosAnalitico"), TListaTransfere::Tipo::Itens);
    // The header, the scan row and the list must exist by now, since they are handed over here.
    // The list was built without a parent, so the parentWidget() call below works only after this
    // constructor has placed it.
    pagina_ = new TPaginaLista(
        coluna,
        {"RecCabecalhoProdutos", "LbProdutosAnaliticoNaoLocalizado", QStringLiteral("Nenhum produto conferido")},
        {voltarBt, titulo}, lvProdutosAnalitico, {LayCab, LayCodBarras});
    LbProdutosAnaliticoNaoLocalizado = pagina_->Aviso();
    // With the header open and the keys up, the list gives up its room: the footer stays above the keys.
    lvProdutosAnalitico->parentWidget()->setMinimumHeight(1);
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    // The point within the row goes along, so that the receiver can tell which part of the row was
    // tapped.
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this,
                          [this](int row, QPoint pontoNaLinha) { emit itemTocado(row, pontoNaLinha); });
    QVBoxLayout* v = pagina_->Layout();

    BtFinalizar = botao(nullptr, "BtFinalizar", QStringLiteral("FINALIZAR"));
    RecFooter = telaui::rodape(coluna, BtFinalizar);
    RecFooter->setObjectName(QStringLiteral("RecFooter"));
    // Added to the layout of pagina_ after its own content, which puts the footer under the list.
    v->addWidget(RecFooter);
    toolkit::LigaGuardado(BtFinalizar, &QPushButton::clicked, this, [this] { emit finalizar(); });

    // The panel takes the scan bar's timer, so RecCodBarras has to be built before it.
    LayCompoeLote = new TPainelCompoeLote(this, tela, variante, layBusca, RecCodBarras->Timer());
    // The same cell as the column: the panel covers the page when shown and does not push it
    // aside.
    grid->addWidget(&LayCompoeLote->Painel(), 0, 0);
    LayCompoeLote->Painel().hide();
}

void TPaginaDocumento::LimpaItens() { pagina_->Limpa(); }

void TPaginaDocumento::MostraItens(std::vector<Linha> linhas, bool opcoes)
{
    // Set before the rows arrive, so they are not shown with the options setting of the previous
    // document.
    lvProdutosAnalitico->setOpcoes(opcoes);
    pagina_->Mostra(std::move(linhas));
}

}  // namespace transfers
