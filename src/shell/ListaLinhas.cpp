#include "shell/ListaLinhas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

#include "toolkit/Widgets.h"

namespace listas {

void TModeloJson::Preenche(std::vector<Linha> linhas)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

bool TModeloJson::Remove(const std::string& tag)
{
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].dump() == tag) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            linhas_.erase(linhas_.begin() + static_cast<std::ptrdiff_t>(i));
            endRemoveRows();
            return true;
        }
    return false;
}

int TModeloJson::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

QVariant TModeloJson::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == TagStringRole)
        return QString::fromStdString(linha(index.row()).dump());
    return Dado(index.row(), role);
}

QVariant TModeloJson::Dado(int, int) const
{
    return {};
}

TListaToque::TListaToque(QWidget* parent, Botoes botoes) : QListView(parent), botoes_(botoes)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TListaToque::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    pressionada_ = index.isValid() ? index.row() : -1;
    pontoPressionado_ = event->globalPosition().toPoint();
    rolagemPressionada_ = verticalScrollBar()->value();
    QListView::mousePressEvent(event);
}

void TListaToque::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const int pressionada = pressionada_;
    pressionada_ = -1;
    QListView::mouseReleaseEvent(event);
    const bool botao = botoes_ == Botoes::Qualquer || event->button() == Qt::LeftButton;
    const bool arrastou = verticalScrollBar()->value() != rolagemPressionada_ ||
                          (event->globalPosition().toPoint() - pontoPressionado_).manhattanLength() >
                              QApplication::startDragDistance();
    if (botao && !arrastou && index.isValid() && index.row() == pressionada)
        Tocou(index.row(), pos - visualRect(index).topLeft());
}

QVariant TModeloLinhas::Dado(int row, int role) const
{
    if (role == Qt::AccessibleTextRole && textos_)
        return textos_(linha(row));
    return {};
}

TListaLinhas::TListaLinhas(QWidget* parent, const QString& nome, int alturaLinha, Botoes botoes)
    : TListaToque(parent, botoes), modelo_(new TModeloLinhas(this))
{
    setObjectName(nome);
    setModel(modelo_);
    setUniformItemSizes(true);
    setAlternatingRowColors(true);
    verticalScrollBar()->setSingleStep(alturaLinha / 3);
    setStyleSheet(QStringLiteral("QListView { background: white; border: none; }"));
}

void TListaToque::setDesenho(TDesenhoLinha* desenho)
{
    desenho->setParent(this);
    setItemDelegate(desenho);
    alturaVariavel_ = desenho->AlturaVariavel();
    setUniformItemSizes(!alturaVariavel_);
}

void TListaToque::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Wrapped texts take more or fewer lines at another width.
    if (alturaVariavel_ && event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}

int TDesenhoLinha::Altura(const QModelIndex&, int) const
{
    return alturaMinima_;
}

QSize TDesenhoLinha::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int largura = view ? view->viewport()->width() : option.rect.width();
    return {largura, Altura(index, largura)};
}

int TDesenhoLinha::AlturaDoTexto(const QString& texto, int largura, int pixelSize, bool bold)
{
    if (texto.isEmpty())
        return 0;
    const QFontMetrics fm(toolkit::pixelFont(pixelSize, bold));
    return fm.boundingRect(QRect(0, 0, std::max(1, largura), 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                           texto)
        .height();
}

}  // namespace listas
