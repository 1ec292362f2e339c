#pragma once

// The occurrences of the receiving screen: the occurrences of a compared product (their page with the
// divergence and occurrence totals, their list and its sheet) and the editor of a new one, whose fields
// fill the occurrence as the operator picks or types them. The rules are the occurrence's (Ocorrencia.h);
// the screen takes the back arrow to the comparison.

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <string>

#include "receiving/EntradaComum.h"

class QStackedWidget;
class QTimer;
class TActionSheet;
class TTelaOperacao;

namespace receiving {
struct Estado;
class TOcorrencia;
class TPaginaOcorrencia;
class TPaginaOcorrenciaEdicao;
class TParceiro;
enum class CampoOcorrencia;

class TOcorrenciasEntrada : public QObject {
    Q_OBJECT
public:
    // Builds the occurrences page on `abas` and the editor in it; `estado` is the screen's receiving state
    // (its GCarga is read), `folha` its action sheet.
    TOcorrenciasEntrada(TTelaOperacao& tela, const Estado& estado, std::unique_ptr<TActionSheet>& folha,
                        QStackedWidget* abas);
    ~TOcorrenciasEntrada() override;

    // Opens the occurrences of a row of the comparison, after its product was downloaded.
    void InformarOcorrencia(const Linha& linhaComparativo);
    // The occurrences listed again after a change.
    QTimer* Timer() const { return TimerListaOcorrencia; }

signals:
    // The page's back arrow.
    void voltar();

private:
    void listaOcorrenciaProduto(const std::string& ACodprod, const std::string& AControle);
    void LvOcorrenciaItemClickEx(int row, QPoint ponto);
    void ExcluirOcorrencia(const Linha& linha);
    void NovaOcorrenciaVC();
    void BtSalvaOcorrenciaClick();
    void VoltarParaGradeOcorrencias();
    void MostraTotaisOcorrencia();
    // The editor's fields: a tap opens the field's lookup; what the operator chose or typed goes into the
    // occurrence.
    void CampoOcorrenciaTocado(CampoOcorrencia campo);
    void ProdutoOcorrenciaEscolhido(const Linha& linha);
    void UnidadeOcorrenciaEscolhida(const Linha& linha);
    void MotivoOcorrenciaEscolhido(const Linha& linha);
    void AcaoOcorrenciaEscolhida(const Linha& linha);
    void ParceiroOcorrenciaEscolhido(const Linha& linha);
    void BuscaLoteOcorrencia();
    void QuantidadeOcorrenciaDigitada(const QString& texto);
    void MostraCamposOcorrencia();
    void MostraUnidadeOcorrencia();

    TTelaOperacao& tela_;
    const Estado& estado_;
    std::unique_ptr<TActionSheet>& FMenuSheet;
    QStackedWidget* tbcEntradas;
    TPaginaOcorrencia* ocorrencias_ = nullptr;
    TPaginaOcorrenciaEdicao* edicao_ = nullptr;  // the occurrence editor, in the occurrences page
    std::unique_ptr<TOcorrencia> GOcorrencia;
    std::unique_ptr<TParceiro> FParcOcorrencia;  // the partner last loaded for an occurrence
    QTimer* TimerListaOcorrencia = nullptr;
};

}  // namespace receiving
