#pragma once

// The picking screen (loads and orders) and the requisition screen, one implementation: what differs
// between them is the DefinicaoSeparacao record. The screen shows, reacts and runs the picking services
// on its worker: the work list, the orders of a load (picking), the product list of a pick and the
// stored pallets of a product. It owns the compose-lot panel with its confirmation (TLoteSeparacao) and
// the panel's addresses with the docks of the finalisation (TEnderecosSeparacao).

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ItensSeparados.h"
#include "picking/LeituraSeparacao.h"
#include "picking/ListaSepara.h"
#include "shell/TelaOperacao.h"

class QGridLayout;
class QStackedWidget;
class QTimer;
class TActionSheet;
class TContextoTela;
class TPainelLote;
class TPesquisaProdutos;

namespace picking {
class TEnderecosSeparacao;
class TLoteSeparacao;
class TPaginaArmazenados;
class TPaginaContagens;
class TPaginaItensSeparados;
class TPaginaPedidos;
class TPaginaProduto;
}  // namespace picking

class TFrmSeparacaoComum : public TTelaOperacao {
    Q_OBJECT
public:
    TFrmSeparacaoComum(TContextoTela& contexto, const picking::DefinicaoSeparacao& def, Vida vida);
    ~TFrmSeparacaoComum() override;

    const picking::DefinicaoSeparacao& Definicao() const { return def_; }

    // Downloads the headers and lists the work (0: all; another number: that load or order).
    void CriaListaSEPARADisponivel(int AOrdemcargaNunota);
    // The orders of a load (picking).
    void CriaListaPedidos(int ACodemp, int AOrdemCarga, int ASequenciacol);
    // Downloads and lists the products of a pick.
    void CriaListaProduto(int AOrdemCarga, int ACodparc, const std::string& ATipoPedido, int ACodemp, int ASequenciacol,
                          int ANunota);
    // The stored pallets of a product of the open pick.
    void CriaListaProdArmazenados(const std::string& AControle, int ACodprod, int ANunotaOrig);
    // Lists the picks ("N") or the cuts ("S") of the product on the page TbItensSeparados.
    void CriaListaItemBipado(const picking::TITENSSeparados& produto);
    // The floating menu of the product list: finalising the pick.
    void BtMenuClick();
    // Sends the pending lines and closes the pick; requisitions are then invoiced.
    void EnviaSeparacao();

    // The pick whose product list is open, if any.
    const std::optional<picking::TPedido>& ListaSeparaProdutos() const { return FListaSeparaProdutos; }
    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }

protected:
    void FormShow() override;
    void FormClose() override;

    // Steps the scan, confirmation and finalisation add to this screen. ConfirmarLote confirms the
    // composed item (its button, or its automatic confirmation); an address still waiting for its lookup
    // comes first.
    virtual void ConfirmarLote();
    virtual void SetOcorrencia(const picking::Linha& ADados);
    virtual void AbreItensSeparados(const std::string& AOcorrencia, const picking::Linha& produto);

    // The lookup of a scanned code, or (empty code) of a product by its code, in normal mode or in the
    // cut (occurrence) mode; the compose-lot panel then opens with the first row found. Dropped while a
    // worker of the screen or a list download runs.
    void EnviarCodBarras(const std::string& ACodBarras, int ACodprod, bool AOcorrencia);

private:
    void BuildContagensDisponiveis();
    void BuildPedido();
    void BuildProduto();
    void BuildArmazenados();
    void BuildFinaliza();
    void BuildLeitura(QGridLayout* grid);
    void BuildPesquisaProdutos();

    void IniciaTela();
    // The keys of the device: what the hardware back key does on each page (or the compose panel over
    // it), and the scan field the scanner's focus key gives the focus to.
    void LigaTeclas();
    void VoltarDeProdutos();
    void SelecionaCargaPedido(const picking::EscolhaLinha& e);
    void AbrePedido(int AOrdemCarga, int ANunota, const std::string& ANomeparc, int ACodparc,
                    const std::string& ATipoPedido, int ACodemp, int ASequenciacol);

    void BtVoltarContagensDisponiveisClick();
    void BtAtualizarClick();
    void ClearEditButton1Click();
    void BtEnviarPedidosOCClick();
    void BtTecladoPedidosOCClick();
    void BtVoltarPedidosClick();
    void BtVoltarItensArmazenadosClick();
    void EdBuscaOCPedidoDisponivelValidate();
    void lvOCPedidoDisponivelItemClickEx(int row);
    void lvSeparaPedItemClickEx(int row);
    void lvSeparaProdutosItemClickEx(int row, QPoint ponto);

    void TimerOCPedidoDisponivelTimer();
    void TimerExcluiBipagemTimer();
    void TimerVoltarProdutoTimer();

    TPainelLote& Painel() const;
    // Product search by name.
    void BtPesquisaProdCodBarrasClick();
    void BtPesquisaProdutosVoltarClick();
    void PesquisaProdutos(const std::string& nome);

    // Picked items, finalisation and invoicing.
    void lvSeparaItensSeparadosItemClickEx(int row);
    void ExcluiBipagem(const picking::Linha& item);
    void ExcluiOcorrenciaBEFORE(const picking::Linha& item);
    void BtVoltarItensSeparadosClick();
    void CrudEnviarFinalizarBEFORE();
    void CrudEnviarFinalizar();

    const picking::DefinicaoSeparacao& def_;
    std::optional<picking::TOcNunotaLocalizacao> FOcNunotaLocalizacao;
    std::optional<picking::TPedido> FPedido;
    std::optional<picking::TPedido> FListaSeparaProdutos;
    bool FListaSeparaPedidos = false;  // the orders of a load are listed
    // The product whose picked items are listed.
    std::optional<picking::TITENSSeparados> FITENSSeparados;
    std::unique_ptr<TActionSheet> FMenuSheet;

    bool FBuscaProdutos = false;  // the product search is open

    // The pages, in the order of the tab stack, and what lies over the product page.
    QStackedWidget* TbcSeparacao = nullptr;
    picking::TPaginaContagens* contagens_ = nullptr;
    picking::TPaginaPedidos* pedidos_ = nullptr;  // picking only
    picking::TPaginaProduto* produto_ = nullptr;
    picking::TPaginaArmazenados* armazenados_ = nullptr;
    picking::TPaginaItensSeparados* itensSeparados_ = nullptr;
    TPesquisaProdutos* pesquisa_ = nullptr;
    // Where the panel's lookups open, over the whole screen.
    QWidget* LayBusca = nullptr;

    QTimer* TimerOCPedidoDisponivel = nullptr;
    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerExcluiBipagem = nullptr;
    QTimer* TimerVoltarProduto = nullptr;

    // The compose-lot panel with its confirmation, and its addresses with the docks of the finalisation.
    // Last, so that they go before the state they read.
    std::unique_ptr<picking::TLoteSeparacao> lote_;
    std::unique_ptr<picking::TEnderecosSeparacao> enderecos_;
};

// The picking screen: made at the first entry and kept for the life of the program.
class TFrmSeparacao : public TFrmSeparacaoComum {
    Q_OBJECT
public:
    explicit TFrmSeparacao(TContextoTela& contexto);
};

// The requisition screen: made for each entry and freed when it closes.
class TFrmAtendeRequisicao : public TFrmSeparacaoComum {
    Q_OBJECT
public:
    explicit TFrmAtendeRequisicao(TContextoTela& contexto);
};

// Registers the openers of the SEPARAÇÃO tile and of the ATENDE REQUISIÇÃO entry of MOV. INTERNA.
void RegistraTelasSeparacao();
