#pragma once

// The address picker of a transfer screen: the suggested addresses for the item being composed, or all
// warehouses, the streets of the one tapped and the addresses of the street tapped. Every listing first
// refreshes the suggestions from the server, on the screen's worker. A tap on an address reports it.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "transfers/TransfereDocumento.h"

class QHBoxLayout;
class QLabel;
class TTelaOperacao;
class TTrabalho;

namespace transfers {

class TListaTransfere;

class TPaginaEnderecos : public QWidget {
    Q_OBJECT
public:
    // descricaoDoItem: the description of the item being composed, shown above the addresses.
    TPaginaEnderecos(QWidget* parent, TTelaOperacao& tela, std::function<QString()> descricaoDoItem);

    // The suggestions for the pallet (or the addresses of the street), downloaded first; listada() then.
    void ListaEnderecos(std::int64_t ANunota, std::int64_t ACodparc, const std::string& AIdPallet,
                        const std::string& ACodRua);
    // "Listar todos": the warehouses.
    void ListaArmazem();

    QLabel* LbEndxProdDescrProd = nullptr;
    QWidget* LayListaArmazem = nullptr;
    QHBoxLayout* ListBoxARMAZEM = nullptr;
    QWidget* LayListaRua = nullptr;
    QHBoxLayout* ListBoxRUA = nullptr;
    TListaTransfere* lvEnderecos = nullptr;
    QLabel* LbENDNaoLocalizado = nullptr;

signals:
    void voltar();
    void listada();
    void enderecoEscolhido(const QString& codigo);

private:
    bool Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> depois);
    void ListaRuas(const std::string& codArmazem);
    void SelecionaArmazem(int numero);
    void SelecionaRuas(int numero);
    void MarcaEscolhido(const char* prefixo, int numero);
    void lvEnderecosItemClickEx(int row);

    TTelaOperacao& tela_;
    std::function<QString()> descricaoDoItem_;
    std::vector<Linha> armazens_;
    std::vector<Linha> ruas_;
};

}  // namespace transfers
