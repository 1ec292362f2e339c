#pragma once

// The page of an open transfer document: its header, the scan row, the stored items with their options
// icon and "FINALIZAR"; the compose-lot panel lies over it. What the taps do is the screen's.

#include <QWidget>

#include <vector>

#include "transfers/TransfereDocumento.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TBarraLeitura;
class TPaginaLista;
class TTelaOperacao;

namespace transfers {

class TCabecalhoDocumento;
class TListaTransfere;
class TPainelCompoeLote;
struct TransfereVariante;

class TPaginaDocumento : public QWidget {
    Q_OBJECT
public:
    TPaginaDocumento(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante, QWidget* layBusca);

    void LimpaItens();
    // The items of the document; opcoes: each row shows its options icon (not on a sent document).
    void MostraItens(std::vector<Linha> linhas, bool opcoes);

    TCabecalhoDocumento* LayCab = nullptr;
    QWidget* LayCodBarras = nullptr;
    TBarraLeitura* RecCodBarras = nullptr;  // the scan bar, with its send button
    QLineEdit* EdCodBarras = nullptr;
    TListaTransfere* lvProdutosAnalitico = nullptr;
    QLabel* LbProdutosAnaliticoNaoLocalizado = nullptr;
    QWidget* RecFooter = nullptr;
    QPushButton* BtFinalizar = nullptr;
    TPainelCompoeLote* LayCompoeLote = nullptr;

signals:
    // The back button of the band.
    void voltar();
    void itemTocado(int row, QPoint pontoNaLinha);
    void finalizar();

private:
    TPaginaLista* pagina_ = nullptr;
};

}  // namespace transfers
