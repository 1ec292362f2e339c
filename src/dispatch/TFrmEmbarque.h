#pragma once

// The loading screen: the shipments released for loading, then the labels of the chosen shipment scanned
// as its volumes go onto the vehicle, and the finish that sends every scanned row. Failures are red toasts
// with the failure sound. Every opening works on a new screen.

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dispatch/Embarque.h"
#include "shell/TelaOperacao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TContextoTela;

namespace dispatch {
class TListaExpedicao;
}

class TFrmEmbarque : public TTelaOperacao {
    Q_OBJECT
public:
    explicit TFrmEmbarque(TContextoTela& contexto);
    ~TFrmEmbarque() override;

    // Downloads the shipments and lists them (0: every one; another number: that load or order).
    void CriaListaEMBARQUEDisponivel(int AOrdemcargaNunota);
    void SelecionaEmbarque(int ACodemp, int AOrdemCarga, int ANunota);
    void ListarProdutos();
    void ProcessaCodigoBarras(const QString& ACodBarras, const QString& AEdit);
    void EnviarCodBarras(const std::string& ACodBarras);
    void BtFinalizarComparativoClick();

    const std::optional<dispatch::TEmbarque>& Embarque() const { return FEmbarque; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QWidget* BuildDisponiveis();
    QWidget* BuildProdutos();
    void BtVoltarProdutoClick();
    int NumeroBusca() const;

    std::optional<dispatch::TEmbarque> FEmbarque;

    QStackedWidget* TbcEmbarque = nullptr;
    QWidget* TbEmbarqueDisponivel = nullptr;
    QWidget* TbProduto = nullptr;
    QLineEdit* EdBuscaOCPedidoDisponivel = nullptr;
    dispatch::TListaExpedicao* lvOCPedidoDisponivel = nullptr;
    QLabel* LbOCSeparaDisponivelNaoLocalizado = nullptr;
    QLabel* LbIdeProduto = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    dispatch::TListaExpedicao* LvProduto = nullptr;
    QLabel* LbProdutoNaoLocalizado = nullptr;
    QPushButton* BtFinalizarComparativo = nullptr;

    QTimer* TimerListaEmbarque = nullptr;
    QTimer* TimerListaProdutos = nullptr;
    QTimer* TimerCodBarras = nullptr;
};

// Registers the opener of the main menu's EMBARQUE tile: a new screen with the shipment list.
void RegistraTelasEmbarque();
