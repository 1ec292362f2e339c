#pragma once

// The location filter of the products page: a dark layer over the page (its background) and, resting at
// its bottom, the panel with the count's locations. The panel comes up from below and goes down again
// with an elastic ease (AnimeRecFiltrarLocalizacao, on the panel's bottom margin); the background takes
// a tap, which closes the panel, only once the panel has arrived.

#include <QWidget>

#include <vector>

#include "inventory/InventarioContagens.h"

class QFrame;
class QVariantAnimation;

namespace inventory {

class TListaInventario;

class TPainelFiltroLocalizacao : public QWidget {
    Q_OBJECT
public:
    explicit TPainelFiltroLocalizacao(QWidget* parent);

    // Shows the layer over the area with the locations and brings the panel up.
    void Abre(const QRect& area, std::vector<Linha> localizacoes);
    // Sends the panel down; the layer hides when it has gone.
    void Fecha();
    // Hides the layer at once.
    void FechaJa();
    // Follows the area the layer covers.
    void Cobre(const QRect& area);

    TListaInventario* LvProdFiltrarLocalizacao = nullptr;

signals:
    void escolhida(int row);
    // The layer has hidden.
    void fechado();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Posiciona();

    QFrame* RecProdFiltrarLocalizacao = nullptr;
    QVariantAnimation* AnimeRecFiltrarLocalizacao = nullptr;
    int margem_ = 0;           // the panel's bottom margin: 0 at rest, below the page when negative
    int tag_ = 0;              // 1 opening or open, 0 closing or closed
    bool fundoFecha_ = false;  // a tap on the background closes the panel
};

}  // namespace inventory
