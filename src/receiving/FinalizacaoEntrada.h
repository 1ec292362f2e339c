#pragma once

// The finish of the receiving screen: the comparison of the load or note (its page, the sheet of a compared
// product, its FINALIZAR) and the finish itself, from the confirmation box to the sending of the
// conference. The rules are the services' (FinalizaEntrada, Divergencia); the screen opens the occurrences
// of a compared product, and shows the work list again after its back arrow and after a finish.

#include <QObject>
#include <QPoint>

#include <memory>

#include "receiving/EntradaComum.h"

class QStackedWidget;
class TActionSheet;
class TTelaOperacao;

namespace receiving {
struct Estado;
class TPaginaComparativo;

class TFinalizacaoEntrada : public QObject {
    Q_OBJECT
public:
    // Builds the comparison page on `abas`; `estado` is the screen's receiving state, `folha` its action sheet.
    TFinalizacaoEntrada(TTelaOperacao& tela, Estado& estado, std::unique_ptr<TActionSheet>& folha,
                        QStackedWidget* abas);
    ~TFinalizacaoEntrada() override;

    // The comparison of the note and the finish.
    void ComparativoConferencia(int ACodemp, int AOrdemCarga, int ASequenciaCol, int ANunota);
    void FinalizarConferenciaPrepare();
    // true from the confirmation box (a divergence opens the comparison), false from the comparison's
    // button (a divergence is only a warning).
    void FinalizarConferencia(bool AAbreComparativo);
    void EnviaConferencia(bool AFinaliza);

signals:
    // The comparison's back arrow (dropped while the screen is busy).
    void voltar();
    // The sheet's "Ocorrência" on a compared product: its occurrences are to be opened.
    void ocorrencia(const receiving::Linha& linhaComparativo);
    // The server accepted the finish, and it was confirmed on screen.
    void finalizada();

private:
    void lvComparativoItemClickEx(int row, QPoint ponto);
    void BtFinalizarComparativoClick();

    TTelaOperacao& tela_;
    Estado& estado_;
    std::unique_ptr<TActionSheet>& FMenuSheet;
    QStackedWidget* tbcEntradas;
    TPaginaComparativo* comparativo_ = nullptr;
};

}  // namespace receiving
