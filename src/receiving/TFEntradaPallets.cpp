// The pallets of the receiving screen: listing the pallets of the load or note, adding, deleting and
// choosing a pallet.
#include <QStackedWidget>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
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

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Pallets

void TFEntrada::CriaListaPallets(const std::string&)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    tbcEntradas->setCurrentWidget(pallets_->Pagina());
    pallets_->Limpa();
    // Both lambdas share ownership of this vector, so it lives until the later of them is done:
    // the worker fills it and the continuation moves the rows out.
    auto linhas = std::make_shared<std::vector<Linha>>();
    // The connection's address and a copy of the load's key are taken before the work starts, so
    // the worker reads neither estado_ nor the widgets.
    TDMConn* db = &DMConn();
    Executa([db, linhas, chave = estado_.GCarga->chave()](TTrabalho&) { *linhas = ListaPallets(*db, chave); },
           [this, linhas] { MostraListaPallets(std::move(*linhas)); });
}

// Kept apart from the reading because FecharPallet ends here too, with rows its own worker has
// already brought.
void TFEntrada::MostraListaPallets(std::vector<Linha> linhas)
{
    pallets_->Mostra(std::move(linhas));
}

void TFEntrada::lvPalletsItemClickEx(int row, QPoint ponto)
{
    if (Ocupada())
        return;
    const Linha& linha = pallets_->Pallet(row);
    if (pallets_->NasOpcoes(row, ponto)) {
        NovoMenuSheet();
        FMenuSheet->AddItem(
            q(linha.dump()), QStringLiteral("Excluir Pallet"),
            [this](QObject*) {
                // The handler captures no row: it parses the row back from the sheet's TagString,
                // and passes on only the number.
                const int numero = InteiroDaLinha(Linha::parse(FMenuSheet->TagString.toStdString()), "PALLET");
                BtExcluirPalletClick(numero);
            },
            kCorOpcaoDestrutiva, 17);
        FMenuSheet->ShowMenu();
        return;
    }
    SelecionaPallet(InteiroDaLinha(linha, "PALLET"));
}

void TFEntrada::BtExcluirPalletClick(int ANupallet)
{
    if (!FechaFolhaLivre(FMenuSheet.get()) || !estado_.GCarga)
        return;
    bool excluido = true;
    try {
        estado_.GCarga->ExcluiPallet(DMConn(), ANupallet);
    } catch (const std::exception& e) {
        // The pallet was already gone: that is said in red, and never reported as deleted.
        excluido = false;
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
    }
    // The list is read again after a failure as well, so that a pallet already gone also leaves
    // the screen.
    CriaListaPallets();
    if (excluido)
        Contexto().ToastSucesso(QStringLiteral("Pallet excluído"), 0xFF1A8656);
}

void TFEntrada::BtMenuPALLETClick()
{
    if (Ocupada())
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(QString(), QStringLiteral("+ NOVO PALLET"), [this](QObject*) { AddPallet(); },
                        kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::AddPallet()
{
    if (!FechaFolhaLivre(FMenuSheet.get()))
        return;
    try {
        // The qualifier is needed: inside the class, the bare name would find this method and not
        // the free function.
        receiving::AddPallet(DMConn(), estado_);
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    produtos_->MostraVazio();
    tbcEntradas->setCurrentWidget(produtos_->Pagina());
    // InterageInterface returns at once without a load and a pallet, so it can only follow a
    // successful AddPallet.
    InterageInterface();
}

void TFEntrada::SelecionaPallet(int ANuPallet)
{
    if (Ocupada())
        return;
    // The choice comes first because both calls below return early while estado_ has no GPallet.
    receiving::SelecionaPallet(DMConn(), estado_, ANuPallet);
    InterageInterface();
    CriaListaProdutos();
}

void TFEntrada::VoltarParaListaCargaNota()
{
    if (Ocupada())
        return;
    // Without a load, CriaListaPallets and EnviarCodBarras do nothing until another one is set.
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
}

