#pragma once

// The addresses of the picking and requisition screens: the compose-lot panel's address field and its
// lookup (which accepts the address and confirms the panel at once), the address list of the panel
// on its page (docks on the picking screen, suggested addresses on the requisition screen), and the docks
// box of the finalisation, where a pick that uses addressing is finished on a dock. The rules are the
// services' (EnvioSeparacao); the screen sends and closes the pick.

#include <QObject>

#include <optional>
#include <string>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class QLineEdit;
class QStackedWidget;
class QTimer;
class TTelaOperacao;

namespace picking {
class TCaixaDocas;
class TLoteSeparacao;
class TPaginaEnderecos;
class TPaginaProduto;

class TEnderecosSeparacao : public QObject {
    Q_OBJECT
public:
    // Builds the docks box over the product page and the address page on `abas`; `pick` is the screen's
    // open pick, `lote` the panel whose address this is.
    TEnderecosSeparacao(TTelaOperacao& tela, const DefinicaoSeparacao& def, const std::optional<TPedido>& pick,
                        QStackedWidget* abas, TPaginaProduto& produto, TLoteSeparacao& lote);
    ~TEnderecosSeparacao() override;

    TCaixaDocas& Docas() const { return *docas_; }
    TPaginaEnderecos& Pagina() const { return *enderecos_; }
    // The pause after the panel's address was read, before its lookup.
    QTimer* Timer() const { return TimerEndDoca; }
    // An address read into the panel still waits for its pause: its lookup comes first.
    bool Aguardando() const;
    // The box closed and the pause stopped (the screen shows its work list again).
    void Inicia();
    // The panel's address typed and not looked up (no Enter yet): looked up now, as its Enter would, and the
    // panel then confirms itself once it is accepted. Returns whether the lookup started (the confirmation
    // waits for it); false when the field is resolved, empty, hidden or disabled.
    bool ResolveDigitado();
    // The finalisation's docks: with addressing the box opens on the server's docks; without it (or in the
    // grouped mode, where each item took its own) the pick is sent at once.
    void EnderecaNaFinalizacao();

signals:
    // The pick is to be sent and closed (its dock, when it needs one, recorded).
    void enviar();

private:
    void BtVoltarProdxEndClick();
    void EdEnderecamentoValidate();
    void TimerEndDocaTimer();
    // Looks a storage address up on a worker and shows its description. For the panel's address field
    // the code becomes the panel's accepted address and the open panel confirms itself at once; a
    // failure empties the field when its box is closed.
    void AtribuiEndereco(QLineEdit* campo, const std::string& codigo);
    void BtBuscarEnderecosClick();
    void lvEnderecosItemClickEx(int row);
    void EdEndFinalizaValidate();
    void BtFinalizarSeparacaoEndClick();

    TTelaOperacao& tela_;
    const DefinicaoSeparacao& def_;
    const std::optional<TPedido>& FListaSeparaProdutos;
    QStackedWidget* TbcSeparacao;
    TPaginaProduto& produto_;
    TLoteSeparacao& lote_;
    TCaixaDocas* docas_ = nullptr;
    TPaginaEnderecos* enderecos_ = nullptr;
    QTimer* TimerEndDoca = nullptr;
};

}  // namespace picking
