#include "dispatch/TFEtiquetaExpede1.h"

#include <QPainter>

#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"

namespace {

using toolkit::q;

constexpr QRgb kCinza = 0xFFD3D3D3;

// A bold text centred in a bar, its size shrunk until every line fits the bar's height.
void textoNaBarra(QPainter& p, const QRectF& barra, const QString& texto)
{
    const int linhas = static_cast<int>(texto.count(QLatin1Char('\n'))) + 1;
    QFont fonte(QStringLiteral("Roboto"));
    fonte.setBold(true);
    fonte.setPixelSize(std::max(6, std::min(14, static_cast<int>(barra.height() / linhas) - 1)));
    p.setFont(fonte);
    p.setPen(Qt::black);
    p.drawText(barra, Qt::AlignCenter, texto);
}

}  // namespace

void TFEtiquetaExpede1::GeraImgEtqPEDIDO(std::string& AIDETQ, const dispatch::Linha& JsonPedido, int, int)
{
    cartao_ = dispatch::CartaoPedido(JsonPedido);
    AIDETQ = cartao_.id;
}

void TFEtiquetaExpede1::GeraImgEtqVOLUME(std::string& AIDETQ, const dispatch::Linha& JsonPedido, int, int)
{
    // Without an order or a load the top bar keeps what it showed.
    const std::string topo = cartao_.topo;
    cartao_ = dispatch::CartaoVolume(JsonPedido);
    if (cartao_.topo.empty())
        cartao_.topo = topo;
    AIDETQ = cartao_.id;
}

void TFEtiquetaExpede1::LimpaItens() { cartao_ = {}; }

QImage TFEtiquetaExpede1::RecFundo(int escala) const
{
    QImage imagem(kLargura * escala, kAltura * escala, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // RecEtiquetaClient: padding 2, stroke 2.
    const QRectF cliente(2, 2, kLargura - 4, kAltura - 4);
    QPen borda(QColor(0x3C, 0x3C, 0x3C));
    borda.setWidthF(2);
    p.setPen(borda);
    p.setBrush(Qt::white);
    p.drawRect(cliente.adjusted(1, 1, -1, -1));
    const QRectF dentro = cliente.adjusted(2, 2, -2, -2);

    // A top text of two lines (a volume's order or load) gets a taller bar, so that it stays legible.
    const double alturaTopo = cartao_.topo.find('\n') == std::string::npos ? 20 : 32;
    const QRectF topo(dentro.left() + 1, dentro.top() + 1, dentro.width() - 2, alturaTopo);
    const QRectF rodape(dentro.left() + 1, dentro.bottom() - 21, dentro.width() - 2, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kCinza));
    p.drawRect(topo);
    p.drawRect(rodape);
    textoNaBarra(p, topo, q(cartao_.topo));
    textoNaBarra(p, rodape, q(cartao_.rodape));

    // RecCabCodBarras: the QR code, its modules whole pixels of the image.
    const QRectF codigo(dentro.left(), topo.bottom() + 1, 103, rodape.top() - topo.bottom() - 2);
    if (!cartao_.id.empty()) {
        const QImage qr = GeraQRCode(q(cartao_.id));
        const double lado = std::min(codigo.width(), codigo.height());
        const int modulo = std::max(1, static_cast<int>(lado * escala) / qr.width());
        const double ladoQr = static_cast<double>(modulo * qr.width()) / escala;
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(QRectF(codigo.left() + (codigo.width() - ladoQr) / 2, codigo.top() + (codigo.height() - ladoQr) / 2,
                           ladoQr, ladoQr),
                    qr);
        p.setRenderHint(QPainter::Antialiasing);
    }

    // RecCabEmpresa: the partner line, then the product line.
    const QRectF corpo(codigo.right() + 2, codigo.top() + 1, dentro.right() - codigo.right() - 4, codigo.height() - 1);
    QFont fonte(QStringLiteral("Roboto"));
    fonte.setBold(true);
    fonte.setPixelSize(15);
    p.setFont(fonte);
    p.setPen(Qt::black);
    const QRectF parceiro(corpo.left() + 2, corpo.top() + 2, corpo.width() - 4, 53);
    p.drawText(parceiro, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(q(cartao_.parceiro), Qt::ElideRight, static_cast<int>(parceiro.width())));
    const QRectF produto(corpo.left() + 2, parceiro.bottom() + 2, corpo.width() - 4,
                         corpo.bottom() - parceiro.bottom() - 4);
    p.drawText(produto, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, q(cartao_.produto));
    return imagem;
}
