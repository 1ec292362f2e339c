#pragma once

// The lists of the receiving screen: a model of query rows, a list view that reports where a row was
// touched, and the painters of the work-list, pallet and counted-item rows. A list of thousands of rows
// costs one model reset; only the rows in sight are painted.

#include <QAbstractListModel>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

#include "receiving/EntradaComum.h"

namespace receiving {

// The row's JSON text (the row of its query, as RegistroParaJSON makes it).
inline constexpr int TagStringRole = Qt::UserRole + 1;

class TModeloLinhas : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // What a row shows, as text (its accessible text; the painter draws the same texts).
    using Textos = QString (*)(const Linha&);
    void setTextos(Textos textos) { textos_ = textos; }

    void Preenche(std::vector<Linha> linhas);
    void Limpa();
    const Linha& linha(int row) const { return linhas_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Linha> linhas_;
    Textos textos_ = nullptr;
};

// A list of rows of one height; a tap (press and release on the same row) reports the row and the point
// of the row that was touched.
class TListaLinhas : public QListView {
    Q_OBJECT
public:
    TListaLinhas(QWidget* parent, const QString& nome, int alturaLinha);
    TModeloLinhas& modelo() const { return *modelo_; }

signals:
    void tocado(int row, QPoint pontoNaLinha);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TModeloLinhas* modelo_;
    int pressionada_ = -1;
};

// Work list: status strip, load/note box, supplier, company, vehicle, dock, date.
class TDesenhoCargaNota : public QStyledItemDelegate {
public:
    static QString Textos(const Linha& row);
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kAltura = 170;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Pallets: "PALLET n", the open/closed badge, the recount marks and, on the highest pallet, the options
// icon.
class TDesenhoPallet : public QStyledItemDelegate {
public:
    TDesenhoPallet(QObject* parent, QPixmap imagemOK);
    static QString Textos(const Linha& row);
    static constexpr int kAltura = 75;
    // Where a row of that width shows its options icon.
    static QRect RetanguloOpcoes(int largura);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap ok_;
    QPixmap opcoes_;
};

// Counted items: product, lot, quantity and expiry.
class TDesenhoProduto : public QStyledItemDelegate {
public:
    static QString Textos(const Linha& row);
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kAltura = 100;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace receiving
