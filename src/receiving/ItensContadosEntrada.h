#pragma once

// The counted items of the receiving screen: the counted-items page of the current pallet (its header, its
// rows and their options, its scan bar shown or hidden), the items' sheet (deleting one) and the page's menu
// (opening or closing the pallet, the comparison). The rules are the services' (ProdutosConferidos,
// EstadoEntrada, OpcoesPallet); the screen reads the scan bar and owns the product search and the
// compose-lot panel over the page, and decides where the back arrow, FINALIZAR, the comparison and a closed
// pallet go.

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "receiving/EntradaComum.h"

class QStackedWidget;
class TActionSheet;
class TDMConn;
class TTelaOperacao;

namespace receiving {
struct Estado;
class TPaginaProdutos;

class TItensContadosEntrada : public QObject {
    Q_OBJECT
public:
    // Builds the counted-items page on `abas`; `estado` is the screen's receiving state, `folha` its action
    // sheet.
    TItensContadosEntrada(TTelaOperacao& tela, Estado& estado, std::unique_ptr<TActionSheet>& folha,
                          QStackedWidget* abas);
    ~TItensContadosEntrada() override;

    TPaginaProdutos& Pagina() const { return *produtos_; }
    // Shows the page and lists the counted items of GPallet on the screen's worker.
    void CriaListaProdutos(const std::string& AFiltro = {});
    // The page's header, options, scan bar and menu as GCarga, GPallet and the parameters say.
    void InterageInterface();
    // The page of a new pallet: no counted items yet.
    void MostraPalletNovo();

signals:
    // The page's back arrow, and its FINALIZAR.
    void voltar();
    void finalizar();
    // The menu's COMPARATIVO (the sheet has gone).
    void comparar();
    // GPallet was closed: the pallets of its header, to be shown.
    void palletFechado(const std::vector<receiving::Linha>& linhas);

private:
    void lvProdutosAnaliticoItemClickEx(int row, QPoint ponto);
    void MostraOpcoesProdutos();
    void MostraListaProdutos(std::vector<Linha> linhas);
    void BtExcluirProdutosClick(const Linha& linha);
    void BtMenuPRODUTOSClick();
    void AbrirPallet();
    void FecharPallet();
    // Opening or closing the pallet as one step: the sheet goes, the step runs on the worker on a copy
    // of the receiving state, the copy comes back and `mostra` shows the rows the step listed.
    using PassoPallet = std::vector<Linha> (*)(TDMConn& db, Estado& estado);
    void MudaStatusPallet(PassoPallet passo, std::function<void(std::vector<Linha>)> mostra);

    TTelaOperacao& tela_;
    Estado& estado_;
    std::unique_ptr<TActionSheet>& FMenuSheet;
    QStackedWidget* tbcEntradas;
    TPaginaProdutos* produtos_ = nullptr;
};

}  // namespace receiving
