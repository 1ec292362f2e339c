/*
 * Runs the page of a pallet's counted items: its list, the deletion of an item, and the menu that
 * opens or closes the pallet or asks for the comparison. Work that changes the pallet runs on a
 * copy of the receiving state, and the copy replaces the screen's state before the page is drawn,
 * since the drawing reads the pallet's status from there. The list and the options of its rows are
 * refreshed together, so that they agree on whether the pallet is open. Leaving the page,
 * finishing, comparing and a closed pallet are passed on as signals.
 */
#include "receiving/ItensContadosEntrada.h"

#include <QStackedWidget>

#include <utility>

#include "core/db/TDMConn.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/OpcoesPallet.h"
#include "receiving/PaginaProdutos.h"
#include "receiving/Pallet.h"
#include "receiving/ProdutosConferidos.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/TelaOperacao.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace receiving {

namespace {

using toolkit::q;

// A copy of the receiving state for a worker to change: the main thread takes it back once the worker has
// ended (before the continuation, and also after a failure), so that no worker writes the state the
// screen reads.
class CopiaDoEstado {
public:
    // The copy is taken when the object is built, so build it on the main thread, before the
    // worker starts.
    explicit CopiaDoEstado(const Estado& estado) : copia_(estado) {}
    Estado& operator*() { return copia_; }
    void Devolve(Estado& destino)
    {
        // Only the first call counts. After the move copia_ holds moved-out values, and a second
        // call would write those over the screen's state.
        if (devolvida_)
            return;
        destino = std::move(copia_);
        devolvida_ = true;
    }

private:
    Estado copia_;
    bool devolvida_ = false;
};

}  // namespace

TItensContadosEntrada::TItensContadosEntrada(TTelaOperacao& tela, Estado& estado, std::unique_ptr<TActionSheet>& folha,
                                             QStackedWidget* abas)
    : tela_(tela), estado_(estado), FMenuSheet(folha), tbcEntradas(abas)
{
    produtos_ = new TPaginaProdutos(tbcEntradas, tela_, &tela_);
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::voltar, this, &tela_, [this] { emit voltar(); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::tocado, this, &tela_,
                          [this](int row, QPoint ponto) { lvProdutosAnaliticoItemClickEx(row, ponto); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::finalizar, this, &tela_, [this] { emit finalizar(); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::menu, this, &tela_, [this] { BtMenuPRODUTOSClick(); });
}

TItensContadosEntrada::~TItensContadosEntrada() = default;

void TItensContadosEntrada::CriaListaProdutos(const std::string& AFiltro)
{
    // The worker below uses GPallet without testing it, so this guard has to stay ahead of the
    // copy.
    if (tela_.Ocupada() || !estado_.GPallet)
        return;
    tbcEntradas->setCurrentWidget(produtos_->Pagina());
    produtos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &tela_.DMConn();
    auto estado = std::make_shared<CopiaDoEstado>(estado_);
    tela_.Executa(
        [db, estado, linhas, AFiltro](TTrabalho&) {
            TPallet& pallet = *(**estado).GPallet;
            // Set back to 0 so that the reading starts at the first page and not after the rows of
            // an earlier one.
            pallet.FRecnoAnaliticoMAX = 0;
            *linhas = pallet.AbreListaProdutos(*db, AFiltro);
        },
        [this, estado, linhas] {
            // The state goes back first: MostraListaProdutos decides from estado_ whether the rows
            // show their options, and would otherwise use the status from before the reading.
            estado->Devolve(estado_);
            MostraListaProdutos(std::move(*linhas));
        },
        [this, estado] { estado->Devolve(estado_); });
}

void TItensContadosEntrada::MostraOpcoesProdutos()
{
    // A missing pallet and an empty status both count as open. Only a set status other than "A"
    // hides the options: "" and "A" give true, "F" gives false.
    const bool aberto = !estado_.GPallet || estado_.GPallet->FStatus.empty() || estado_.GPallet->FStatus == "A";
    produtos_->MostraOpcoes(aberto);
}

void TItensContadosEntrada::MostraListaProdutos(std::vector<Linha> linhas)
{
    MostraOpcoesProdutos();
    produtos_->Mostra(std::move(linhas));
}

void TItensContadosEntrada::MostraPalletNovo()
{
    // The empty list is shown directly, without a reading of the tables. InterageInterface then
    // sets the header, the menu and the buttons for the current pallet.
    produtos_->MostraVazio();
    tbcEntradas->setCurrentWidget(produtos_->Pagina());
    InterageInterface();
}

void TItensContadosEntrada::lvProdutosAnaliticoItemClickEx(int row, QPoint ponto)
{
    if (tela_.Ocupada() || !estado_.GPallet)
        return;
    // Only the options icon opens the item's sheet; a closed pallet's items show none and are not changed.
    MostraOpcoesProdutos();
    if (!produtos_->NasOpcoes(ponto))
        return;
    TActionSheet& folha = ui::NovoMenuSheet(FMenuSheet, tela_.Contexto().Janela());
    folha.AddItem(
        QStringLiteral("Excluir Produto"),
        [this, linha = produtos_->Produto(row)](QObject*) { BtExcluirProdutosClick(linha); }, kCorOpcaoDestrutiva, 17);
    folha.ShowMenu();
}

void TItensContadosEntrada::BtExcluirProdutosClick(const Linha& linha)
{
    if (!FMenuSheet || !estado_.GPallet)
        return;
    FMenuSheet->HideMenu();
    if (tela_.Ocupada())
        return;
    // The row dates from the opening of the sheet, while the deletion uses the current pallet and
    // only the row's SEQUENCIACOLTEL. Without this test, a pallet changed in between could lose an
    // item with the same sequence.
    if (!LinhaDoPallet(linha, *estado_.GPallet)) {
        tela_.Contexto().ToastFalha(QStringLiteral("Dados de produto incorreta"));
        return;
    }
    // The deletion runs on the calling thread. If it raises, neither the new reading nor the
    // success message follows.
    ExcluirProdutoContado(tela_.DMConn(), *estado_.GPallet, InteiroDaLinha(linha, "SEQUENCIACOLTEL"));
    CriaListaProdutos();
    tela_.Contexto().ToastSucesso(QStringLiteral("Produto excluído"), 0xFF1A8656);
}

void TItensContadosEntrada::InterageInterface()
{
    if (!estado_.GCarga || !estado_.GPallet)
        return;
    produtos_->Cabecalho(q(estado_.GPallet->TextoPallet(*estado_.GCarga)), q(estado_.GCarga->FFornecedor));
    MostraOpcoesProdutos();
    // Read once and used for the bar, the menu and the finish button, so the three follow the same
    // mode.
    const bool porPallet = RecebePorPallet(tela_.DMConn());
    // Without a value the bar is left as it is; only a true or a false reaches the page.
    if (const auto visivel = estado_.GPallet->BarraLeituraVisivel(porPallet))
        produtos_->MostraBarra(*visivel);
    // The menu holds the pallet's options and, with its switch on, the comparison.
    produtos_->MostraMenu(porPallet || ValidaComparativoLigado(tela_.DMConn()));
    // In pallet mode the note is finished from the pallets page.
    if (porPallet)
        produtos_->EscondeFinalizar();
}

void TItensContadosEntrada::BtMenuPRODUTOSClick()
{
    if (tela_.Ocupada())
        return;
    // A null pointer stands for no current pallet, and OpcaoMenuProdutos decides what the menu
    // offers then.
    const TPallet* pallet = estado_.GPallet ? &*estado_.GPallet : nullptr;
    const auto opcao = OpcaoMenuProdutos(pallet, RecebePorPallet(tela_.DMConn()));
    const bool comparativo = ValidaComparativoLigado(tela_.DMConn());
    // With neither a pallet option nor the comparison, no sheet is built, so an empty one does not
    // appear.
    if (!opcao && !comparativo)
        return;
    TActionSheet& folha = ui::NovoMenuSheet(FMenuSheet, tela_.Contexto().Janela());
    // An empty opcao equals neither value, so the sheet then holds the comparison alone. At most
    // one of the two pallet options is added.
    if (opcao == OpcaoPallet::Abrir)
        folha.AddItem(
            QStringLiteral("ABRIR PALLET"), [this](QObject*) { AbrirPallet(); }, kCorOpcao, 17);
    else if (opcao == OpcaoPallet::Fechar)
        folha.AddItem(
            QStringLiteral("FECHAR PALLET"), [this](QObject*) { FecharPallet(); }, kCorOpcao, 17);
    if (comparativo)
        folha.AddItem(
            QStringLiteral("COMPARATIVO"),
            [this](QObject*) {
                // The sheet is hidden before the signal, so it does not stay over the page that
                // the comparison opens.
                FMenuSheet->HideMenu();
                emit comparar();
            },
            kCorOpcao, 17);
    folha.ShowMenu();
}

void TItensContadosEntrada::MudaStatusPallet(PassoPallet passo, std::function<void(std::vector<Linha>)> mostra)
{
    if (!tela_.FechaFolhaLivre(FMenuSheet.get()))
        return;
    // The worker changes a copy of the receiving state, given back whatever the end: a refusal can drop
    // the pallet of the copy, and that is what the screen keeps.
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &tela_.DMConn();
    auto estado = std::make_shared<CopiaDoEstado>(estado_);
    // The step receives the copy, not estado_. If pallet 3 is to be opened while pallet 5 is open,
    // the step drops GPallet from the copy and raises. Once the copy is back, the screen has no
    // pallet, and CriaListaProdutos returns at once until one is chosen.
    tela_.Executa([db, estado, linhas, passo](TTrabalho&) { *linhas = passo(*db, **estado); },
                  [this, estado, linhas, mostra = std::move(mostra)] {
                      estado->Devolve(estado_);
                      mostra(std::move(*linhas));
                  },
                  [this, estado] { estado->Devolve(estado_); });
}

void TItensContadosEntrada::AbrirPallet()
{
    // The qualified name picks the free function that does the work; inside this class the bare
    // name means this method. It returns item rows, so the page can show them directly, and the
    // header and menu are then redrawn for the open pallet.
    MudaStatusPallet(&receiving::AbrirPallet, [this](std::vector<Linha> linhas) {
        MostraListaProdutos(std::move(linhas));
        InterageInterface();
    });
}

void TItensContadosEntrada::FecharPallet()
{
    // This step returns the pallets of the header, not items, so the rows are handed on by the
    // signal and this page is not redrawn.
    MudaStatusPallet(&receiving::FecharPallet,
                     [this](const std::vector<Linha>& linhas) { emit palletFechado(linhas); });
}

}  // namespace receiving
