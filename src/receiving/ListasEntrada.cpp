#include "receiving/ListasEntrada.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStringList>

#include "receiving/ConferenciaItens.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/Pallet.h"
#include "toolkit/Imagens.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Widgets.h"

namespace receiving {

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QColor cor(QRgb argb)
{
    return QColor::fromRgba(argb);
}

// Texts go on one line, cut with an ellipsis when they do not fit, or wrapped inside their box.
void texto(QPainter* p, const QRect& r, const QString& t, int pixelSize, QRgb colour, bool bold = false,
           bool wrap = false, int align = Qt::AlignLeft | Qt::AlignVCenter)
{
    p->setFont(toolkit::pixelFont(pixelSize, bold));
    p->setPen(cor(colour));
    if (wrap) {
        p->drawText(r, align | Qt::TextWordWrap, t);
        return;
    }
    p->drawText(r, align, p->fontMetrics().elidedText(t, Qt::ElideRight, r.width()));
}

void fundo(QPainter* p, const QStyleOptionViewItem& option)
{
    const bool alternada = option.features & QStyleOptionViewItem::Alternate;
    p->fillRect(option.rect, cor(alternada ? 0xFFF1F3F7 : 0xFFFFFFFF));
    p->setPen(cor(0xFFDDE1EA));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

void sombra(QPainter* p, const QRectF& r, qreal radius)
{
    // A soft drop shadow under a badge.
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, 40));
    p->drawRoundedRect(r.translated(2, 3), radius, radius);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Work list

namespace {

QString caixaTexto(const TextosCargaNota& t)
{
    QString numero = q(t.caixa);
    numero.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return numero;
}

QString loteTexto(const Linha& row)
{
    const QString lote = q(TextoDaLinha(row, "CONTROLE"));
    return QStringLiteral("Lote: ") + (lote.trimmed().isEmpty() ? QStringLiteral("sem lote") : lote);
}

QString validadeTexto(const Linha& row)
{
    // The stored "no date" is never shown as a date.
    const QString validade = q(TextoDaLinha(row, "DTVAL")).trimmed();
    const bool ausente = validade.isEmpty() || validade == QLatin1String(kValidadeAusenteTexto);
    return QStringLiteral("Validade: ") + (ausente ? QStringLiteral("não informada") : validade);
}

QString produtoTexto(const Linha& row)
{
    return q(TextoDaLinha(row, "CODPROD")) + QStringLiteral(" - ") + q(TextoDaLinha(row, "DESCRPROD"));
}

QString quantidadeTexto(const Linha& row)
{
    return QStringLiteral("Qtd. conferida: ") + q(TextoDaLinha(row, "QTDCOLTEL")) + QStringLiteral(" ") +
           q(TextoDaLinha(row, "CODVOL"));
}

}  // namespace

QString TDesenhoCargaNota::Textos(const Linha& row)
{
    const TextosCargaNota t = TextosLinhaCargaNota(row);
    QStringList partes{StatusColetaTexto(t.status), caixaTexto(t)};
    if (!q(t.fornecedor).trimmed().isEmpty())
        partes << q(t.fornecedor);
    partes << QStringLiteral("Empresa") << q(t.empresa) << QStringLiteral("Veículo") << q(t.veiculo) << q(t.endereco)
           << q(t.envio);
    return partes.join(QLatin1Char('\n'));
}

void TDesenhoCargaNota::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const TextosCargaNota t = TextosLinhaCargaNota(modelo.linha(index.row()));
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(option.rect);
    fundo(p, option);
    const QRect r = option.rect;
    const int x0 = r.left();
    const int y0 = r.top();
    const int largura = r.width() - 23 - 8;

    // Status strip, its text turned upwards.
    const QRgb corStatus = StatusColetaCor(t.status);
    const QRect faixa(x0, y0 + 5, 21, r.height() - 10);
    p->fillRect(faixa, cor(corStatus));
    p->save();
    p->translate(faixa.center() + QPointF(0.5, 0.5));
    p->rotate(-90);
    texto(p, QRect(-faixa.height() / 2, -faixa.width() / 2, faixa.height(), faixa.width()), StatusColetaTexto(t.status),
          11, 0xFFFBFBFB, false, false, Qt::AlignCenter);
    p->restore();

    // Load/note box.
    const QRectF caixa(x0 + 23, y0 + 5, 80, 45);
    p->setPen(cor(0xFF3C3C3C));
    p->setBrush(cor(0xFF3C3C3C));
    p->drawRoundedRect(caixa, 5, 5);
    const QString numero = caixaTexto(t);
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPixelSize(17);
    calibri.setBold(true);
    p->setFont(calibri);
    p->setPen(Qt::white);
    p->drawText(caixa, Qt::AlignCenter, numero);

    if (!QString::fromStdString(t.fornecedor).trimmed().isEmpty())
        texto(p, QRect(x0 + 108, y0 + 2, r.width() - 108 - 8, 52), q(t.fornecedor), 17, 0xFF3C3C3C, false, true,
              Qt::AlignLeft | Qt::AlignVCenter);
    texto(p, QRect(x0 + 23, y0 + 53, largura, 12), QStringLiteral("Empresa"), 10, 0xFF696969);
    texto(p, QRect(x0 + 23, y0 + 64, largura, 20), q(t.empresa), 13, 0xFF3C3C3C);
    texto(p, QRect(x0 + 23, y0 + 85, largura, 12), QStringLiteral("Veículo"), 10, 0xFF696969);
    texto(p, QRect(x0 + 23, y0 + 96, largura, 20), q(t.veiculo), 13, 0xFF3C3C3C);
    texto(p, QRect(x0 + 23, y0 + 118, largura, 28), q(t.endereco), 13, 0xFF008080, false, true);
    texto(p, QRect(x0 + 23, y0 + 148, largura, 16), q(t.envio), 11, 0xFF3C3C3C);
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// Pallets

TDesenhoPallet::TDesenhoPallet(QObject* parent, QPixmap imagemOK)
    : TDesenhoDeAltura(parent), ok_(std::move(imagemOK)), opcoes_(toolkit::tinted(ImgMaisOpcoes(), 0xFF3C3C3C))
{
}

QString TDesenhoPallet::Textos(const Linha& row)
{
    const TextosPallet t = TextosLinhaPallet(row);
    QStringList partes{q(t.descricao), t.aberto ? QStringLiteral("Aberto") : QStringLiteral("Fechado")};
    if (t.marca == MarcaRecontagem::Recontar)
        partes << QStringLiteral("R");
    else if (t.marca == MarcaRecontagem::Conferido)
        partes << QStringLiteral("OK");
    if (t.opcoes)
        partes << QStringLiteral("opções");
    return partes.join(QLatin1Char('\n'));
}

QRect TDesenhoPallet::RetanguloOpcoes(int largura)
{
    return {largura - 35 - 10, (kAltura - 50) / 2, 35, 50};
}

void TDesenhoPallet::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const TextosPallet t = TextosLinhaPallet(modelo.linha(index.row()));
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(option.rect);
    fundo(p, option);
    const QRect r = option.rect;
    texto(p, QRect(r.left() + 10, r.top(), r.width() - 60, 48), q(t.descricao), 20, 0xFF3C3C3C, true);

    const QRectF badge(r.left() + 10, r.top() + 50, 85, 20);
    sombra(p, badge, 4);
    p->setBrush(cor(t.aberto ? 0xFF8A2BE2 : 0xFF008000));
    p->drawRoundedRect(badge, 4, 4);
    p->setFont(toolkit::pixelFont(12));
    p->setPen(Qt::white);
    p->drawText(badge, Qt::AlignCenter, t.aberto ? QStringLiteral("Aberto") : QStringLiteral("Fechado"));

    if (t.marca == MarcaRecontagem::Conferido && !ok_.isNull()) {
        p->drawPixmap(QRect(r.left() + 130, r.top() + 40, 20, 40).adjusted(0, 5, 0, -15),
                      ok_.scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (t.marca == MarcaRecontagem::Recontar) {
        const QRectF circulo(r.left() + 105, r.top() + 50, 20, 20);
        sombra(p, circulo, 10);
        p->setBrush(cor(0xFFFF4500));
        p->drawEllipse(circulo);
        p->setFont(toolkit::pixelFont(12, true));
        p->setPen(Qt::white);
        p->drawText(circulo, Qt::AlignCenter, QStringLiteral("R"));
    }

    if (t.opcoes) {
        const QRect area = RetanguloOpcoes(r.width()).translated(r.topLeft());
        const QSize tamanho = opcoes_.size().scaled(area.size() - QSize(20, 10), Qt::KeepAspectRatio);
        p->drawPixmap(QRect(QPoint(area.center().x() - tamanho.width() / 2, area.center().y() - tamanho.height() / 2), tamanho),
                      opcoes_);
    }
    p->restore();
}

// ---------------------------------------------------------------------------------------------------
// Counted items

QString TDesenhoProduto::Textos(const Linha& row)
{
    return QStringList{produtoTexto(row), loteTexto(row), validadeTexto(row), quantidadeTexto(row)}.join(QLatin1Char('\n'));
}

void TDesenhoProduto::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const Linha& row = modelo.linha(index.row());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(option.rect);
    fundo(p, option);
    const QRect r = option.rect;
    const int largura = r.width() - 20;
    const int x = r.left() + 10;
    texto(p, QRect(x, r.top() + 6, largura, 22), produtoTexto(row), 15, 0xFF3C3C3C, true);
    texto(p, QRect(x, r.top() + 30, largura, 20), loteTexto(row), 13, 0xFF696969);
    texto(p, QRect(x, r.top() + 52, largura, 20), validadeTexto(row), 13, 0xFF696969);
    texto(p, QRect(x, r.top() + 74, largura, 20), quantidadeTexto(row), 14, 0xFF008080, true);
    p->restore();
}

}  // namespace receiving
