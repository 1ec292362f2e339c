#pragma once

// The receiving screen: the work list of loads and notes, the flow between the pages (which page shows after
// a detail, a back arrow, a pallet chosen, added or closed, a finish) and the scan with the product search
// and the compose-lot panel (TPainelCompoeLote) over the counted-items page. The pallets, the counted items,
// the comparison with the finish and the occurrences are the screen's own classes (TPalletsEntrada,
// TItensContadosEntrada, TFinalizacaoEntrada, TOcorrenciasEntrada). The screen shows, reacts and runs the
// receiving services on its worker; every opening works on a new screen with a receiving state (GCarga,
// GPallet) of its own.

#include <QString>

#include <memory>
#include <string>

#include "receiving/EntradaComum.h"
#include "receiving/EstadoEntrada.h"
#include "shell/TelaOperacao.h"

class QStackedWidget;
class QTimer;
class TActionSheet;
class TContextoTela;
class TPesquisaProdutos;

namespace receiving {
class TFinalizacaoEntrada;
class TItensContadosEntrada;
class TListaNotasEntradas;
class TOcorrenciasEntrada;
class TPaginaCargaNota;
class TPainelCompoeLote;
class TPalletsEntrada;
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
    // The comparison of the note (TFinalizacaoEntrada), and the occurrences of a compared product
    // (TOcorrenciasEntrada).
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
    // The work list's page and what its taps do; what the controllers say; the scan bar, the product
    // search and the compose-lot panel over the counted-items page.
    void LigaCargaNota();
    void LigaControladores();
    void LigaLeitura();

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

    receiving::Estado estado_;
    std::shared_ptr<receiving::TListaNotasEntradas> FListaNotasEntradas;
    std::unique_ptr<TActionSheet> FMenuSheet;

    QStackedWidget* tbcEntradas = nullptr;
    receiving::TPaginaCargaNota* cargaNota_ = nullptr;
    QTimer* TimerOCPedidoDisponivel = nullptr;
    QTimer* TimerDetalharCargaNota = nullptr;

    // The pallets, the counted items, the comparison with the finish and the occurrences, their pages in
    // that order in the tab stack after the work list. Last, so that they go before the state they read.
    std::unique_ptr<receiving::TPalletsEntrada> pallets_;
    std::unique_ptr<receiving::TItensContadosEntrada> itens_;
    std::unique_ptr<receiving::TFinalizacaoEntrada> finalizacao_;
    std::unique_ptr<receiving::TOcorrenciasEntrada> ocorrencias_;
    // Product search and compose-lot panel, over the counted-items page.
    TPesquisaProdutos* FBuscaProdutos = nullptr;
    receiving::TPainelCompoeLote* LayCompoeLote = nullptr;
};

// Registers the opener of the main menu's RECEBIMENTO tile: a new screen when none is open, then Abrir().
void RegistraTelasRecebimento();
