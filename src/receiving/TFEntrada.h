#pragma once

// The receiving screen: the work list of loads and notes, the scan with the product search and the
// compose-lot panel over the counted-items page, and the occurrences of a compared product; the pallets of
// the chosen one, the counted items of the current pallet and the comparison with the finish are the
// screen's own classes (TPalletsEntrada, TItensContadosEntrada, TFinalizacaoEntrada). The screen shows,
// reacts and runs the receiving services on its worker; every opening works on a new screen with a
// receiving state (GCarga, GPallet) of its own.

#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "receiving/EntradaComum.h"
#include "receiving/EstadoEntrada.h"
#include "shell/TelaOperacao.h"

class QStackedWidget;
class QTimer;
class TActionSheet;
class TContextoTela;
namespace receiving {
class TPainelCompoeLote;
}
class TPesquisaProdutos;
class TKelmShowMessage;

namespace receiving {
class TListaNotasEntradas;
class TOcorrencia;
class TPaginaCargaNota;
class TPaginaOcorrencia;
class TPaginaOcorrenciaEdicao;
class TFinalizacaoEntrada;
class TItensContadosEntrada;
class TPalletsEntrada;
class TParceiro;
enum class CampoOcorrencia;
}  // namespace receiving

class TFEntrada : public TTelaOperacao {
    Q_OBJECT
public:
    explicit TFEntrada(TContextoTela& contexto);
    ~TFEntrada() override;

    // Downloads the work list and lists its headers (0: all; another number: that load, or that note
    // without a load).
    void CriaListaCargaNota(int AOrdemcargaNunota, const std::string& AFiltroIncrem = {});
    void DetalharCargaNota(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol, const std::string& ATipmov);
    // The counted items of the current pallet (TItensContadosEntrada).
    void CriaListaProdutos(const std::string& AFiltro = {});
    // The lookup of a scanned code (ACodprod 0) or of a product picked by name (empty code); dropped
    // while the screen's worker runs. The compose-lot panel then shows the product found.
    void EnviarCodBarras(const std::string& ACodBarras, int ACodprod);
    // The product search by name on the server; the products found, or none.
    void PesquisaProdutos(const std::string& nome);

    // The comparison of the note (TFinalizacaoEntrada), and the occurrences of a compared product.
    void ComparativoConferencia(int ACodemp, int AOrdemCarga, int ASequenciaCol, int ANunota);
    void InformarOcorrencia(const receiving::Linha& linhaComparativo);

    // The action sheet a menu button or a row's options icon opened last, or null.
    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }

    // The screen's receiving state: the load or note being conferred and its current pallet.
    receiving::Estado& EstadoEntrada() { return estado_; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pages, and what their taps do.
    void LigaCargaNota();
    void LigaPallets();
    void LigaProdutos();
    // The scan bar, the product search and the compose-lot panel over the counted-items page.
    void LigaLeitura();
    void LigaComparativo();
    void LigaOcorrencia();
    void LigaOcorrenciaEdicao();

    void lvCargaNotaItemClickEx(int row);
    void BtBuscarPedidosOCClick();
    void TimerOCPedidoDisponivelTimer();
    void TimerDetalharCargaNotaTimer();
    void BtTecladoPedidosOCClick();
    void BtVoltarContagensDisponiveisClick();
    void VoltarParaListaCargaNota();
    void VoltarDosProdutos();
    // The comparison of GCarga, when there is one.
    void AbreComparativo();
    void NovoMenuSheet();
    void listaOcorrenciaProduto(const std::string& ACodprod, const std::string& AControle);
    void LvOcorrenciaItemClickEx(int row, QPoint ponto);
    void ExcluirOcorrencia(const receiving::Linha& linha);
    void NovaOcorrenciaVC();
    void BtSalvaOcorrenciaClick();
    void VoltarParaGradeOcorrencias();
    void MostraTotaisOcorrencia();
    // The occurrence editor's fields: a tap opens the field's lookup; what the operator chose or typed
    // goes into the occurrence.
    void CampoOcorrenciaTocado(receiving::CampoOcorrencia campo);
    void ProdutoOcorrenciaEscolhido(const receiving::Linha& linha);
    void UnidadeOcorrenciaEscolhida(const receiving::Linha& linha);
    void MotivoOcorrenciaEscolhido(const receiving::Linha& linha);
    void AcaoOcorrenciaEscolhida(const receiving::Linha& linha);
    void ParceiroOcorrenciaEscolhido(const receiving::Linha& linha);
    void BuscaLoteOcorrencia();
    void QuantidadeOcorrenciaDigitada(const QString& texto);
    void MostraCamposOcorrencia();
    void MostraUnidadeOcorrencia();

    receiving::Estado estado_;
    std::shared_ptr<receiving::TListaNotasEntradas> FListaNotasEntradas;
    std::unique_ptr<TActionSheet> FMenuSheet;
    std::unique_ptr<receiving::TOcorrencia> GOcorrencia;
    std::unique_ptr<receiving::TParceiro> FParcOcorrencia;  // the partner last loaded for an occurrence

    QStackedWidget* tbcEntradas = nullptr;
    receiving::TPaginaCargaNota* cargaNota_ = nullptr;
    receiving::TPaginaOcorrencia* ocorrencias_ = nullptr;
    receiving::TPaginaOcorrenciaEdicao* edicao_ = nullptr;  // the occurrence editor, in the occurrences page
    QTimer* TimerOCPedidoDisponivel = nullptr;
    QTimer* TimerDetalharCargaNota = nullptr;
    // Product search and compose-lot panel, over the counted-items page.
    TPesquisaProdutos* FBuscaProdutos = nullptr;
    receiving::TPainelCompoeLote* LayCompoeLote = nullptr;
    // The occurrences listed again after a change.
    QTimer* TimerListaOcorrencia = nullptr;

    // The pallets, the counted items and the comparison with the finish. Last, so that they go before the
    // state they read.
    std::unique_ptr<receiving::TPalletsEntrada> pallets_;
    std::unique_ptr<receiving::TItensContadosEntrada> itens_;
    std::unique_ptr<receiving::TFinalizacaoEntrada> finalizacao_;
};

// Registers the opener of the main menu's RECEBIMENTO tile: a new screen when none is open, then Abrir().
void RegistraTelasRecebimento();
