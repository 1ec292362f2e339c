#pragma once

// The labels of the dispatch conference screen: the order's label and the volume labels drawn on the
// worker, their preview over the screen (TFrmEtiquetas), the confirmation of the order's label from its
// footer and the label file opened in the viewer. The rules are the services' (EtiquetasExpedicao); the
// screen shows "FINALIZAR" again when the preview closes.

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/ExpedicaoComum.h"

class TActionSheet;
class TFrmEtiquetas;
class TPDFPrint;
class TTelaOperacao;

namespace dispatch {

class TEtiquetasDaExpedicao : public QObject {
    Q_OBJECT
public:
    // Builds the preview hidden over the screen; `lista` is the keys of the screen's product list and
    // `menu` its sheet, both read when a label is made.
    TEtiquetasDaExpedicao(TTelaOperacao& tela, const std::optional<ChaveDocumento>& lista,
                          const std::unique_ptr<TActionSheet>& menu);
    ~TEtiquetasDaExpedicao() override;

    TFrmEtiquetas* FrmEtiquetas() const { return FrmEtiquetas_; }

    // "ETIQUETA DO PEDIDO": the order's label in the preview, confirmed from its footer.
    void GerarAbrirEtiquetaPedido();
    // "ETIQUETA DE VOLUME": the labels of the volumes in the preview and in their file, opened in the viewer.
    void GerarAbrirEtiquetaVolume();
    // The footer of the order's label: the label confirmed on the conferred items and its file opened.
    void ConfirmarEtiquetas();

signals:
    // The preview was closed.
    void fechado();

private:
    void MostraEtiquetas(bool confirmar);
    void AbreArquivoEtiquetas(TPDFPrint& pdf);

    TTelaOperacao& tela_;
    const std::optional<ChaveDocumento>& FListaSeparaProdutos;
    const std::unique_ptr<TActionSheet>& FMenuSheet;
    bool confirmaEtiquetas_ = false;       // the preview shows the order's label, which its footer confirms
    std::vector<CartaoEtiqueta> cartoes_;  // the cards the preview shows, in its order (their pages)
    TFrmEtiquetas* FrmEtiquetas_ = nullptr;
};

}  // namespace dispatch
