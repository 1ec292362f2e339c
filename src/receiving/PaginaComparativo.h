#pragma once

// The comparison page of the receiving screen: the section headers "SOLICITADOS" / "NÃO SOLICITADOS" and
// the rows of expected against counted (corrected by occurrences) quantities, each with its options icon.

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QStyledItemDelegate>

#include <vector>

#include "receiving/EntradaComum.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace listas {
class TListaLinhas;
}

namespace receiving {

class TDesenhoComparativo : public QStyledItemDelegate {
public:
    explicit TDesenhoComparativo(QObject* parent);
    static constexpr int kAlturaCabecalho = 30;
    static constexpr int kAltura = 70;
    static bool Cabecalho(const Linha& row);
    static QString Textos(const Linha& row);
    // Where a data row of that width shows its options icon.
    static QRect RetanguloOpcoes(int largura);
    // Where a row's description stands: left of the chips, the row's height.
    static QRect CaixaDaDescricao(const QRect& linha);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap opcoes_;
    QPixmap alerta_;
};

// The page ("TbComparativo"): the note and the partner in the header, the rows and the page's own FINALIZAR.
// The screen reads the comparison and decides whether FINALIZAR shows; the page shows it and says what
// was tapped.
class TPaginaComparativo : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaComparativo(QStackedWidget* abas, QObject* parent);

    QWidget* Pagina() const { return TbComparativo; }
    // The page while the comparison is read: an empty list, FINALIZAR hidden.
    void Limpa();
    void Mostra(const QString& titulo, std::vector<Linha> linhas);
    // After the read: the empty text when nothing was compared, FINALIZAR as the screen says.
    void Conclui(bool finalizar);
    const Linha& Comparado(int row) const;
    // The tap fell on a data row's options icon (section headers have none).
    bool NasOpcoes(int row, QPoint ponto) const;

signals:
    void voltar();
    void tocado(int row, QPoint ponto);
    void finalizar();

private:
    TPaginaLista* pagina_ = nullptr;
    QWidget* TbComparativo = nullptr;
    QLabel* LbComparativoIdePEDIDOouOC = nullptr;
    QLabel* LbComparativoIdeParceiro = nullptr;
    listas::TListaLinhas* LvComparativo = nullptr;
    QPushButton* BtFinalizarComparativo = nullptr;
};

// A quantity as the screen shows it ("###,##0.###").
QString Quantidade(double valor);

}  // namespace receiving
