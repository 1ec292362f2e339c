#pragma once

// The compose-lot panel of the receiving screen (LayCompoeLote): shown over the counted-items page after
// a lookup, it presents the first product of the scratch rows, lets the operator complete control, unit,
// validity, lastro/camadas and quantity, and stores one counted item on the current pallet. The rules
// are the counting service's (ConferenciaItens.h); the panel only shows and reacts.

#include "shell/PainelLote.h"

#include <memory>

#include "receiving/ConferenciaItens.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TTelaOperacao;

namespace toolkit {
class TCampoData;
}

namespace receiving {
struct Estado;

// The receiving variant of the compose-lot panel: the lot typed or picked, the validity on a calendar.
TPainelLote::Opcoes OpcoesCompoeLote();

class TPainelCompoeLote : public TVariantePainelLote {
    Q_OBJECT
public:
    // Built hidden over the page (it follows the page's size); the screen gives its keyboard holder and
    // wait overlay through itself.
    TPainelCompoeLote(TTelaOperacao& tela, Estado& estado, QWidget* pagina);
    ~TPainelCompoeLote() override;

    // Prepares and shows the panel for the first scratch row; raises "Etiqueta já está separada!" or
    // "Produto/Etiqueta não localizado!" (the panel stays hidden).
    void CompoeLote();
    // The focus step after a lookup: the first field to fill while the panel is shown; false when the
    // panel is hidden.
    bool FocaPrimeiroCampo();
    const receiving::TProdutoContado& Item() const { return item_; }

signals:
    // After an item was stored (the counted items are listed again) and after the back arrow.
    void itemGravado();
    void voltou();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void LimpaComposicaoLote();
    void ConfiguraComposicaoLote();
    void MostraControle(const receiving::Linha& linha);
    void MostraUnidade();
    void AtualizaQtdTotal();
    void ConfirmarLote();
    void Grava();
    void Foca(QWidget* campo);
    bool Disponivel(QWidget* linha, QLineEdit* campo) const;
    void AbreBusca(int qual);
    void EdDescrProdValidate();
    void EdControleValidate();
    void EdUnidadeValidate();
    void LastroCamadasValidate();
    void EnterLastro();
    void EnterCamadas();
    void EnterQtde();

    TTelaOperacao& tela_;
    receiving::Estado& estado_;
    receiving::TProdutoContado item_;
    bool atualizando_ = false;

    // The rows of the shell panel under the names of this screen.
    QLabel* LbIdPalletCodBarra = nullptr;
    QLineEdit* EdDescrProd = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    toolkit::TCampoData* EdDtVcto = nullptr;
    QCheckBox* CbDtVcto = nullptr;
    QWidget* LayLastroCamada = nullptr;
    QLineEdit* EdLastro = nullptr;
    QLineEdit* EdCamadas = nullptr;
    QWidget* LayQtde = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QPushButton* BtConfirmarLote = nullptr;
    QWidget* LayBusca = nullptr;
};

}  // namespace receiving
