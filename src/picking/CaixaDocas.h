#pragma once

// The docks box of the finalisation, laid over the product page ("LayEndProd"): the band with its back
// arrow, the dock field with its keyboard button (a bar of the program's one design) and the dock's description, the
// server's docks and FINALIZAR SEPARAÇÃO. A dock tapped in the list is the one finished on; the screen looks a typed or
// read dock up and finishes.

#include <QObject>

#include <vector>

#include "picking/ListaItensSeparados.h"

class QFrame;
class QLabel;
class QLineEdit;
class QWidget;
class TEnderecoResolvido;
class TTelaOperacao;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TCaixaDocas : public QObject {
    Q_OBJECT
public:
    // Builds the box over the whole of `sobre`, hidden; its dock field is a scan field of the screen.
    TCaixaDocas(QWidget* sobre, TTelaOperacao& tela);

    QWidget* Painel() const;
    QLineEdit* Campo() const { return EdEndFinaliza; }
    // The dock as its lookup answered it, or as tapped in the server's list.
    TEnderecoResolvido* Doca() const { return docaFinaliza_; }
    // Shown over the page with an empty, unresolved dock field holding the focus; hidden.
    void Abre();
    void Fecha();
    // The server's docks: emptied; the notice of none; shown.
    void Limpa();
    void MostraAviso(bool vazia);
    void Mostra(std::vector<TModeloDocas::Item> itens);

signals:
    // The dock field's Enter.
    void pesquisa();
    void teclado();
    void finalizar();

private:
    void Escolhe(int row);

    QFrame* LayEndProd = nullptr;
    QLineEdit* EdEndFinaliza = nullptr;
    QLabel* LbDesrendFinalizar = nullptr;
    TEnderecoResolvido* docaFinaliza_ = nullptr;
    listas::TListaLinhas* LvBuscaDocas = nullptr;
    TModeloDocas* modeloDocas = nullptr;
    QLabel* LbPesquisaDocaNaoLocalizado = nullptr;
};

}  // namespace picking
