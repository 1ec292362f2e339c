#pragma once

// The compose-lot panel of a transfer screen, laid over the document page: the product of the last scan
// with its control, lot, unit, quantity, validity and (grouped addressing, no pallet) storage address.
// It holds the item being composed; the screen stores it on confirmation. Its lookups open in the
// screen's lookup area.

#include "shell/PainelLote.h"

#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereComposicao.h"
#include "transfers/TransfereDocumento.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class TEnderecoResolvido;
class TTelaOperacao;

namespace transfers {

// The transfers variant of the compose-lot panel: the lot typed, the destination address with its list.
TPainelLote::Opcoes OpcoesCompoeLote();

class TPainelCompoeLote : public TVariantePainelLote {
    Q_OBJECT
public:
    // layBusca: where the lookups open; timerCodBarras: a scan on its way (the address row then waits).
    TPainelCompoeLote(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante, QWidget* layBusca,
                      const QTimer* timerCodBarras);

    // Fills and opens the panel from the rows of the last scan; a pallet label of the open document, of
    // another company or without its stock location ends it (an error, a toast, a message).
    void CompoeLote(const TCabecalho& cabecalho);
    // Stores the item in the document; the panel closes. A refused item keeps the panel open.
    void Grava(TCabecalho& cabecalho);
    // The address tapped in the picker: written in the address row and looked up.
    void SelecionaEndereco(const QString& codigo);
    // The address row holds a code typed and not looked up yet (no Enter): it is looked up now, as its
    // Enter would, and the panel asks to be confirmed again once the address is accepted. Returns whether
    // the lookup started (the confirmation then waits for it).
    bool ResolveDigitado();
    void StopTimers();

    const TProdutoContado& Item() const { return item_; }

    // The rows of the shell panel under the names of this screen.
    QLabel* LbIdPalletCodBarra = nullptr;
    QWidget* ListBoxItemProduto = nullptr;
    QLineEdit* EdDescrProd = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QWidget* ListBoxItemUnidade = nullptr;  // the unit field: its tap opens the units
    QWidget* LayQtde = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QDateEdit* EdDtVcto = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QTimer* TimerEndereco = nullptr;
    QTimer* TimerConfirmarLote = nullptr;

signals:
    // The back button: the panel closed without storing.
    void fechado();
    // "Buscar": the suggested addresses of the item.
    void buscarEnderecos();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LimpaComposicaoLote();
    void MostraProduto(const Linha& row);
    void MostraControle(const Linha& row);
    void MostraUnidade(const Linha& row);
    void AtualizaQtdTotal();
    void AplicaConfiguracao(const ConfiguracaoPainel& c);
    void LinhaPainelClick(QWidget* linha);
    void ValidaPainel(QLineEdit* edit);
    void FechaComposicaoLote();
    void EdEnderecamentoValidate();
    // Looks the address up; `confirma`: the panel asks to be confirmed once it is accepted.
    void Atribui(const QString& codigo, bool confirma = false);

    TTelaOperacao& tela_;
    const TransfereVariante& v_;
    QWidget* LayBusca;
    const QTimer* TimerCodBarras;
    TProdutoContado item_;
    ui::TEscritas escritas_;
    // What the address row's lookup answered for the code it shows.
    TEnderecoResolvido* endereco_ = nullptr;
};

}  // namespace transfers
