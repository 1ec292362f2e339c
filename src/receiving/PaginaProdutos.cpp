// The counted-items page of the receiving screen (tbProdutos): the scan bar, the items counted on the
// current pallet, their options and the pallet options of the page's menu.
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
#include "receiving/FinalizaEntrada.h"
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

QWidget* TFEntrada::BuildProdutos()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(tbcEntradas, "tbProdutos", page);
    auto* voltar = botao(nullptr, "Rectangle19", QStringLiteral("‹"));
    QWidget* textos = duasLinhas(LbProdutos_Pallet, "LbProdutos_Pallet", LbProdutos_Fornecedor, "LbProdutos_Fornecedor");
    LbProdutos_Fornecedor->setFont(LbProdutos_Pallet->font());
    v->addWidget(cabecalho(page, "RecCabecalhoProdutos", voltar, textos, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { VoltarDosProdutos(); }); });

    LayCodBarras = named(new QWidget(page), "LayCodBarras");
    FBarraCodBarras = new TBarraCodBarras(*this, LayCodBarras);
    FBarraCodBarras->Enviar = [this](const std::string& codigo, int codprod) { EnviarCodBarras(codigo, codprod); };
    v->addWidget(LayCodBarras);
    RegistraLeitura(page, FBarraCodBarras->EdCodBarras);

    lvProdutosAnalitico = new TListaLinhas(nullptr, QStringLiteral("lvProdutosAnalitico"), TDesenhoProduto::kAltura);
    FDesenhoProduto = new TDesenhoProduto(lvProdutosAnalitico);
    lvProdutosAnalitico->setItemDelegate(FDesenhoProduto);
    lvProdutosAnalitico->modelo().setTextos(&TDesenhoProduto::Textos);
    v->addWidget(listaComAviso(page, lvProdutosAnalitico, LbProdutosAnaliticoNaoLocalizado,
                               "LbProdutosAnaliticoNaoLocalizado", QStringLiteral("Nenhum produto conferido")),
                 1);

    connect(lvProdutosAnalitico, &TListaLinhas::tocado, this,
            [this](int row, QPoint ponto) { RunGuarded(this, [this, row, ponto] { lvProdutosAnaliticoItemClickEx(row, ponto); }); });

    BtMenuPRODUTOS = botao(nullptr, "BtMenuPRODUTOS", QStringLiteral("OPÇÕES"));
    BtFinalizar1 = botao(nullptr, "BtFinalizar1", QStringLiteral("FINALIZAR"));
    v->addWidget(rodape(page, BtFinalizar1, BtMenuPRODUTOS));
    connect(BtFinalizar1, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { FinalizarConferenciaPrepare(); }); });
    connect(BtMenuPRODUTOS, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtMenuPRODUTOSClick(); }); });

    FBuscaProdutos = new TPesquisaProdutos(*this, page, [this](auto corpo, auto terminate, auto finally) {
        return Inicia(std::move(corpo), std::move(terminate), std::move(finally));
    });
    FBuscaProdutos->Escolhido = [this](int codprod) { EnviarCodBarras({}, codprod); };
    FBarraCodBarras->AbrePesquisa = [this] { FBuscaProdutos->Abrir(); };
    LayCompoeLote = new TPainelCompoeLote(*this, estado_, page);
    LayCompoeLote->ItemGravado = [this] { CriaListaProdutos(); };
    LayCompoeLote->Voltou = [this] { CustomSetFocus(FBarraCodBarras->EdCodBarras, false); };
    return page;
}

// ---------------------------------------------------------------------------------------------------
// Counted items

void TFEntrada::CriaListaProdutos(const std::string& AFiltro)
{
    if (Ocupada() || !estado_.GPallet)
        return;
    tbcEntradas->setCurrentWidget(tbProdutos);
    lvProdutosAnalitico->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Estado* estado = &estado_;
    Inicia(
        [db, estado, linhas, AFiltro](TTrabalho&) {
            TPallet& pallet = *estado->GPallet;
            pallet.FRecnoAnaliticoMAX = 0;
            *linhas = pallet.AbreListaProdutos(*db, AFiltro);
        },
        [this, linhas] { MostraListaProdutos(std::move(*linhas)); });
}

void TFEntrada::MostraOpcoesProdutos()
{
    const bool aberto = !estado_.GPallet || estado_.GPallet->FStatus.empty() || estado_.GPallet->FStatus == "A";
    if (FDesenhoProduto->OpcoesVisiveis() != aberto) {
        FDesenhoProduto->MostraOpcoes(aberto);
        lvProdutosAnalitico->viewport()->update();
    }
}

void TFEntrada::MostraListaProdutos(std::vector<Linha> linhas)
{
    MostraOpcoesProdutos();
    mostraAviso(LbProdutosAnaliticoNaoLocalizado, linhas.empty());
    lvProdutosAnalitico->modelo().Preenche(std::move(linhas));
}

void TFEntrada::EnviarCodBarras(const std::string& ACodBarras, int ACodprod)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    Inicia(
        [carga = estado_.GCarga->chave(), operador = GCodOperador, ACodBarras, ACodprod](TTrabalho& t) {
            // The lookup's own client; the lookup runs the connection test itself.
            receiving::EnviarCodBarras(t.ClienteSemTeste(), t.DMConn(), operador, carga, ACodBarras, ACodprod);
        },
        [this] { LayCompoeLote->CompoeLote(); },
        [this] {
            if (!LayCompoeLote->FocaPrimeiroCampo())
                CustomSetFocus(FBarraCodBarras->EdCodBarras, false);
        });
}

void TFEntrada::lvProdutosAnaliticoItemClickEx(int row, QPoint ponto)
{
    if (Ocupada() || !estado_.GPallet)
        return;
    // Only the options icon opens the item's sheet; a closed pallet's items show none and are not changed.
    MostraOpcoesProdutos();
    if (!FDesenhoProduto->OpcoesVisiveis() ||
        !TDesenhoProduto::RetanguloOpcoes(lvProdutosAnalitico->viewport()->width()).contains(ponto))
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(
        q(lvProdutosAnalitico->modelo().linha(row).dump()), QStringLiteral("Excluir Produto"),
        [this](QObject*) { RunGuarded(this, [this] { BtExcluirProdutosClick(); }); }, 0xFFFF4646, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::BtExcluirProdutosClick()
{
    if (!FMenuSheet || !estado_.GPallet)
        return;
    const Linha linha = Linha::parse(FMenuSheet->TagString.toStdString(), nullptr, false);
    FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    if (!LinhaDoPallet(linha, *estado_.GPallet)) {
        Contexto().ToastFalha(QStringLiteral("Dados de produto incorreta"));
        return;
    }
    ExcluirProdutoContado(DMConn(), *estado_.GPallet, InteiroDaLinha(linha, "SEQUENCIACOLTEL"));
    CriaListaProdutos();
    Contexto().ToastSucesso(QStringLiteral("Produto excluído"), 0xFF22AF70);
}

void TFEntrada::InterageInterface()
{
    if (!estado_.GCarga || !estado_.GPallet)
        return;
    LbProdutos_Fornecedor->setText(q(estado_.GCarga->FFornecedor));
    LbProdutos_Pallet->setText(q(estado_.GPallet->TextoPallet(*estado_.GCarga)));
    MostraOpcoesProdutos();
    const bool porPallet = RecebePorPallet(DMConn());
    if (const auto visivel = estado_.GPallet->BarraLeituraVisivel(porPallet))
        LayCodBarras->setVisible(*visivel);
    // The menu holds the pallet's options and, with its switch on, the comparison.
    BtMenuPRODUTOS->setVisible(porPallet || ValidaComparativoLigado(DMConn()));
    // In pallet mode the note is finished from the pallets page.
    if (porPallet)
        BtFinalizar1->hide();
}

void TFEntrada::BtMenuPRODUTOSClick()
{
    if (Ocupada())
        return;
    const TPallet* pallet = estado_.GPallet ? &*estado_.GPallet : nullptr;
    const auto opcao = OpcaoMenuProdutos(pallet, RecebePorPallet(DMConn()));
    const bool comparativo = ValidaComparativoLigado(DMConn());
    if (!opcao && !comparativo)
        return;
    NovoMenuSheet();
    if (opcao == OpcaoPallet::Abrir)
        FMenuSheet->AddItem(QString(), QStringLiteral("ABRIR PALLET"),
                            [this](QObject*) { RunGuarded(this, [this] { AbrirPallet(); }); }, 0xFF4682B4, 17);
    else if (opcao == OpcaoPallet::Fechar)
        FMenuSheet->AddItem(QString(), QStringLiteral("FECHAR PALLET"),
                            [this](QObject*) { RunGuarded(this, [this] { FecharPallet(); }); }, 0xFF4682B4, 17);
    if (comparativo)
        FMenuSheet->AddItem(QString(), QStringLiteral("COMPARATIVO"), [this](QObject*) {
            RunGuarded(this, [this] {
                FMenuSheet->HideMenu();
                if (estado_.GCarga)
                    ComparativoConferencia(estado_.GCarga->FCodemp, estado_.GCarga->FOrdemcarga,
                                           estado_.GCarga->FSequenciaCol, estado_.GCarga->FNunota);
            });
        }, 0xFF008080, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::AbrirPallet()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Estado* estado = &estado_;
    Inicia([db, estado, linhas](TTrabalho&) { *linhas = receiving::AbrirPallet(*db, *estado); },
           [this, linhas] {
               MostraListaProdutos(std::move(*linhas));
               InterageInterface();
           });
}

void TFEntrada::FecharPallet()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Estado* estado = &estado_;
    Inicia([db, estado, linhas](TTrabalho&) { *linhas = receiving::FecharPallet(*db, *estado); },
           [this, linhas] {
               tbcEntradas->setCurrentWidget(TbPallets);
               MostraListaPallets(std::move(*linhas));
           });
}

void TFEntrada::VoltarDosProdutos()
{
    if (Ocupada())
        return;
    estado_.GPallet.reset();
    if (RecebePorPallet(DMConn())) {
        CriaListaPallets();
        return;
    }
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
}

