#pragma once

// The compose-lot panel of the dispatch conference screen and the panel of a cut, with their
// confirmation: the lot panel shows the item a read found (product, partner, control or lot, quantity and
// unit, validity), takes its lot from the lot picker, confirms itself when the screen's switches say so and
// records the item on the screen's worker after the check of the requested quantity; the cut's sub-page of
// the product page reads a pallet label whose item the cut panel records as an occurrence. The rules are
// the services' (ConferenciaExpedicao); the screen decides what the lists show after a recording.

#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "dispatch/ConferenciaExpedicao.h"
#include "dispatch/PedidoExpedicao.h"

class QString;
class QTimer;
class QWidget;
class TActionSheet;
class TPainelLote;
class TTelaOperacao;

namespace dispatch {
class TPaginaProdutos;
class TPainelCompoeLote;
class TPainelCompoeLoteCorte;
class TVOLUMECAIXA;

class TLoteExpedicao : public QObject {
    Q_OBJECT
public:
    // Builds both panels hidden on the screen; `pedido` and `lista` are the screen's order under conference
    // and the keys of its product list, `volume` the volume it views, `menu` its sheet, all read when they
    // act; the lot picker opens on `busca`.
    TLoteExpedicao(TTelaOperacao& tela, const std::optional<TPedido>& pedido,
                   const std::optional<ChaveDocumento>& lista, const std::shared_ptr<TVOLUMECAIXA>& volume,
                   const std::unique_ptr<TActionSheet>& menu, TPaginaProdutos& produtos, QWidget* busca);
    ~TLoteExpedicao() override;

    TPainelLote& Painel() const;
    TPainelLote& PainelCorte() const;
    // The item being composed (of a read or of a cut).
    const ItemExpedicao& Item() const { return item_; }
    // A field of the panels is filled by code: its validation does nothing.
    bool Atualizando() const { return atualizando_; }
    // The automatic confirmation: it runs BeforeConfirmarLote at its end.
    QTimer* Timer() const { return TimerConfirmarLote; }

    // The lot panel for the first row of the read (of `origem`, in the cut mode or not), shown.
    void CompoeLote(bool corte, const std::string& origem);
    // Both panels hidden.
    void EscondePaineis();
    // The focus on the first empty one of the lot and the quantity that can be typed.
    void FocoNoPainel();
    // The automatic confirmation starts when the switches confirm the item by itself, and stops otherwise.
    void ConfirmacaoAutomatica();
    // The item's quantity from the field of the panel that shows, read once where it is confirmed.
    void QuantidadeDoPainel();
    // The checks of the lot panel's confirmation (the requested quantity, its divergence box), then
    // ConfirmarLote.
    void BeforeConfirmarLote();
    // Records the item on the screen's worker and marks the conference's start; with AEnviarArmazenagem
    // the item is then sent at once.
    void ConfirmarLote(bool AEnviarArmazenagem);
    // The cut's sub-page of the product page, its label field focused.
    void AbreCorte();
    // A pallet label read on the cut's sub-page: its lookup on the worker, then the cut panel.
    void LeCodigoBarrasCorte(const QString& ACodBarras);

signals:
    // The list under the panels (the viewed volume's, or the product list) is to be loaded again: the
    // divergence box was cancelled, or an item was recorded.
    void recarregar();
    // An item read on the product page was recorded, or its recording ended: it lies in no volume, and the
    // screen leaves the viewed volume.
    void deixaVolume();
    // An item recorded with the send-now flag: the pending items of its pallet label are to be sent.
    void enviar(const std::string& idpallet);
    // A cut's label was found: its item is composed next (what lies over the product page goes first).
    void corteLido();

private:
    void CompoeLoteCorte();
    void MostraItemNoPainel();
    void FechaComposicaoLote();
    void BtBuscaLoteSerieClick();
    void EdLoteValidate();

    TTelaOperacao& tela_;
    const std::optional<TPedido>& FPedido;
    const std::optional<ChaveDocumento>& FListaSeparaProdutos;
    const std::shared_ptr<TVOLUMECAIXA>& FVOLUMECAIXA;
    const std::unique_ptr<TActionSheet>& FMenuSheet;
    TPaginaProdutos& produtos_;
    // Host of the lookups (the lot picker).
    QWidget* LayBusca;
    TPainelCompoeLote* lote_ = nullptr;
    TPainelCompoeLoteCorte* corte_ = nullptr;
    ItemExpedicao item_;
    bool atualizando_ = false;
    QTimer* TimerConfirmarLote = nullptr;
};

}  // namespace dispatch
