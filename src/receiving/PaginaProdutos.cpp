/*
 * Builds the list of counted products with its header, scan bar and footer, and passes what the
 * operator taps on to the receiving screen as signals. The rows live in the shared TPaginaLista:
 * Mostra moves them in and Produto reads one back by its row number, so a row number from tocado
 * is good only until the rows change. The options icon is a state of the row painter: MostraOpcoes
 * sets it and NasOpcoes tests taps against it.
 */
#include "receiving/PaginaProdutos.h"

#include <QLineEdit>

#include "receiving/ListasEntrada.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/BarraLeitura.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

using namespace receiving::ui;

namespace receiving {

TPaginaProdutos::TPaginaProdutos(QStackedWidget* abas, TTelaOperacao& tela, QObject* parent) : QObject(parent)
{
    QWidget* page = TPaginaLista::NovaPagina(abas, "tbProdutos");
    tbProdutos = page;
    auto* voltarBt = botao(nullptr, "Rectangle19", QStringLiteral("‹"));
    QWidget* textos =
        duasLinhas(LbProdutos_Pallet, "LbProdutos_Pallet", LbProdutos_Fornecedor, "LbProdutos_Fornecedor");
    // Both labels exist only after duasLinhas has filled the two pointers; the supplier then takes
    // the font of the pallet line.
    LbProdutos_Fornecedor->setFont(LbProdutos_Pallet->font());

    LayCodBarras = named(new QWidget(page), "LayCodBarras");
    auto* layBarra = new QHBoxLayout(LayCodBarras);
    layBarra->setContentsMargins(0, 0, 0, 0);
    TBarraLeitura::Opcoes barra;
    barra.dica = QStringLiteral("Leitura de código de barras");
    barra.teclado = "BtTecladoCodBarras";
    barra.tituloTeclado = QStringLiteral("Busca de Pedidos e Ordem de Carga");
    barra.enviar = "BtEnviarCodBarras";
    barra.pesquisa = "BtPesquisaProdCodBarras";
    barra.camera = "BtCameraCodBarras";
    barra.parametroCamera = "MODOCELULAR";
    barra.pausa = TBarraLeitura::Pausa::AoMudar;
    barra.fechaTecladoAoSair = true;
    FBarraCodBarras = new TBarraLeitura(tela, LayCodBarras, page, barra);
    layBarra->addWidget(FBarraCodBarras);
    BtCameraCodBarrasFinalizar = botao(LayCodBarras, "BtCameraCodBarrasFinalizar", QString());
    BtCameraCodBarrasFinalizar->hide();

    // The row height comes from the painter's own constant, so the list and what TDesenhoProduto
    // draws agree.
    lvProdutosAnalitico = new TListaLinhas(nullptr, QStringLiteral("lvProdutosAnalitico"), TDesenhoProduto::kAltura);
    FDesenhoProduto = new TDesenhoProduto(lvProdutosAnalitico);
    lvProdutosAnalitico->setItemDelegate(FDesenhoProduto);
    lvProdutosAnalitico->modelo().setTextos(&TDesenhoProduto::Textos);
    pagina_ = new TPaginaLista(
        page, {"RecCabecalhoProdutos", "LbProdutosAnaliticoNaoLocalizado", QStringLiteral("Nenhum produto conferido")},
        {voltarBt, textos}, lvProdutosAnalitico, {LayCodBarras});
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this,
                          [this](int row, QPoint ponto) { emit tocado(row, ponto); });
    QVBoxLayout* v = pagina_->Layout();

    BtMenuPRODUTOS = botao(nullptr, "BtMenuPRODUTOS", QStringLiteral("OPÇÕES"));
    BtFinalizar1 = botao(nullptr, "BtFinalizar1", QStringLiteral("FINALIZAR"));
    v->addWidget(rodape(page, BtFinalizar1, BtMenuPRODUTOS));
    toolkit::LigaGuardado(BtFinalizar1, &QPushButton::clicked, this, [this] { emit finalizar(); });
    toolkit::LigaGuardado(BtMenuPRODUTOS, &QPushButton::clicked, this, [this] { emit menu(); });
}

QLineEdit* TPaginaProdutos::Campo() const { return FBarraCodBarras->Campo(); }

void TPaginaProdutos::Cabecalho(const QString& pallet, const QString& fornecedor)
{
    LbProdutos_Fornecedor->setText(fornecedor);
    LbProdutos_Pallet->setText(pallet);
}

void TPaginaProdutos::Limpa() { pagina_->Limpa(); }

// The rows go first, so the empty-list text does not stand beside products of the previous pallet.
void TPaginaProdutos::MostraVazio()
{
    Limpa();
    pagina_->MostraAviso(true);
}

void TPaginaProdutos::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

const Linha& TPaginaProdutos::Produto(int row) const { return pagina_->Item(row); }

// The delegate paints the icon but is no widget, so a change of state has to update the list's
// viewport. An unchanged state costs no repaint.
void TPaginaProdutos::MostraOpcoes(bool mostra)
{
    if (FDesenhoProduto->OpcoesVisiveis() != mostra) {
        FDesenhoProduto->MostraOpcoes(mostra);
        lvProdutosAnalitico->viewport()->update();
    }
}

// The rectangle depends on the width alone, so it is the same for each row and ponto must be
// relative to the tapped row. While the icons are hidden, no point matches.
bool TPaginaProdutos::NasOpcoes(QPoint ponto) const
{
    return FDesenhoProduto->OpcoesVisiveis() &&
           TDesenhoProduto::RetanguloOpcoes(lvProdutosAnalitico->viewport()->width()).contains(ponto);
}

void TPaginaProdutos::MostraBarra(bool mostra) { LayCodBarras->setVisible(mostra); }

void TPaginaProdutos::MostraMenu(bool mostra) { BtMenuPRODUTOS->setVisible(mostra); }

void TPaginaProdutos::MostraCameras(TDMConn& db)
{
    FBarraCodBarras->MostraCamera(db);
    BtCameraCodBarrasFinalizar->hide();
}

// No method of the page shows the button again, so it stays hidden once this was called.
void TPaginaProdutos::EscondeFinalizar() { BtFinalizar1->hide(); }

}  // namespace receiving
