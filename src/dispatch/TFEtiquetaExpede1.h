#pragma once

// The card of an order or volume label: a white card of 500 x 150 with a top and a bottom bar, the QR
// code of the label's id on the left and the partner and product lines. It is drawn by one routine on
// any painter: as an image at any scale for the screen (at 3 it fills a 1500-pixel-wide page and its QR
// modules stay sharp), and on the label page itself, where its texts stay texts.
//
// A text never loses a character: one that does not fit its box on one line wraps (at a blank, else
// anywhere) and is set smaller until its lines fit. Both bars are laid out by the same routine, so a top
// text reads alike on the order and the volume label (its line break only marks where it may wrap).

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <string>

#include "dispatch/EtiquetasExpedicao.h"

class QPainter;

class TFEtiquetaExpede1 {
public:
    static constexpr int kLargura = 500;
    static constexpr int kAltura = 150;

    // A text laid out in its box: its font, its lines (as drawn) and their spacing, centred in the box's
    // height.
    struct TextoDisposto {
        QRectF caixa;
        QFont fonte;
        QStringList linhas;
        double entrelinha = 0;
        Qt::Alignment alinhamento = Qt::AlignLeft;
        // The band of the line `i`, in card units.
        QRectF Linha(int i) const;
    };
    // Where every part of a card goes, in card units (500 x 150).
    struct Disposicao {
        QRectF topo, rodape, codigo;
        TextoDisposto textoTopo, textoRodape, parceiro, produto;
    };

    // Fills the card from a data row and gives its id (the page numbers are not drawn).
    void GeraImgEtqPEDIDO(std::string& AIDETQ, const dispatch::Linha& JsonPedido, int APaginaAtual, int AQtdePaginas);
    void GeraImgEtqVOLUME(std::string& AIDETQ, const dispatch::Linha& JsonPedido, int APaginaAtual, int AQtdePaginas);
    // Empties the texts and the QR code.
    void LimpaItens();

    const dispatch::CartaoEtiqueta& Cartao() const { return cartao_; }
    // The card (RecFundo) as an image, scale times its size.
    QImage RecFundo(int escala) const;

    static Disposicao Dispoe(const dispatch::CartaoEtiqueta& cartao);
    // Draws the card on a painter whose units are the card's; `escala` device pixels make one unit (the QR
    // code's modules are whole device pixels).
    static void Desenha(QPainter& p, const dispatch::CartaoEtiqueta& cartao, int escala);
    // What the card reads, line by line as drawn: top bar, partner, product, bottom bar.
    static QString Texto(const dispatch::CartaoEtiqueta& cartao);

private:
    dispatch::CartaoEtiqueta cartao_;
};
