#pragma once

// The lists of the transfer screens: a model of query rows, a list view that reports where a row was
// touched, and the painters of the document, item and address rows. A list of thousands of rows costs
// one model reset; only the rows in sight are painted.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

#include "transfers/TransfereDocumento.h"

namespace transfers {

// The row's JSON text (RegistroParaJSON of its query row).
inline constexpr int TagStringRole = Qt::UserRole + 1;

class TModeloTransfere : public QAbstractListModel {
    Q_OBJECT
public:
    using Textos = QString (*)(const Linha&);
    TModeloTransfere(QObject* parent, Textos textos) : QAbstractListModel(parent), textos_(textos) {}

    void Preenche(std::vector<Linha> linhas);
    void Limpa();
    const Linha& linha(int row) const { return linhas_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Linha> linhas_;
    Textos textos_;
};

// A list whose tap (press and release on one row) reports the row and the point of the row touched.
class TListaTransfere : public QListView {
    Q_OBJECT
public:
    enum class Tipo { Documentos, Itens, Enderecos };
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
    static QString TextosEndereco(const Linha& row);

signals:
    void tocado(int row, QPoint pontoNaLinha);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TModeloTransfere* modelo_;
    int pressionada_ = -1;
    bool opcoes_ = true;
};

}  // namespace transfers
