/*
 * Builds the product search panel: a header, a search field that turns typing into capitals, and a
 * result list with its notice. The members are public because the panel has no signals of its own;
 * the screen connects to the widgets and fills the model directly.
 */
#include "picking/PainelPesquisaProdutos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"

namespace picking {

using namespace telaseparacao;

TPainelPesquisaProdutos::TPainelPesquisaProdutos()
{
    setObjectName(QStringLiteral("LayPesquisaProdutos"));
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kEstiloPainel));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    BtPesquisaProdutosVoltar = botao(nullptr, "BtPesquisaProdutosVoltar", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbPesquisaProdutosTitulo", 18, true);
    titulo->setText(QStringLiteral("PESQUISA DE PRODUTOS"));
    v->addWidget(banda(this, BtPesquisaProdutosVoltar, {titulo}));

    auto* busca = new QFrame(this);
    busca->setProperty("busca", true);
    busca->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(busca);
    row->setContentsMargins(10, 5, 5, 5);
    EdPesquisaConvenio = named(new QLineEdit(busca), "EdPesquisaConvenio");
    EdPesquisaConvenio->setPlaceholderText(QStringLiteral(" Pesquisa de Produtos"));
    EdPesquisaConvenio->setClearButtonEnabled(true);
    EdPesquisaConvenio->setInputMethodHints(Qt::ImhUppercaseOnly);
    row->addWidget(EdPesquisaConvenio, 1);
    v->addWidget(busca);
    // The input hint above does not bind a physical keyboard, so typed text is converted here.
    // textEdited is not emitted by setText, so the handler cannot trigger itself.
    connect(EdPesquisaConvenio, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto != texto.toUpper()) {
            // setText moves the cursor to the end. Typing b inside "AC" gives "AbC" with the
            // cursor at 2; the text becomes "ABC" and the cursor returns from 3 to 2.
            const int cursor = EdPesquisaConvenio->cursorPosition();
            EdPesquisaConvenio->setText(texto.toUpper());
            EdPesquisaConvenio->setCursorPosition(cursor);
        }
    });

    modeloBuscaProdutos = new TModeloBuscaProdutos;
    LvBuscaProduto = lista(v, this, "LvBuscaProduto", TDesenhoBuscaProduto::kAltura, modeloBuscaProdutos,
                           new TDesenhoBuscaProduto(nullptr), &LbPesquisaProdutoNaoLocalizado,
                           "LbPesquisaProdutoNaoLocalizado", QStringLiteral("Nenhum Produto Localizado"));
    // The label exists only once lista has filled in the pointer passed to it, so its style has to
    // be set afterwards.
    LbPesquisaProdutoNaoLocalizado->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
}

}  // namespace picking
