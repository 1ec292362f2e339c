#pragma once

// The lists of the transfer screens: a model of query rows, a list view that reports where a row was
// touched, and the painters of the document and item rows. A list of thousands of rows costs
// one model reset; only the rows in sight are painted.

#include <QStyledItemDelegate>

#include <vector>

#include "shell/ListaLinhas.h"
#include "transfers/TransfereDocumento.h"

namespace transfers {

using listas::TagStringRole;

class TModeloTransfere : public listas::TModeloJson {
    Q_OBJECT
public:
    using Textos = QString (*)(const Linha&);
    TModeloTransfere(QObject* parent, Textos textos) : listas::TModeloJson(parent), textos_(textos) {}

protected:
    QVariant Dado(int row, int role) const override;

private:
    Textos textos_;
};

// A list whose tap (press and release on one row) reports the row and the point of the row touched.
class TListaTransfere : public listas::TListaToque {
    Q_OBJECT
public:
    enum class Tipo { Documentos, Itens };
    TListaTransfere(QWidget* parent, const QString& nome, Tipo tipo);
    TModeloTransfere& modelo() const { return *modelo_; }

    // Whether the item rows show their options icon (not on a sent document).
    void setOpcoes(bool visivel);
    bool opcoes() const { return opcoes_; }
    // Where an item row of that width shows its options icon.
    static QRect RetanguloOpcoes(int largura, int alturaLinha);

    // What each row shows, as text (for reading the list back).
    static QString TextosDocumento(const Linha& row);
    static QString TextosItem(const Linha& row);

signals:
    void tocado(int row, QPoint pontoNaLinha);

protected:
    void Tocou(int row, QPoint pontoNaLinha) override { emit tocado(row, pontoNaLinha); }

private:
    TModeloTransfere* modelo_;
    bool opcoes_ = true;
};

}  // namespace transfers
