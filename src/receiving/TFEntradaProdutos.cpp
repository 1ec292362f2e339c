// The counted items of the receiving screen: the reads of the scan bar, the items counted on the current
// pallet, their options and the pallet options of the page's menu.
#include <QLineEdit>
#include <QStackedWidget>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "shell/PesquisaProdutos.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/LeituraEntrada.h"
#include "receiving/ListasEntrada.h"
#include "receiving/OpcoesPallet.h"
#include "receiving/PaginaPallets.h"
#include "receiving/PaginaProdutos.h"
#include "receiving/PainelCompoeLote.h"
#include "receiving/Pallet.h"
#include "receiving/ProdutosConferidos.h"
#include "receiving/TFEntrada.h"
#include "receiving/TelaEntradaUi.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"

using namespace receiving;
using namespace receiving::ui;

namespace {

using toolkit::q;

// A copy of the receiving state for a worker to change: the main thread takes it back once the worker has
// ended (before the continuation, and also after a failure), so that no worker writes the state the
// screen reads.
class CopiaDoEstado {
public:
    explicit CopiaDoEstado(const Estado& estado) : copia_(estado) {}
    Estado& operator*() { return copia_; }
    void Devolve(Estado& destino)
    {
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

// ---------------------------------------------------------------------------------------------------
// Counted items

void TFEntrada::CriaListaProdutos(const std::string& AFiltro)
{
    if (Ocupada() || !estado_.GPallet)
        return;
    tbcEntradas->setCurrentWidget(produtos_->Pagina());
    produtos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    auto estado = std::make_shared<CopiaDoEstado>(estado_);
    Executa(
        [db, estado, linhas, AFiltro](TTrabalho&) {
            TPallet& pallet = *(**estado).GPallet;
            pallet.FRecnoAnaliticoMAX = 0;
            *linhas = pallet.AbreListaProdutos(*db, AFiltro);
        },
        [this, estado, linhas] {
            estado->Devolve(estado_);
            MostraListaProdutos(std::move(*linhas));
        },
        [this, estado] { estado->Devolve(estado_); });
}

void TFEntrada::MostraOpcoesProdutos()
{
    const bool aberto = !estado_.GPallet || estado_.GPallet->FStatus.empty() || estado_.GPallet->FStatus == "A";
    produtos_->MostraOpcoes(aberto);
}

void TFEntrada::MostraListaProdutos(std::vector<Linha> linhas)
{
    MostraOpcoesProdutos();
    produtos_->Mostra(std::move(linhas));
}

void TFEntrada::EnviarCodBarras(const std::string& ACodBarras, int ACodprod)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    Executa(
        [carga = estado_.GCarga->chave(), operador = Contexto().Operador().CodOperador, ACodBarras, ACodprod](TTrabalho& t) {
            // The lookup's own client; the lookup runs the connection test itself.
            receiving::EnviarCodBarras(t.ClienteSemTeste(), t.DMConn(), operador, carga, ACodBarras, ACodprod);
        },
        [this] { LayCompoeLote->CompoeLote(); },
        [this] {
            if (!LayCompoeLote->FocaPrimeiroCampo())
                CustomSetFocus(produtos_->Campo(), false);
        });
}

void TFEntrada::lvProdutosAnaliticoItemClickEx(int row, QPoint ponto)
{
    if (Ocupada() || !estado_.GPallet)
        return;
    // Only the options icon opens the item's sheet; a closed pallet's items show none and are not changed.
    MostraOpcoesProdutos();
    if (!produtos_->NasOpcoes(ponto))
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(
        q(produtos_->Produto(row).dump()), QStringLiteral("Excluir Produto"),
        [this](QObject*) { BtExcluirProdutosClick(); }, kCorOpcaoDestrutiva, 17);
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
    Contexto().ToastSucesso(QStringLiteral("Produto excluído"), 0xFF1A8656);
}

void TFEntrada::InterageInterface()
{
    if (!estado_.GCarga || !estado_.GPallet)
        return;
    produtos_->Cabecalho(q(estado_.GPallet->TextoPallet(*estado_.GCarga)), q(estado_.GCarga->FFornecedor));
    MostraOpcoesProdutos();
    const bool porPallet = RecebePorPallet(DMConn());
    if (const auto visivel = estado_.GPallet->BarraLeituraVisivel(porPallet))
        produtos_->MostraBarra(*visivel);
    // The menu holds the pallet's options and, with its switch on, the comparison.
    produtos_->MostraMenu(porPallet || ValidaComparativoLigado(DMConn()));
    // In pallet mode the note is finished from the pallets page.
    if (porPallet)
        produtos_->EscondeFinalizar();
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
                            [this](QObject*) { AbrirPallet(); }, kCorOpcao, 17);
    else if (opcao == OpcaoPallet::Fechar)
        FMenuSheet->AddItem(QString(), QStringLiteral("FECHAR PALLET"),
                            [this](QObject*) { FecharPallet(); }, kCorOpcao, 17);
    if (comparativo)
        FMenuSheet->AddItem(QString(), QStringLiteral("COMPARATIVO"), [this](QObject*) {
            FMenuSheet->HideMenu();
            if (estado_.GCarga)
                ComparativoConferencia(estado_.GCarga->FCodemp, estado_.GCarga->FOrdemcarga,
                                       estado_.GCarga->FSequenciaCol, estado_.GCarga->FNunota);
        }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::MudaStatusPallet(PassoPallet passo, std::function<void(std::vector<Linha>)> mostra)
{
    if (!FechaFolhaLivre(FMenuSheet.get()))
        return;
    // The worker changes a copy of the receiving state, given back whatever the end: a refusal can drop
    // the pallet of the copy, and that is what the screen keeps.
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    auto estado = std::make_shared<CopiaDoEstado>(estado_);
    Executa([db, estado, linhas, passo](TTrabalho&) { *linhas = passo(*db, **estado); },
            [this, estado, linhas, mostra = std::move(mostra)] {
                estado->Devolve(estado_);
                mostra(std::move(*linhas));
            },
            [this, estado] { estado->Devolve(estado_); });
}

void TFEntrada::AbrirPallet()
{
    MudaStatusPallet(&receiving::AbrirPallet, [this](std::vector<Linha> linhas) {
        MostraListaProdutos(std::move(linhas));
        InterageInterface();
    });
}

void TFEntrada::FecharPallet()
{
    MudaStatusPallet(&receiving::FecharPallet, [this](std::vector<Linha> linhas) {
        tbcEntradas->setCurrentWidget(pallets_->Pagina());
        MostraListaPallets(std::move(linhas));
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


void TFEntrada::PesquisaProdutos(const std::string& nome)
{
    FBuscaProdutos->Limpa();
    auto reply = std::make_shared<Linha>();
    Executa([reply, nome](TTrabalho& t) { *reply = receiving::PesquisaProdutos(t.ClienteSemTeste(), t.DMConn(), nome); },
           [this, reply] {
               std::vector<Linha> produtos;
               try {
                   produtos = ListaBuscaProdutos(*reply);
               } catch (...) {
                   FBuscaProdutos->NaoLocalizado();
                   throw;
               }
               FBuscaProdutos->Mostra(std::move(produtos));
           });
}
