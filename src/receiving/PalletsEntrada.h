#pragma once

// The pallets of the receiving screen: the pallets page of the load or note being conferred, its rows, the
// sheet of the highest pallet (deleting it) and of the page's menu (a new pallet), and choosing a pallet.
// The rules are the services' (EstadoEntrada, Carga); the screen shows the counted items of the pallet
// chosen or added, and finishes the conference.

#include <QObject>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

#include "receiving/EntradaComum.h"

class QStackedWidget;
class TActionSheet;
class TTelaOperacao;

namespace receiving {
struct Estado;
class TCarga;
class TPaginaPallets;

class TPalletsEntrada : public QObject {
    Q_OBJECT
public:
    // Builds the pallets page on `abas`; `estado` is the screen's receiving state, `folha` its action sheet.
    TPalletsEntrada(TTelaOperacao& tela, Estado& estado, std::unique_ptr<TActionSheet>& folha, QStackedWidget* abas);
    ~TPalletsEntrada() override;

    QWidget* Pagina() const;
    // The supplier and the load or note in the page's header.
    void Cabecalho(const TCarga& carga);
    // Shows the page and lists the pallets of GCarga on the screen's worker.
    void CriaListaPallets(const std::string& AFiltro = {});
    // The rows of the page (a pallet was closed).
    void MostraListaPallets(std::vector<Linha> linhas);

signals:
    // The page's back arrow, and its FINALIZAR.
    void voltar();
    void finalizar();
    // GPallet is the pallet tapped: its counted items are to be listed.
    void palletEscolhido();
    // GPallet is a new pallet, open and without counted items.
    void palletAdicionado();

private:
    void lvPalletsItemClickEx(int row, QPoint ponto);
    void BtExcluirPalletClick(int ANupallet);
    void BtMenuPALLETClick();
    void AddPallet();
    void SelecionaPallet(int ANuPallet);

    TTelaOperacao& tela_;
    Estado& estado_;
    std::unique_ptr<TActionSheet>& FMenuSheet;
    QStackedWidget* tbcEntradas;
    TPaginaPallets* pallets_ = nullptr;
};

}  // namespace receiving
