#pragma once

// The occurrences page of the receiving screen ("TbOcorrencia"): the grid of a product's occurrences and,
// on the same page, the editor of a new one (PaginaOcorrenciaEdicao.h) and the lookups it opens. This file
// holds the grid: its header, totals, rows and their painter.

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QStyledItemDelegate>

#include <vector>

#include "receiving/EntradaComum.h"
#include "shell/ListaLinhas.h"

class QLabel;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace receiving {

class TDesenhoOcorrencia : public listas::TDesenhoDeAltura<140> {
public:
    explicit TDesenhoOcorrencia(QObject* parent);
    static QString Textos(const Linha& row);
    static QRect RetanguloOpcoes(int largura);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap opcoes_;
    QPixmap raio_;
};

// The page: a stack of the grid ("TbOcoGrid") and the editor, with the lookups' host over both. The screen
// loads the occurrences and adds the editor to the stack; the grid shows what it is told and says what
// was tapped.
class TPaginaOcorrencia : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaOcorrencia(QStackedWidget* abas, QObject* parent);

    QWidget* Pagina() const { return TbOcorrencia; }
    // The stack of the grid and the editor, and where the editor's lookups show.
    QStackedWidget* Abas() const { return TbcOcorrencia; }
    QWidget* Busca() const { return LayBusca; }
    void MostraGrade();
    // The header: the product and its control (the control's row in its TagString).
    void Produto(const QString& descricao, const QString& controle, const QString& tagControle);
    void Totais(double divergencia, double ocorrencia);
    void Ocorrencia(double ocorrencia);
    void Limpa();
    void Mostra(std::vector<Linha> linhas);
    const Linha& Item(int row) const;
    // The tap fell on a row's options icon.
    bool NasOpcoes(QPoint ponto) const;

signals:
    void voltar();
    void adicionar();
    void tocado(int row, QPoint ponto);

private:
    TPaginaLista* pagina_ = nullptr;
    QWidget* TbOcorrencia = nullptr;
    QStackedWidget* TbcOcorrencia = nullptr;
    QWidget* TbOcoGrid = nullptr;
    QWidget* LayBusca = nullptr;
    QLabel* LbOcorrenciaProduto = nullptr;
    QLabel* LbOcorrenciaControle = nullptr;
    QLabel* LbOcorrenciaDivergencia = nullptr;
    QLabel* LbOcorrenciaOco = nullptr;
    listas::TListaLinhas* LvOcorrencia = nullptr;
};

}  // namespace receiving
