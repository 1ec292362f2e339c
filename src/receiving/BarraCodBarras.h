#pragma once

// The scan bar of the counted-items page (LayCodBarras) and its product search overlay
// (LayPesquisaProdutos). The bar hands each code on once, 450 ms after its last validation, and never
// while the screen holds its on-screen keyboard (the send button sends at once); the search hands on the
// product code of the product tapped. What is done with a code is the screen's (Enviar).

#include <QFrame>
#include <QString>

#include <functional>
#include <vector>

#include "receiving/EntradaComum.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TTelaOperacao;
class TTrabalho;

// Starts the screen's worker with its continuations; false while one runs (the request is dropped).
using IniciaWorker = std::function<bool(std::function<void(TTrabalho&)> corpo, std::function<void()> terminate,
                                        std::function<void()> finally)>;

class TBarraCodBarras : public QObject {
    Q_OBJECT
public:
    // Builds the bar's controls inside LayCodBarras.
    TBarraCodBarras(TTelaOperacao& tela, QWidget* LayCodBarras);

    // The lookup of a code (product 0) or of a product picked by name (empty code).
    std::function<void(const std::string& ACodBarras, int ACodprod)> Enviar;
    // The product search button.
    std::function<void()> AbrePesquisa;

    QLineEdit* EdCodBarras = nullptr;
    QTimer* TimerCodBarras = nullptr;
    // The camera buttons read nothing on this device; they show as their parameters say.
    QPushButton* BtCameraCodBarras = nullptr;
    QPushButton* BtCameraCodBarrasFinalizar = nullptr;

    // Each showing of the screen: the camera button shows when "MODOCELULAR" is true (a parameter that
    // cannot be read counts as false); the finishing camera button is hidden.
    void MostraCameras(bool modoCelular);

    void ProcessaCodigoBarras(const QString& ACodigo);
    void Para() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EdCodBarrasValidate();
    TTelaOperacao& tela_;
    bool atualizando_ = false;
};

class TPesquisaProdutos : public QFrame {
    Q_OBJECT
public:
    // Built hidden over the page; it follows the page's size.
    TPesquisaProdutos(TTelaOperacao& tela, QWidget* pagina, IniciaWorker inicia);

    std::function<void(int ACodprod)> Escolhido;

    void Abrir();   // BtPesquisaProdCodBarrasClick
    void Fechar();  // BtPesquisaProdutosVoltarClick

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pesquisar();
    void ListaBuscaProdutos(const receiving::Linha& reply);

    TTelaOperacao& tela_;
    IniciaWorker inicia_;
    QLineEdit* EdPesquisaConvenio = nullptr;
    QListWidget* LvBuscaProduto = nullptr;
    QLabel* LbPesquisaProdutoNaoLocalizado = nullptr;
};
