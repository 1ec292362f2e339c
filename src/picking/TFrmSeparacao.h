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
#include "picking/ListasSeparacao.h"
#include "shell/TelaOperacao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TActionSheet;

namespace receiving {
class TListaLinhas;
}

class TFrmSeparacaoComum : public TTelaOperacao {
    Q_OBJECT
public:
    TFrmSeparacaoComum(TFPrincipal& principal, const picking::DefinicaoSeparacao& def, Vida vida);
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
    void keyReleaseEvent(QKeyEvent* event) override;

    // Steps the scan, confirmation and finalisation add to this screen.
    virtual void ConfirmarLote() {}
    virtual void SetOcorrencia(const picking::Linha&) {}
    virtual void AbreItensSeparados(const std::string& AOcorrencia, const picking::Linha& produto);

    // Runs a worker with its continuations; false, and nothing happens, while a worker of this screen
    // runs or, for the list loaders (busy), while a list download of any screen runs.
    bool Inicia(bool busy, std::function<void()> corpo, std::function<void()> terminate,
                std::function<void()> finally = {});

private:
    QWidget* BuildContagensDisponiveis();
    QWidget* BuildPedido();
    QWidget* BuildProduto();
    QWidget* BuildArmazenados();
    QTimer* NovoTimer(const char* nome, int ms, void (TFrmSeparacaoComum::*handler)());

    void IniciaTela();
    void VoltarDeProdutos();
    void SelecionaCargaPedido(const picking::EscolhaLinha& e);
    void AbrePedido(int AOrdemCarga, int ANunota, const std::string& ANomeparc, int ACodparc,
                    const std::string& ATipoPedido, int ACodemp, int ASequenciacol);

    void BtVoltarContagensDisponiveisClick();
    void BtAtualizarClick();
    void BtEnviarPedidosOCClick();
    void BtTecladoPedidosOCClick();
    void BtVoltarPedidosClick();
    void BtVoltarItensArmazenadosClick();
    void EdBuscaOCPedidoDisponivelValidate();
    void lvOCPedidoDisponivelItemClickEx(int row);
    void lvSeparaPedItemClickEx(int row);
    void lvSeparaProdutosItemClickEx(int row, QPoint ponto);

    void TimerOCPedidoDisponivelTimer();
    void TimerCodBarrasTimer();
    void TimerEndDocaTimer();
    void TimerConfirmarLoteTimer();
    void TimerExcluiBipagemTimer();
    void TimerVoltarProdutoTimer();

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
    receiving::TListaLinhas* lvOCPedidoDisponivel = nullptr;
    picking::TModeloSepara* modeloSepara_ = nullptr;
    QLabel* LbOCSeparaDisponivelNaoLocalizado = nullptr;

    QLabel* LbIdeOC = nullptr;
    receiving::TListaLinhas* lvSeparaPed = nullptr;
    picking::TModeloPedidos* modeloPedidos_ = nullptr;
    QLabel* LbPedidosDisponivelNaoLocalizado = nullptr;

    QLabel* LbIdePEDIDOouOC = nullptr;
    QLabel* LbIdeParceiro = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    QPushButton* BtCameraCodBarras = nullptr;
    receiving::TListaLinhas* lvSeparaProdutos = nullptr;
    picking::TModeloProdutos* modeloProdutos_ = nullptr;
    QLabel* LbCteIteSintNaoLocalizado = nullptr;

    receiving::TListaLinhas* LvInfoProdArmazenados = nullptr;
    picking::TModeloArmazenados* modeloArmazenados_ = nullptr;

    QTimer* TimerOCPedidoDisponivel = nullptr;
    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerEndDoca = nullptr;
    QTimer* TimerConfirmarLote = nullptr;
    QTimer* TimerExcluiBipagem = nullptr;
    QTimer* TimerVoltarProduto = nullptr;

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
    receiving::TListaLinhas* lvSeparaItensSeparados = nullptr;
    picking::TModeloItensSeparados* modeloItensSeparados_ = nullptr;
    QLabel* LbProdutosSeparadosNaoLocalizado = nullptr;
    QPushButton* BtMenu = nullptr;
    QWidget* LayEndProd = nullptr;
    QLineEdit* EdEndFinaliza = nullptr;
    QLabel* LbDesrendFinalizar = nullptr;
    receiving::TListaLinhas* LvBuscaDocas = nullptr;
    picking::TModeloDocas* modeloDocas_ = nullptr;
    QLabel* LbPesquisaDocaNaoLocalizado = nullptr;
};

// The picking screen: made at the first entry and kept for the life of the program.
class TFrmSeparacao : public TFrmSeparacaoComum {
    Q_OBJECT
public:
    explicit TFrmSeparacao(TFPrincipal& principal);
};

// The requisition screen: made for each entry and freed when it closes.
class TFrmAtendeRequisicao : public TFrmSeparacaoComum {
    Q_OBJECT
public:
    explicit TFrmAtendeRequisicao(TFPrincipal& principal);
};

// Registers the openers of the SEPARAÇÃO tile and of the ATENDE REQUISIÇÃO entry of MOV. INTERNA.
void RegistraTelasSeparacao();
