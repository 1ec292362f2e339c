#pragma once

// The transfer screens, company transfer (TFrmTransfereEmpresas) and location transfer
// (TFrmTransfereLocais1): one implementation, told apart by its variant. Pages: the documents kept on
// the device, the open document (header, scan, items, compose-lot panel) and the storage-address picker.
// The screen shows, reacts and runs the transfer services on its worker; it is freed when it closes.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/TelaOperacao.h"
#include "transfers/BlocoCabecalho.h"
#include "transfers/TransfereComposicao.h"
#include "transfers/TransfereDocumento.h"

class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class TActionSheet;
class TKelmShowMessage;

namespace transfers {
class TListaTransfere;
class TPaginaDocumentos;
class TPaginaEnderecos;
}

class TFrmTransfere : public TTelaOperacao {
    Q_OBJECT
public:
    TFrmTransfere(TFPrincipal& principal, const transfers::TransfereVariante& variante);
    ~TFrmTransfere() override;

    // The transfer screen in use, or null once it has closed.
    static TFrmTransfere* Atual();

    const transfers::TransfereVariante& Variante() const { return v_; }
    // The open document's header, or null on the list page.
    const transfers::TCabecalho* Cabecalho() const { return FCabecalho ? &*FCabecalho : nullptr; }
    const transfers::TProdutoContado& ItemAtual() const { return item_; }
    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }

    void CriaListaCargaNota(const std::string& AFiltroIncrem = {});
    void CriaListaProdutos(const std::string& AFiltro = {});

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildProdutos();
    QWidget* BuildCompoeLote(QWidget* page);

    bool Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> terminate, std::function<void()> finally = {});
    void Preenche(QLineEdit* edit, const std::string& tag, const QString& texto);
    bool EmUpdate(QObject* edit) const { return emUpdate_.count(edit) != 0; }
    transfers::Linha Tag(QWidget* w) const;
    void Toast(const QString& texto);

    // Documents and header.
    void IniciaTela();
    void NovaTransferencia();
    void AbreTransferencia(int row);
    void HabilitaEdicao(const std::string& enviado);
    void AlternaCabecalho();
    void LayCabClick(QPoint global);
    void LayCabHeaderAnimeFinish();
    void LinhaCabecalhoClick(QWidget* linha);
    void ValidaCabecalho(QLineEdit* edit);
    void Rectangle8Click();

    // Scan and panel.
    void EdCodBarrasValidate();
    void ProcessaCodigoBarras(const QString& codigo);
    void EnviarCodBarras(const QString& codigo);
    void ResetaCodBarras();
    void CompoeLote();
    void LimpaComposicaoLote();
    void MostraProduto(const transfers::Linha& row);
    void MostraControle(const transfers::Linha& row);
    void MostraUnidade(const transfers::Linha& row);
    void AtualizaQtdTotal();
    void AplicaConfiguracao(const transfers::ConfiguracaoPainel& c);
    void LinhaPainelClick(QWidget* linha);
    void ValidaPainel(QLineEdit* edit);
    void ConfirmarLote();
    void FechaComposicaoLote();
    void FocoAposLeitura();

    // Items.
    void lvProdutosAnaliticoItemClickEx(int row, QPoint ponto);
    void BtExcluirProdutosClick();
    void BtFinalizarClick();

    // Addresses.
    void EdEnderecamentoValidate();
    void Atribui(const QString& codigo);
    void SelecionaEndereco(const QString& codigo);

    const transfers::TransfereVariante& v_;
    std::optional<transfers::TCabecalho> FCabecalho;
    transfers::TProdutoContado item_;
    std::unique_ptr<TActionSheet> FMenuSheet;
    std::set<QObject*> emUpdate_;

    QStackedWidget* tbcEntradas = nullptr;
    transfers::TPaginaDocumentos* TbCargaNota = nullptr;
    QWidget* tbProdutos = nullptr;
    transfers::TPaginaEnderecos* TbEnderecamentoXProduto = nullptr;
    QWidget* LayBusca = nullptr;
    // Document.
    QWidget* LayCab = nullptr;
    transfers::TBlocoCabecalho* LayCabHeader = nullptr;
    // Whether a tap on the header block toggles it (on location transfers only while it is expanded).
    bool layCabTocavel_ = true;
    QFrame* LbiEmpresaOrig = nullptr;
    QFrame* LbiEmpresaDest = nullptr;
    QFrame* LbiTipoOperacao = nullptr;
    QFrame* LbiLocalOrigem = nullptr;
    QFrame* LbiLocalDestino = nullptr;
    QLineEdit* EdEmpresaOrig = nullptr;
    QLineEdit* EdEmpresaDest = nullptr;
    QLineEdit* EdTipOper = nullptr;
    QLineEdit* EdLocalOrigem = nullptr;
    QLineEdit* EdLocalDestino = nullptr;
    QPushButton* img_borda = nullptr;
    QWidget* LayCodBarras = nullptr;
    QFrame* RecCodBarras = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    transfers::TListaTransfere* lvProdutosAnalitico = nullptr;
    QLabel* LbProdutosAnaliticoNaoLocalizado = nullptr;
    QWidget* RecFooter = nullptr;
    QPushButton* BtFinalizar = nullptr;
    // Compose-lot panel.
    QScrollArea* LayCompoeLote = nullptr;
    QLabel* LbIdPalletCodBarra = nullptr;
    QFrame* ListBoxItemProduto = nullptr;
    QLineEdit* EdDescrProd = nullptr;
    QFrame* ListBoxItemControle = nullptr;
    QLineEdit* EdControle = nullptr;
    QFrame* ListBoxItemLote = nullptr;
    QLineEdit* EdLote = nullptr;
    QFrame* ListBoxItemUnidade = nullptr;
    QLineEdit* EdUnidade = nullptr;
    QWidget* LayQtde = nullptr;
    QLineEdit* EdQtde = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QDateEdit* EdDtVcto = nullptr;
    QLabel* QtdTotal = nullptr;
    QFrame* ListBoxItemEnderecamento = nullptr;
    QLineEdit* EdEnderecamento = nullptr;
    QLabel* LbEnderecamentoDescrResumida = nullptr;
    // Timers.
    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerFinalizar = nullptr;
    QTimer* TimerEndereco = nullptr;
    QTimer* TimerCliente = nullptr;
};

class TFrmTransfereEmpresas : public TFrmTransfere {
    Q_OBJECT
public:
    explicit TFrmTransfereEmpresas(TFPrincipal& principal);
};

class TFrmTransfereLocais1 : public TFrmTransfere {
    Q_OBJECT
public:
    explicit TFrmTransfereLocais1(TFPrincipal& principal);
};

// Registers the openers of the "MOV. INTERNA" entries "TRANSFERE EMPRESAS" and "TRANSFERE LOCAL".
void RegistraTelasTransferencia();
