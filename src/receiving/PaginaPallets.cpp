// The pallets page of the receiving screen (TbPallets): the list of the pallets of the load or note,
// adding, deleting and choosing a pallet.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "core/session/LoginValues.h"
#include "receiving/BarraCodBarras.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/LeituraEntrada.h"
#include "receiving/ListasEntrada.h"
#include "receiving/OpcoesPallet.h"
#include "receiving/PainelCompoeLote.h"
#include "receiving/Pallet.h"
#include "receiving/ProdutosConferidos.h"
#include "receiving/TFEntrada.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/TFPrincipal.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"

using namespace receiving;
using namespace entradaui;

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The page

QWidget* TFEntrada::BuildPallets()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(tbcEntradas, "TbPallets", page);
    auto* voltar = botao(nullptr, "Rectangle17", QStringLiteral("‹"));
    QWidget* textos = duasLinhas(LbPallets_Fornecedor, "LbPallets_Fornecedor", LbPallets_CargaNunota, "LbPallets_CargaNunota");
    LbPallets_CargaNunota->setFont(LbPallets_Fornecedor->font());
    v->addWidget(cabecalho(page, "RecCabecalhoPallets", voltar, textos, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { VoltarParaListaCargaNota(); }); });

    lvPallets = new TListaLinhas(nullptr, QStringLiteral("lvPallets"), TDesenhoPallet::kAltura);
    lvPallets->setItemDelegate(new TDesenhoPallet(lvPallets));
    lvPallets->modelo().setTextos(&TDesenhoPallet::Textos);
    lvPallets->setAlternatingRowColors(false);
    v->addWidget(listaComAviso(page, lvPallets, LbPalletsNaoLocalizado, "LbPalletsNaoLocalizado",
                               QStringLiteral("Nenhum Pallet Localizado")),
                 1);
    connect(lvPallets, &TListaLinhas::tocado, this,
            [this](int row, QPoint ponto) { RunGuarded(this, [this, row, ponto] { lvPalletsItemClickEx(row, ponto); }); });

    auto* menu = botao(nullptr, "BtMenuPALLET", QStringLiteral("OPÇÕES"));
    BtFinalizar2 = botao(nullptr, "BtFinalizar2", QStringLiteral("FINALIZAR"));
    v->addWidget(rodape(page, BtFinalizar2, menu));
    connect(BtFinalizar2, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { FinalizarConferenciaPrepare(); }); });
    connect(menu, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtMenuPALLETClick(); }); });
    return page;
}

// ---------------------------------------------------------------------------------------------------
// Pallets

void TFEntrada::CriaListaPallets(const std::string&)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    tbcEntradas->setCurrentWidget(TbPallets);
    lvPallets->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Inicia([db, linhas, chave = estado_.GCarga->chave()](TTrabalho&) { *linhas = ListaPallets(*db, chave); },
           [this, linhas] { MostraListaPallets(std::move(*linhas)); });
}

void TFEntrada::MostraListaPallets(std::vector<Linha> linhas)
{
    mostraAviso(LbPalletsNaoLocalizado, linhas.empty());
    lvPallets->modelo().Preenche(std::move(linhas));
}

void TFEntrada::lvPalletsItemClickEx(int row, QPoint ponto)
{
    if (Ocupada())
        return;
    const Linha& linha = lvPallets->modelo().linha(row);
    if (TextosLinhaPallet(linha).opcoes && TDesenhoPallet::RetanguloOpcoes(lvPallets->viewport()->width()).contains(ponto)) {
        NovoMenuSheet();
        FMenuSheet->AddItem(
            q(linha.dump()), QStringLiteral("Excluir Pallet"),
            [this](QObject*) {
                const int numero = InteiroDaLinha(Linha::parse(FMenuSheet->TagString.toStdString()), "PALLET");
                BtExcluirPalletClick(numero);
            },
            0xFFFF4646, 17);
        FMenuSheet->ShowMenu();
        return;
    }
    SelecionaPallet(InteiroDaLinha(linha, "PALLET"));
}

void TFEntrada::BtExcluirPalletClick(int ANupallet)
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada() || !estado_.GCarga)
        return;
    bool excluido = true;
    try {
        estado_.GCarga->ExcluiPallet(DMConn(), ANupallet);
    } catch (const std::exception& e) {
        // The pallet was already gone: that is said in red, and never reported as deleted.
        excluido = false;
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
    }
    CriaListaPallets();
    if (excluido)
        Contexto().ToastSucesso(QStringLiteral("Pallet excluído"), 0xFF22AF70);
}

void TFEntrada::BtMenuPALLETClick()
{
    if (Ocupada())
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(QString(), QStringLiteral("+ NOVO PALLET"), [this](QObject*) { RunGuarded(this, [this] { AddPallet(); }); },
                        0xFF4682B4, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::AddPallet()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    try {
        receiving::AddPallet(DMConn(), estado_);
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    lvProdutosAnalitico->modelo().Limpa();
    mostraAviso(LbProdutosAnaliticoNaoLocalizado, true);
    tbcEntradas->setCurrentWidget(tbProdutos);
    InterageInterface();
}

void TFEntrada::SelecionaPallet(int ANuPallet)
{
    if (Ocupada())
        return;
    receiving::SelecionaPallet(DMConn(), estado_, ANuPallet);
    InterageInterface();
    CriaListaProdutos();
}

void TFEntrada::VoltarParaListaCargaNota()
{
    if (Ocupada())
        return;
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
}

