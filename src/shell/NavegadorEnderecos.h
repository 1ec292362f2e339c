#pragma once

// The address browser of the screens that store a pallet (put-away, transfers): the addresses suggested
// for the item being composed, or, from "Listar todos", the warehouses as a row of buttons, the streets
// of the chosen one as a second row and the addresses of the chosen street as a list. Every listing
// runs on the screen's worker and first refreshes the suggestions from the server (the streets are read
// from what the warehouses' download stored). A tap on an address (a heading row is none) reports it.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/LinhaDados.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class TTelaOperacao;

namespace listas {
class TListaLinhas;
}

class TNavegadorEnderecos : public QWidget {
    Q_OBJECT
public:
    struct Opcoes {
        // The description of the item being composed, shown above the addresses of every listing.
        std::function<QString()> descricaoDoItem;
        // The name of the "Nenhum Endereço Disponível" label.
        const char* nomeDoAviso = "LbENDNaoLocalizado";
    };
    TNavegadorEnderecos(TTelaOperacao& tela, Opcoes opcoes, QWidget* parent = nullptr);

    // The suggestions for the pallet (flag "N") or the addresses of the street (flag "S"), downloaded
    // first; listada() then, and the addresses under the item's description with both button rows
    // emptied and hidden.
    void ListaEnderecos(std::int64_t nunota, std::int64_t codParc, const std::string& idPallet,
                        const std::string& codRua);
    // "Listar todos": the whole address tree is downloaded and its warehouses listed as buttons.
    void ListaArmazem();

    // The text an address row shows: "parent | address", or the heading's own description.
    static QString TextoDoEndereco(const Linha& row);

    QPushButton* BtVoltarProdxEnd = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* LbEndxProdDescrProd = nullptr;
    QWidget* LayListaArmazem = nullptr;
    QScrollArea* ListBoxARMAZEM = nullptr;
    QPushButton* BtPriorArmazem = nullptr;
    QPushButton* BtNextArmazem = nullptr;
    QWidget* LayListaRua = nullptr;
    QScrollArea* ListBoxRUA = nullptr;
    QPushButton* LayPriorRua = nullptr;
    QPushButton* LayNextRua = nullptr;
    listas::TListaLinhas* lvEnderecos = nullptr;
    QLabel* LbNenhumEndereco = nullptr;

signals:
    void voltar();
    void listada();
    void enderecoEscolhido(const QString& codBarras);

private:
    void ListaRuas(const std::string& codArmazem);
    void SelecionaArmazem(int numero);
    void SelecionaRuas(int numero);
    // Marks the rectangle prefix + numero, and only it, as chosen.
    void MarcaEscolhido(const QString& prefixo, int numero);
    void EnderecoTocado(int row);
    // Empties a button row.
    static void Esvazia(QScrollArea* area);
    // The prior arrow shows unless the row is at its start, the next one unless at its end.
    static void AtualizaSetas(QScrollArea* area, QPushButton* prior, QPushButton* next);

    TTelaOperacao& tela_;
    Opcoes opcoes_;
    std::vector<Linha> armazens_;
    std::vector<Linha> ruas_;
};
