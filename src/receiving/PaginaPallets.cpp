#include "receiving/PaginaPallets.h"

#include "receiving/ListasEntrada.h"
#include "receiving/Pallet.h"
#include "receiving/TelaEntradaUi.h"

using namespace entradaui;

namespace receiving {

TPaginaPallets::TPaginaPallets(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(abas, "TbPallets", page);
    TbPallets = page;
    auto* voltarBt = botao(nullptr, "Rectangle17", QStringLiteral("‹"));
    QWidget* textos = duasLinhas(LbPallets_Fornecedor, "LbPallets_Fornecedor", LbPallets_CargaNunota, "LbPallets_CargaNunota");
    LbPallets_CargaNunota->setFont(LbPallets_Fornecedor->font());
    v->addWidget(cabecalho(page, "RecCabecalhoPallets", voltarBt, textos, nullptr));
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaPallets::voltar);

    lvPallets = new TListaLinhas(nullptr, QStringLiteral("lvPallets"), TDesenhoPallet::kAltura);
    lvPallets->setItemDelegate(new TDesenhoPallet(lvPallets));
    lvPallets->modelo().setTextos(&TDesenhoPallet::Textos);
    lvPallets->setAlternatingRowColors(false);
    v->addWidget(listaComAviso(page, lvPallets, LbPalletsNaoLocalizado, "LbPalletsNaoLocalizado",
                               QStringLiteral("Nenhum Pallet Localizado")),
                 1);
    connect(lvPallets, &TListaLinhas::tocado, this, &TPaginaPallets::tocado);

    auto* menuBt = botao(nullptr, "BtMenuPALLET", QStringLiteral("OPÇÕES"));
    auto* finalizarBt = botao(nullptr, "BtFinalizar2", QStringLiteral("FINALIZAR"));
    v->addWidget(rodape(page, finalizarBt, menuBt));
    connect(finalizarBt, &QPushButton::clicked, this, &TPaginaPallets::finalizar);
    connect(menuBt, &QPushButton::clicked, this, &TPaginaPallets::menu);
}

void TPaginaPallets::Cabecalho(const QString& fornecedor, const QString& cargaNunota)
{
    LbPallets_Fornecedor->setText(fornecedor);
    LbPallets_CargaNunota->setText(cargaNunota);
}

void TPaginaPallets::Limpa()
{
    lvPallets->modelo().Limpa();
}

void TPaginaPallets::Mostra(std::vector<Linha> linhas)
{
    mostraAviso(LbPalletsNaoLocalizado, linhas.empty());
    lvPallets->modelo().Preenche(std::move(linhas));
}

const Linha& TPaginaPallets::Pallet(int row) const
{
    return lvPallets->modelo().linha(row);
}

bool TPaginaPallets::NasOpcoes(int row, QPoint ponto) const
{
    return TextosLinhaPallet(Pallet(row)).opcoes &&
           TDesenhoPallet::RetanguloOpcoes(lvPallets->viewport()->width()).contains(ponto);
}

}  // namespace receiving
