/*
 * Shows the pallets as a list page with a header of two lines and a footer of two buttons. The
 * screen fills it through Cabecalho and Mostra, and the rows are read back from the list's model,
 * by Pallet among others. Taps and buttons only go out as signals; NasOpcoes tells whether a tap
 * meant the row's options.
 */
#include "receiving/PaginaPallets.h"

#include "receiving/ListasEntrada.h"
#include "receiving/Pallet.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

using namespace receiving::ui;

namespace receiving {

TPaginaPallets::TPaginaPallets(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    auto* voltarBt = botao(nullptr, "Rectangle17", QStringLiteral("‹"));
    QWidget* textos =
        duasLinhas(LbPallets_Fornecedor, "LbPallets_Fornecedor", LbPallets_CargaNunota, "LbPallets_CargaNunota");
    // duasLinhas has to run first, as it sets both label pointers. The second line takes the first
    // one's font, so both look alike.
    LbPallets_CargaNunota->setFont(LbPallets_Fornecedor->font());
    lvPallets = new TListaLinhas(nullptr, QStringLiteral("lvPallets"), TDesenhoPallet::kAltura);
    lvPallets->setItemDelegate(new TDesenhoPallet(lvPallets));
    lvPallets->modelo().setTextos(&TDesenhoPallet::Textos);
    lvPallets->setAlternatingRowColors(false);
    pagina_ =
        new TPaginaLista(TPaginaLista::NovaPagina(abas, "TbPallets"),
                         {"RecCabecalhoPallets", "LbPalletsNaoLocalizado", QStringLiteral("Nenhum Pallet Localizado")},
                         {voltarBt, textos}, lvPallets);
    TbPallets = pagina_->Pagina();
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this,
                          [this](int row, QPoint ponto) { emit tocado(row, ponto); });

    QWidget* page = TbPallets;
    QVBoxLayout* v = pagina_->Layout();
    auto* menuBt = botao(nullptr, "BtMenuPALLET", QStringLiteral("OPÇÕES"));
    auto* finalizarBt = botao(nullptr, "BtFinalizar2", QStringLiteral("FINALIZAR"));
    v->addWidget(rodape(page, finalizarBt, menuBt));
    toolkit::LigaGuardado(finalizarBt, &QPushButton::clicked, this, [this] { emit finalizar(); });
    toolkit::LigaGuardado(menuBt, &QPushButton::clicked, this, [this] { emit menu(); });
}

void TPaginaPallets::Cabecalho(const QString& fornecedor, const QString& cargaNunota)
{
    LbPallets_Fornecedor->setText(fornecedor);
    LbPallets_CargaNunota->setText(cargaNunota);
}

void TPaginaPallets::Limpa() { pagina_->Limpa(); }

void TPaginaPallets::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

const Linha& TPaginaPallets::Pallet(int row) const { return lvPallets->modelo().linha(row); }

bool TPaginaPallets::NasOpcoes(int row, QPoint ponto) const
{
    // A row may offer no options, so its own flag is tested before the place of the tap. The row
    // must exist in the model, and the point counts from the row's corner, since RetanguloOpcoes
    // knows only a width.
    return TextosLinhaPallet(Pallet(row)).opcoes &&
           TDesenhoPallet::RetanguloOpcoes(lvPallets->viewport()->width()).contains(ponto);
}

}  // namespace receiving
