#pragma once

// The card of an order or volume label: a white card of 500 x 150 with a top and a bottom bar, the QR
// code of the label's id on the left and the partner and product lines, drawn as an image at any scale
// (at 3 it fills a 1500-pixel-wide page and its QR modules stay sharp).

#include <QImage>

#include <string>

#include "dispatch/EtiquetasExpedicao.h"

class TFEtiquetaExpede1 {
public:
    static constexpr int kLargura = 500;
    static constexpr int kAltura = 150;

    // Fills the card from a data row and gives its id (the page numbers are not drawn).
    void GeraImgEtqPEDIDO(std::string& AIDETQ, const dispatch::Linha& JsonPedido, int APaginaAtual, int AQtdePaginas);
    void GeraImgEtqVOLUME(std::string& AIDETQ, const dispatch::Linha& JsonPedido, int APaginaAtual, int AQtdePaginas);
    // Empties the texts and the QR code.
    void LimpaItens();

    const dispatch::CartaoEtiqueta& Cartao() const { return cartao_; }
    // The card (RecFundo) as an image, scale times its size.
    QImage RecFundo(int escala) const;

private:
    dispatch::CartaoEtiqueta cartao_;
};
