/*
 * Turns taps on the pallets page into changes of the screen's shared state and into signals the
 * screen answers. Listing reads the rows on the worker and fills the page in the continuation,
 * while deleting, adding and choosing a pallet run at once in the tap's handler, on the screen's
 * own connection. The sheet holder and the state belong to the screen and are held here by
 * reference, so both must outlive this object.
 */
#include "receiving/PalletsEntrada.h"

#include <QStackedWidget>

#include <memory>
#include <utility>

#include "core/db/TDMConn.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/PaginaPallets.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace receiving {

using toolkit::q;

TPalletsEntrada::TPalletsEntrada(TTelaOperacao& tela, Estado& estado, std::unique_ptr<TActionSheet>& folha,
                                 QStackedWidget* abas)
    : tela_(tela), estado_(estado), FMenuSheet(folha), tbcEntradas(abas)
{
    pallets_ = new TPaginaPallets(tbcEntradas, &tela_);
    toolkit::LigaGuardado(pallets_, &TPaginaPallets::voltar, this, &tela_, [this] { emit voltar(); });
    toolkit::LigaGuardado(pallets_, &TPaginaPallets::tocado, this, &tela_,
                          [this](int row, QPoint ponto) { lvPalletsItemClickEx(row, ponto); });
    toolkit::LigaGuardado(pallets_, &TPaginaPallets::finalizar, this, &tela_, [this] { emit finalizar(); });
    toolkit::LigaGuardado(pallets_, &TPaginaPallets::menu, this, &tela_, [this] { BtMenuPALLETClick(); });
}

TPalletsEntrada::~TPalletsEntrada() = default;

QWidget* TPalletsEntrada::Pagina() const { return pallets_->Pagina(); }

void TPalletsEntrada::Cabecalho(const TCarga& carga)
{
    pallets_->Cabecalho(q(carga.FFornecedor), q(TextoCargaNunota(carga)));
}

// The filter argument is ignored: the list is chosen by the key of GCarga alone.
void TPalletsEntrada::CriaListaPallets(const std::string&)
{
    if (tela_.Ocupada() || !estado_.GCarga)
        return;
    // The page is shown and emptied before the work starts, so rows of an earlier load are not
    // left on it while the worker reads.
    tbcEntradas->setCurrentWidget(pallets_->Pagina());
    pallets_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &tela_.DMConn();
    // The key is copied into the task, so the worker does not read estado_. The shared vector is
    // what the two steps have in common: the worker fills it, then the continuation moves it into
    // the page.
    tela_.Executa([db, linhas, chave = estado_.GCarga->chave()](TTrabalho&) { *linhas = ListaPallets(*db, chave); },
                  [this, linhas] { MostraListaPallets(std::move(*linhas)); });
}

void TPalletsEntrada::MostraListaPallets(std::vector<Linha> linhas) { pallets_->Mostra(std::move(linhas)); }

void TPalletsEntrada::lvPalletsItemClickEx(int row, QPoint ponto)
{
    if (tela_.Ocupada())
        return;
    const Linha& linha = pallets_->Pallet(row);
    if (pallets_->NasOpcoes(row, ponto)) {
        TActionSheet& folha = ui::NovoMenuSheet(FMenuSheet, tela_.Contexto().Janela());
        // The option keeps the pallet number, not the row: linha refers to a row of the page,
        // which may be cleared before the option is tapped.
        folha.AddItem(
            QStringLiteral("Excluir Pallet"),
            [this, numero = InteiroDaLinha(linha, "PALLET")](QObject*) { BtExcluirPalletClick(numero); },
            kCorOpcaoDestrutiva, 17);
        folha.ShowMenu();
        return;
    }
    SelecionaPallet(InteiroDaLinha(linha, "PALLET"));
}

void TPalletsEntrada::BtExcluirPalletClick(int ANupallet)
{
    if (!tela_.FechaFolhaLivre(FMenuSheet.get()) || !estado_.GCarga)
        return;
    bool excluido = true;
    try {
        estado_.GCarga->ExcluiPallet(tela_.DMConn(), ANupallet);
    } catch (const std::exception& e) {
        // The pallet was already gone: that is said in red, and never reported as deleted.
        excluido = false;
        tela_.Contexto().ToastFalha(ExceptionText(std::current_exception()));
    }
    // The list is read again after a failure too, since the row tapped no longer matches the
    // table.
    CriaListaPallets();
    if (excluido)
        tela_.Contexto().ToastSucesso(QStringLiteral("Pallet excluído"), 0xFF1A8656);
}

void TPalletsEntrada::BtMenuPALLETClick()
{
    if (tela_.Ocupada())
        return;
    TActionSheet& folha = ui::NovoMenuSheet(FMenuSheet, tela_.Contexto().Janela());
    folha.AddItem(
        QStringLiteral("+ NOVO PALLET"), [this](QObject*) { AddPallet(); }, kCorOpcao, 17);
    folha.ShowMenu();
}

void TPalletsEntrada::AddPallet()
{
    if (!tela_.FechaFolhaLivre(FMenuSheet.get()))
        return;
    try {
        // The qualified name is needed: a plain AddPallet would find this method. On failure the
        // signal is not emitted, so the screen stays on the pallets page.
        receiving::AddPallet(tela_.DMConn(), estado_);
    } catch (const std::exception& e) {
        tela_.Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    emit palletAdicionado();
}

void TPalletsEntrada::SelecionaPallet(int ANuPallet)
{
    if (tela_.Ocupada())
        return;
    // The state must hold the chosen pallet before the signal goes out, because its receiver lists
    // the items of the current pallet.
    receiving::SelecionaPallet(tela_.DMConn(), estado_, ANuPallet);
    emit palletEscolhido();
}

}  // namespace receiving
