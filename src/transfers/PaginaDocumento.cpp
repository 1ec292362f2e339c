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
#include "shell/TelaUi.h"
#include "transfers/CabecalhoDocumento.h"
#include "transfers/PainelComposicao.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereListas.h"
#include "transfers/TransfereVariante.h"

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
    auto* v = new QVBoxLayout(coluna);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    auto* voltarBt = botao(nullptr, "BtVoltarDocumento", QStringLiteral("‹"));
    auto* titulo = telaui::rotulo(nullptr, "LbTipoMovimentacao", 18, true);
    titulo->setText(QString::fromUtf8(variante.titulo));
    v->addWidget(ui::cabecalho(coluna, "RecCabecalhoProdutos", voltarBt, titulo, nullptr));
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaDocumento::voltar);

    LayCab = new TCabecalhoDocumento(coluna, tela, variante, layBusca);
    v->addWidget(LayCab);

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
    v->addWidget(LayCodBarras);

    lvProdutosAnalitico = new TListaTransfere(nullptr, QStringLiteral("lvProdutosAnalitico"), TListaTransfere::Tipo::Itens);
    QWidget* itens = telaui::listaComAviso(coluna, lvProdutosAnalitico, LbProdutosAnaliticoNaoLocalizado,
                                           "LbProdutosAnaliticoNaoLocalizado", QStringLiteral("Nenhum produto conferido"));
    // With the header open and the keys up, the list gives up its room: the footer stays above the keys.
    itens->setMinimumHeight(1);
    v->addWidget(itens, 1);
    connect(lvProdutosAnalitico, &TListaTransfere::tocado, this, &TPaginaDocumento::itemTocado);

    BtFinalizar = botao(nullptr, "BtFinalizar", QStringLiteral("FINALIZAR"));
    RecFooter = telaui::rodape(coluna, BtFinalizar);
    RecFooter->setObjectName(QStringLiteral("RecFooter"));
    v->addWidget(RecFooter);
    connect(BtFinalizar, &QPushButton::clicked, this, &TPaginaDocumento::finalizar);

    LayCompoeLote = new TPainelComposicao(this, tela, variante, layBusca, RecCodBarras->Timer());
    grid->addWidget(LayCompoeLote, 0, 0);
    LayCompoeLote->hide();
}

void TPaginaDocumento::LimpaItens()
{
    lvProdutosAnalitico->modelo().Limpa();
}

void TPaginaDocumento::MostraItens(std::vector<Linha> linhas, bool opcoes)
{
    telaui::mostraAviso(LbProdutosAnaliticoNaoLocalizado, linhas.empty());
    lvProdutosAnalitico->setOpcoes(opcoes);
    lvProdutosAnalitico->modelo().Preenche(std::move(linhas));
}

}  // namespace transfers
