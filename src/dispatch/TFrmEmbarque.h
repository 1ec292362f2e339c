#pragma once

// The loading screen: the shipments released for loading, then the labels of the chosen shipment scanned
// as its volumes go onto the vehicle, and the finish that sends every scanned row. Failures are red toasts
// with the failure sound. Its two pages are classes of their own (PaginaEmbarques.h); the screen holds the
// flow between them. Every opening works on a new screen.

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dispatch/Embarque.h"
#include "shell/TelaOperacao.h"

class QStackedWidget;
class QTimer;
class TContextoTela;

namespace dispatch {
class TPaginaEmbarcados;
class TPaginaEmbarques;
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
    void BtVoltarProdutoClick();

    std::optional<dispatch::TEmbarque> FEmbarque;

    // The pages, on the screen's tab stack.
    QStackedWidget* TbcEmbarque = nullptr;
    dispatch::TPaginaEmbarques* embarques_ = nullptr;
    dispatch::TPaginaEmbarcados* embarcados_ = nullptr;

    QTimer* TimerListaEmbarque = nullptr;
    QTimer* TimerListaProdutos = nullptr;
};

// Registers the opener of the main menu's EMBARQUE tile: a new screen with the shipment list.
void RegistraTelasEmbarque();
