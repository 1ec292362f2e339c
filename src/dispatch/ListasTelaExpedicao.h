#pragma once

// The lists of the dispatch screen: a model of query rows and one list view whose rows are painted from
// what each list shows of a row (badge, lines, status tag, red tint). Thousands of rows cost one model
// reset; only the rows in sight are painted.

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include <vector>

#include "dispatch/ExpedicaoComum.h"

namespace dispatch {

// What a row shows.
struct DesenhoLinha {
    QString badge;        // the green box on the right; none when empty
    QStringList linhas;   // the first in bold, the others below it
    QString tag;          // a small coloured tag at the top right ("Aberto", "Fechado"); none when empty
    QRgb corTag = 0;
    bool vermelha = false;  // a cut or an accepted divergence
};
using Desenho = DesenhoLinha (*)(const Linha&);

// The row's JSON text (RegistroParaJSON).
inline constexpr int TagStringRole = Qt::UserRole + 1;

class TModeloExpedicao : public QAbstractListModel {
    Q_OBJECT
public:
    TModeloExpedicao(QObject* parent, Desenho desenho) : QAbstractListModel(parent), desenho_(desenho) {}

    void Preenche(std::vector<Linha> linhas);
    void Limpa() { Preenche({}); }
    const Linha& linha(int row) const { return linhas_.at(static_cast<std::size_t>(row)); }
    DesenhoLinha desenho(int row) const { return desenho_(linha(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Linha> linhas_;
    Desenho desenho_;
};

// A list of rows of one height; a tap (press and release on the same row) reports the row.
class TListaExpedicao : public QListView {
    Q_OBJECT
public:
    TListaExpedicao(QWidget* parent, const QString& nome, int alturaLinha, Desenho desenho);
    TModeloExpedicao& modelo() const { return *modelo_; }

signals:
    void tocado(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TModeloExpedicao* modelo_;
    int pressionada_ = -1;
};

// What the lists of the screen show of their rows.
DesenhoLinha DesenhoOCPedido(const Linha& row);       // work list
DesenhoLinha DesenhoPedido(const Linha& row);         // orders of a load
DesenhoLinha DesenhoProduto(const Linha& row);        // product list
DesenhoLinha DesenhoItemVolume(const Linha& row);     // products of a volume
DesenhoLinha DesenhoItemSeparado(const Linha& row);   // conferred items of a product
DesenhoLinha DesenhoBuscaProduto(const Linha& row);   // product search by name

}  // namespace dispatch
