/*
 * Drives the volume page of the dispatch screen: its buttons call the services of VolumeCaixa
 * through Executa, and the callbacks then update the page or emit recarregaProdutos. The order,
 * the viewed volume and the menu sheet are references to the screen's own variables, so those must
 * outlive this object, and the screen sees a replacement at once. Worker steps copy the shared
 * volume pointer, which keeps that volume alive even if another one is viewed meanwhile.
 */
#include "dispatch/VolumesExpedicao.h"

#include <QStackedWidget>
#include <QTimer>

#include <exception>
#include <vector>

#include "core/db/TDMConn.h"
#include "dispatch/MensagensExpedicao.h"
#include "dispatch/PaginaVolume.h"
#include "dispatch/VolumeCaixa.h"
#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "shell/Temporizador.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace dispatch {

using toolkit::q;

TVolumesExpedicao::TVolumesExpedicao(TTelaOperacao& tela, QStackedWidget* abas, const std::optional<TPedido>& pedido,
                                     std::shared_ptr<TVOLUMECAIXA>& volume, std::unique_ptr<TActionSheet>& menu)
    : tela_(tela), TbcExpedicao(abas), FPedido(pedido), FVOLUMECAIXA(volume), FMenuSheet(menu)
{
    volume_ = new TPaginaVolume(TbcExpedicao, tela_);
    toolkit::LigaGuardado(volume_, &TPaginaVolume::menu, this, &tela_, [this] { BtMenuVolumeClick(); });
    toolkit::LigaGuardado(volume_, &TPaginaVolume::abrir, this, &tela_, [this] { BtAbrirVolumeClick(); });
    toolkit::LigaGuardado(volume_, &TPaginaVolume::fechar, this, &tela_, [this] { BtFecharVolumeClick(); });
    TimerListaVolumeCaixa = telaui::timerUnico(&tela_, "TimerListaVolumeCaixa", 50, [this] { CriaListaVOLUMECX(); });
}

TVolumesExpedicao::~TVolumesExpedicao() = default;

void TVolumesExpedicao::NovoVolume()
{
    if (!tela_.FechaFolhaLivre(FMenuSheet.get()) || !FPedido)
        return;
    // Dropped before the insert, so when the service refuses because a volume is open, no volume
    // stays viewed.
    FVOLUMECAIXA.reset();
    // The qualifier is needed: inside this class plain NovoVolume means the method, not the
    // service function.
    FVOLUMECAIXA =
        std::make_shared<TVOLUMECAIXA>(dispatch::NovoVolume(tela_.DMConn(), FPedido->chave, FPedido->CodParc));
    volume_->MostraVazio();
    TbcExpedicao->setCurrentWidget(volume_->Pagina());
    InterageInterface();
    CustomSetFocus(volume_->Campo(), false);
}

void TVolumesExpedicao::AbreVolume(int ACodemp, int AOrdemCarga, int ANuPallet, int ACodParc, int ASequenciaCol,
                                   int ANunota)
{
    if (tela_.Ocupada())
        return;
    // The constructor takes the values in another order than this method, and all of them are
    // ints, so a mix-up would compile.
    FVOLUMECAIXA = std::make_shared<TVOLUMECAIXA>(ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ACodParc, ANuPallet);
    try {
        FVOLUMECAIXA->GetPalletAberto(tela_.DMConn());
    } catch (const std::exception&) {
        tela_.Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    volume_->Limpa();
    TbcExpedicao->setCurrentWidget(volume_->Pagina());
    // Fills FStatus, which InterageInterface passes to the page, so it must run first.
    FVOLUMECAIXA->CarregaPallet(tela_.DMConn());
    InterageInterface();
    CriaListaVOLUMECX();
}

void TVolumesExpedicao::InterageInterface()
{
    if (!FVOLUMECAIXA)
        return;
    const TVOLUMECAIXA& v = *FVOLUMECAIXA;
    const int aberto = v.GetPalletAberto(tela_.DMConn());
    // The last argument tells whether a different volume is open: viewing 3 while 2 is open gives
    // true; viewing 2, or having none open, gives false.
    volume_->MostraVolume(q(v.Titulo()), FPedido ? q(FPedido->NomeParc) : QString(), v.FStatus,
                          aberto != 0 && aberto != v.FNuPallet);
}

void TVolumesExpedicao::CriaListaVOLUMECX()
{
    if (tela_.Ocupada() || !FVOLUMECAIXA)
        return;
    TbcExpedicao->setCurrentWidget(volume_->Pagina());
    volume_->Limpa();
    // Shared by two callbacks: the worker fills the vector and the next one moves it into the
    // page.
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &tela_.DMConn();
    tela_.Executa([db, linhas, volume = FVOLUMECAIXA](TTrabalho&) { *linhas = volume->AbreConsultaItensVolume(*db); },
                  [this, linhas] { volume_->Mostra(std::move(*linhas)); }, [this] { volume_->FocoNaLeitura(); });
}

void TVolumesExpedicao::BtAbrirVolumeClick()
{
    TDMConn* db = &tela_.DMConn();
    // An empty volume pointer is not checked here; AbrirVolume refuses it with its own message.
    tela_.Executa([db, volume = FVOLUMECAIXA](TTrabalho&) { AbrirVolume(*db, volume.get()); },
                  [this] {
                      InterageInterface();
                      tela_.Contexto().ToastSucesso(QStringLiteral("Volume Aberto Com sucesso!"));
                  });
}

void TVolumesExpedicao::BtFecharVolumeClick()
{
    TDMConn* db = &tela_.DMConn();
    tela_.Executa([db, volume = FVOLUMECAIXA](TTrabalho&) { FecharVolume(*db, volume.get()); },
                  [this] { emit recarregaProdutos(); });
}

void TVolumesExpedicao::BtMenuVolumeClick()
{
    if (tela_.Ocupada())
        return;
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&tela_.Contexto().Janela());
    FMenuSheet->AddItem(
        QStringLiteral("EXCLUIR VOLUME"), [this](QObject*) { DeletePalletPrepare(); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TVolumesExpedicao::DeletePalletPrepare()
{
    // Hidden, not reset: this runs from the sheet's own item callback, and destroying the sheet
    // here could destroy that callback while it runs.
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // The actions match the buttons by position: Cancelar has an empty one, Sim the deletion.
    Pergunta(tela_.Contexto(), QStringLiteral("EXCLUSÃO DE VOLUME"),
             QStringLiteral("Deseja excluir o volume selecionado?"),
             {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
             {{},
              [this] {
                  // FVOLUMECAIXA is read when Sim is chosen, not when the question appears.
                  toolkit::ExecutaTratador(&tela_, [this] {
                      TDMConn* db = &tela_.DMConn();
                      tela_.Executa([db, volume = FVOLUMECAIXA](TTrabalho&) { ExcluirVolume(*db, volume.get()); },
                                    [this] {
                                        tela_.Contexto().ToastSucesso(QStringLiteral("Volume Excluído com sucesso!"));
                                        emit recarregaProdutos();
                                    });
                  });
              }},
             true);
}

}  // namespace dispatch
