#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "putaway/Armazenagem.h"
#include "shell/TelaOperacao.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;
class TConnWS;
class TContextoTela;
class TNavegadorEnderecos;

namespace putaway {
class TPainelCompoeLote;
class TPaginaProdutos;
}  // namespace putaway

// The put-away screen ("ENDEREÇAMENTO"): a pallet label is scanned and looked up, the compose panel shows
// it with its current and suggested address, the storage address is scanned, typed or picked in the
// address browser, looked up, and the put-away is posted. While idle the screen refreshes the operator's
// pending tasks every 10 seconds; today's productivity is listed under them. Built anew for every
// opening and freed when closed.
class TFrmArmazenagem : public TTelaOperacao {
    Q_OBJECT
public:
    explicit TFrmArmazenagem(TContextoTela& contexto);
    ~TFrmArmazenagem() override;

    // Resets the screen and shows it.
    void AbrirArmazenagem();

    // A scanned or typed text: a QR label or a plain code, looked up at once.
    void ProcessaCodigoBarras(const QString& text);
    // An address chosen in the browser: into the address edit, back to the products page, looked up.
    void SelecionaEndereco(const QString& code);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The wiring of each page to the screen's flow.
    void LigaProdutos();
    void LigaCompoeLote();
    void LigaEnderecos();
    // What the device's keys do: Back on each page and panel, the scanner's focus key.
    void LigaTeclas();

    // The screen's message box, or a worker's "VALIDAÇÃO" box, is up.
    bool CaixaVisivel();
    void MostraCaixa(const QString& header, const QString& body, const QString& caption, std::function<void()> action);
    void Foco(QWidget* w);

    // The scan bar's rules: a read that may wait out its pause; a code that may go now.
    void EnviarCodBarras(const std::string& code);
    void PassoFoco();
    void CompoeLote();
    void FechaComposicaoLote();
    void LimpaComposicaoLote();

    void EdEnderecamentoValidate();
    void TimerEnderecoTimer();
    void Atribui(const QString& code);
    void BtConfirmarLoteClick();
    void BeforeConfirmarLote();
    void ConfirmarLote(double qtdNeg, const std::string& endereco);
    void FocoAposConfirmar();

    // Starts the 10-second period of the task refresh anew, while the screen is open.
    void ReiniciaTarefas();
    void TimerTarefasTimer();
    void DelegaTarefas();
    void CriaListaProdutividade();

    void BtVoltarProdxEndClick();

    Separadores separadores_;
    std::optional<putaway::TLeituraArmazenagem> leitura_;
    std::optional<putaway::TEnderecoLocalizado> enderecoEncontrado_;
    bool atualizandoCodBarras_ = false;
    bool atualizandoEndereco_ = false;
    // The idle refresh has shown its failure; further failures are kept quiet until one succeeds.
    std::shared_ptr<std::atomic<bool>> falhaTarefasMostrada_ = std::make_shared<std::atomic<bool>>(false);

    putaway::TPaginaProdutos* produtos_ = nullptr;
    putaway::TPainelCompoeLote* compoe_ = nullptr;
    TNavegadorEnderecos* enderecos_ = nullptr;

    QStackedWidget* tbcArmazenagem = nullptr;
    // Timers.
    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerEndereco = nullptr;
    QTimer* TimerConfirmarLote = nullptr;
    QTimer* TimerTarefas = nullptr;
};

// Registers the opener of the "ARMAZENAGEM" tile.
void RegistraTelasArmazenagem();
