#pragma once

// The counted-items page of the receiving screen ("tbProdutos"): the pallet and the supplier in the header,
// the scan bar, the items counted on the current pallet and the footer OPÇÕES / FINALIZAR. The screen reads
// codes, counts and changes the pallet; the page shows what it is told and says what was tapped.

#include <QObject>
#include <QPoint>
#include <QString>

#include <vector>

#include "receiving/EntradaComum.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TBarraLeitura;
class TDMConn;
class TPaginaLista;
class TTelaOperacao;

namespace listas {
class TListaLinhas;
}

namespace receiving {

class TDesenhoProduto;

class TPaginaProdutos : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; the scan bar works on the screen's keyboard and worker.
    TPaginaProdutos(QStackedWidget* abas, TTelaOperacao& tela, QObject* parent);

    QWidget* Pagina() const { return tbProdutos; }
    TBarraLeitura& Barra() const { return *FBarraCodBarras; }
    QLineEdit* Campo() const;
    void Cabecalho(const QString& pallet, const QString& fornecedor);
    void Limpa();
    // An empty list with its text (a new pallet).
    void MostraVazio();
    void Mostra(std::vector<Linha> linhas);
    const Linha& Produto(int row) const;
    // The options icon of the rows: shown while the pallet takes counts.
    void MostraOpcoes(bool mostra);
    // The tap fell on a row's options icon, and the rows show it.
    bool NasOpcoes(QPoint ponto) const;
    void MostraBarra(bool mostra);
    void MostraMenu(bool mostra);
    void EscondeFinalizar();
    // Each showing of the screen: the camera as its parameter reads, the finishing camera hidden.
    void MostraCameras(TDMConn& db);

signals:
    void voltar();
    void tocado(int row, QPoint ponto);
    void menu();
    void finalizar();

private:
    TPaginaLista* pagina_ = nullptr;
    QWidget* tbProdutos = nullptr;
    QLabel* LbProdutos_Pallet = nullptr;
    QLabel* LbProdutos_Fornecedor = nullptr;
    QWidget* LayCodBarras = nullptr;
    TBarraLeitura* FBarraCodBarras = nullptr;
    // The camera of the finishing step reads nothing either, and never shows on this page.
    QPushButton* BtCameraCodBarrasFinalizar = nullptr;
    listas::TListaLinhas* lvProdutosAnalitico = nullptr;
    TDesenhoProduto* FDesenhoProduto = nullptr;
    QPushButton* BtMenuPRODUTOS = nullptr;
    QPushButton* BtFinalizar1 = nullptr;
};

}  // namespace receiving
