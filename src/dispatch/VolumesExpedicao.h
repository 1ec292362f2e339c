#pragma once

// The volumes of the dispatch conference screen: the volume page, a new volume of the order ("+ NOVO
// VOLUME"), the view of an existing one with its items, opening, closing and deleting it (its menu). The
// rules are the services' (VolumeCaixa); the screen decides what a read on the page does, where its back
// arrow and its rows lead, and reloads the product list when a volume goes.

#include <QObject>

#include <memory>
#include <optional>

#include "dispatch/PedidoExpedicao.h"

class QStackedWidget;
class QTimer;
class TActionSheet;
class TTelaOperacao;

namespace dispatch {
class TPaginaVolume;
class TVOLUMECAIXA;

class TVolumesExpedicao : public QObject {
    Q_OBJECT
public:
    // Adds the volume page to `abas`; `pedido` is the screen's order under conference, read when a volume
    // opens; `volume` is the screen's volume being viewed or filled, which these steps replace, and `menu`
    // the screen's sheet, which the volume's menu replaces.
    TVolumesExpedicao(TTelaOperacao& tela, QStackedWidget* abas, const std::optional<TPedido>& pedido,
                      std::shared_ptr<TVOLUMECAIXA>& volume, std::unique_ptr<TActionSheet>& menu);
    ~TVolumesExpedicao() override;

    TPaginaVolume& Pagina() const { return *volume_; }
    // The pause before the viewed volume is loaded again (after a recording or a send).
    QTimer* Timer() const { return TimerListaVolumeCaixa; }

    // A new open volume of the order, shown empty with its scan field focused.
    void NovoVolume();
    // The view of an existing volume of the order, with its items.
    void AbreVolume(int ACodemp, int AOrdemCarga, int ANuPallet, int ACodParc, int ASequenciaCol, int ANunota);
    // The items of the viewed volume, loaded on the worker.
    void CriaListaVOLUMECX();

signals:
    // The volume was closed or deleted: the product list is to be loaded again, a pause later.
    void recarregaProdutos();

private:
    void InterageInterface();
    void BtAbrirVolumeClick();
    void BtFecharVolumeClick();
    void BtMenuVolumeClick();
    void DeletePalletPrepare();

    TTelaOperacao& tela_;
    QStackedWidget* TbcExpedicao;
    const std::optional<TPedido>& FPedido;
    std::shared_ptr<TVOLUMECAIXA>& FVOLUMECAIXA;
    std::unique_ptr<TActionSheet>& FMenuSheet;
    TPaginaVolume* volume_ = nullptr;
    QTimer* TimerListaVolumeCaixa = nullptr;
};

}  // namespace dispatch
