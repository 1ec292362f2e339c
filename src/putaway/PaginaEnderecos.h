#pragma once

// The address browser of the put-away screen: the addresses suggested for the pallet being composed,
// or, from "Listar todos", the warehouses as a row of buttons, the streets of the chosen one as a
// second row and the addresses of the chosen street as a list. A tapped address goes back to the
// compose panel.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/LinhaDados.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class TTelaOperacao;

namespace armazenagem {

class TPaginaEnderecos : public QWidget {
    Q_OBJECT
public:
    // The listings run on the screen's worker.
    explicit TPaginaEnderecos(TTelaOperacao& tela, QWidget* parent = nullptr);

    // An address row was tapped (a group header is not an address): its barcode.
    std::function<void(const QString& codBarras)> AoEscolherEndereco;
    // A listing of addresses has ended well: the page is to be shown.
    std::function<void()> AoListar;

    // The addresses of a listing, under the product's description; both button rows emptied and hidden.
    void MostraEnderecos(const std::vector<Linha>& rows, const QString& descrProd);
    // Refreshes the suggestions of a pallet (or of a street) and lists their addresses.
    void ListaEnderecos(std::int64_t nunota, std::int64_t codParc, const std::string& idPallet,
                        const std::string& codRua, const QString& descrProd);
    // "Listar todos": the whole address tree is downloaded and its warehouses listed as buttons.
    void ListaArmazem();
    // The streets of a warehouse, from the tree downloaded, as buttons.
    void ListaRuas(const std::string& codArmazem);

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
    QListWidget* lvEnderecos = nullptr;
    QLabel* LbNenhumEndereco = nullptr;

private:
    // Fills a button row (LayListaArmazem or LayListaRua) with one button per row, named the prefix and
    // the row's number from 1; the rows' buttons that were there go. onClick gets the tapped button.
    void PreencheBotoes(QWidget* row, const QString& prefix, const std::vector<Linha>& rows,
                        const std::function<void(QPushButton*)>& onClick);
    // Marks the chosen button of a row, and only it.
    void SelecionaBotao(QWidget* row, const QString& prefix, QPushButton* chosen);

    // The prior arrow shows unless the row is at its start, the next one unless at its end.
    static void AtualizaSetas(QScrollArea* area, QPushButton* prior, QPushButton* next);

    TTelaOperacao& tela_;
};

}  // namespace armazenagem
