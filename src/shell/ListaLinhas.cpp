#include "shell/ListaLinhas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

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

TListaLinhas::TListaLinhas(QWidget* parent, const QString& nome, int alturaLinha)
    : TListaToque(parent, Botoes::Esquerdo), modelo_(new TModeloLinhas(this))
{
    setObjectName(nome);
    setModel(modelo_);
    setUniformItemSizes(true);
    setAlternatingRowColors(true);
    verticalScrollBar()->setSingleStep(alturaLinha / 3);
    setStyleSheet(QStringLiteral("QListView { background: white; border: none; }"));
}

}  // namespace listas
