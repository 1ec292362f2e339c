/*
 * Builds a product-search overlay and turns what the operator does in it into signals, leaving the
 * search itself to the owner. A submitted name goes from the field through pesquisa(), which trims
 * and checks it, and leaves as pesquisar(). The owner answers with Mostra() or NaoLocalizado(),
 * and a tapped row leaves as escolhido(). The rows are JSON objects kept in the list's model, and
 * both the row painter and the model's text function read CODPROD and DESCRPROD from them. Limpa()
 * empties the rows only; the notice label is set by Abrir() and Mostra().
 */
#include "shell/PesquisaProdutos.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/server/BuscaProdutos.h"
#include "core/data/LinhaDados.h"
#include "shell/BarraLeitura.h"
#include "shell/ListaLinhas.h"
#include "shell/Maiusculas.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

namespace {

using telaui::named;
using Linha = TPesquisaProdutos::Linha;

QString texto(const Linha& l, const char* campo) { return QString::fromStdString(TextoDaLinha(l, campo)); }

QString SoDescricao(const Linha& l) { return texto(l, "DESCRPROD"); }

QString CodigoEDescricao(const Linha& l) { return texto(l, "CODPROD") + QLatin1Char(' ') + texto(l, "DESCRPROD"); }

// A product row: the description, dark on white, the code in front when the screen shows it.
class TDesenhoProduto : public listas::TDesenhoDeAltura<75> {
public:
    TDesenhoProduto(QObject* parent, bool codigo) : TDesenhoDeAltura(parent), codigo_(codigo) {}

    // A long description takes the lines it needs: the row grows.
    bool AlturaVariavel() const override { return true; }
    // The widths measured here follow the margins of paint(): 8 on the left, 90 for the code plus
    // a gap of 6, and 6 on the right. In a row 400 wide that shows the code, the description is
    // measured at 400 - 104 - 6 = 290; without the code, at 386. Change the margins in both
    // methods together, or the text wraps differently from what was measured.
    int Altura(const QModelIndex& index, int largura) const override
    {
        const Linha& l = static_cast<const listas::TModeloLinhas*>(index.model())->linha(index.row());
        const int esquerda = 8 + (codigo_ ? 96 : 0);
        // The 4 gives back the 2 pixels that paint() leaves free above and below the description.
        int h = AlturaDoTexto(texto(l, "DESCRPROD"), largura - esquerda - 6, 15, false) + 4 + 10;
        if (codigo_)
            h = std::max(h, AlturaDoTexto(texto(l, "CODPROD"), 90, 16, true) + 10);
        // Short texts keep the standard height, so a row only ever grows from kAltura.
        return std::max(kAltura, h);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* modelo = static_cast<const listas::TModeloLinhas*>(index.model());
        const Linha& l = modelo->linha(index.row());
        const QRect r = option.rect;
        // The view uses one painter for its rows, so the pen set here must not carry over to the
        // next one.
        p->save();
        p->fillRect(r, Qt::white);
        p->setPen(QColor(0xDD, 0xDD, 0xDD));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        // Left edge of the next text: the code, when shown, moves it 96 to the right, the same
        // step Altura() counts.
        int esquerda = r.left() + 8;
        if (codigo_) {
            telaui::pintaTexto(p, QRect(esquerda, r.top(), 90, r.height()), texto(l, "CODPROD"), 16,
                               QColor(0x14, 0x48, 0x3B), true, Qt::AlignLeft | Qt::AlignVCenter);
            esquerda += 96;
        }
        telaui::pintaTexto(p, QRect(esquerda, r.top() + 2, r.right() - esquerda - 6, r.height() - 4),
                           texto(l, "DESCRPROD"), 15, QColor(0x3C, 0x3C, 0x3C), false,
                           Qt::AlignLeft | Qt::AlignVCenter);
        p->restore();
    }

private:
    bool codigo_;
};


}  // namespace

TPesquisaProdutos::TPesquisaProdutos(TTelaOperacao& tela, QWidget* sobre, const Opcoes& opcoes)
    : QFrame(sobre), tela_(tela), sobre_(sobre)
{
    setObjectName(QStringLiteral("LayPesquisaProdutos"));
    setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    auto* voltar = telaui::botao(nullptr, "BtPesquisaProdutosVoltar", QStringLiteral("‹"));
    voltar->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
    auto* titulo =
        telaui::rotuloComTexto(nullptr, "LbTituloPesquisaProdutos", QStringLiteral("PESQUISA DE PRODUTOS"), 16, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(telaui::cabecalho(this, "RecTituloPesquisaProdutos", voltar, titulo, nullptr));

    EdPesquisaConvenio = named(new QLineEdit, "EdPesquisaConvenio");
    EdPesquisaConvenio->setPlaceholderText(opcoes.dica);
    // The input hint set next only asks an input method for capitals; the validator sees the text
    // however it is entered, pasting included.
    EdPesquisaConvenio->setValidator(new telaui::Maiusculas(EdPesquisaConvenio));
    EdPesquisaConvenio->setInputMethodHints(Qt::ImhUppercaseOnly);
    // The scan bar's design; its search button hands the typed name on, as a scan bar's send button does.
    QPushButton* teclado =
        opcoes.teclado ? telaui::botao(nullptr, opcoes.teclado, {}, telaui::Cursor::Padrao) : nullptr;
    QPushButton* buscar = opcoes.buscar ? telaui::botao(nullptr, opcoes.buscar, {}, telaui::Cursor::Padrao) : nullptr;
    // Either button may be null here, when the screen gave no name for it, which is why both are
    // tested again before they are connected.
    QFrame* barra = TBarraLeitura::Nova(this, "RecPesquisaProdutos", EdPesquisaConvenio, {teclado, nullptr, buscar});
    // The keyboard's OK is the search key of the field.
    tela_.TecladoAoTocar(EdPesquisaConvenio, ttTexto, QStringLiteral("Pesquisa de Produtos"));
    if (teclado)
        toolkit::LigaGuardado(teclado, &QPushButton::clicked, this, [this] {
            AbrirTeclado(tela_.teclado, tela_.HostTeclado(), EdPesquisaConvenio, ttTexto,
                         QStringLiteral("Pesquisa de Produtos"), 0);
        });
    if (buscar) {
        buscar->setAccessibleName(QStringLiteral("Pesquisar"));
        buscar->setToolTip(QStringLiteral("Pesquisar"));
        toolkit::LigaGuardado(buscar, &QPushButton::clicked, this, &tela_, [this] { pesquisa(); });
    }
    v->addWidget(barra);

    LvBuscaProduto = new listas::TListaLinhas(nullptr, QStringLiteral("LvBuscaProduto"), 75);
    LvBuscaProduto->setDesenho(new TDesenhoProduto(LvBuscaProduto, opcoes.mostraCodigo));
    // The same option picks the painter's layout and the row's text, so the two agree: code 12
    // with description CAFE reads "12 CAFE" when the code is shown and "CAFE" when it is not.
    LvBuscaProduto->modelo().setTextos(opcoes.mostraCodigo ? &CodigoEDescricao : &SoDescricao);
    // aviso_ is still null when it is passed and is used right after, so this call is what sets
    // it; the label cannot be touched any earlier.
    v->addWidget(
        telaui::listaComAviso(this, LvBuscaProduto, aviso_, opcoes.aviso, QStringLiteral("Nenhum Produto Localizado")),
        1);
    aviso_->setProperty("aviso", true);
    aviso_->hide();

    // Whether voltar() has a listener is asked at each click, so a connection made after
    // construction counts. A screen that connects to it has to close the overlay itself, since
    // Fechar() is then not called. The "this->" is needed because the local button of the same
    // name hides the signal.
    toolkit::LigaGuardado(voltar, &QPushButton::clicked, this, &tela_, [this] {
        if (isSignalConnected(QMetaMethod::fromSignal(&TPesquisaProdutos::voltar)))
            emit this->voltar();
        else
            Fechar();
    });
    toolkit::LigaGuardado(EdPesquisaConvenio, &QLineEdit::returnPressed, this, &tela_, [this] { pesquisa(); });
    toolkit::LigaGuardado(LvBuscaProduto, &listas::TListaLinhas::tocado, this,
                          [this](int row, QPoint) { emit escolhido(LvBuscaProduto->modelo().linha(row)); });
    // The overlay is in no layout of `sobre`, so its size follows only through the filter
    // installed here.
    if (sobre_) {
        sobre_->installEventFilter(this);
        setGeometry(sobre_->rect());
    }
    // An explicit hide keeps the overlay out of sight when its parent is shown later; Qt would
    // otherwise show it along with the parent.
    hide();
}

void TPesquisaProdutos::Abrir()
{
    EdPesquisaConvenio->clear();
    Limpa();
    aviso_->hide();
    if (sobre_)
        setGeometry(sobre_->rect());
    show();
    // Puts the overlay above sibling widgets stacked over it since the last opening. The focus is
    // asked for last because a hidden widget cannot take it.
    raise();
    CustomSetFocus(EdPesquisaConvenio, false);
}

// The typed name and the rows stay as they are; the next Abrir() clears them.
void TPesquisaProdutos::Fechar()
{
    FecharTeclado(tela_.teclado);
    hide();
}

void TPesquisaProdutos::Limpa() { LvBuscaProduto->modelo().Limpa(); }

void TPesquisaProdutos::Mostra(std::vector<Linha> produtos)
{
    // Emptiness has to be read before the vector is moved into the model on the next line.
    telaui::mostraAviso(aviso_, produtos.empty());
    LvBuscaProduto->modelo().Preenche(std::move(produtos));
}

void TPesquisaProdutos::NaoLocalizado() { Mostra({}); }

// Runs for the search button and for Return alike. Blanks are trimmed before the length check, so
// they cannot pad out a short name: "  A " is judged as "A". A refused name emits nothing and
// leaves the field and the rows untouched.
void TPesquisaProdutos::pesquisa()
{
    const std::string nome = EdPesquisaConvenio->text().trimmed().toStdString();
    if (!NomeProdutoSuficiente(nome)) {
        tela_.Contexto().ToastFalha(QString::fromUtf8(kNomeProdutoCurto));
        return;
    }
    emit pesquisar(nome);
}

// Only watches: the resize still goes on to the widget under the overlay.
bool TPesquisaProdutos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sobre_ && event->type() == QEvent::Resize)
        setGeometry(sobre_->rect());
    return QFrame::eventFilter(watched, event);
}
