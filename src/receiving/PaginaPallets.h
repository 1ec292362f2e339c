#pragma once

// The pallets page of the receiving screen ("TbPallets"): the supplier and the load or note in the header,
// the pallets of the load or note and the footer OPÇÕES / FINALIZAR. The screen adds, deletes and chooses
// pallets; the page shows them and says what was tapped.

#include <QObject>
#include <QPoint>
#include <QString>

#include <vector>

#include "receiving/EntradaComum.h"

class QLabel;
class QStackedWidget;
class QWidget;
class TPaginaLista;

namespace listas {
class TListaLinhas;
}

namespace receiving {

class TPaginaPallets : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack.
    TPaginaPallets(QStackedWidget* abas, QObject* parent);

    QWidget* Pagina() const { return TbPallets; }
    void Cabecalho(const QString& fornecedor, const QString& cargaNunota);
    void Limpa();
    void Mostra(std::vector<Linha> linhas);
    const Linha& Pallet(int row) const;
    // The tap fell on the options icon of a row that shows one (the highest pallet).
    bool NasOpcoes(int row, QPoint ponto) const;

signals:
    void voltar();
    void tocado(int row, QPoint ponto);
    void menu();
    void finalizar();

private:
    TPaginaLista* pagina_ = nullptr;
    QWidget* TbPallets = nullptr;
    QLabel* LbPallets_Fornecedor = nullptr;
    QLabel* LbPallets_CargaNunota = nullptr;
    listas::TListaLinhas* lvPallets = nullptr;
};

}  // namespace receiving
