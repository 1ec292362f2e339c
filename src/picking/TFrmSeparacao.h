#pragma once

// The picking screen (loads and orders) and the requisition screen, one implementation: what differs
// between them is the DefinicaoSeparacao record. The screen shows, reacts and runs the picking services
// on its worker: the work list, the orders of a load (picking), the product list of a pick and the
// stored pallets of a product.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"
#include "picking/ListaItensSeparados.h"
#include "picking/LeituraSeparacao.h"
#include "picking/ListasLeitura.h"
#include "picking/ListasSeparacao.h"
#include "shell/TelaOperacao.h"

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TActionSheet;
class TBarraLeitura;
class TContextoTela;
class TPainelLote;
class TPesquisaProdutos;
class TEnderecoResolvido;

namespace listas {
class TListaLinhas;
}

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
    void CriaListaProduto(int AOrdemCarga, int ACodparc, const std::string& ATipoPedido, int ACodemp,
                          int ASequenciacol, int ANunota);
    // The stored pallets of a product of the open pick.
    void CriaListaProdArmazenados(const std::string& AControle, int ACodprod, int ANunotaOrig);

    // The pick whose product list is open, if any.
    const std::optional<picking::TPedido>& ListaSeparaProdutos() const { return FListaSeparaProdutos; }
    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }

protected:
    void FormShow() override;
    void FormClose() override;

    // Steps the scan, confirmation and finalisation add to this screen.
    virtual void ConfirmarLote();
    virtual void SetOcorrencia(const picking::Linha& ADados);
    virtual void AbreItensSeparados(const std::string& AOcorrencia, const picking::Linha& produto);

    // Scan, compose-lot panel, confirmation and product search (TFrmSeparacaoLeitura.cpp).
    // The lookup of a scanned code, or (empty code) of a product by its code, in normal mode or in the
    // cut (occurrence) mode; the compose-lot panel then opens with the first row found. Dropped while a
    // worker of the screen or a list download runs.
    void EnviarCodBarras(const std::string& ACodBarras, int ACodprod, bool AOcorrencia);
    // Looks a storage address up on a worker and shows its description in the label (empty when it is
    // unknown). For the panel's address field the code becomes the panel's accepted address and the open
    // panel confirms itself 450 ms later; a failure empties the field when its box is closed.
    void AtribuiEndereco(QLineEdit* campo, QLabel* rotulo, const std::string& codigo);

private:
    QWidget* BuildContagensDisponiveis();
    QWidget* BuildPedido();
    QWidget* BuildProduto();
    QWidget* BuildArmazenados();
    void BuildLeitura(QGridLayout* grid);
    QWidget* BuildCompoeLote();
    QWidget* BuildPesquisaProdutos();
    QWidget* BuildEnderecamento();
    QTimer* NovoTimer(const char* nome, int ms, void (TFrmSeparacaoComum::*handler)());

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
    void TimerEndDocaTimer();
    void TimerConfirmarLoteTimer();
    void TimerExcluiBipagemTimer();
    void TimerVoltarProdutoTimer();

    // Scan and compose-lot panel.
    void CompoeLote(bool AOcorrencia);
    void LimpaComposicaoLote();
    void ConfiguraComposicaoLote();
    void AtualizaQtdTotal();
    void MostraLote();
    void FocaPrimeiroCampo();
    void EdLoteValidate();
    void EdQtdeValidate();
    void EdUnidadeValidate();
    void EdUnidadeClick();
    void BtBuscaLoteSerieClick();
    void BtVoltarCompoeLoteClick();
    void EdEnderecamentoValidate();
    void BtBuscarEnderecosClick();
    void lvEnderecosItemClickEx(int row);
    void BtVoltarProdxEndClick();
    // Product search by name.
    void BtPesquisaProdCodBarrasClick();
    void BtPesquisaProdutosVoltarClick();
    void PesquisaProdutos(const std::string& nome);
    bool eventFilter(QObject* watched, QEvent* event) override;

    const picking::DefinicaoSeparacao& def_;
    std::optional<picking::TOcNunotaLocalizacao> FOcNunotaLocalizacao;
    std::optional<picking::TPedido> FPedido;
    std::optional<picking::TPedido> FListaSeparaProdutos;
    bool FListaSeparaPedidos = false;  // the orders of a load are listed
    std::unique_ptr<TActionSheet> FMenuSheet;

    QStackedWidget* TbcSeparacao = nullptr;
    QWidget* TbContagensDisponiveis = nullptr;
    QWidget* TbPedido = nullptr;
    QWidget* TbProduto = nullptr;
    QWidget* TbArmazenados = nullptr;

    QLabel* lbCtgDispHeader1 = nullptr;
    QLineEdit* EdBuscaOCPedidoDisponivel = nullptr;
    listas::TListaLinhas* lvOCPedidoDisponivel = nullptr;
    picking::TModeloSepara* modeloSepara_ = nullptr;
    QLabel* LbOCSeparaDisponivelNaoLocalizado = nullptr;

    QLabel* LbIdeOC = nullptr;
    listas::TListaLinhas* lvSeparaPed = nullptr;
    picking::TModeloPedidos* modeloPedidos_ = nullptr;
    QLabel* LbPedidosDisponivelNaoLocalizado = nullptr;

    QLabel* LbIdePEDIDOouOC = nullptr;
    QLabel* LbIdeParceiro = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    TBarraLeitura* LayCodBarras = nullptr;
    listas::TListaLinhas* lvSeparaProdutos = nullptr;
    picking::TModeloProdutos* modeloProdutos_ = nullptr;
    QLabel* LbCteIteSintNaoLocalizado = nullptr;

    listas::TListaLinhas* LvInfoProdArmazenados = nullptr;
    picking::TModeloArmazenados* modeloArmazenados_ = nullptr;

    QTimer* TimerOCPedidoDisponivel = nullptr;
    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerEndDoca = nullptr;
    QTimer* TimerConfirmarLote = nullptr;
    QTimer* TimerExcluiBipagem = nullptr;
    QTimer* TimerVoltarProduto = nullptr;

    // Scan, compose-lot panel, confirmation and product search.
    picking::TItemSeparacao FItem;     // the item being composed
    bool FItemPronto = false;          // the panel holds an item not yet confirmed
    bool FAtualizando = false;         // the panel's fields are being filled by the program
    QWidget* LayBusca = nullptr;
    TPainelLote* painelLote_ = nullptr;
    QWidget* LayCompoeLote = nullptr;
    QFrame* RecCompoeLoteHeader = nullptr;
    QLabel* LbIdPallet = nullptr;
    QLabel* BtCompoeloteAdvertencia = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QWidget* ListBoxItemParceiro = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QWidget* RecPedidoxItem = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QLineEdit* EdProduto = nullptr;
    QLineEdit* EdControle = nullptr;
    QLineEdit* EdParceiro = nullptr;
    QLineEdit* EdLote = nullptr;
    QLineEdit* EdQtde = nullptr;
    QLineEdit* EdUnidade = nullptr;
    QLineEdit* EdDtVcto = nullptr;
    QLineEdit* EdEnderecamento = nullptr;
    QLabel* LbPedidoxItem = nullptr;
    QLabel* QtdTotal = nullptr;
    QLabel* LbEnderecamentoDescrResumida = nullptr;
    // The panel's address as its lookup answered it (grouped mode).
    TEnderecoResolvido* enderecoPainel_ = nullptr;
    QPushButton* BtBuscaLoteSerie = nullptr;
    QPushButton* BtConfirmarLote = nullptr;
    TPesquisaProdutos* LayPesquisaProdutos = nullptr;
    QLineEdit* EdPesquisaConvenio = nullptr;
    bool FBuscaProdutos = false;  // the product search is open
    QWidget* TbEnderecamentoXProduto = nullptr;
    QLabel* LbEndxProdDescrProd = nullptr;
    listas::TListaLinhas* lvEnderecos = nullptr;
    picking::TModeloEnderecos* modeloEnderecos_ = nullptr;
    QLabel* LbENDNaoLocalizado = nullptr;

    // Picked items, finalisation and invoicing (TFrmSeparacaoFinaliza.cpp)
public:
    // Lists the picks ("N") or the cuts ("S") of the product on the page TbItensSeparados.
    void CriaListaItemBipado(const picking::TITENSSeparados& produto);
    // The floating menu of the product list: finalising the pick.
    void BtMenuClick();
    // Sends the pending lines and closes the pick; requisitions are then invoiced.
    void EnviaSeparacao();

private:
    void BuildFinaliza();
    QWidget* BuildItensSeparados();
    QWidget* BuildDocas(QWidget* sobre);
    void lvSeparaItensSeparadosItemClickEx(int row);
    void ExcluiBipagem(const picking::Linha& item);
    void ExcluiOcorrenciaBEFORE(const picking::Linha& item);
    void BtVoltarItensSeparadosClick();
    void CrudEnviarFinalizarBEFORE();
    void CrudEnviarFinalizar();
    void EnderecaNaFinalizacao();
    void LvBuscaDocasItemClick(int row);
    void EdEndFinalizaValidate();
    void BtFinalizarSeparacaoEndClick();

    std::optional<picking::TITENSSeparados> FITENSSeparados;
    QWidget* TbItensSeparados = nullptr;
    QLabel* LbIdeNunotaOcLocItensBipados = nullptr;
    QLabel* LbIdePRODItensBipados = nullptr;
    listas::TListaLinhas* lvSeparaItensSeparados = nullptr;
    picking::TModeloItensSeparados* modeloItensSeparados_ = nullptr;
    QLabel* LbProdutosSeparadosNaoLocalizado = nullptr;
    QPushButton* BtMenu = nullptr;
    QWidget* LayEndProd = nullptr;
    QLineEdit* EdEndFinaliza = nullptr;
    QLabel* LbDesrendFinalizar = nullptr;
    // The dock as its lookup answered it, or as tapped in the server's list.
    TEnderecoResolvido* docaFinaliza_ = nullptr;
    listas::TListaLinhas* LvBuscaDocas = nullptr;
    picking::TModeloDocas* modeloDocas_ = nullptr;
    QLabel* LbPesquisaDocaNaoLocalizado = nullptr;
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
