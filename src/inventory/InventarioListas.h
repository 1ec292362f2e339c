#pragma once

// The lists of the inventory screen: one model of query rows, a list view that reports the tapped row,
// and the painters of the counts, products, scans and location rows. Thousands of rows cost one model
// reset; only the rows in sight are painted.

#include <QStyledItemDelegate>

#include <vector>

#include "shell/ListaLinhas.h"
#include "inventory/InventarioContagens.h"

namespace inventory {

using listas::TagStringRole;

enum class TipoLinha { Contagem, Produto, Bipagem, Localizacao };

class TModeloInventario : public listas::TModeloJson {
    Q_OBJECT
public:
    TModeloInventario(QObject* parent, TipoLinha tipo) : listas::TModeloJson(parent), tipo_(tipo) {}
    TipoLinha tipo() const { return tipo_; }

protected:
    QVariant Dado(int row, int role) const override;

private:
    TipoLinha tipo_;
};

// What a row shows, one text a line (its accessible text; the painter draws the same texts).
QString TextosDaLinha(TipoLinha tipo, const Linha& row);

class TListaInventario : public listas::TListaToque {
    Q_OBJECT
public:
    TListaInventario(QWidget* parent, const QString& nome, TipoLinha tipo);
    TModeloInventario& modelo() const { return *modelo_; }
    static int Altura(TipoLinha tipo);

signals:
    void tocado(int row);

protected:
    void Tocou(int row, QPoint) override { emit tocado(row); }

private:
    TModeloInventario* modelo_;
};

}  // namespace inventory
