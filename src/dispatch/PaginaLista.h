#pragma once

// A page of the dispatch screens built the one way: the header band with the back button and one or two
// lines, the list of rows, and the notice over it while the list is empty. The pages of this kind take
// it and add what is theirs (the comparison's FINALIZAR, say); the screen reads the rows, the page shows
// them and says which one was tapped.

#include <QObject>
#include <QString>

#include <vector>

#include "dispatch/ExpedicaoComum.h"
#include "dispatch/ListasTelaExpedicao.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace dispatch {

class TPaginaLista : public QObject {
    Q_OBJECT
public:
    // The names, texts and sizes of one page.
    struct Forma {
        const char* pagina;
        const char* voltar;
        const char* cabecalho;
        // The header's first line (bold), with its text when the page gives one.
        const char* linha1;
        QString texto1;
        int tamanho1;
        // The second line, under it (none when null).
        const char* linha2;
        int tamanho2;
        const char* lista;
        int alturaLinha;
        Desenho desenho;
        const char* aviso;
        QString textoAviso;
    };

    // Adds the page to the screen's tab stack.
    TPaginaLista(QStackedWidget* abas, const Forma& forma, QObject* parent);

    QWidget* Pagina() const { return pagina_; }
    void Limpa();
    // The rows, and the notice when there are none.
    void Mostra(std::vector<Linha> linhas);
    const Linha& Item(int row) const;

signals:
    void voltar();
    void tocado(int row);

protected:
    QVBoxLayout* Layout() const { return layout_; }
    QLabel* Linha1() const { return linha1_; }
    QLabel* Linha2() const { return linha2_; }
    TListaExpedicao* Lista() const { return lista_; }
    QLabel* Aviso() const { return aviso_; }

private:
    QWidget* pagina_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QLabel* linha1_ = nullptr;
    QLabel* linha2_ = nullptr;
    TListaExpedicao* lista_ = nullptr;
    QLabel* aviso_ = nullptr;
};

}  // namespace dispatch
