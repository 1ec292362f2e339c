#pragma once

// The lists of the picking and requisition screens: a model of query rows with what each row shows
// (worked out on the worker), and the painters of the work-list, order, product and stored-pallet rows.
// A list of thousands of rows costs one model reset; only the rows in sight are painted.

#include <QAbstractListModel>
#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

#include <utility>
#include <vector>

#include "picking/ListaSepara.h"
#include "picking/ListaSeparaProdutos.h"
#include "shell/ListaLinhas.h"

namespace picking {

// The row's JSON text (the row of its query, as RegistroParaJSON makes it).
using listas::TagStringRole;

// What a row shows, as one text (its accessible text), one line a text.
QString Acessivel(const TextosLinhaSepara& t);
QString Acessivel(const TextosLinhaPedido& t);
QString Acessivel(const TextosProduto& t);
QString Acessivel(const TextosArmazenado& t);

template <class Textos> class TModeloLinhasDe : public QAbstractListModel {
public:
    struct Item {
        Linha linha;
        Textos textos;
    };
    using QAbstractListModel::QAbstractListModel;

    void Preenche(std::vector<Item> itens)
    {
        beginResetModel();
        std::swap(itens_, itens);
        endResetModel();
        listas::SoltaLinhas(std::move(itens));
    }
    void Limpa() { Preenche({}); }
    const Item& item(int row) const { return itens_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(itens_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == TagStringRole)
            return QString::fromStdString(item(index.row()).linha.dump());
        if (role == Qt::AccessibleTextRole)
            return Acessivel(item(index.row()).textos);
        return {};
    }

private:
    std::vector<Item> itens_;
};

using TModeloSepara = TModeloLinhasDe<TextosLinhaSepara>;
using TModeloPedidos = TModeloLinhasDe<TextosLinhaPedido>;
using TModeloProdutos = TModeloLinhasDe<TextosProduto>;
using TModeloArmazenados = TModeloLinhasDe<TextosArmazenado>;

// Where a work-list row of that width shows its partners (every line of them, wrapped), and the height
// the row takes for them: at least kAltura.
struct RegioesSepara {
    QRect parceiros;
    int altura = 0;
    static RegioesSepara De(int largura, const TextosLinhaSepara& t);
};

// Work list: number box, image, date, time, status and partners. A row grows with its partners, so the
// list that shows it lays its rows out again when its width changes.
class TDesenhoSepara : public listas::TDesenhoDeAltura<110> {
public:
    TDesenhoSepara(QObject* parent, QPixmap caminhao, QPixmap pedidos);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool AlturaVariavel() const override { return true; }
    int Altura(const QModelIndex& index, int largura) const override;

private:
    QPixmap caminhao_, pedidos_;
};

// Orders of a load: type, image, partner, sequence and number. The partner takes the lines it needs and
// the sequence stands under it, so a row grows with its partner.
class TDesenhoPedido : public listas::TDesenhoDeAltura<105> {
public:
    TDesenhoPedido(QObject* parent, QPixmap pedidos);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool AlturaVariavel() const override { return true; }
    int Altura(const QModelIndex& index, int largura) const override;

private:
    QPixmap pedidos_;
};

// Where a product row of that width shows each of its parts, and the height of the row: the description
// takes the lines it needs and the parts under it move down as much.
struct RegioesProduto {
    QRect descricao, opcoes, separados, pendentes, corte, endereco, mistura;
    int altura = 0;
    static RegioesProduto De(int largura, const TextosProduto& t);
};

// The part of a product row that a tap at that point (row coordinates) reached.
enum class ParteProduto { Nada, Endereco, Opcoes, Separados, Corte };
ParteProduto ParteTocada(int largura, const TextosProduto& t, QPoint ponto);

// Product rows: description, options button, picked, pending and cut badges, address and mix.
class TDesenhoProduto : public listas::TDesenhoDeAltura<175> {
public:
    explicit TDesenhoProduto(QObject* parent);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool AlturaVariavel() const override { return true; }
    int Altura(const QModelIndex& index, int largura) const override;

private:
    QPixmap opcoes_;
};

// Stored pallets: address, pallet, quantity and number of pallets.
class TDesenhoArmazenado : public listas::TDesenhoDeAltura<100> {
public:
    using TDesenhoDeAltura::TDesenhoDeAltura;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace picking
