#pragma once

// A page built the one way of a list: the header band (the back button, the page's texts, an optional
// control on the right), the bars under it (a search or a scan bar, say; none, one or more), the list,
// and the notice over it while the list is empty. The page class of a screen holds one, built on its page
// widget, and adds what is its own under it (a footer, say); the screen's list keeps its rows, painter
// and tap signal, and the page says which row was tapped.

#include <QObject>
#include <QPoint>
#include <QString>

#include <initializer_list>
#include <vector>

#include "shell/ListaLinhas.h"
#include "shell/TelaUi.h"
#include "toolkit/Tratador.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

class TPaginaLista : public QObject {
    Q_OBJECT
public:
    // The names and texts of the page (tests find them by these names).
    struct Forma {
        const char* cabecalho;  // the header band
        const char* aviso;      // the notice, and its text
        QString textoAviso;
        // The spacing of the page's column (negative: the style's).
        int espaco = 6;
    };
    // The header band's parts, the screen's own: the back button, the texts (one title, or a column of
    // lines), the control on the right (none: a blank of its width) and the band's measures.
    struct Cabecalho {
        QPushButton* voltar;
        QWidget* textos;
        QWidget* direita = nullptr;
        telaui::Banda banda = {};
    };

    // A page of the screen's tab stack, named, for a page built on it.
    static QWidget* NovaPagina(QStackedWidget* abas, const char* nome);

    // Lays the page out on `pagina` (its widget, the page's parent): the band, the bars top to bottom, then
    // the list with its notice.
    template <class Lista>
    TPaginaLista(QWidget* pagina, const Forma& forma, const Cabecalho& cabecalho, Lista* lista,
                 std::initializer_list<QWidget*> barras = {})
        : QObject(pagina)
    {
        Monta(pagina, forma, cabecalho, barras, lista);
        // The list's own tap, with or without the point of the row.
        toolkit::LigaGuardado(lista, &Lista::tocado, this,
                              [this](int row, auto... ponto) { emit tocado(row, QPoint(ponto...)); });
    }

    QWidget* Pagina() const { return pagina_; }
    // The page's column, for what the page adds under the list.
    QVBoxLayout* Layout() const { return layout_; }
    QLabel* Aviso() const { return aviso_; }

    // The notice over the list while it is empty, hidden otherwise.
    void MostraAviso(bool vazia);
    // A list of query rows: empties it; shows the rows, and the notice when there are none; a row.
    void Limpa();
    void Mostra(std::vector<listas::Linha> linhas);
    const listas::Linha& Item(int row) const;

signals:
    void voltar();
    void tocado(int row, QPoint ponto);

private:
    void Monta(QWidget* pagina, const Forma& forma, const Cabecalho& cabecalho, std::initializer_list<QWidget*> barras,
               listas::TListaToque* lista);
    listas::TModeloJson& Modelo() const;

    QWidget* pagina_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    listas::TListaToque* lista_ = nullptr;
    QLabel* aviso_ = nullptr;
};
