#pragma once

// The comparison page of the receiving screen: the section headers "SOLICITADOS" / "NÃO SOLICITADOS" and
// the rows of expected against counted (corrected by occurrences) quantities, each with its options icon.

#include <QPixmap>
#include <QStyledItemDelegate>

#include "receiving/EntradaComum.h"

namespace receiving {

class TDesenhoComparativo : public QStyledItemDelegate {
public:
    explicit TDesenhoComparativo(QObject* parent);
    static constexpr int kAlturaCabecalho = 30;
    static constexpr int kAltura = 70;
    static bool Cabecalho(const Linha& row);
    static QString Textos(const Linha& row);
    // Where a data row of that width shows its options icon.
    static QRect RetanguloOpcoes(int largura);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap opcoes_;
    QPixmap alerta_;
};

// A quantity as the screen shows it ("###,##0.###").
QString Quantidade(double valor);

}  // namespace receiving
