#pragma once

// The lists of the scan on the picking and requisition screens: the addresses a line can go to (the
// docks on the picking screen, the suggested addresses of a requisition);
// and the product list as the workers make it, read once from the local tables.

#include <QStyledItemDelegate>

#include <vector>

#include "core/data/RegraUnidade.h"
#include "picking/ListasSeparacao.h"

namespace picking {

// An address row: its description (DESCRENDRESUMIDAPAI and DESCRENDRESUMIDA, a line each) and, for a
// suggested address of a requisition, the quantity stored there and its unit.
struct TextosEndereco {
    std::string endereco;
    std::string quantidade;
};
TextosEndereco TextosDoEndereco(const Linha& row, bool comQuantidade, const Separadores& sep);
QString Acessivel(const TextosEndereco& t);
using TModeloEnderecos = TModeloLinhasDe<TextosEndereco>;

class TDesenhoEndereco : public listas::TDesenhoDeAltura<75> {
public:
    // centrado: the picking screen centres the text; the requisition screen aligns it to the left and
    // draws the quantity badge.
    TDesenhoEndereco(QObject* parent, bool centrado) : TDesenhoDeAltura(parent), centrado_(centrado) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool AlturaVariavel() const override { return true; }
    int Altura(const QModelIndex& index, int largura) const override;

private:
    bool centrado_;
};

// The rows of the product list of the pick with their texts, from the local tables. Thread: any.
std::vector<TModeloProdutos::Item> MontaListaProdutos(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                                      const Separadores& sep);

}  // namespace picking
