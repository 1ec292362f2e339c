/*
 * Turns scanned or typed text into one call of Enviar, and lets the operator find a product by
 * name instead. In the bar, edits of the field restart a one-shot timer; its expiry or the send
 * button empties the field and passes the trimmed code on with product 0. The search overlay
 * checks the typed name, runs the query through the screen's worker and fills its list from the
 * reply, and a tap passes the product code to Escolhido. Both classes leave the lookup itself to
 * callbacks that the screen assigns after construction, and both share the screen's on-screen
 * keyboard.
 */
#include "receiving/BarraCodBarras.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <memory>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/LeituraEntrada.h"
#include "shell/Temporizador.h"
#include "shell/FormWorker.h"
#include "shell/TFPrincipal.h"
#include "shell/TelaOperacao.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "shell/TelaUi.h"

using namespace receiving;

namespace {

using telaui::named;

QPushButton* botao(QWidget* parent, const char* name, const QString& text)
{
    auto* b = telaui::botao(parent, name, text, telaui::Cursor::Padrao);
    b->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
    return b;
}

class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the text through the reference and accepts whatever it is given, so it never blocks
    // a key: typing "café" leaves "CAFÉ" in the edit.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The rules select by object name, so renaming a control without changing its selector here makes
// it lose its look with no error.
const char* const kStyleBarra = R"(
QFrame#RecCodBarras QPushButton { background: #3C3C3C; color: white; border-radius: 8px; font-size: 18px; padding: 0; }
QFrame#RecCodBarras QPushButton#BtEnviarCodBarras { background: #14483B; }
)";

const char* const kStylePesquisa = R"(
#LayPesquisaProdutos { background: #F2F2F8; }
#LayPesquisaProdutos QFrame#RecTituloPesquisaProdutos { background: #14483B; border-radius: 10px; }
#LayPesquisaProdutos QFrame#RecTituloPesquisaProdutos QLabel { color: white; font-size: 16px; font-weight: bold; }
#LayPesquisaProdutos QPushButton#BtPesquisaProdutosVoltar { background: transparent; border: none; color: white;
              font-size: 30px; font-weight: bold; }
#LayPesquisaProdutos QLineEdit { background: white; border: 1px solid #708090; border-radius: 17px; font-size: 16px;
              min-height: 36px; padding: 0 10px; }
#LayPesquisaProdutos QListWidget { background: white; border: none; font-size: 15px; color: #3C3C3C; }
#LayPesquisaProdutos QListWidget::item { border-bottom: 1px solid #DDDDDD; padding-left: 8px; color: #3C3C3C; }
#LayPesquisaProdutos QListWidget::item:selected { background: white; color: #3C3C3C; }
#LayPesquisaProdutos QLabel#LbPesquisaProdutoNaoLocalizado { color: #708090; font-size: 13px; }
)";

}  // namespace

// The bar is a child of LayCodBarras and is deleted with it. Enviar and AbrePesquisa are still
// empty when this returns; the screen assigns them afterwards.
TBarraCodBarras::TBarraCodBarras(TTelaOperacao& tela, QWidget* LayCodBarras) : QObject(LayCodBarras), tela_(tela)
{
    auto* lay = new QHBoxLayout(LayCodBarras);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* rec = named(new QFrame(LayCodBarras), "RecCodBarras");
    rec->setStyleSheet(QString::fromLatin1(kStyleBarra));
    rec->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(rec);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    auto* teclado = botao(rec, "BtTecladoCodBarras", QStringLiteral("⌨"));
    row->addWidget(teclado);
    EdCodBarras = named(new QLineEdit(rec), "EdCodBarras");
    EdCodBarras->setPlaceholderText(QStringLiteral("Leitura de código de barras"));
    // The filter is what closes the on-screen keyboard when this edit loses the focus.
    EdCodBarras->installEventFilter(this);
    row->addWidget(EdCodBarras, 1);
    auto* enviar = botao(rec, "BtEnviarCodBarras", QStringLiteral("➤"));
    row->addWidget(enviar);
    auto* pesquisa = botao(rec, "BtPesquisaProdCodBarras", QStringLiteral("⌕"));
    row->addWidget(pesquisa);
    BtCameraCodBarras = botao(rec, "BtCameraCodBarras", QStringLiteral("📷"));
    BtCameraCodBarras->hide();
    row->addWidget(BtCameraCodBarras);
    BtCameraCodBarrasFinalizar = botao(rec, "BtCameraCodBarrasFinalizar", QStringLiteral("📷"));
    BtCameraCodBarrasFinalizar->hide();
    row->addWidget(BtCameraCodBarrasFinalizar);
    lay->addWidget(rec);

    TimerCodBarras = telaui::timerUnico(&tela_, "TimerCodBarras", telaui::kAtrasoDaLeitura,
                                        [this] { ProcessaCodigoBarras(EdCodBarras->text().trimmed()); });
    // Typing and Enter take the same path: Enter does not send at once but restarts the wait, so a
    // scanner that ends its code with Enter still causes a single send.
    connect(EdCodBarras, &QLineEdit::textChanged, this, [this] { EdCodBarrasValidate(); });
    connect(EdCodBarras, &QLineEdit::returnPressed, this, [this] { EdCodBarrasValidate(); });
    connect(teclado, &QPushButton::clicked, this, [this] {
        AbrirTeclado(tela_.teclado, tela_.HostTeclado(), EdCodBarras, ttInteger,
                     QStringLiteral("Busca de Pedidos e Ordem de Carga"), 0);
    });
    // Sends without the wait and without the keyboard check. A timer still running from the typing
    // then finds an empty field, and ProcessaCodigoBarras drops the blank code, so the code does
    // not go twice.
    connect(enviar, &QPushButton::clicked, this,
            [this] { RunGuarded(&tela_, [this] { ProcessaCodigoBarras(EdCodBarras->text().trimmed()); }); });
    connect(pesquisa, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a tap before the screen has assigned the
        // callback does nothing.
        if (AbrePesquisa)
            AbrePesquisa();
    });
}

void TBarraCodBarras::MostraCameras(bool modoCelular)
{
    BtCameraCodBarras->setVisible(modoCelular);
    BtCameraCodBarrasFinalizar->hide();
}

void TBarraCodBarras::EdCodBarrasValidate()
{
    // Three cases start no wait: the bar is changing the field itself, the on-screen keyboard is
    // up and the code may be half typed, or there is nothing but blanks to send.
    if (atualizando_ || tela_.TecladoVisivel() || EdCodBarras->text().trimmed().isEmpty())
        return;
    // Each change begins the whole wait again, so a code that arrives character by character goes
    // out in one piece: with the last character at 100 ms, the 450 ms wait ends at 550 ms.
    TimerCodBarras->stop();
    TimerCodBarras->start();
}

void TBarraCodBarras::ProcessaCodigoBarras(const QString& ACodigo)
{
    // clear() emits textChanged before it returns; the flag keeps EdCodBarrasValidate from
    // treating that as input. The callers pass a trimmed copy of the text, so clearing the edit
    // does not touch ACodigo.
    atualizando_ = true;
    EdCodBarras->clear();
    atualizando_ = false;
    const QString codigo = ACodigo.trimmed();
    // The field is already empty here, so the next read starts clean even if Enviar raises an
    // error. Product 0 marks a lookup by code.
    if (!codigo.isEmpty() && Enviar)
        Enviar(codigo.toStdString(), 0);
}

void TBarraCodBarras::Para() const
{
    // Drops a pending send only: the text stays in the edit, and the next change or Enter starts
    // the wait again.
    TimerCodBarras->stop();
}

bool TBarraCodBarras::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdCodBarras && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // When another window becomes active or a popup opens, the operator has not left the
        // field, so the keyboard stays. Other focus losses close it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(tela_.teclado);
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------

TPesquisaProdutos::TPesquisaProdutos(TTelaOperacao& tela, QWidget* pagina, IniciaWorker inicia)
    : QFrame(pagina), tela_(tela), inicia_(std::move(inicia))
{
    // The style sheet above selects by this name, so it has to be set for the overlay's rules to
    // apply.
    setObjectName(QStringLiteral("LayPesquisaProdutos"));
    setStyleSheet(QString::fromLatin1(kStylePesquisa));
    setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto* titulo = named(new QFrame(this), "RecTituloPesquisaProdutos");
    titulo->setMinimumHeight(56);
    auto* th = new QHBoxLayout(titulo);
    th->setContentsMargins(6, 2, 6, 2);
    auto* voltar = named(new QPushButton(QStringLiteral("‹"), titulo), "BtPesquisaProdutosVoltar");
    voltar->setFocusPolicy(Qt::NoFocus);
    voltar->setFixedSize(48, 48);
    th->addWidget(voltar);
    auto* texto = new QLabel(QStringLiteral("PESQUISA DE PRODUTOS"), titulo);
    texto->setAlignment(Qt::AlignCenter);
    th->addWidget(texto, 1);
    // As wide as the back button on the other side, which keeps the title centred in the bar.
    auto* blank = new QWidget(titulo);
    blank->setFixedSize(48, 48);
    th->addWidget(blank);
    v->addWidget(titulo);
    EdPesquisaConvenio = named(new QLineEdit(this), "EdPesquisaConvenio");
    EdPesquisaConvenio->setPlaceholderText(QStringLiteral(" Pesquisa de Produtos"));
    EdPesquisaConvenio->setValidator(new Maiusculas(EdPesquisaConvenio));
    EdPesquisaConvenio->installEventFilter(this);
    v->addWidget(EdPesquisaConvenio);
    LvBuscaProduto = named(new QListWidget(this), "LvBuscaProduto");
    LvBuscaProduto->setWordWrap(true);
    // A tapped product stays drawn as it was: the list keeps no selection (nor the focus).
    LvBuscaProduto->setSelectionMode(QAbstractItemView::NoSelection);
    LvBuscaProduto->setFocusPolicy(Qt::NoFocus);
    v->addWidget(LvBuscaProduto, 1);
    // The label is a child of the list and sits in no layout, so its geometry is set by hand
    // whenever it is shown.
    LbPesquisaProdutoNaoLocalizado =
        named(new QLabel(QStringLiteral("Nenhum Produto Localizado"), LvBuscaProduto), "LbPesquisaProdutoNaoLocalizado");
    LbPesquisaProdutoNaoLocalizado->setAlignment(Qt::AlignCenter);
    // The label covers the whole list; taps and drags on it go through to what lies beneath.
    LbPesquisaProdutoNaoLocalizado->setAttribute(Qt::WA_TransparentForMouseEvents);
    LbPesquisaProdutoNaoLocalizado->hide();
    // The overlay is not in the page's layout either. Watching the page's resize events is what
    // keeps it covering the page.
    pagina->installEventFilter(this);
    setGeometry(pagina->rect());
    hide();

    connect(voltar, &QPushButton::clicked, this, [this] { Fechar(); });
    connect(LvBuscaProduto, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        RunGuarded(&tela_, [this, item] {
            // The row carries its whole record as text, written by ListaBuscaProdutos, so no
            // separate vector has to be kept in step with the list's rows.
            const Linha produto = Linha::parse(item->data(Qt::UserRole).toString().toStdString(), nullptr, false);
            if (Escolhido)
                Escolhido(CodprodDaBusca(produto));
        });
    });
}

void TPesquisaProdutos::Abrir()
{
    // The overlay is reused, so the previous search is wiped first. raise() follows show() to put
    // it above siblings on the page that were added or raised since.
    EdPesquisaConvenio->clear();
    LvBuscaProduto->clear();
    LbPesquisaProdutoNaoLocalizado->hide();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    CustomSetFocus(EdPesquisaConvenio, false);
}

void TPesquisaProdutos::Fechar()
{
    // The keyboard belongs to the screen, not to this overlay, so hiding the overlay alone would
    // leave it open.
    FecharTeclado(tela_.teclado);
    hide();
}

bool TPesquisaProdutos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == LvBuscaProduto && event->type() == QEvent::Resize)
        LbPesquisaProdutoNaoLocalizado->setGeometry(LvBuscaProduto->rect());
    // The search starts when Enter is released, and the event is consumed there. Other keys pass
    // on to the edit as usual.
    if (watched == EdPesquisaConvenio && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded(&tela_, [this] { Pesquisar(); });
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TPesquisaProdutos::Pesquisar()
{
    // The text is read before the worker starts, so the worker's body works on its own copy and
    // touches no widget.
    const std::string texto = EdPesquisaConvenio->text().trimmed().toStdString();
    if (!NomeProdutoSuficiente(texto)) {
        tela_.Contexto().ToastFalha(QString::fromUtf8(kNomeProdutoCurto));
        return;
    }
    LvBuscaProduto->clear();
    // Worker body and continuation share this reply; the shared pointer keeps it alive after this
    // method has returned. The body fills it, and the continuation reads it once the body is done.
    auto reply = std::make_shared<Linha>();
    inicia_(
        [reply, texto](TTrabalho& t) { *reply = PesquisaProdutos(t.ClienteSemTeste(), t.DMConn(), texto); },
        [this, reply] { ListaBuscaProdutos(*reply); }, {});
}

void TPesquisaProdutos::ListaBuscaProdutos(const Linha& reply)
{
    std::vector<Linha> produtos;
    // A reply that cannot be turned into products shows the "nothing found" label over the list
    // that Pesquisar has already emptied. The error is raised again so that the caller still gets
    // its message.
    try {
        produtos = receiving::ListaBuscaProdutos(reply);
    } catch (...) {
        LbPesquisaProdutoNaoLocalizado->setGeometry(LvBuscaProduto->rect());
        LbPesquisaProdutoNaoLocalizado->show();
        LbPesquisaProdutoNaoLocalizado->raise();
        throw;
    }
    LbPesquisaProdutoNaoLocalizado->hide();
    // Repainting is held back until all rows are in, so a long result is drawn once rather than
    // row by row.
    LvBuscaProduto->setUpdatesEnabled(false);
    for (const Linha& p : produtos) {
        // Passing the list as parent also appends the item to it and gives the list its ownership;
        // no addItem call is needed.
        auto* item = new QListWidgetItem(QString::fromStdString(TextoDaLinha(p, "DESCRPROD")), LvBuscaProduto);
        item->setData(Qt::UserRole, QString::fromStdString(p.dump()));
        item->setData(Qt::UserRole + 1, QStringLiteral("LvBuscaProdutoDESCRPROD"));
        item->setSizeHint(QSize(0, 75));
    }
    LvBuscaProduto->setUpdatesEnabled(true);
    LvBuscaProduto->raise();
}
