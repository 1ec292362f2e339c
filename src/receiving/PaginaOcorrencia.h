#pragma once

// The occurrences page of the receiving screen: the grid of a product's occurrences and the editor of a
// new one. This file holds the painter of an occurrence row.

#include <QPixmap>
#include <QStyledItemDelegate>

#include "receiving/EntradaComum.h"
#include "shell/ListaLinhas.h"

namespace receiving {

class TDesenhoOcorrencia : public listas::TDesenhoDeAltura<140> {
public:
    explicit TDesenhoOcorrencia(QObject* parent);
    static QString Textos(const Linha& row);
    static QRect RetanguloOpcoes(int largura);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap opcoes_;
    QPixmap raio_;
};

}  // namespace receiving
