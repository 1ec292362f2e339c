#pragma once

// The transfer screens, company transfer (TFrmTransfereEmpresas) and location transfer
// (TFrmTransfereLocais1): one implementation, told apart by its variant. Pages: the documents kept on
// the device, the open document (header, scan, items, compose-lot panel) and the storage-address picker,
// each a class of its own; this screen holds their flow and runs the transfer services on its worker.
// It is freed when it closes.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/TelaOperacao.h"
#include "transfers/TransfereComposicao.h"
#include "transfers/TransfereDocumento.h"

class QStackedWidget;
class QTimer;
class TActionSheet;
class TContextoTela;
class TNavegadorEnderecos;

namespace transfers {
class TPaginaDocumento;
class TPaginaDocumentos;
}

class TFrmTransfere : public TTelaOperacao {
    Q_OBJECT
public:
    TFrmTransfere(TContextoTela& contexto, const transfers::TransfereVariante& variante);
    ~TFrmTransfere() override;

    const transfers::TransfereVariante& Variante() const { return v_; }
    // The open document's header, or null on the list page.
    const transfers::TCabecalho* Cabecalho() const { return FCabecalho ? &*FCabecalho : nullptr; }
    const transfers::TProdutoContado& ItemAtual() const;
    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }

    void CriaListaCargaNota(const std::string& AFiltroIncrem = {});
    void CriaListaProdutos(const std::string& AFiltro = {});

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // Documents and header.
    void IniciaTela();
    void NovaTransferencia();
    void AbreTransferencia(int row);
    void HabilitaEdicao(const std::string& enviado);
    void CabecalhoAlternado(bool expandido);
    void VoltaParaDocumentos();

    // Scan and panel.
    void ProcessaCodigoBarras(const QString& codigo);
    void EnviarCodBarras(const QString& codigo);
    void ResetaCodBarras();
    void FocoAposLeitura();
    void ConfirmarLote();
    void FechaComposicaoLote();
    void SelecionaEndereco(const QString& codigo);

    // Items.
    void lvProdutosAnaliticoItemClickEx(int row, QPoint ponto);
    void BtExcluirProdutosClick(const transfers::Linha& row);
    void BtFinalizarClick();

    const transfers::TransfereVariante& v_;
    std::optional<transfers::TCabecalho> FCabecalho;
    std::unique_ptr<TActionSheet> FMenuSheet;

    QStackedWidget* tbcEntradas = nullptr;
    transfers::TPaginaDocumentos* TbCargaNota = nullptr;
    transfers::TPaginaDocumento* tbProdutos = nullptr;
    TNavegadorEnderecos* TbEnderecamentoXProduto = nullptr;
    QWidget* LayBusca = nullptr;
    // Timers.
    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerFinalizar = nullptr;
    QTimer* TimerCliente = nullptr;
};

class TFrmTransfereEmpresas : public TFrmTransfere {
    Q_OBJECT
public:
    explicit TFrmTransfereEmpresas(TContextoTela& contexto);
};

class TFrmTransfereLocais1 : public TFrmTransfere {
    Q_OBJECT
public:
    explicit TFrmTransfereLocais1(TContextoTela& contexto);
};

// Registers the openers of the "MOV. INTERNA" entries "TRANSFERE EMPRESAS" and "TRANSFERE LOCAL".
void RegistraTelasTransferencia();
