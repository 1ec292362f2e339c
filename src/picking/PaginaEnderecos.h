#pragma once

// The address page of the compose-lot panel: the header band "ENDEREÇOS" with the product, and the list
// of the docks (picking) or of the suggested addresses (requisitions), with its "none available" label.
// The page shows them and says which was tapped.

#include <QObject>
#include <QString>

#include <vector>

#include "picking/DefinicaoSeparacao.h"
#include "picking/ListasLeitura.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace listas {
class TListaLinhas;
}

namespace picking {

class TPaginaEnderecos : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaEnderecos(QStackedWidget* abas, const DefinicaoSeparacao& def);

    QWidget* Pagina() const { return pagina_; }
    // The product in the header band.
    void Produto(const QString& texto);
    void Limpa();
    void MostraAviso(bool vazia);
    void Mostra(std::vector<TModeloEnderecos::Item> itens);
    const TModeloEnderecos::Item& Item(int row) const;

signals:
    void voltar();
    void tocado(int row);

private:
    QWidget* pagina_ = nullptr;
    QPushButton* BtVoltarProdxEnd = nullptr;
    QLabel* LbEndxProdDescrProd = nullptr;
    listas::TListaLinhas* lvEnderecos = nullptr;
    TModeloEnderecos* modeloEnderecos = nullptr;
    QLabel* LbENDNaoLocalizado = nullptr;
};

}  // namespace picking
