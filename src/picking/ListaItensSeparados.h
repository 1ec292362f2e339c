#pragma once

// The lists of the picked-items page and of the dock panel: their models (rows with what each shows)
// and painters.

#include <QStyledItemDelegate>

#include "picking/ItensSeparados.h"
#include "picking/ListasSeparacao.h"

namespace picking {

// A dock of the dock list.
struct TextosDoca {
    std::string descricao;  // DESCRENDRESUMIDA
};

QString Acessivel(const TextosItemSeparado& t);
QString Acessivel(const TextosDoca& t);

using TModeloItensSeparados = TModeloLinhasDe<TextosItemSeparado>;
using TModeloDocas = TModeloLinhasDe<TextosDoca>;

// A picked item: the send-state band on the left, code, quantity, address and the occurrence badge.
class TDesenhoItemSeparado : public listas::TDesenhoDeAltura<100> {
public:
    using TDesenhoDeAltura::TDesenhoDeAltura;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A dock: its description.
class TDesenhoDoca : public listas::TDesenhoDeAltura<75> {
public:
    using TDesenhoDeAltura::TDesenhoDeAltura;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace picking
