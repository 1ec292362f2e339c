#pragma once

// The lists of the inventory screen: one model of query rows, a list view that reports the tapped row,
// and the painters of the counts, products, scans and location rows. Thousands of rows cost one model
// reset; only the rows in sight are painted.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

#include "transfers/InventarioContagens.h"

namespace inventario {

inline constexpr int TagStringRole = Qt::UserRole + 1;

enum class TipoLinha { Contagem, Produto, Bipagem, Localizacao };

class TModeloInventario : public QAbstractListModel {
    Q_OBJECT
public:
    TModeloInventario(QObject* parent, TipoLinha tipo) : QAbstractListModel(parent), tipo_(tipo) {}
    void Preenche(std::vector<Linha> linhas);
    void Limpa() { Preenche({}); }
    const Linha& linha(int row) const { return linhas_.at(static_cast<std::size_t>(row)); }
    // Removes the first row whose JSON text is the tag; false when none is.
    bool Remove(const std::string& tag);
    TipoLinha tipo() const { return tipo_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Linha> linhas_;
    TipoLinha tipo_;
};

// What a row shows, one text a line (its accessible text; the painter draws the same texts).
QString TextosDaLinha(TipoLinha tipo, const Linha& row);

class TListaInventario : public QListView {
    Q_OBJECT
public:
    TListaInventario(QWidget* parent, const QString& nome, TipoLinha tipo);
    TModeloInventario& modelo() const { return *modelo_; }
    static int Altura(TipoLinha tipo);

signals:
    void tocado(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TModeloInventario* modelo_;
    int pressionada_ = -1;
};

}  // namespace inventario
