#pragma once

// The entry panel of a scan (layer LayCompoeLote of the products page): the product, control, lot,
// quantity and unit, expiry, address and the label's load and pallet, and CONFIRMAR. The panel shows
// what the scan service prepared (TPainel), opens the lookup or keypad of a field tapped, and says by
// signals what the operator did; the screen keeps the entry and runs the service's steps.

#include "shell/PainelLote.h"

#include <optional>
#include <string>

#include "inventory/InventarioBipagem.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TTelaOperacao;

namespace inventory {

// The inventory variant of the compose-lot panel: the lot picked, the validity on a calendar.
TPainelLote::Opcoes OpcoesCompoeLote();

class TPainelCompoeLote : public TVariantePainelLote {
    Q_OBJECT
public:
    // The lookups of the product, control and unit open in `layBusca`, for the product and control of
    // the screen's `entrada`.
    TPainelCompoeLote(TTelaOperacao& tela, const TBipagem& entrada, QWidget* layBusca);

    // Shows the prepared entry: texts, the rows it needs and what may be edited; the quantity field takes
    // that many decimals. Filling the fields says nothing of the operator.
    void Mostra(const TPainel& p, bool enderecamento, int casasDecimais);
    // The total after a typed quantity.
    void MostraTotal(const TPainel& p);
    // The quantity as typed.
    std::string Qtde() const;

signals:
    // The back arrow; CONFIRMAR.
    void voltar();
    void confirmar();
    // A row chosen in the lookup of the product, control or unit: its code; none when the field was left
    // without a row.
    void produtoEscolhido(const std::optional<std::string>& codigo);
    void controleEscolhido(const std::optional<std::string>& codigo);
    void unidadeEscolhida(const std::optional<std::string>& codigo);
    // The quantity typed, as typed.
    void qtdeDigitada(const QString& texto);
    // The validity changed: "yyyy-MM-dd", empty for none.
    void validadeAlterada(const QString& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A tap on the product, control or unit opens its lookup; on the quantity, the keypad.
    void TocouCampo(QObject* watched);
    // The row a lookup left in the field: its code in the row's `coluna`, or none.
    std::optional<std::string> Escolha(const QLineEdit* campo, const char* coluna) const;

    TTelaOperacao& tela_;
    const TBipagem& entrada_;
    QWidget* LayBusca;
    bool atualizando_ = false;

    // The rows of the shell panel under the names of this screen.
    QPushButton* BtCompoeLoteVoltar = nullptr;
    QLabel* LbIdPalletCodBarra = nullptr;
    QLineEdit* EdDescrProd = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QDateEdit* EdDtVcto = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QWidget* ListBoxItemIDPALLET = nullptr;
    QLabel* LbIdPallet = nullptr;
    QLineEdit* EdOrdemCarga = nullptr;
    QLineEdit* EdPallet = nullptr;
    QPushButton* BtConfirmarLote = nullptr;
};

}  // namespace inventory
