#pragma once

// The pages of the loading screen: the shipments released for loading ("TbEmbarqueDisponivel", with the
// search by number), and the labels scanned on the chosen one ("TbProduto", with its scan bar and the
// footer FINALIZAR). The screen downloads, records and sends; the pages show and say what the operator did.

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TBarraLeitura;
class TTelaOperacao;

namespace dispatch {

class TListaExpedicao;

class TPaginaEmbarques : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; its search edit types on the screen's keyboard.
    TPaginaEmbarques(QStackedWidget* abas, TTelaOperacao& tela);

    QWidget* Pagina() const { return TbEmbarqueDisponivel; }
    TListaExpedicao* Lista() const { return lvOCPedidoDisponivel; }
    // The number searched for (0: none, or not a number).
    int NumeroBusca() const;
    // The empty text when the list has no line.
    void MostraAviso();

signals:
    void voltar();
    void atualizar();
    void tocado(int row);

private:
    QWidget* TbEmbarqueDisponivel = nullptr;
    QLineEdit* EdBuscaOCPedidoDisponivel = nullptr;
    TListaExpedicao* lvOCPedidoDisponivel = nullptr;
    QLabel* LbOCSeparaDisponivelNaoLocalizado = nullptr;
};

class TPaginaEmbarcados : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; its scan bar is the page's scan field.
    TPaginaEmbarcados(QStackedWidget* abas, TTelaOperacao& tela);

    QWidget* Pagina() const { return TbProduto; }
    TListaExpedicao* Lista() const { return LvProduto; }
    QLineEdit* Campo() const { return EdCodBarras; }
    void Titulo(const QString& titulo);
    // The empty text when the list has no line, and the focus on the scan edit.
    void MostraAviso();
    void FocoNaLeitura();
    // The scan edit emptied, and the focus on it (after a lookup).
    void ProntaParaLer();
    // The scan bar's pause stopped.
    void Para();

signals:
    void voltar();
    // A code of the scan bar, after its pause.
    void lido(const QString& codigo);
    void finalizar();

private:
    QWidget* TbProduto = nullptr;
    QLabel* LbIdeProduto = nullptr;
    TBarraLeitura* LayCodBarras = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    TListaExpedicao* LvProduto = nullptr;
    QLabel* LbProdutoNaoLocalizado = nullptr;
};

}  // namespace dispatch
