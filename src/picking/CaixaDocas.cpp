/*
 * Builds the dock panel over a page and turns its keys and taps into the signals `pesquisa`,
 * `teclado` and `finalizar`, which the owner answers. The dock to finish on lives in
 * `docaFinaliza_`: a tapped row resolves it here, while a typed or read code stays a mere text
 * until the owner looks it up. The panel is built once, then shown and hidden; `Abre` resets the
 * field and the resolved dock but not the list, which the owner empties and fills through `Limpa`
 * and `Mostra`.
 */
#include "picking/CaixaDocas.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/Conversions.h"
#include "picking/TelaSeparacaoUi.h"
#include "shell/BarraLeitura.h"
#include "shell/EnderecoResolvido.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;

namespace {

// Keeps a panel over the whole of another widget.
class Cobre : public QObject {
public:
    // As a child of `alvo`, the filter is destroyed with it and never resizes a dead panel.
    Cobre(QWidget* alvo, QWidget* sobre) : QObject(alvo), alvo_(alvo)
    {
        sobre->installEventFilter(this);
        // The first size is taken here, since the filter acts only on later resizes.
        alvo_->setGeometry(sobre->rect());
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            alvo_->setGeometry(static_cast<QWidget*>(o)->rect());
        // False lets the event go on to the watched widget, which needs it for its own layout.
        return false;
    }

private:
    QWidget* alvo_;
};

}  // namespace

TCaixaDocas::TCaixaDocas(QWidget* sobre, TTelaOperacao& tela)
{
    auto* painel = named(new QFrame(sobre), "LayEndProd");
    LayEndProd = painel;
    // The box becomes a child of its panel, itself a child of `sobre`, so deleting the page
    // deletes both.
    setParent(painel);
    new Cobre(painel, sobre);
    auto* fora = new QVBoxLayout(painel);
    fora->setContentsMargins(12, 70, 12, 12);
    auto* caixa = named(new QFrame(painel), "LayEndProdCaixa");
    fora->addWidget(caixa);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);

    // The band of every screen and lookup: the back arrow closes the panel.
    auto* titulo = rotulo(nullptr, "LbEndFinalizaTitulo", 16, true);
    titulo->setText(QStringLiteral("INFORME O ENDEREÇO DE SEPARAÇÃO"));
    titulo->setAlignment(Qt::AlignCenter);
    auto* fechar = botao(nullptr, "BtFechar", QStringLiteral("‹"));
    v->addWidget(telaui::cabecalho(caixa, "RecCabecalhoDocas", fechar, titulo, nullptr));
    toolkit::LigaGuardado(fechar, &QPushButton::clicked, this, [this] { LayEndProd->hide(); });

    EdEndFinaliza = named(new QLineEdit, "EdEndFinaliza");
    EdEndFinaliza->setPlaceholderText(QStringLiteral("Pesquisa de Doca/Box"));
    // Dock codes hold letters ("DOC-05"): the letter keyboard, whose OK is the field's Enter.
    auto* circle1 = botao(nullptr, "Circle1", QString());
    v->addWidget(TBarraLeitura::Nova(caixa, "RecEndFinaliza", EdEndFinaliza, {.teclado = circle1}));
    // Enter only announces the search; the lookup, and its answer stored through `Doca()`, are the
    // owner's.
    toolkit::LigaGuardado(EdEndFinaliza, &QLineEdit::returnPressed, this, [this] { emit pesquisa(); });
    toolkit::LigaGuardado(circle1, &QPushButton::clicked, this, [this] { emit teclado(); });
    tela.RegistraLeitura(painel, EdEndFinaliza);
    LbDesrendFinalizar = rotulo(caixa, "LbDesrendFinalizar", 15, false);
    docaFinaliza_ = new TEnderecoResolvido(EdEndFinaliza, LbDesrendFinalizar);
    v->addWidget(LbDesrendFinalizar);

    modeloDocas = new TModeloDocas;
    LvBuscaDocas = lista(v, caixa, "LvBuscaDocas", TDesenhoDoca::kAltura, modeloDocas, new TDesenhoDoca(nullptr),
                         &LbPesquisaDocaNaoLocalizado, "LbPesquisaDocaNaoLocalizado",
                         QStringLiteral("Nenhum Endereço Localizado"));
    toolkit::LigaGuardado(LvBuscaDocas, &TListaLinhas::tocado, this, [this](int r, QPoint) { Escolhe(r); });

    auto* finalizarBt = botao(caixa, "BtFinalizarSeparacaoEnd", QStringLiteral("FINALIZAR SEPARAÇÃO"));
    v->addWidget(finalizarBt);
    toolkit::LigaGuardado(finalizarBt, &QPushButton::clicked, this, [this] { emit finalizar(); });
    painel->hide();
}

QWidget* TCaixaDocas::Painel() const { return LayEndProd; }

// The panel is shown before the focus request because a hidden field cannot take the focus.
// Clearing both the text and `docaFinaliza_` keeps a dock of an earlier opening from being
// finished on.
void TCaixaDocas::Abre()
{
    LayEndProd->show();
    LayEndProd->setEnabled(true);
    LayEndProd->raise();
    EdEndFinaliza->clear();
    docaFinaliza_->Limpa();
    CustomSetFocus(EdEndFinaliza, false);
}

void TCaixaDocas::Fecha() { LayEndProd->hide(); }

void TCaixaDocas::Limpa() { modeloDocas->Limpa(); }

void TCaixaDocas::MostraAviso(bool vazia) { telaui::mostraAviso(LbPesquisaDocaNaoLocalizado, vazia); }

void TCaixaDocas::Mostra(std::vector<TModeloDocas::Item> itens) { modeloDocas->Preenche(std::move(itens)); }

void TCaixaDocas::Escolhe(int row)
{
    // A dock of the server's list needs no lookup: it is the one finished on, without a description.
    const std::string codigo = TextoDaLinha(modeloDocas->item(row).linha, "CODBARRAS");
    EdEndFinaliza->setText(q(codigo));
    // The trimmed code is what gets resolved: a row holding " DOC-05 " finishes on "DOC-05".
    docaFinaliza_->Resolve(std::string(TrimBlanks(codigo)), std::string());
}

}  // namespace picking
