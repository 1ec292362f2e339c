#pragma once

// The lists of the receiving screen: a model of query rows, a list view that reports where a row was
// touched, and the painters of the work-list, pallet and counted-item rows. A list of thousands of rows
// costs one model reset; only the rows in sight are painted.

#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

#include "receiving/EntradaComum.h"
#include "shell/ListaLinhas.h"

namespace receiving {

// The row's JSON text (the row of its query, as RegistroParaJSON makes it).
using listas::TagStringRole;

// The model and the tap list are the shell's.
using listas::TListaLinhas;
using listas::TModeloLinhas;

// Work list: status strip, load/note box, supplier, company, vehicle, dock, date.
class TDesenhoCargaNota : public listas::TDesenhoDeAltura<170> {
public:
    static QString Textos(const Linha& row);
    using TDesenhoDeAltura::TDesenhoDeAltura;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Pallets: "PALLET n", the open/closed badge, the recount marks and, on the highest pallet, the options
// icon.
class TDesenhoPallet : public listas::TDesenhoDeAltura<75> {
public:
    explicit TDesenhoPallet(QObject* parent);
    // Where a row of that width draws the mark of a pallet recounted and conferred (a green disc with a
    // white tick, 26 px).
    static QRect RetanguloConferido(int largura);
    static QString Textos(const Linha& row);
    // Where a row of that width shows its options icon.
    static QRect RetanguloOpcoes(int largura);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap opcoes_;
};

// Counted items: the product box, the description (and control), the quantity badge with its unit, the
// validity (none for an item counted without one), the sequence badge and, while the pallet takes counts,
// the options icon lvProdutosIMGOPC.
class TDesenhoProduto : public listas::TDesenhoDeAltura<100> {
public:
    explicit TDesenhoProduto(QObject* parent);
    static QString Textos(const Linha& row);
    // The badge's unit: CODVOL for the standard unit of factor 1, else DESCRVOL x factor CODVOL.
    static QString UnidadeDoItem(const Linha& row);
    // The validity shown, empty when the item has none (the stored "no date" included).
    static QString ValidadeDoItem(const Linha& row);
    // Where a row of that width shows its options icon.
    static QRect RetanguloOpcoes(int largura);
    // The options icon shows while the pallet is open (or not yet loaded); a closed pallet's items have none.
    void MostraOpcoes(bool mostra) { opcoesVisiveis_ = mostra; }
    bool OpcoesVisiveis() const { return opcoesVisiveis_; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap opcoes_;
    bool opcoesVisiveis_ = true;
};

}  // namespace receiving
