#pragma once

// What the operation screens' lists have in common: a model of query rows (each row's JSON text under
// TagStringRole) and a list view that reports a tap (press and release on the same row) with the point of
// the row that was touched, and the base of painters whose rows have one height. Each screen keeps its
// own painters and what its rows say.

#include <QAbstractListModel>
#include <QListView>
#include <QPoint>
#include <QStyledItemDelegate>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace listas {

using Linha = nlohmann::ordered_json;

// The row's JSON text (the row of its query, as RegistroParaJSON makes it).
inline constexpr int TagStringRole = Qt::UserRole + 1;

class TModeloJson : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Preenche(std::vector<Linha> linhas);
    void Limpa() { Preenche({}); }
    const Linha& linha(int row) const { return linhas_.at(static_cast<std::size_t>(row)); }
    // Removes the first row whose JSON text is the tag; false when none is.
    bool Remove(const std::string& tag);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    // Any other role of a row (its texts); nothing by default.
    virtual QVariant Dado(int row, int role) const;

private:
    std::vector<Linha> linhas_;
};

class TListaToque : public QListView {
    Q_OBJECT
public:
    // Which buttons make a tap: the left one only, or any.
    enum class Botoes { Esquerdo, Qualquer };
    // A list of rows a finger taps: no selection, no editing, no focus (the scan field keeps it), scrolled
    // by the pixel, without frame or horizontal bar.
    TListaToque(QWidget* parent, Botoes botoes);

protected:
    // A tap on the row, at that point of it. A finger that dragged the list (it scrolled, or the finger
    // moved further than a tap does) made no tap.
    virtual void Tocou(int row, QPoint pontoNaLinha) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Botoes botoes_;
    int pressionada_ = -1;
    QPoint pontoPressionado_;
    int rolagemPressionada_ = 0;
};

// A model of query rows whose accessible text is a function of the row.
class TModeloLinhas : public TModeloJson {
    Q_OBJECT
public:
    using TModeloJson::TModeloJson;

    // What a row shows, as text (its accessible text; the painter draws the same texts).
    using Textos = QString (*)(const Linha&);
    void setTextos(Textos textos) { textos_ = textos; }

protected:
    QVariant Dado(int row, int role) const override;

private:
    Textos textos_ = nullptr;
};

// A list of rows of one height; a tap (press and release on the same row) reports the row and the point
// of the row that was touched.
class TListaLinhas : public TListaToque {
    Q_OBJECT
public:
    TListaLinhas(QWidget* parent, const QString& nome, int alturaLinha);
    TModeloLinhas& modelo() const { return *modelo_; }

signals:
    void tocado(int row, QPoint pontoNaLinha);

protected:
    void Tocou(int row, QPoint pontoNaLinha) override { emit tocado(row, pontoNaLinha); }

private:
    TModeloLinhas* modelo_;
};

// A painter whose rows all have the same height and the width of the list.
template <int Altura>
class TDesenhoDeAltura : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kAltura = Altura;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), kAltura};
    }
};

}  // namespace listas
