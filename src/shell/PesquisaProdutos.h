#pragma once

// The product search by name of the operation screens ("LayPesquisaProdutos"): an overlay with its header
// band and back button, the name field (typed in upper case) with the buttons the screen asks for, and the
// list of the products found with its "nothing found" label. A name shorter than the search takes is
// refused here with a red toast; the screen runs the search and says what it found; a product tapped is
// handed to the screen.

#include <QFrame>
#include <QString>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class TTelaOperacao;

namespace listas {
class TListaLinhas;
}

class TPesquisaProdutos : public QFrame {
    Q_OBJECT
public:
    using Linha = nlohmann::ordered_json;

    struct Opcoes {
        // The name of the "nothing found" label.
        const char* aviso = "LbPesquisaProdutoNaoLocalizado";
        // The keyboard and search buttons beside the name field (none when without a name).
        const char* teclado = nullptr;
        const char* buscar = nullptr;
        QString dica = QStringLiteral(" Pesquisa de Produtos");
        // The rows show the product code beside the description.
        bool mostraCodigo = false;
    };

    // Built hidden. Laid over `sobre`, following its size; without it the screen lays the overlay out.
    TPesquisaProdutos(TTelaOperacao& tela, QWidget* sobre, const Opcoes& opcoes);

    QLineEdit* Campo() const { return EdPesquisaConvenio; }
    // Shows the overlay empty, the focus on the name field.
    void Abrir();
    // Hides the overlay and the keyboard.
    void Fechar();
    // The list while a search runs, what it found, and a search that found nothing.
    void Limpa();
    void Mostra(std::vector<Linha> produtos);
    void NaoLocalizado();

signals:
    // A name long enough, without blanks around it.
    void pesquisar(const std::string& nome);
    // The product row tapped.
    void escolhido(const TPesquisaProdutos::Linha& produto);
    // The back button; with nothing connected to it the overlay just closes.
    void voltar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pesquisa();

    TTelaOperacao& tela_;
    QWidget* sobre_;
    QLineEdit* EdPesquisaConvenio = nullptr;
    listas::TListaLinhas* LvBuscaProduto = nullptr;
    QLabel* aviso_ = nullptr;
};
