#pragma once

// The dispatch conference screen: the work list of loads and orders, the orders of a load, the product
// page with its scan row, the conferred items of a product, the comparison and the end of the conference.
// Each page is a class of its own (Pagina*.h) holding its controls; the screen holds the flow between
// them and the state they share, runs the dispatch services on its worker and owns the sections that
// stand apart: the compose-lot and cut panels with their confirmation (TLoteExpedicao), the volumes
// (TVolumesExpedicao) and the labels (TEtiquetasDaExpedicao). Every opening works on a new screen.

#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "dispatch/ConferenciaExpedicao.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/ExpedicaoComum.h"
#include "dispatch/PedidoExpedicao.h"
#include "dispatch/VolumeCaixa.h"
#include "shell/TelaOperacao.h"

class QStackedWidget;
class QTimer;
class TActionSheet;
class TContextoTela;
class TFrmEtiquetas;
class TKelmShowMessage;
class TPesquisaProdutos;

namespace dispatch {
class TEtiquetasDaExpedicao;
class TLoteExpedicao;
class TPaginaComparativo;
class TPaginaItensSeparados;
class TPaginaPedidos;
class TPaginaDisponiveis;
class TPaginaProdutos;
class TVolumesExpedicao;
}  // namespace dispatch

class TFrmExpedicao : public TTelaOperacao {
    Q_OBJECT
public:
    explicit TFrmExpedicao(TContextoTela& contexto);
    ~TFrmExpedicao() override;

    // The chosen line of the work list.
    struct TOcNunotaLocalizacao {
        int Codemp = 0, OrdemCarga = 0, Nunota = 0, SequenciaCol = 0;
        std::string Doca;
        bool PossuiNunota = false;
    };
    // The order or load under conference.
    using TPedido = dispatch::TPedido;

    // Hides the compose panels and returns the product header to its scan row.
    void LimpaCampos();
    // Downloads the work and lists it (0: everything; another number: that load or loose order).
    void CriaListaEXPEDEDisponivel(int AOrdemcargaNunota);
    void SelecionaCargaPedido(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol, const std::string& ADoca,
                              int ACodParc, const std::string& ANomeParc);
    void CriaListaPedidos(int AOrdemCarga);
    void AbrePedido(int ACodemp, int AOrdemCarga, const std::string& ANomeParc, int ACodParc, int ASequenciaCol,
                    int ANunota);
    // Downloads the requested items of the conference and lists what was conferred.
    void CriaListaProduto(int ACodemp, int ACodParc, int ASequenciaCol, int ANunota, int AOrdemCarga);
    void ProcessaCodigoBarras(const QString& ACodBarras, const std::string& AOrigem);
    void EnviarCodBarras(const std::string& ACodBarras, const std::string& ATipo, bool AOcorrencia, int ACodprod);
    // The compose-lot and cut panels (TLoteExpedicao). The item's quantity from the panel's field, read once
    // where it is confirmed.
    void QuantidadeDoPainel();
    void BeforeConfirmarLote();
    void ConfirmarLote(bool AEnviarArmazenagem);
    void AbreCorte();
    void LeCodigoBarrasCorte(const QString& ACodBarras);
    // The volumes (TVolumesExpedicao).
    void NovoVolume();
    void AbreVolume(int ACodemp, int AOrdemCarga, int ANuPallet, int ACodParc, int ASequenciaCol, int ANunota);
    void CriaListaVOLUMECX();
    void AbreItensSeparados(int ACodemp, int AOrdemCarga, const std::string& AControle, const std::string& ADescrProd,
                            int ACodprod, int AIDVOLUMECX, int ASequenciaCol, int ANunota);
    void CriaListaItemBipado();
    // The end of the conference: "FINALIZAR" of the product list and of the comparison.
    void FinalizarConferenciaPrepare();
    void FinalizarConferencia(bool AConfirmado);
    void ComparativoConferencia(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol);
    void BtFinalizarComparativoClick();
    // Sends the pending items (of the pallet label, when given) and, with AFinaliza, closes the conference.
    void EnviaConferencia(bool AFinaliza, bool ACompoeLote, const std::string& AIDPallet);
    // Labels (TEtiquetasDaExpedicao).
    void GerarAbrirEtiquetaPedido();
    void GerarAbrirEtiquetaVolume();
    void ConfirmarEtiquetas();

    // State the tests and the later steps of the conference read.
    const std::optional<TPedido>& FPedido() const { return FPedido_; }
    const std::optional<dispatch::ChaveDocumento>& FListaSeparaProdutos() const { return FListaSeparaProdutos_; }
    const dispatch::TVOLUMECAIXA* FVOLUMECAIXA() const { return FVOLUMECAIXA_.get(); }
    const dispatch::ItemExpedicao& ItemAtual() const;
    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }
    TKelmShowMessage* Mensagem() const { return Contexto().Mensagem(); }
    TFrmEtiquetas* FrmEtiquetas() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NovoMenuSheet();
    // "FINALIZAR" shows while the label switch is off, or once the order's label covers every item.
    void AtualizaBtFinalizar();
    bool EtiquetaExigida();
    dispatch::EtiquetaDoPedido SituacaoEtiqueta();

    void VoltarDeProdutos();
    void BtMenuProdutosClick();
    void FocoNaOrigem(const std::string& origem);
    // The list under the panels loaded again a pause later: the viewed volume's, or the product list.
    void Recarrega();
    void lvSeparaItensSeparadosItemClickEx(int row);
    void BtExcluiBipagemPREPARE(const dispatch::Linha& linha);
    void BtItensSeparadosVoltarClick();
    void BtPesquisaProdCodBarrasClick();
    void PesquisaProdutos(const std::string& nome);

    std::optional<TOcNunotaLocalizacao> FOcNunotaLocalizacao;
    std::optional<TPedido> FPedido_;
    std::optional<dispatch::ChaveDocumento> FListaSeparaProdutos_;
    int FCodParcProdutos = 0;
    // The volume being viewed or filled (its steps are TVolumesExpedicao's); none while the product list shows.
    std::shared_ptr<dispatch::TVOLUMECAIXA> FVOLUMECAIXA_;
    struct TITENSSeparados {
        dispatch::ChaveDocumento chave;
        int IDVOLUMECX = 0, Codprod = 0;
        std::string Controle;
    };
    std::optional<TITENSSeparados> FITENSSeparados;
    std::unique_ptr<TActionSheet> FMenuSheet;

    // The pages, on the screen's tab stack, and the layers over them.
    QStackedWidget* TbcExpedicao = nullptr;
    dispatch::TPaginaDisponiveis* disponiveis_ = nullptr;
    dispatch::TPaginaPedidos* pedidos_ = nullptr;
    dispatch::TPaginaProdutos* produtos_ = nullptr;
    dispatch::TPaginaItensSeparados* itens_ = nullptr;
    dispatch::TPaginaComparativo* comparativo_ = nullptr;
    TPesquisaProdutos* pesquisa_ = nullptr;
    // Host of the lookups (the lot picker).
    QWidget* LayBusca = nullptr;

    QTimer* TimerListaProdutos = nullptr;
    QTimer* TimerVoltarProduto = nullptr;
    QTimer* TimerEnviaArmazenagem = nullptr;
    std::string idPalletEnvio_;  // the pallet label of the item sent at once

    // The compose-lot and cut panels with their confirmation, the volumes and the labels. Last, so that they
    // go before the state they read.
    std::unique_ptr<dispatch::TVolumesExpedicao> volumes_;
    std::unique_ptr<dispatch::TLoteExpedicao> lote_;
    std::unique_ptr<dispatch::TEtiquetasDaExpedicao> etiquetas_;
};

// Registers the opener of the main menu's CONFERÊNCIA tile: a new screen, LimpaCampos, then the work list.
void RegistraTelasExpedicao();
