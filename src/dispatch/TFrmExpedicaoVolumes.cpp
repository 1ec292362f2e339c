// The dispatch conference screen: volumes and the conferred items of a product.
#include "dispatch/TFrmExpedicao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/PaginaItensSeparados.h"
#include "dispatch/PaginaVolume.h"
#include "dispatch/TFEtiquetaExpede1.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TelaComum.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "dispatch/TPDFPrint.h"
#include "shell/MenuScreens.h"
#include "shell/TagLinha.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"
#include "platform/AppError.h"
using namespace dispatch;
using namespace dispatch::ui;

// ---------------------------------------------------------------------------------------------------
// Volumes

void TFrmExpedicao::NovoVolume()
{
    // The new volume takes its key and partner from FPedido_, so nothing is created without an
    // order.
    if (!FechaFolhaLivre(FMenuSheet.get()) || !FPedido_)
        return;
    // The old volume is dropped before the new one is asked for: if the creation throws, the
    // screen is left with no volume, and not with the previous one still selected.
    FVOLUMECAIXA_.reset();
    // The namespace is needed: inside this method the plain name would find the method itself,
    // which takes no arguments.
    FVOLUMECAIXA_ = std::make_shared<TVOLUMECAIXA>(dispatch::NovoVolume(DMConn(), FPedido_->chave, FPedido_->CodParc));
    volume_->MostraVazio();
    TbcExpedicao->setCurrentWidget(tbVolumeCaixa);
    InterageInterface();
    CustomSetFocus(volume_->Campo(), false);
}

// Shows an existing volume. The first query runs before the page changes, so its failure ends in a
// message with the operator still on the page they came from. The item list comes last because it
// starts the worker, which shares the volume object with the screen.
void TFrmExpedicao::AbreVolume(int ACodemp, int AOrdemCarga, int ANuPallet, int ACodParc, int ASequenciaCol, int ANunota)
{
    if (Ocupada())
        return;
    // The constructor's order differs from this method's: note and sequence come before the
    // partner, and the volume number is last. They are all integers, so the compiler would accept
    // a swapped pair.
    FVOLUMECAIXA_ = std::make_shared<TVOLUMECAIXA>(ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ACodParc, ANuPallet);
    try {
        FVOLUMECAIXA_->GetPalletAberto(DMConn());
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    volume_->Limpa();
    TbcExpedicao->setCurrentWidget(tbVolumeCaixa);
    // The volume is loaded before the header is drawn, so that the title and status shown are
    // those after the load.
    FVOLUMECAIXA_->CarregaPallet(DMConn());
    InterageInterface();
    CriaListaVOLUMECX();
}

// Redraws the volume's header from the object in memory. The last flag says that a different
// volume is the open one: for volume 5, an answer of 0 or 5 gives false and 8 gives true. It
// queries the database on the calling thread, and without an order the partner's name is left
// empty.
void TFrmExpedicao::InterageInterface()
{
    if (!FVOLUMECAIXA_)
        return;
    const TVOLUMECAIXA& v = *FVOLUMECAIXA_;
    const int aberto = v.GetPalletAberto(DMConn());
    volume_->MostraVolume(q(v.Titulo()), FPedido_ ? q(FPedido_->NomeParc) : QString(), v.FStatus,
                          aberto != 0 && aberto != v.FNuPallet);
}

void TFrmExpedicao::CriaListaVOLUMECX()
{
    if (Ocupada() || !FVOLUMECAIXA_)
        return;
    TbcExpedicao->setCurrentWidget(tbVolumeCaixa);
    volume_->Limpa();
    // The vector is shared because the worker fills it and the screen reads it afterwards, when
    // this method has long returned.
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    // The worker holds its own share of the volume, which stays alive even if FVOLUMECAIXA_ is
    // replaced meanwhile. The rows are shown after a success; the last step gives the focus back
    // to the reading field after a failure too.
    Executa([db, linhas, volume = FVOLUMECAIXA_](TTrabalho&) { *linhas = volume->AbreConsultaItensVolume(*db); },
           [this, linhas] { volume_->Mostra(std::move(*linhas)); }, [this] { volume_->FocoNaLeitura(); });
}

void TFrmExpedicao::BtAbrirVolumeClick()
{
    TDMConn* db = &DMConn();
    Executa([db, volume = FVOLUMECAIXA_](TTrabalho&) { AbrirVolume(*db, volume.get()); },
           [this] {
               // The worker changed the same object the screen holds, so redrawing from memory is
               // enough to show the new status.
               InterageInterface();
               Contexto().ToastSucesso(QStringLiteral("Volume Aberto Com sucesso!"));
           });
}

void TFrmExpedicao::BtFecharVolumeClick()
{
    TDMConn* db = &DMConn();
    // After closing, the volume page is not redrawn; what comes next hangs on the timer's timeout.
    // The deletion ends the same way.
    Executa([db, volume = FVOLUMECAIXA_](TTrabalho&) { FecharVolume(*db, volume.get()); }, [this] { TimerListaProdutos->start(); });
}

void TFrmExpedicao::BtMenuVolumeClick()
{
    if (Ocupada())
        return;
    NovoMenuSheet();
    // The tag is empty because the deletion works on FVOLUMECAIXA_; the item menu further down has
    // to carry its row instead.
    FMenuSheet->AddItem(QString(), QStringLiteral("EXCLUIR VOLUME"),
                        [this](QObject*) { DeletePalletPrepare(); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFrmExpedicao::DeletePalletPrepare()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // Buttons and handlers are paired by position: "Cancelar" has the empty handler and "Sim" the
    // deletion. Adding or moving a button means doing the same in the second list.
    Pergunta(QStringLiteral("EXCLUSÃO DE VOLUME"), QStringLiteral("Deseja excluir o volume selecionado?"),
             {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
             {{},
              [this] {
                  toolkit::ExecutaTratador(this, [this] {
                      TDMConn* db = &DMConn();
                      Executa([db, volume = FVOLUMECAIXA_](TTrabalho&) { ExcluirVolume(*db, volume.get()); },
                             [this] {
                                 Contexto().ToastSucesso(QStringLiteral("Volume Excluído com sucesso!"));
                                 TimerListaProdutos->start();
                             });
                  });
              }},
             true);
}

// ---------------------------------------------------------------------------------------------------
// Conferred items of a product

void TFrmExpedicao::AbreItensSeparados(int ACodemp, int AOrdemCarga, const std::string& AControle,
                                       const std::string& ADescrProd, int ACodprod, int AIDVOLUMECX, int ASequenciaCol,
                                       int ANunota)
{
    if (Ocupada())
        return;
    // Filled by position: inside the key the note comes before the sequence, and the volume comes
    // before the product, unlike in the parameters.
    FITENSSeparados = TITENSSeparados{{ACodemp, AOrdemCarga, ANunota, ASequenciaCol}, AIDVOLUMECX, ACodprod, AControle};
    QString produto = QString::number(ACodprod) + QLatin1Char(' ') + q(ADescrProd);
    // Product 120 "ARROZ" with control "L01" is titled "120 ARROZ - L01"; with a blank control it
    // is "120 ARROZ". The selection above keeps the control untrimmed.
    if (!TrimBlanks(AControle).empty())
        produto += QStringLiteral(" - ") + q(AControle);
    itens_->Cabecalho(LbIdePEDIDOouOC->text(), produto);
    CriaListaItemBipado();
}

void TFrmExpedicao::CriaListaItemBipado()
{
    if (Ocupada() || !FITENSSeparados)
        return;
    TbcExpedicao->setCurrentWidget(TbItensSeparados);
    itens_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    // The worker gets a copy of the selection, so it never reads FITENSSeparados while the screen
    // may reset it.
    Executa([db, linhas, sel = *FITENSSeparados](TTrabalho&) {
               *linhas = AbreConsultaITENSSeparados(*db, sel.chave, sel.IDVOLUMECX,
                                                    sel.Codprod, sel.Controle);
           },
           [this, linhas] { itens_->Mostra(std::move(*linhas)); });
}

void TFrmExpedicao::lvSeparaItensSeparadosItemClickEx(int row)
{
    if (Ocupada())
        return;
    const Linha& linha = itens_->Item(row);
    if (!ItemExcluivel(DMConn(), TextoDaLinha(linha, "IDMOBILE")))
        return;
    NovoMenuSheet();
    // The whole row travels as JSON text in the menu item, so the deletion does not depend on the
    // list's row still being there.
    FMenuSheet->AddItem(q(linha.dump()), QStringLiteral("Excluir Conferência(Item)"),
                        [this](QObject*) { BtExcluiBipagemPREPARE(); }, kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

void TFrmExpedicao::BtExcluiBipagemPREPARE()
{
    if (!FMenuSheet)
        return;
    FMenuSheet->HideMenu();
    // With exceptions turned off, a text that is not valid JSON gives a discarded value, which the
    // is_object test below turns away.
    const Linha linha = Linha::parse(s(FMenuSheet->TagString), nullptr, false);
    if (!linha.is_object())
        return;
    const std::string idmobile = TextoDaLinha(linha, "IDMOBILE");
    Pergunta(QStringLiteral("EXCLUSÃO DE PRODUTO BIPADO"),
             QStringLiteral("Deseja excluir a bipagem selecionada?\n") + q(DetalheExclusao(linha)),
             {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
             {{},
              [this, idmobile] {
                  toolkit::ExecutaTratador(this, [this, idmobile] {
                      // Checked again because a worker may have started while the question was
                      // open. CriaListaItemBipado would then refuse to run, and the list would go
                      // on showing the deleted item.
                      if (Ocupada())
                          return;
                      ExcluiBipagemLOCAL(DMConn(), idmobile);
                      CriaListaItemBipado();
                  });
              }},
             true);
}

void TFrmExpedicao::BtItensSeparadosVoltarClick()
{
    if (Ocupada() || !FITENSSeparados)
        return;
    // The key must be copied, not referenced: it lives inside the selection that the next line
    // destroys.
    const ChaveConferencia k = FITENSSeparados->chave;
    FITENSSeparados.reset();
    CriaListaProduto(k.CODEMP, FPedido_ ? FPedido_->CodParc : 0, k.SEQUENCIACOL, k.NUNOTA, k.ORDEMCARGA);
}
