#pragma once

// The lists of the dispatch screen: a model of query rows and one list view whose rows are painted from
// what each list shows of a row (badge, lines, status tag, red tint). Thousands of rows cost one model
// reset; only the rows in sight are painted.

#include <QStringList>

#include <vector>

#include "dispatch/ExpedicaoComum.h"
#include "shell/ListaLinhas.h"

namespace dispatch {

// What a row shows.
struct DesenhoLinha {
    QString badge;       // the green box on the right; none when empty
    QStringList linhas;  // the first in bold, the others below it
    QString tag;         // a small coloured tag at the top right ("Aberto", "Fechado"); none when empty
    QRgb corTag = 0;
    bool vermelha = false;  // a cut or an accepted divergence
    QRgb corBadge = 0xFF177E79;
    QString badge2;  // a second box left of the badge; none when empty
    QRgb corBadge2 = 0;
    QRgb fundo = 0;  // a light tint of the whole row; none when 0
    QString secao;   // a section bar with this title in place of the row; none when empty
    QRgb corSecao = 0;
};
using Desenho = DesenhoLinha (*)(const Linha&);

// The row's JSON text (RegistroParaJSON).
using listas::TagStringRole;

class TModeloExpedicao : public listas::TModeloJson {
    Q_OBJECT
public:
    TModeloExpedicao(QObject* parent, Desenho desenho) : listas::TModeloJson(parent), desenho_(desenho) {}

    DesenhoLinha desenho(int row) const { return desenho_(linha(row)); }

protected:
    QVariant Dado(int row, int role) const override;

private:
    Desenho desenho_;
};

// The shell's tap list with the rows painted from DesenhoLinha; rows grow to fit their lines. A tap
// (press and release on the same row) reports the row.
class TListaExpedicao : public listas::TListaToque {
    Q_OBJECT
public:
    TListaExpedicao(QWidget* parent, const QString& nome, int alturaLinha, Desenho desenho);
    TModeloExpedicao& modelo() const { return *modelo_; }
    // Section bars (DesenhoLinha::secao) take less height than rows.
    void AlturasVariaveis();

signals:
    void tocado(int row);

protected:
    void Tocou(int row, QPoint) override { emit tocado(row); }

private:
    TModeloExpedicao* modelo_;
    listas::TDesenhoLinha* delegado_ = nullptr;
};

// What the lists of the screen show of their rows.
DesenhoLinha DesenhoOCPedido(const Linha& row);       // work list
DesenhoLinha DesenhoPedido(const Linha& row);         // orders of a load
DesenhoLinha DesenhoProduto(const Linha& row);        // product list
DesenhoLinha DesenhoItemVolume(const Linha& row);     // products of a volume
DesenhoLinha DesenhoItemSeparado(const Linha& row);   // conferred items of a product
DesenhoLinha DesenhoComparativo(const Linha& row);    // comparison of requested and conferred
DesenhoLinha DesenhoEmbarque(const Linha& row);       // shipments released for loading
DesenhoLinha DesenhoItemEmbarcado(const Linha& row);  // items of the scanned labels

}  // namespace dispatch
