#pragma once

// The one tap list of the operation screens and its painter interface: a model of query rows (each row's
// JSON text under TagStringRole), a list view that reports a tap (press and release on the same row) with
// the point of the row that was touched, and the row painter, which says how tall a row is at the list's
// width and paints it. Rows grow to fit their texts. Each screen keeps its own painters and what its rows
// say.

#include <QAbstractListModel>
#include <QListView>
#include <QPoint>
#include <QStyledItemDelegate>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace listas {

using Linha = nlohmann::ordered_json;

// Runs the freeing of what a list no longer shows on a thread of the program's pool.
void SoltaEmSegundoPlano(std::function<void()> soltar);

// The rows a list showed before it was filled again: a few are freed at once; thousands (each a JSON
// object of many members, with its texts) are freed off the interface thread, so that the new rows are
// painted without waiting for the old ones to go. Nobody else holds them: a model hands out its rows by
// reference only until it is filled again.
inline constexpr std::size_t kLinhasSoltasNaHora = 256;
template <class T> void SoltaLinhas(std::vector<T>&& linhas)
{
    if (linhas.size() < kLinhasSoltasNaHora) {
        std::vector<T>().swap(linhas);
        return;
    }
    auto soltas = std::make_shared<std::vector<T>>(std::move(linhas));
    SoltaEmSegundoPlano([soltas]() mutable { soltas.reset(); });
}

// The row's JSON text (the row of its query, as RegistroParaJSON makes it).
inline constexpr int TagStringRole = Qt::UserRole + 1;

class TModeloJson : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Preenche(std::vector<Linha> linhas);
    void Limpa() { Preenche({}); }
    const Linha& linha(int row) const { return linhas_.at(static_cast<std::size_t>(row)); }
    // Removes the first row whose JSON text is the tag; false when none is.
    bool Remove(const std::string& tag);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    // Any other role of a row (its texts); nothing by default.
    virtual QVariant Dado(int row, int role) const;

private:
    std::vector<Linha> linhas_;
};

class TDesenhoLinha;

class TListaToque : public QListView {
    Q_OBJECT
public:
    // Which buttons make a tap: the left one only, or any.
    enum class Botoes { Esquerdo, Qualquer };
    // A list of rows a finger taps: no selection, no editing, no focus (the scan field keeps it), scrolled
    // by the pixel, without frame or horizontal bar.
    TListaToque(QWidget* parent, Botoes botoes);

    // The painter of the rows (the list owns it). Rows of one height are measured once; rows whose
    // height follows their texts are measured again when the list's width changes.
    void setDesenho(TDesenhoLinha* desenho);

    // The width rows are measured at: the viewport's with the vertical bar shown, whether it shows or
    // not. The bar comes when the rows fill the list; measured at the viewport's own width, every row of
    // a long list was measured again at the narrower width.
    int LarguraDeMedida() const;

protected:
    // A tap on the row, at that point of it. A finger that dragged the list (it scrolled, or the finger
    // moved further than a tap does) made no tap.
    virtual void Tocou(int row, QPoint pontoNaLinha) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Botoes botoes_;
    bool alturaVariavel_ = false;
    int larguraMedida_ = -1;
    int pressionada_ = -1;
    QPoint pontoPressionado_;
    int rolagemPressionada_ = 0;
};

// A model of query rows whose accessible text is a function of the row.
class TModeloLinhas : public TModeloJson {
    Q_OBJECT
public:
    using TModeloJson::TModeloJson;

    // What a row shows, as text (its accessible text; the painter draws the same texts).
    using Textos = QString (*)(const Linha&);
    void setTextos(Textos textos) { textos_ = textos; }

protected:
    QVariant Dado(int row, int role) const override;

private:
    Textos textos_ = nullptr;
};

// A list of painted rows; a tap (press and release on the same row) reports the row and the point of the
// row that was touched.
class TListaLinhas : public TListaToque {
    Q_OBJECT
public:
    TListaLinhas(QWidget* parent, const QString& nome, int alturaLinha, Botoes botoes = Botoes::Esquerdo);
    TModeloLinhas& modelo() const { return *modelo_; }

signals:
    void tocado(int row, QPoint pontoNaLinha);

protected:
    void Tocou(int row, QPoint pontoNaLinha) override { emit tocado(row, pontoNaLinha); }

private:
    TModeloLinhas* modelo_;
};

// The painter of a list's rows. It says how tall a row is at a width (its usual height; more when its
// texts need it) and paints the row (QStyledItemDelegate::paint). A row is as wide as the list.
class TDesenhoLinha : public QStyledItemDelegate {
public:
    TDesenhoLinha(QObject* parent, int alturaMinima) : QStyledItemDelegate(parent), alturaMinima_(alturaMinima) {}

    int AlturaMinima() const { return alturaMinima_; }
    // The height of the row at that width; the usual height by default.
    virtual int Altura(const QModelIndex& index, int largura) const;
    // Whether a row may be taller than the minimum (its height follows its texts).
    virtual bool AlturaVariavel() const { return false; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const final;

    // The height a text takes wrapped in that width, at that pixel size.
    static int AlturaDoTexto(const QString& texto, int largura, int pixelSize, bool bold);

private:
    int alturaMinima_;
};

// A painter whose rows have at least that height; kAltura names it for the screens.
template <int N> class TDesenhoDeAltura : public TDesenhoLinha {
public:
    explicit TDesenhoDeAltura(QObject* parent = nullptr) : TDesenhoLinha(parent, N) {}
    static constexpr int kAltura = N;
};

}  // namespace listas
