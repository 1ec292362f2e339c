#pragma once

// The product page of the dispatch conference screen ("TbProduto"): a header of two sub-pages, the
// conference's own (title, partner, the volume count and the scan bar) and the cut's (the pallet label of
// goods that will not leave), the conferred products and the footer OPÇÕES / FINALIZAR. The screen
// conferences; the page shows the work and says what was tapped or read.

#include <QObject>
#include <QString>

#include <vector>

#include "dispatch/ExpedicaoComum.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TBarraLeitura;
class TTelaOperacao;

namespace dispatch {

class TListaExpedicao;

class TPaginaProdutos : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; the screen watches the scan edits (its keyboard rules).
    TPaginaProdutos(QStackedWidget* abas, TTelaOperacao& tela);

    QWidget* Pagina() const { return TbProduto; }
    TBarraLeitura* Barra() const { return LayCodBarras; }
    QLineEdit* CampoCorte() const { return EdCodBarrasCorte; }
    QString Titulo() const;

    // The header: the work's title and partner, and the number of its volumes.
    void Cabecalho(const QString& titulo, const QString& parceiro);
    void Volumes(int quantidade);
    // The header's sub-page: the conference's scan bar, or the cut's label field (focused).
    void MostraLeitura();
    void MostraCorte();
    // The conferred products: emptied, or filled (the empty text when there is none).
    void Limpa();
    void Mostra(std::vector<Linha> linhas);
    const Linha& Item(int row) const;
    // The scan bar and FINALIZAR show while the conference takes them.
    void MostraBarraLeitura(bool visivel);
    void MostraFinalizar(bool visivel);
    // The scan edit emptied without validating it, and the focus on it when it shows.
    void LimpaLeitura();
    void FocoNaLeitura();
    // The pauses of both bars stopped (the screen closes).
    void Para();

signals:
    void voltar();
    void tocado(int row);
    void menu();
    void finalizar();
    // A code of the scan bar: read (after its pause) or sent at once by its button.
    void lido(const QString& codigo);
    void pesquisar();
    // A pallet label read on the cut's sub-page.
    void lidoCorte(const QString& codigo);

private:
    // The header and bars above the list take the height of the sub-page shown, its header band at the
    // top as on every page: a scan row that goes leaves no room above the band.
    void AjustaTopo();
    QWidget* TbProduto = nullptr;
    QStackedWidget* TabControlExpDisponivel = nullptr;
    QWidget* TbiProduto = nullptr;
    QWidget* TbiCorte = nullptr;
    QLabel* LbIdePEDIDOouOC = nullptr;
    QLabel* LbIdeParceiro = nullptr;
    QLabel* LbQtdItensVolume = nullptr;
    TBarraLeitura* LayCodBarras = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    TBarraLeitura* LayCodBarrasCorte = nullptr;
    QLineEdit* EdCodBarrasCorte = nullptr;
    TListaExpedicao* lvSeparaProdutos = nullptr;
    QLabel* LbProdutoNaoLocalizado = nullptr;
    QPushButton* BtFinalizar = nullptr;
};

}  // namespace dispatch
