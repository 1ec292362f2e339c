#pragma once

// The editor of a new occurrence ("TbOcoEdicao"), a page of the occurrences page's stack: the receiving
// variant of the compose-lot panel with the product, its control or lot, the quantity and unit, the total,
// and rows of its own for the reason, the action and the partner, each picked from a list. The page fills
// its fields as the screen tells it, opens the lookup of a field when the screen asks, and says by signals
// what the operator did; the screen keeps the occurrence and runs its rules.

#include <QString>

#include <memory>
#include <string>

#include "receiving/EntradaComum.h"
#include "shell/PainelLote.h"

class QEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QWidget;
class TDMConn;
class TTelaOperacao;

namespace receiving {

class TParceiro;

// The occurrence editor's variant of the compose-lot panel.
TPainelLote::Opcoes OpcoesEditorOcorrencia();

// The editor's fields the operator fills from a list.
enum class CampoOcorrencia { Produto, Controle, Unidade, Motivo, Acao, Parceiro };

class TPaginaOcorrenciaEdicao : public TVariantePainelLote {
    Q_OBJECT
public:
    // Adds the editor to the occurrences page's stack `abas`; its lookups show in `layBusca`.
    TPaginaOcorrenciaEdicao(QStackedWidget* abas, QWidget* layBusca, TTelaOperacao& tela);

    // The editor becomes the stack's current page.
    void Mostra();

    // What the screen writes in the fields; none of it is taken for the operator's doing.
    // The product: its row (TagString) and description; or only the description.
    void MostraProduto(const QString& tag, const QString& descricao);
    void MostraDescricaoProduto(const QString& descricao);
    // The control picked from the product's rows: its row and text.
    void MostraControle(const QString& tag, const QString& controle);
    void MostraUnidade(const QString& tag, const QString& unidade);
    void MostraParceiro(const QString& tag, const QString& nome);
    void MostraTotal(const QString& total);
    // The quantity emptied.
    void LimpaQuantidade();
    // The reason, the action and the partner emptied with their TagString, and the total.
    void LimpaEscolhas();
    // The rows of the lot, the control and the partner.
    void MostraLinhas(bool lote, bool controle, bool parceiro);
    // Loads the partner of the code into the holder and shows it in the partner field (CarregaParceiroVC);
    // fails as that does, the field left as it was.
    void CarregaParceiro(std::unique_ptr<TParceiro>& parceiro, TDMConn& db, const std::string& codparc);

    // The lot and the quantity as typed.
    QString Lote() const;
    QString Qtde() const;

    // The lookups of the fields, over the occurrences page.
    void BuscaProduto();
    void BuscaControle(const QString& codprod);
    void BuscaUnidade(const QString& codprod, const QString& controle);
    void BuscaMotivo(const QString& tipmov, const QString& letra);
    void BuscaAcao(const QString& tipmov, const QString& letra);
    void BuscaParceiro(const QString& tipoParceiro);
    void BuscaLote(int ordemCarga, int nunota, const QString& codprod);

signals:
    // The back arrow; the save button.
    void voltar();
    void salvar();
    // A field that is filled from a list was tapped.
    void campoTocado(receiving::CampoOcorrencia campo);
    // The row a lookup left in a field (its TagString), an empty object when the field holds none.
    void produtoEscolhido(const receiving::Linha& linha);
    void unidadeEscolhida(const receiving::Linha& linha);
    void motivoEscolhido(const receiving::Linha& linha);
    void acaoEscolhida(const receiving::Linha& linha);
    void parceiroEscolhido(const receiving::Linha& linha);
    // The control's text as picked; the lot's text as typed or picked.
    void controleEscolhido(const QString& controle);
    void loteDigitado(const QString& lote);
    // The lot's lookup button.
    void buscarLote();
    // The quantity as typed.
    void qtdeDigitada(const QString& texto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTelaOperacao& tela_;
    QStackedWidget* abas_;
    QWidget* LayBusca;
    bool atualizando_ = false;  // the program is writing the fields

    QLineEdit* EdOcorrenciaProduto = nullptr;
    QWidget* LbiOcorrenciaControle = nullptr;
    QLineEdit* EdOcorrenciaControle = nullptr;
    QWidget* LbiOcorrenciaLote = nullptr;
    QLineEdit* EdOcorrenciaLote = nullptr;
    QLineEdit* EdQtdeOcorrenciaUnidade = nullptr;
    QLineEdit* EdOcorrenciaUnidade = nullptr;
    QLabel* LbOcorrenciaQtdTotal = nullptr;
    QLineEdit* EdOcorrenciaMotivo = nullptr;
    QLineEdit* EdOcorrenciaAcao = nullptr;
    QWidget* LbiOcorrenciaParceiro = nullptr;
    QLineEdit* EdOcorrenciaParceiro = nullptr;
};

}  // namespace receiving
