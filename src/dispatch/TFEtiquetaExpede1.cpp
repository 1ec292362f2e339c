#include "dispatch/TFEtiquetaExpede1.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"

namespace {

using toolkit::q;

constexpr QRgb kCinza = 0xFFD3D3D3;
// The lines are measured a little narrower than their box, so that a device's own metrics (the page's,
// the screen's) never push a line past it.
constexpr double kFolga = 0.96;

QFont fonteEmNegrito(int pixels)
{
    QFont fonte(QStringLiteral("Roboto"));
    fonte.setBold(true);
    fonte.setPixelSize(pixels);
    return fonte;
}

// The text broken into lines of at most `largura`: at a blank, else anywhere (a word longer than the box).
QStringList quebra(const QString& texto, const QFont& fonte, double largura)
{
    QStringList linhas;
    QTextLayout layout(texto, fonte);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura);
        QString parte = texto.mid(linha.textStart(), linha.textLength());
        while (!parte.isEmpty() && parte.back().isSpace())
            parte.chop(1);
        if (!parte.isEmpty() || linhas.isEmpty())
            linhas << parte;
    }
    layout.endLayout();
    return linhas;
}

// The text in its box at the largest size from `maior` down to `menor` whose lines fit the box's height;
// at `menor` it keeps every line, whatever their height.
TFEtiquetaExpede1::TextoDisposto dispoeTexto(const QString& texto, const QRectF& caixa, int maior, int menor,
                                             Qt::Alignment alinhamento)
{
    TFEtiquetaExpede1::TextoDisposto d;
    d.caixa = caixa;
    d.alinhamento = alinhamento;
    if (texto.trimmed().isEmpty())
        return d;
    for (int tamanho = maior; tamanho >= menor; --tamanho) {
        d.fonte = fonteEmNegrito(tamanho);
        d.entrelinha = QFontMetricsF(d.fonte).lineSpacing();
        d.linhas = quebra(texto, d.fonte, caixa.width() * kFolga);
        if (static_cast<double>(d.linhas.size()) * d.entrelinha <= caixa.height())
            break;
    }
    return d;
}

void desenhaTexto(QPainter& p, const TFEtiquetaExpede1::TextoDisposto& t)
{
    if (t.linhas.isEmpty())
        return;
    p.setFont(t.fonte);
    p.setPen(Qt::black);
    for (int i = 0; i < t.linhas.size(); ++i)
        p.drawText(t.Linha(i), static_cast<int>(t.alinhamento | Qt::AlignVCenter | Qt::TextDontClip), t.linhas.at(i));
}

// A bar's text on one line where it fits: a line break with the blanks around it is one blank, where the
// line may wrap.
QString textoDaBarra(const std::string& texto)
{
    QString t;
    const QStringList partes = q(texto).split(QLatin1Char('\n'));
    for (int i = 0; i < partes.size(); ++i) {
        QString parte = partes.at(i);
        if (i > 0) {
            while (!t.isEmpty() && t.back().isSpace())
                t.chop(1);
            while (!parte.isEmpty() && parte.front().isSpace())
                parte.remove(0, 1);
            t += QLatin1Char(' ');
        }
        t += parte;
    }
    return t;
}

}  // namespace

QRectF TFEtiquetaExpede1::TextoDisposto::Linha(int i) const
{
    const double altura = static_cast<double>(linhas.size()) * entrelinha;
    const double topo = caixa.top() + (caixa.height() - altura) / 2;
    return QRectF(caixa.left(), topo + i * entrelinha, caixa.width(), entrelinha);
}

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

TFEtiquetaExpede1::Disposicao TFEtiquetaExpede1::Dispoe(const dispatch::CartaoEtiqueta& cartao)
{
    Disposicao d;
    // RecEtiquetaClient: padding 2, stroke 2; inside it the bars, the QR code and the body.
    const QRectF dentro(4, 4, kLargura - 8, kAltura - 8);
    d.topo = QRectF(dentro.left() + 1, dentro.top() + 1, dentro.width() - 2, 20);
    d.rodape = QRectF(dentro.left() + 1, dentro.bottom() - 21, dentro.width() - 2, 20);
    d.codigo = QRectF(dentro.left(), d.topo.bottom() + 1, 103, d.rodape.top() - d.topo.bottom() - 2);
    d.textoTopo = dispoeTexto(textoDaBarra(cartao.topo), d.topo, 14, 6, Qt::AlignHCenter);
    d.textoRodape = dispoeTexto(textoDaBarra(cartao.rodape), d.rodape, 14, 6, Qt::AlignHCenter);

    // RecCabEmpresa: the partner line, then the product line; without a product the partner has the body.
    const QRectF corpo(d.codigo.right() + 2, d.codigo.top() + 1, dentro.right() - d.codigo.right() - 4,
                       d.codigo.height() - 1);
    const QString produto = q(cartao.produto);
    const double alturaParceiro = produto.trimmed().isEmpty() ? corpo.height() - 4 : 53;
    const QRectF parceiro(corpo.left() + 2, corpo.top() + 2, corpo.width() - 4, alturaParceiro);
    d.parceiro = dispoeTexto(q(cartao.parceiro), parceiro, 15, 8, Qt::AlignLeft);
    const QRectF caixaProduto(corpo.left() + 2, parceiro.bottom() + 2, corpo.width() - 4,
                              std::max(0.0, corpo.bottom() - parceiro.bottom() - 4));
    d.produto = dispoeTexto(produto, caixaProduto, 15, 8, Qt::AlignLeft);
    return d;
}

void TFEtiquetaExpede1::Desenha(QPainter& p, const dispatch::CartaoEtiqueta& cartao, int escala)
{
    const Disposicao d = Dispoe(cartao);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, kLargura, kAltura), Qt::white);

    const QRectF cliente(2, 2, kLargura - 4, kAltura - 4);
    QPen borda(QColor(0x3C, 0x3C, 0x3C));
    borda.setWidthF(2);
    p.setPen(borda);
    p.setBrush(Qt::white);
    p.drawRect(cliente.adjusted(1, 1, -1, -1));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kCinza));
    p.drawRect(d.topo);
    p.drawRect(d.rodape);
    desenhaTexto(p, d.textoTopo);
    desenhaTexto(p, d.textoRodape);

    // RecCabCodBarras: the QR code, its modules whole pixels of the device.
    if (!cartao.id.empty()) {
        const QImage qr = GeraQRCode(q(cartao.id));
        const double lado = std::min(d.codigo.width(), d.codigo.height());
        const int modulo = std::max(1, static_cast<int>(lado * escala) / qr.width());
        const double ladoQr = static_cast<double>(modulo * qr.width()) / escala;
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(QRectF(d.codigo.left() + (d.codigo.width() - ladoQr) / 2,
                           d.codigo.top() + (d.codigo.height() - ladoQr) / 2, ladoQr, ladoQr),
                    qr);
        p.setRenderHint(QPainter::Antialiasing);
    }

    desenhaTexto(p, d.parceiro);
    desenhaTexto(p, d.produto);
    p.restore();
}

QString TFEtiquetaExpede1::Texto(const dispatch::CartaoEtiqueta& cartao)
{
    const Disposicao d = Dispoe(cartao);
    QStringList linhas;
    for (const TextoDisposto* t : {&d.textoTopo, &d.parceiro, &d.produto, &d.textoRodape})
        linhas += t->linhas;
    return linhas.join(QLatin1Char('\n'));
}

QImage TFEtiquetaExpede1::RecFundo(int escala) const
{
    QImage imagem(kLargura * escala, kAltura * escala, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.scale(escala, escala);
    Desenha(p, cartao_, escala);
    return imagem;
}
