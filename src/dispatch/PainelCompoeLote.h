#pragma once

// The compose-lot panel of the dispatch conference screen ("LayCompoeLote"): the scanned item's product,
// partner, control or lot, quantity, unit and validity over the whole screen, with CONFIRMAR. The screen
// composes and records the item; the panel shows it and says what was tapped or typed.

#include <QObject>
#include <QString>

#include "dispatch/ConferenciaExpedicao.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dispatch {

class TPainelCompoeLote : public QObject {
    Q_OBJECT
public:
    // Builds the panel on the screen; the screen hides it and sets up the quantity edit.
    explicit TPainelCompoeLote(QWidget* tela);

    QWidget* Painel() const { return LayCompoeLote; }
    QLineEdit* Lote() const { return EdLote; }
    QLineEdit* Qtde() const { return EdQtde; }
    // Empties every edit and its row.
    void Limpa();
    // The item: its texts, which rows and edits it uses, and the header's colour (a cut is orange).
    void Mostra(const ItemExpedicao& item);
    // The focus on the first empty one of the lot and the quantity that can be typed.
    void Foco();

signals:
    void voltar();
    void confirmar();
    void buscaLote();
    void loteMudou();
    void qtdeEditada(const QString& texto);

private:
    QWidget* LayCompoeLote = nullptr;
    QFrame* RecCompoeLoteHeader = nullptr;
    QLabel* LbIdPallet = nullptr;
    QLabel* BtCompoeloteAdvertencia = nullptr;
    QLineEdit* EdProduto = nullptr;
    QWidget* ListBoxItemParceiro = nullptr;
    QLineEdit* EdParceiro = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QLineEdit* EdControle = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QLineEdit* EdLote = nullptr;
    QPushButton* BtBuscaLoteSerie = nullptr;
    QWidget* RecPedidoxItem = nullptr;
    QLabel* LbPedidoxItem = nullptr;
    QLineEdit* EdQtde = nullptr;
    QLineEdit* EdUnidade = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QLineEdit* EdDtVcto = nullptr;
};

}  // namespace dispatch
