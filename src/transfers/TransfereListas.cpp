#include "transfers/TransfereListas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "toolkit/Imagens.h"

namespace transfers {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QFont fonte(int pixelSize, bool bold)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Document rows: the status ribbon on the left (turned text), the date, the operation type and the note.
class TDesenhoDocumento : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Linha& row = static_cast<const TModeloTransfere*>(index.model())->linha(index.row());
        const TextosDocumento t = TextosLinhaDocumento(row);
        const QRect r = option.rect.adjusted(0, 2, 0, -2);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillRect(r, QColor(0xFF, 0xFF, 0xFF));
        const QColor cor = t.enviado ? QColor::fromRgb(0xFF006FDC) : QColor::fromRgb(0xFFFB5619);
        const QRect fita(r.left(), r.top(), 18, r.height());
        p->fillRect(fita, cor);
        p->translate(fita.center());
        p->rotate(-90);
        p->setPen(Qt::white);
        p->setFont(fonte(11, true));
        p->drawText(QRect(-r.height() / 2, -9, r.height(), 18), Qt::AlignCenter,
                    t.enviado ? QStringLiteral("ENVIADO") : QStringLiteral("NÃO ENVIADO"));
        p->restore();
        p->save();
        p->setPen(QColor(0x14, 0x48, 0x3B));
        const QRect texto = r.adjusted(28, 8, -10, -8);
        p->setFont(fonte(13, false));
        p->drawText(texto, Qt::AlignLeft | Qt::AlignTop, q(t.data));
        p->setFont(fonte(16, true));
        p->drawText(QRect(texto.left(), texto.top() + 24, texto.width() - 150, 50), Qt::AlignLeft | Qt::TextWordWrap,
                    q(t.tipo));
        if (!t.nota.empty()) {
            p->setFont(fonte(18, true));
            p->drawText(QRect(texto.right() - 140, texto.top() + 24, 140, 40), Qt::AlignRight | Qt::AlignVCenter,
                        q(t.nota));
        }
        p->setPen(QColor(0xDD, 0xDD, 0xDD));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, 100}; }
};

// Item rows: product (and control), quantity and unit, pallet, and the options icon.
class TDesenhoItem : public QStyledItemDelegate {
public:
    TDesenhoItem(TListaTransfere* lista) : QStyledItemDelegate(lista), lista_(lista), opcoes_(ImgMaisOpcoes()) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Linha& row = static_cast<const TModeloTransfere*>(index.model())->linha(index.row());
        const TextosItem t = TextosLinhaItem(row);
        const QRect r = option.rect.adjusted(0, 2, 0, -2);
        p->save();
        p->fillRect(r, Qt::white);
        p->setPen(QColor(0x14, 0x48, 0x3B));
        p->setFont(fonte(15, true));
        p->drawText(QRect(r.left() + 10, r.top() + 6, r.width() - 140, 56), Qt::AlignLeft | Qt::TextWordWrap,
                    q(t.produto));
        p->setFont(fonte(13, false));
        p->drawText(QRect(r.left() + 10, r.bottom() - 28, r.width() - 140, 24), Qt::AlignLeft | Qt::AlignVCenter,
                    q(t.pallet));
        p->setFont(fonte(16, true));
        p->drawText(QRect(r.right() - 130, r.top() + 10, 90, r.height() - 20), Qt::AlignRight | Qt::AlignVCenter,
                    q(t.qtde));
        if (lista_->opcoes()) {
            const QRect icone = TListaTransfere::RetanguloOpcoes(option.rect.width(), option.rect.height())
                                    .translated(option.rect.topLeft());
            const QPixmap pm = opcoes_.scaled(QSize(10, 40), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p->drawPixmap(icone.center() - QPoint(pm.width() / 2, pm.height() / 2), pm);
        }
        p->setPen(QColor(0xDD, 0xDD, 0xDD));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, 100}; }

private:
    TListaTransfere* lista_;
    QPixmap opcoes_;
};

}  // namespace

QVariant TModeloTransfere::Dado(int row, int role) const
{
    if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole)
        return textos_ ? textos_(linha(row)) : QString();
    return {};
}

TListaTransfere::TListaTransfere(QWidget* parent, const QString& nome, Tipo tipo)
    : listas::TListaToque(parent, Botoes::Qualquer)
{
    setObjectName(nome);
    const TModeloTransfere::Textos textos = tipo == Tipo::Documentos ? &TextosDocumento : &TextosItem;
    modelo_ = new TModeloTransfere(this, textos);
    setModel(modelo_);
    if (tipo == Tipo::Documentos)
        setItemDelegate(new TDesenhoDocumento(this));
    else
        setItemDelegate(new TDesenhoItem(this));
    setUniformItemSizes(true);
    setStyleSheet(QStringLiteral("QListView { background: #F2F2F2; border: none; }"));
}

void TListaTransfere::setOpcoes(bool visivel)
{
    opcoes_ = visivel;
    viewport()->update();
}

QRect TListaTransfere::RetanguloOpcoes(int largura, int alturaLinha)
{
    return QRect(largura - 40, 0, 40, alturaLinha);
}

QString TListaTransfere::TextosDocumento(const Linha& row)
{
    const auto t = TextosLinhaDocumento(row);
    return QStringList{t.enviado ? QStringLiteral("ENVIADO") : QStringLiteral("NÃO ENVIADO"), q(t.data).trimmed(),
                       q(t.tipo), q(t.nota)}
        .join(QLatin1Char('\n'));
}

QString TListaTransfere::TextosItem(const Linha& row)
{
    const auto t = TextosLinhaItem(row);
    QStringList textos{q(t.produto), q(t.qtde)};
    if (!t.pallet.empty())
        textos << q(t.pallet);
    return textos.join(QLatin1Char('\n'));
}

}  // namespace transfers
