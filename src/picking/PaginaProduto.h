#pragma once

// The product list of a pick: the header band with the pick and its partner, the scan bar, the list of
// the products with its "nothing found" label and the footer with the menu. The screen lays its panels
// over this page (Sobrepoe) and reacts to what the page says.

#include <QObject>
#include <QPoint>
#include <QString>

#include <vector>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListasSeparacao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TBarraLeitura;
class TTelaOperacao;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaProduto : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; its scan bar registers its field with the screen.
    TPaginaProduto(QStackedWidget* abas, TTelaOperacao& tela, const DefinicaoSeparacao& def);

    QWidget* Pagina() const { return pagina_; }
    // The scan bar: keyboard, field, send, the camera of the picking screen (hidden until the screen shows
    // it) and the product search.
    TBarraLeitura* Barra() const { return LayCodBarras; }
    QLineEdit* Campo() const { return EdCodBarras; }
    // The header band: the pick, and its partner.
    void Identifica(const QString& pedido, const QString& parceiro);
    QString Pedido() const;
    // The products: emptied, or shown (with the notice when there are none); a row; the width its rows
    // are laid out in (the parts of a row are told by the point tapped).
    void Limpa();
    void Mostra(std::vector<TModeloProdutos::Item> itens);
    const TModeloProdutos::Item& Item(int row) const;
    int LarguraDaLista() const;
    // Lays a panel over the page, hidden: it takes the page's size whenever the page's size changes or
    // the page shows.
    void Sobrepoe(QWidget* panel);

signals:
    void voltar();
    void menu();
    void tocado(int row, QPoint ponto);

private:
    QWidget* pagina_ = nullptr;
    QPushButton* BtVoltarProdutos = nullptr;
    QLabel* LbIdePEDIDOouOC = nullptr;
    QLabel* LbIdeParceiro = nullptr;
    TBarraLeitura* LayCodBarras = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    listas::TListaLinhas* lvSeparaProdutos = nullptr;
    TModeloProdutos* modeloProdutos = nullptr;
    QLabel* LbCteIteSintNaoLocalizado = nullptr;
    QPushButton* BtMenu = nullptr;
};

}  // namespace picking
