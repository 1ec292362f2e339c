#pragma once

// The header of an open transfer document: the rows of origin and destination company, operation type
// and stock locations, each opening its lookup, in a block that a tap collapses and expands. A choice in
// a row reloads that part of the header from the local tables (and writes a stored header at once).

#include <QWidget>

#include "transfers/BlocoCabecalho.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereDocumento.h"

class QFrame;
class QLineEdit;
class QPushButton;
class TTelaOperacao;

namespace transfers {

struct TransfereVariante;

class TCabecalhoDocumento : public QWidget {
    Q_OBJECT
public:
    // layBusca: where the lookups open.
    TCabecalhoDocumento(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante, QWidget* layBusca);

    // A new document: the operator's company (and the first other one as destination), the first
    // operation type, no locations; the block expanded.
    void Novo(TCabecalho& cab);
    // A stored document: its parts as reloaded from the local tables.
    void Mostra(const TCabecalho& cab);
    void Habilita(bool habilita);
    // The location rows when the screen opens: the origin's (on company transfers both) by the parameter.
    void IniciaLocais(bool locais);
    // What the operator chose in a row, into the header.
    void Valida(QLineEdit* edit, TCabecalho& cab);
    void AbreBusca(QWidget* linha);
    // Collapses an expanded block or expands a collapsed one, animated.
    void AlternaCabecalho();
    // Whether the block is collapsed with the company, the operation type and (when in use) both
    // locations chosen: the scan row may show.
    bool Completo() const;

    TBlocoCabecalho* LayCabHeader = nullptr;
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

signals:
    void linhaTocada(QWidget* linha);
    void escolhido(QLineEdit* edit);
    // The animation has ended and the rows show as the block's new state says.
    void alternado(bool expandido);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayCabClick(QPoint global);
    void LayCabHeaderAnimeFinish();

    TTelaOperacao& tela_;
    const TransfereVariante& v_;
    QWidget* LayBusca;
    ui::TEscritas escritas_;
    // Whether a tap on the block toggles it (on location transfers only while it is expanded).
    bool tocavel_ = true;
    bool locais_ = false;
};

}  // namespace transfers
