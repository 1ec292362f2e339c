#include "putaway/TFrmArmazenagem.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/addressing/PalletEnderecos.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "core/session/LoginValues.h"
#include "platform/AppError.h"
#include "shell/MenuScreens.h"
#include "shell/TFPrincipal.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Widgets.h"

using namespace armazenagem;

namespace {

constexpr QRgb kVerde = 0xFF14483B;

// The values of the last pallet QR label read, one set for the whole program.
TQrCodeBipado GQrCodeBipado;

// The put-away screen now open, if any: the menu opens one at a time, so that there is never a second
// screen, hidden behind the first, refreshing the tasks with timers of its own.
QPointer<TFrmArmazenagem> gFrmArmazenagem;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string s(const QString& text)
{
    return text.toStdString();
}

using telaui::named;

QLabel* rotulo(QWidget* parent, const QString& text, int px, bool bold, QRgb colour, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromUtf8(name));
    l->setFont(toolkit::pixelFont(px, bold));
    toolkit::setTextColour(l, colour);
    l->setWordWrap(true);
    return l;
}

QPushButton* botao(QWidget* parent, const QString& text, const char* name, int w = 48, int h = 44)
{
    auto* b = named(new QPushButton(text, parent), name);
    if (w > 0)
        b->setFixedSize(w, h);
    else
        b->setFixedHeight(h);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* campo(QWidget* parent, const QString& prompt, const char* name, bool readOnly)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setPlaceholderText(prompt);
    e->setReadOnly(readOnly);
    e->setMinimumHeight(40);
    e->setFont(toolkit::pixelFont(18));
    return e;
}

// A panel drawn by its own style sheet (a plain QWidget: the form's panel style is for plain frames).
QWidget* painel(QWidget* parent, const char* name)
{
    auto* w = named(new QWidget(parent), name);
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

QWidget* cabecalho(QWidget* parent, const QString& title, QPushButton* left, QPushButton* right)
{
    auto* header = painel(parent, "Cabecalho");
    header->setStyleSheet(QStringLiteral("#Cabecalho { background: #14483B; } QPushButton { color: white; "
                                         "background: transparent; border: none; font-size: 26px; font-weight: bold; } #Button3 { font-size: 17px; }"));
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(4, 2, 4, 2);
    left->setParent(header);
    h->addWidget(left);
    auto* t = rotulo(header, title, 22, true, 0xFFFFFFFF);
    t->setAlignment(Qt::AlignCenter);
    h->addWidget(t, 1);
    if (right) {
        right->setParent(header);
        h->addWidget(right);
    } else {
        h->addSpacing(left->width());
    }
    return header;
}

QLabel* faixa(QWidget* parent, const QString& text)
{
    auto* l = rotulo(parent, text, 15, true, 0xFFFFFFFF);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(26);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, toolkit::argb(0xFF3C3C3C));
    l->setPalette(p);
    return l;
}

void setTag(QObject* o, const Linha& row)
{
    o->setProperty("TagString", q(row.dump()));
}

Linha tagOf(const QObject* o)
{
    const Linha row = Linha::parse(s(o->property("TagString").toString()), nullptr, false);
    return row.is_object() ? row : Linha::object();
}

bool ativo(const QTimer* t)
{
    return t->isActive();
}

}  // namespace

TFrmArmazenagem::TFrmArmazenagem(TFPrincipal& principal)
    : TTelaOperacao(principal, Vida::Libera, QStringLiteral("FrmArmazenagem"), FalhaWorker::Validacao)
{
    separadores_ = Separadores{};  // Brazilian Portuguese whatever the system's locale
    setStyleSheet(QStringLiteral("#FrmArmazenagem { background: white; }"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    tbcArmazenagem = named(new QStackedWidget(this), "tbcArmazenagem");
    v->addWidget(tbcArmazenagem);
    tbProdutos = named(new QWidget, "tbProdutos");
    TbEnderecamentoXProduto = named(new QWidget, "TbEnderecamentoXProduto");
    tbcArmazenagem->addWidget(tbProdutos);
    tbcArmazenagem->addWidget(TbEnderecamentoXProduto);
    BuildProdutos(tbProdutos);
    BuildEnderecos(TbEnderecamentoXProduto);
    connect(tbcArmazenagem, &QStackedWidget::currentChanged, this, [this] { FecharTeclado(teclado); });

    const auto timer = [this](const char* name, int ms, void (TFrmArmazenagem::*slot)()) {
        auto* t = named(new QTimer(this), name);
        t->setInterval(ms);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, [this, slot] { RunGuarded(this, [this, slot] { (this->*slot)(); }); });
        return t;
    };
    TimerCodBarras = timer("TimerCodBarras", 450, &TFrmArmazenagem::TimerCodBarrasTimer);
    TimerEndereco = timer("TimerEndereco", 450, &TFrmArmazenagem::TimerEnderecoTimer);
    TimerConfirmarLote = timer("TimerConfirmarLote", 450, &TFrmArmazenagem::BeforeConfirmarLote);
    TimerTarefas = timer("TimerTarefas", 10000, &TFrmArmazenagem::TimerTarefasTimer);
}

TFrmArmazenagem::~TFrmArmazenagem() = default;

void TFrmArmazenagem::BuildProdutos(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* main = named(new QWidget(page), "LayProdutos");
    grid->addWidget(main, 0, 0);
    auto* v = new QVBoxLayout(main);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    BtVoltarTarefas = botao(main, QStringLiteral("‹"), "BtVoltarTarefas");
    BtCargaParcial = botao(main, QStringLiteral("↻"), "BtCargaParcial");
    v->addWidget(cabecalho(main, QStringLiteral("ENDEREÇAMENTO"), BtVoltarTarefas, BtCargaParcial));

    auto* bar = new QWidget(main);
    auto* b = new QHBoxLayout(bar);
    b->setContentsMargins(8, 4, 8, 4);
    BtTecladoCodBarras = botao(bar, QStringLiteral("⌨"), "BtTecladoCodBarras");
    EdCodBarras = campo(bar, QStringLiteral(" Código de barras"), "EdCodBarras", false);
    BtEnviarCodBarras = botao(bar, QStringLiteral("➜"), "BtEnviarCodBarras");
    b->addWidget(BtTecladoCodBarras);
    b->addWidget(EdCodBarras, 1);
    b->addWidget(BtEnviarCodBarras);
    v->addWidget(bar);

    Rectarefas = painel(main, "Rectarefas");
    Rectarefas->setStyleSheet(QStringLiteral("#Rectarefas { background: #14483B; border-radius: 8px; }"));
    auto* t = new QVBoxLayout(Rectarefas);
    t->setContentsMargins(10, 6, 10, 8);
    auto* tituloTarefas = rotulo(Rectarefas, QStringLiteral("TAREFAS PENDENTES"), 14, true, 0xFFFFD966);
    tituloTarefas->setAlignment(Qt::AlignCenter);
    t->addWidget(tituloTarefas);
    auto* linha = new QHBoxLayout;
    LbIdeProduto = rotulo(Rectarefas, QStringLiteral("IDE PRODUTO"), 18, true, 0xFFFFFFFF, "LbIdeProduto");
    LbQtdPallet = rotulo(Rectarefas, QStringLiteral("0"), 21, true, 0xFFFFFFFF, "LbQtdPallet");
    LbQtdPallet->setWordWrap(false);
    linha->addWidget(LbIdeProduto, 1);
    linha->addWidget(LbQtdPallet);
    t->addLayout(linha);
    LbLocalizacaoProdutoPallet =
        rotulo(Rectarefas, QStringLiteral("LOCALIZAÇAO ATUAL DO PALETE"), 16, false, 0xFFFFFFFF, "LbLocalizacaoProdutoPallet");
    t->addWidget(LbLocalizacaoProdutoPallet);
    auto* tarefasMargem = new QHBoxLayout;
    tarefasMargem->setContentsMargins(8, 0, 8, 0);
    tarefasMargem->addWidget(Rectarefas);
    v->addLayout(tarefasMargem);
    Rectarefas->hide();

    v->addWidget(faixa(main, QStringLiteral("TAREFAS EXECUTADAS")));
    LvProdutDia = named(new QListWidget(main), "LvProdutDia");
    LvProdutDia->setSelectionMode(QAbstractItemView::NoSelection);
    LvProdutDia->setFocusPolicy(Qt::NoFocus);
    LvProdutDia->setAlternatingRowColors(true);
    LvProdutDia->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    LvProdutDia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LvProdutDia->setMinimumHeight(80);
    v->addWidget(LvProdutDia, 1);

    BuildCompoeLote(page);
    grid->addWidget(LayCompoeLote, 0, 0);
    LayCompoeLote->hide();
    // The storage address is read into the open panel.
    RegistraLeitura(LayCompoeLote, EdEnderecamento);

    connect(BtVoltarTarefas, &QPushButton::clicked, this, [this] { Fechar(); });
    connect(BtCargaParcial, &QPushButton::clicked, this, [this] {
        if (Ocupada())
            return;
        ReiniciaTarefas();
        CriaListaProdutividade();
    });
    connect(BtTecladoCodBarras, &QPushButton::clicked, this, [this] {
        AbrirTeclado(teclado, HostTeclado(), EdCodBarras, ttInteger, QStringLiteral("Código de barras"), 0);
    });
    connect(EdCodBarras, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { EdCodBarrasValidate(); }); });
    RegistraLeitura(tbProdutos, EdCodBarras);
    connect(BtEnviarCodBarras, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            // A refresh of the tasks running: the text waits in the barcode timer until it has ended.
            if (Worker().running() && SegundoPlano()) {
                TimerCodBarras->start();
                return;
            }
            ProcessaCodigoBarras(EdCodBarras->text().trimmed());
        });
    });
}

void TFrmArmazenagem::BuildCompoeLote(QWidget* page)
{
    LayCompoeLote = painel(page, "LayCompoeLote");
    LayCompoeLote->setStyleSheet(QStringLiteral("#LayCompoeLote { background: white; }"));
    auto* v = new QVBoxLayout(LayCompoeLote);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    BtCompoeloteVoltar = botao(LayCompoeLote, QStringLiteral("‹"), "BtCompoeloteVoltar");
    auto* header = cabecalho(LayCompoeLote, QString(), BtCompoeloteVoltar, nullptr);
    LbIDPallet = header->findChildren<QLabel*>().first();
    LbIDPallet->setObjectName(QStringLiteral("LbIDPallet"));
    LbIDPallet->setText(QStringLiteral("INFORMAÇÕES"));
    v->addWidget(header);

    auto* ListBox1 = named(new QScrollArea(LayCompoeLote), "ListBox1");
    ListBox1->setWidgetResizable(true);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    auto* r = new QVBoxLayout(rows);
    r->setContentsMargins(10, 8, 10, 8);
    r->setSpacing(8);
    ListBox1->setWidget(rows);
    v->addWidget(ListBox1, 1);

    const auto item = [&](const char* name) {
        auto* w = named(new QWidget(rows), name);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        r->addWidget(w);
        return w;
    };
    auto* atual = item("ListBoxItemEnderecoAtual");
    LBEnderecoAtual = rotulo(atual, QString(), 16, true, 0xFFB22222, "LBEnderecoAtual");
    atual->layout()->addWidget(LBEnderecoAtual);
    auto* produto = item("ListBoxItemProduto");
    EdProduto = campo(produto, QStringLiteral("Descrição do produto"), "EdProduto", true);
    produto->layout()->addWidget(EdProduto);
    ListBoxItemControle = item("ListBoxItemControle");
    EdControle = campo(ListBoxItemControle, QStringLiteral("Controle"), "EdControle", true);
    ListBoxItemControle->layout()->addWidget(EdControle);
    ListBoxItemParceiro = item("ListBoxItemParceiro");
    EdParceiro = campo(ListBoxItemParceiro, QStringLiteral("Descrição do Parceiro"), "EdParceiro", true);
    ListBoxItemParceiro->layout()->addWidget(EdParceiro);

    auto* qtde = item("ListBoxItemQtde");
    RecPedidoxItem = painel(qtde, "RecPedidoxItem");
    RecPedidoxItem->setStyleSheet(QStringLiteral("#RecPedidoxItem { background: #E8F0EE; border-radius: 6px; }"));
    auto* rp = new QHBoxLayout(RecPedidoxItem);
    rp->setContentsMargins(8, 4, 8, 4);
    rp->addWidget(rotulo(RecPedidoxItem, QStringLiteral("Pedido / Item:"), 15, false, 0xFF3C3C3C));
    LbPedidoxItem = rotulo(RecPedidoxItem, QString(), 16, true, kVerde, "LbPedidoxItem");
    rp->addWidget(LbPedidoxItem, 1);
    qtde->layout()->addWidget(RecPedidoxItem);
    auto* linhaQtde = new QHBoxLayout;
    linhaQtde->addWidget(rotulo(qtde, QStringLiteral("Qtde."), 16, true, 0xFF3C3C3C));
    EdQtde = campo(qtde, QStringLiteral("1"), "EdQtde", false);
    CampoDeQuantidade(EdQtde);
    TecladoAoTocar(EdQtde, ttInteger, QStringLiteral("Quantidade"));
    EdQtde->setFixedWidth(110);
    EdUnidade = campo(qtde, QStringLiteral("Unidade"), "EdUnidade", true);
    linhaQtde->addWidget(EdQtde);
    linhaQtde->addWidget(EdUnidade, 1);
    static_cast<QVBoxLayout*>(qtde->layout())->addLayout(linhaQtde);
    QtdTotal = rotulo(qtde, QString(), 15, false, 0xFF3C3C3C, "QtdTotal");
    qtde->layout()->addWidget(QtdTotal);

    ListBoxItemEnderecamento = item("ListBoxItemEnderecamento");
    auto* linhaEnd = new QHBoxLayout;
    EdEnderecamento = campo(ListBoxItemEnderecamento, QStringLiteral("ENDEREÇO"), "EdEnderecamento", false);
    EdEnderecamento->setFont(toolkit::pixelFont(20, true));
    TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    BtBuscarEnderecos = botao(ListBoxItemEnderecamento, QStringLiteral("☰"), "BtBuscarEndereços");
    linhaEnd->addWidget(EdEnderecamento, 1);
    linhaEnd->addWidget(BtBuscarEnderecos);
    static_cast<QVBoxLayout*>(ListBoxItemEnderecamento->layout())->addLayout(linhaEnd);
    LbEnderecamentoDescrResumida = rotulo(ListBoxItemEnderecamento, QStringLiteral("DESCRIÇÃO DO ENDEREÇO"), 17, true,
                                          kVerde, "LbEnderecamentoDescrResumida");
    ListBoxItemEnderecamento->layout()->addWidget(LbEnderecamentoDescrResumida);

    auto* confirmar = item("ListBoxItem3");
    BtConfirmarLote = botao(confirmar, QStringLiteral("CONFIRMAR"), "BtConfirmarLote", 0, 56);
    BtConfirmarLote->setStyleSheet(QStringLiteral("QPushButton { background: #14483B; color: white; font-size: 20px; "
                                                  "font-weight: bold; border-radius: 8px; }"));
    confirmar->layout()->addWidget(BtConfirmarLote);
    r->addStretch(1);

    connect(BtCompoeloteVoltar, &QPushButton::clicked, this, [this] {
        if (Worker().running())
            return;
        FechaComposicaoLote();
        CriaListaProdutividade();
    });
    connect(EdEnderecamento, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { EdEnderecamentoValidate(); }); });
    connect(EdEnderecamento, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Upper case, as the addresses are written, however the text arrives.
        if (text != text.toUpper()) {
            const int pos = EdEnderecamento->cursorPosition();
            EdEnderecamento->setText(text.toUpper());
            EdEnderecamento->setCursorPosition(pos);
        }
    });
    connect(BtConfirmarLote, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtConfirmarLoteClick(); }); });
    connect(BtBuscarEnderecos, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            if (leitura_)
                ListaEnderecos(leitura_->Nunota, leitura_->CodParcNumero(), leitura_->IdPallet, {});
        });
    });
}

void TFrmArmazenagem::BuildEnderecos(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    BtVoltarProdxEnd = botao(page, QStringLiteral("‹"), "BtVoltarProdxEnd");
    Button3 = botao(page, QStringLiteral("Listar todos"), "Button3", 140, 44);
    v->addWidget(cabecalho(page, QStringLiteral("ENDEREÇOS"), BtVoltarProdxEnd, Button3));

    auto* legenda = new QHBoxLayout;
    legenda->setContentsMargins(10, 0, 10, 0);
    const auto indicador = [&](const QString& text, const char* colour) {
        auto* dot = new QLabel(page);
        dot->setFixedSize(16, 16);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(QString::fromLatin1(colour)));
        legenda->addWidget(dot);
        legenda->addWidget(rotulo(page, text, 14, false, 0xFF3C3C3C));
        legenda->addSpacing(16);
    };
    indicador(QStringLiteral("Mesmo Pedido"), "#1E64C8");
    indicador(QStringLiteral("Mesmo Cliente"), "#008000");
    legenda->addStretch(1);
    v->addLayout(legenda);
    LbEndxProdDescrProd = rotulo(page, QStringLiteral("NOME DO PRODUTO"), 17, true, kVerde, "LbEndxProdDescrProd");
    LbEndxProdDescrProd->setContentsMargins(10, 0, 10, 0);
    v->addWidget(LbEndxProdDescrProd);

    const auto linhaBotoes = [&](const char* layName, const char* listName, QPushButton*& prior, QPushButton*& next,
                                 const char* priorName, const char* nextName, QScrollArea*& area) {
        auto* lay = named(new QWidget(page), layName);
        auto* h = new QHBoxLayout(lay);
        h->setContentsMargins(4, 0, 4, 0);
        prior = botao(lay, QStringLiteral("‹"), priorName, 36, 48);
        next = botao(lay, QStringLiteral("›"), nextName, 36, 48);
        area = named(new QScrollArea(lay), listName);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setFixedHeight(52);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addStretch(1);
        area->setWidget(content);
        h->addWidget(prior);
        h->addWidget(area, 1);
        h->addWidget(next);
        v->addWidget(lay);
        lay->hide();
        QScrollArea* a = area;
        QPushButton* p = prior;
        QPushButton* n = next;
        connect(prior, &QPushButton::clicked, this, [a] { a->horizontalScrollBar()->setValue(a->horizontalScrollBar()->value() - 300); });
        connect(next, &QPushButton::clicked, this, [a] { a->horizontalScrollBar()->setValue(a->horizontalScrollBar()->value() + 300); });
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, a, p, n] { AtualizaSetas(a, p, n); });
        connect(area->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this, a, p, n] { AtualizaSetas(a, p, n); });
        return lay;
    };
    LayListaArmazem = linhaBotoes("LayListaArmazem", "ListBoxARMAZEM", BtPriorArmazem, BtNextArmazem, "BtPriorArmazem",
                                  "BtNextArmazem", ListBoxARMAZEM);
    LayListaRua = linhaBotoes("LayListaRua", "ListBoxRUA", LayPriorRua, LayNextRua, "LayPriorRua", "LayNextRua", ListBoxRUA);

    auto* holder = new QWidget(page);
    auto* g = new QGridLayout(holder);
    g->setContentsMargins(0, 0, 0, 0);
    LbNenhumEndereco = rotulo(holder, QStringLiteral("Nenhum Endereço Disponível"), 18, true, 0xFF7F7F7F, "LbNenhumEndereco");
    LbNenhumEndereco->setAlignment(Qt::AlignCenter);
    lvEnderecos = named(new QListWidget(holder), "lvEnderecos");
    lvEnderecos->setSelectionMode(QAbstractItemView::NoSelection);
    lvEnderecos->setFocusPolicy(Qt::NoFocus);
    lvEnderecos->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lvEnderecos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->addWidget(LbNenhumEndereco, 0, 0);
    g->addWidget(lvEnderecos, 0, 0);
    v->addWidget(holder, 1);

    connect(BtVoltarProdxEnd, &QPushButton::clicked, this, [this] { BtVoltarProdxEndClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ListaArmazem(); }); });
    connect(lvEnderecos, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        RunGuarded(this, [this, item] {
            const TLinhaEndereco linha = LinhaEndereco(Linha::parse(s(item->data(Qt::UserRole).toString())));
            if (!linha.Grupo)
                SelecionaEndereco(q(linha.CodBarras));
        });
    });
}

// --- opening, showing, keys ------------------------------------------------------------------------

void TFrmArmazenagem::AbrirArmazenagem()
{
    FAguarde.Hide();
    tbcArmazenagem->setCurrentWidget(tbProdutos);
    LayCompoeLote->hide();
    {
        const QSignalBlocker block(EdCodBarras);
        EdCodBarras->clear();
    }
    EdEnderecamento->clear();
    BtTecladoCodBarras->show();
    Rectarefas->hide();
    Abrir();
    Foco(EdCodBarras);
}

void TFrmArmazenagem::FormShow()
{
    AplicaEstiloForm(this, QStringLiteral("PanelBlue"));
    MarcaSegundoPlano(false);
    OcultarTeclado();
    ReiniciaTarefas();
    CriaListaProdutividade();
}

void TFrmArmazenagem::FormClose()
{
    if (gFrmArmazenagem == this)
        gFrmArmazenagem = nullptr;
    TimerCodBarras->stop();
    TimerTarefas->stop();
    TimerEndereco->stop();
    TimerConfirmarLote->stop();
}

void TFrmArmazenagem::keyReleaseEvent(QKeyEvent* event)
{
    const bool produtos = tbcArmazenagem->currentWidget() == tbProdutos;
    if (event->key() == Qt::Key_Back) {
        if (!produtos)
            BtVoltarProdxEnd->click();
        else if (LayCompoeLote->isVisible())
            BtCompoeloteVoltar->click();
        else
            BtVoltarTarefas->click();
        event->accept();
        return;
    }
    if (event->key() == 0 && event->text().isEmpty() && produtos && !LayCompoeLote->isVisible())
        Foco(EdCodBarras);
    TTelaOperacao::keyReleaseEvent(event);
}

// --- workers -----------------------------------------------------------------------------------------

bool TFrmArmazenagem::Inicia(const QString& aguarde, std::function<void(TTrabalho&)> body,
                             std::function<void()> terminate, std::function<void()> finally,
                             std::function<void()> except)
{
    if (!Executa(std::move(body), std::move(terminate),
                 [this, finally = std::move(finally)] {
                     if (finally)
                         finally();
                     MarcaAtualizando(false);
                     MarcaSegundoPlano(false);
                 },
                 false, aguarde))
        return false;
    Worker().ProcExcept = std::move(except);
    return true;
}

void TFrmArmazenagem::ComCliente(TTrabalho& t, const std::function<void(TConnWS&)>& f)
{
    f(t.Cliente());
}

bool TFrmArmazenagem::CaixaVisivel() const
{
    return (caixa_ && caixa_->FVisible()) || const_cast<TFrmArmazenagem*>(this)->Worker().caixaValidacao();
}

void TFrmArmazenagem::MostraCaixa(const QString& header, const QString& body, const QString& caption,
                                  std::function<void()> action)
{
    caixa_ = std::make_unique<TKelmShowMessage>();
    caixa_->KelmShowmsg(window(), header, body, {caption == QStringLiteral("FECHAR") ? mbCancel : mbOk}, {caption},
                        {std::move(action)});
}

void TFrmArmazenagem::Foco(QWidget* w)
{
    if (w && w->isVisible())
        CustomSetFocus(w, false);
}

// --- scan ---------------------------------------------------------------------------------------------

void TFrmArmazenagem::EdCodBarrasValidate()
{
    if (TecladoVisivel() || ativo(TimerCodBarras) || ativo(TimerEndereco) || atualizandoCodBarras_ ||
        EdCodBarras->text().trimmed().isEmpty() || !EdCodBarras->isEnabled() ||
        tbcArmazenagem->currentWidget() != tbProdutos)
        return;
    if (Atualizando()) {
        const QSignalBlocker block(EdCodBarras);
        EdCodBarras->clear();
        return;
    }
    EdCodBarras->clearFocus();
    TimerCodBarras->start();
}

void TFrmArmazenagem::TimerCodBarrasTimer()
{
    TimerCodBarras->stop();
    const QString text = EdCodBarras->text().trimmed();
    if (text.isEmpty())
        return;
    // The idle task refresh holds the worker: the scan waits for it.
    if (SegundoPlano() || (Worker().running() && !Atualizando())) {
        TimerCodBarras->start();
        return;
    }
    ProcessaCodigoBarras(text);
}

void TFrmArmazenagem::ProcessaCodigoBarras(const QString& text)
{
    {
        atualizandoCodBarras_ = true;
        EdCodBarras->clear();
        atualizandoCodBarras_ = false;
    }
    std::string code;
    try {
        code = CodigoDaLeitura(s(text), GQrCodeBipado);
    } catch (const std::exception& e) {
        TocaSom(Contexto().Som(), TTipoSireneKelm::qUnsuccess);
        ShowPlainMessage(this, ExceptionText(std::current_exception()));
        return;
    }
    EnviarCodBarras(code);
}

void TFrmArmazenagem::EnviarCodBarras(const std::string& code)
{
    if (Atualizando())
        return;
    TDMConn& db = DMConn();
    Inicia(
        QStringLiteral("Aguarde..."),
        [this, &db, code](TTrabalho& t) {
            MarcaAtualizando(true);
            ComCliente(t, [&](TConnWS& client) { BuscaEtiqueta(db, client, code); });
        },
        [this] {
            try {
                CompoeLote();
            } catch (const std::exception& e) {
                MostraCaixa(QStringLiteral("VALIDAÇÃO"), ExceptionText(std::current_exception()).toUpper(), QStringLiteral("FECHAR"),
                            [this] { PassoFoco(); });
            }
        },
        [this] { PassoFoco(); },
        [this] {
            EdCodBarras->clear();
            Foco(EdCodBarras);
        });
}

void TFrmArmazenagem::PassoFoco()
{
    if (!CaixaVisivel())
        Foco(LayCompoeLote->isVisible() ? EdEnderecamento : EdCodBarras);
    if (teclado)
        teclado->Close();
}

void TFrmArmazenagem::LimpaComposicaoLote()
{
    for (QLineEdit* e : {EdProduto, EdParceiro, EdControle, EdQtde, EdUnidade, EdEnderecamento}) {
        e->clear();
        e->setProperty("TagString", QString());
    }
    for (QLabel* l : {QtdTotal, LbEnderecamentoDescrResumida, LBEnderecoAtual, LbPedidoxItem}) {
        l->clear();
        l->setProperty("TagString", QString());
    }
    EdEnderecamento->setPlaceholderText(QStringLiteral("ENDEREÇO"));
    enderecoEncontrado_.reset();
}

void TFrmArmazenagem::CompoeLote()
{
    TLeituraArmazenagem l = armazenagem::CompoeLote(DMConn(), GCodEmpPreferencial, separadores_);
    LimpaComposicaoLote();
    setTag(EdProduto, l.LinhaProduto);
    EdProduto->setText(q(l.DescrProd));
    ListBoxItemParceiro->setVisible(l.MostraParceiro);
    if (l.MostraParceiro) {
        setTag(EdParceiro, l.LinhaProduto);
        EdParceiro->setText(q(l.RazaoSocial));
    }
    RecPedidoxItem->setVisible(!l.TextoPedidoItem.empty());
    if (!l.TextoPedidoItem.empty()) {
        setTag(LbPedidoxItem, l.LinhaProduto);
        LbPedidoxItem->setText(q(l.TextoPedidoItem));
    }
    if (l.ControleVisivel) {
        setTag(EdControle, l.LinhaControle);
        EdControle->setText(q(l.Controle));
    }
    setTag(EdUnidade, l.LinhaUnidade);
    EdUnidade->setText(q(l.TextoUnidade));
    EdQtde->setText(q(l.TextoQtde));
    if (!l.Cabecalho.empty())
        LbIDPallet->setText(q(l.Cabecalho));
    LBEnderecoAtual->setText(q(l.EnderecoAtual));
    LBEnderecoAtual->parentWidget()->setVisible(!l.EnderecoAtual.empty());
    if (!l.Sugestao.empty())
        EdEnderecamento->setPlaceholderText(q(l.Sugestao));
    LbIDPallet->show();

    if (l.RowControle != EstadoLinhaControle::Mantem) {
        const bool mostra = l.RowControle == EstadoLinhaControle::Mostra;
        EdControle->setEnabled(mostra);
        ListBoxItemControle->setVisible(mostra);
    }
    EdQtde->setEnabled(l.QtdeEditavel);
    EdUnidade->setEnabled(l.QtdeEditavel);
    EdEnderecamento->setEnabled(l.Enderecamento);
    ListBoxItemEnderecamento->setVisible(l.Enderecamento);
    leitura_ = std::move(l);
    LayCompoeLote->show();
    LayCompoeLote->raise();
}

void TFrmArmazenagem::FechaComposicaoLote()
{
    LayCompoeLote->hide();
    EdCodBarras->clear();
    Foco(EdCodBarras);
}

// --- address and confirmation ---------------------------------------------------------------------

void TFrmArmazenagem::EdEnderecamentoValidate()
{
    if (Atualizando() || ativo(TimerCodBarras) || ativo(TimerEndereco))
        return;
    EdEnderecamento->clearFocus();
    if (!atualizandoEndereco_ && EdEnderecamento->isEnabled())
        TimerEndereco->start();
}

void TFrmArmazenagem::TimerEnderecoTimer()
{
    TimerEndereco->stop();
    const QString text = EdEnderecamento->text().trimmed();
    if (text.isEmpty()) {
        LbEnderecamentoDescrResumida->clear();
        return;
    }
    Atribui(text);
}

void TFrmArmazenagem::SelecionaEndereco(const QString& code)
{
    atualizandoEndereco_ = true;
    EdEnderecamento->setText(code);
    atualizandoEndereco_ = false;
    tbcArmazenagem->setCurrentWidget(tbProdutos);
    Atribui(code);
}

void TFrmArmazenagem::Atribui(const QString& code)
{
    enderecoEncontrado_.reset();
    if (code.trimmed().isEmpty()) {
        // An address without a barcode could only be guessed: nothing is looked up.
        EdEnderecamento->clear();
        LbEnderecamentoDescrResumida->clear();
        Contexto().ToastFalha(QString::fromUtf8(kEnderecoVazio));
        Foco(EdEnderecamento);
        return;
    }
    TDMConn& db = DMConn();
    auto found = std::make_shared<std::optional<TEnderecoLocalizado>>();
    Inicia(
        QStringLiteral("Aguarde..."),
        [this, &db, found, code = s(code.trimmed())](TTrabalho& t) {
            MarcaAtualizando(true);
            ComCliente(t, [&](TConnWS& client) { *found = BuscaEndereco(db, client, code); });
        },
        [this, found] {
            enderecoEncontrado_ = *found;
            if (!*found) {
                LbEnderecamentoDescrResumida->clear();
                EdEnderecamento->clear();
                return;
            }
            LbEnderecamentoDescrResumida->setText(q((*found)->Descricao));
        },
        [this] {
            if (CaixaVisivel())
                return;
            if (!EdEnderecamento->text().isEmpty() && enderecoEncontrado_) {
                TimerConfirmarLote->start();
                return;
            }
            Foco(EdEnderecamento);
            TLoading::ToastMessage(window(), QStringLiteral("Endereço não localizado!"), Qt::AlignVCenter, nullptr,
                                   TTipoSireneKelm::qnull, 0xFFD3D3D3, 0xFF000000, 3);
        },
        [this] {
            EdEnderecamento->clear();
            Foco(EdEnderecamento);
        });
}

void TFrmArmazenagem::BtConfirmarLoteClick()
{
    if (Worker().running() || !leitura_)
        return;
    const QString text = EdEnderecamento->text().trimmed();
    // A typed address not looked up yet is looked up first; the lookup goes on to the confirmation.
    if (!text.isEmpty() && EdEnderecamento->isEnabled() && (!enderecoEncontrado_ || q(enderecoEncontrado_->CodBarras) != text)) {
        Atribui(text);
        return;
    }
    BeforeConfirmarLote();
}

void TFrmArmazenagem::BeforeConfirmarLote()
{
    TimerConfirmarLote->stop();
    if (!leitura_ || Worker().running())
        return;
    double qtd = 0;
    std::string endereco;
    try {
        endereco = EnderecoAPostar(*leitura_, enderecoEncontrado_, s(EdEnderecamento->text()));
        qtd = QuantidadeAPostar(*leitura_, s(EdQtde->text()));
    } catch (const std::exception& e) {
        MostraCaixa(QStringLiteral("VALIDAÇÃO"), ExceptionText(std::current_exception()), QStringLiteral("OK"),
                    [this] { Foco(EdEnderecamento->isVisible() && EdEnderecamento->isEnabled() ? EdEnderecamento : EdQtde); });
        return;
    }
    if (!EnderecoArmazenadoDoPalete(DMConn()).empty()) {
        caixa_ = std::make_unique<TKelmShowMessage>();
        caixa_->KelmShowmsg(window(), QStringLiteral("VALIDAÇÃO"), QStringLiteral("O PALETE ESTÁ ARMAZENADO\nConfirma a Operação?"),
                            {mbCancel, mbYes}, {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
                            {[this] {
                                 EdEnderecamento->clear();
                                 LbEnderecamentoDescrResumida->clear();
                                 enderecoEncontrado_.reset();
                                 Foco(EdEnderecamento);
                             },
                             [this, qtd, endereco] { ConfirmarLote(qtd, endereco); }});
        return;
    }
    ConfirmarLote(qtd, endereco);
}

void TFrmArmazenagem::ConfirmarLote(double qtdNeg, const std::string& endereco)
{
    if (!leitura_)
        return;
    TDMConn& db = DMConn();
    struct Resultado {
        TResultadoArmazenagem armazenagem;
        std::vector<Linha> produtividade;
    };
    auto r = std::make_shared<Resultado>();
    const std::string hoje = s(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    Inicia(
        QStringLiteral("Aguarde..."),
        [this, &db, r, leitura = *leitura_, qtdNeg, endereco, hoje](TTrabalho& t) {
            MarcaAtualizando(true);
            ComCliente(t, [&](TConnWS& client) {
                r->armazenagem = armazenagem::ConfirmarLote(db, client, leitura, endereco, qtdNeg, hoje);
            });
            if (r->armazenagem.FalhaProdutividade.empty())
                r->produtividade = ConsultaProdutividade(db);
        },
        [this, r] {
            LayCompoeLote->hide();
            leitura_.reset();
            enderecoEncontrado_.reset();
            ReiniciaTarefas();
            Contexto().ToastSucesso(QStringLiteral("Endereçamento realizado!"));
            if (r->armazenagem.FalhaProdutividade.empty()) {
                ListaPRODUT(r->produtividade);
                return;
            }
            // The put-away is recorded: only the list could not be brought up to date.
            MostraCaixa(QStringLiteral("AVISO"),
                        QStringLiteral("Endereçamento realizado. A produtividade não pôde ser atualizada: %1")
                            .arg(LimpaMensagemErro(q(r->armazenagem.FalhaProdutividade))),
                        QStringLiteral("OK"), [this] { Foco(EdCodBarras); });
        },
        [this] { FocoAposConfirmar(); }, [this] { FocoAposConfirmar(); });
}

void TFrmArmazenagem::FocoAposConfirmar()
{
    if (CaixaVisivel())
        return;
    if (!LayCompoeLote->isVisible()) {
        EdCodBarras->clear();
        Foco(EdCodBarras);
        return;
    }
    EdEnderecamento->clear();
    LbEnderecamentoDescrResumida->clear();
    enderecoEncontrado_.reset();
    Foco(EdEnderecamento);
}

// --- tasks and productivity -----------------------------------------------------------------------

void TFrmArmazenagem::ReiniciaTarefas()
{
    // A closed screen never refreshes: a continuation or a tap that comes after the close starts nothing.
    if (aberta())
        TimerTarefas->start();
    else
        TimerTarefas->stop();
}

void TFrmArmazenagem::TimerTarefasTimer()
{
    ReiniciaTarefas();
    // Only while the screen is open, shown and idle; never over another worker of the screen.
    if (!aberta() || !isVisible() || Ocupada() || ativo(TimerCodBarras) || ativo(TimerEndereco) ||
        tbcArmazenagem->currentWidget() != tbProdutos || !EdCodBarras->text().isEmpty() || LayCompoeLote->isVisible() ||
        CaixaVisivel())
        return;
    DelegaTarefas();
}

void TFrmArmazenagem::DelegaTarefas()
{
    TDMConn& db = DMConn();
    auto falhou = std::make_shared<bool>(false);
    // No overlay: the operator goes on scanning while the tasks are asked for.
    Worker().setOverlay({}, [this] { FAguarde.Hide(); });
    Inicia(
        QString(),
        [this, &db, falhou, mostrada = falhaTarefasMostrada_](TTrabalho& t) {
            if (Atualizando())
                return;
            MarcaSegundoPlano(true);
            try {
                ComCliente(t, [&](TConnWS& client) { BuscaTarefas(db, client); });
                mostrada->store(false);
            } catch (...) {
                *falhou = true;
                // Shown once; a server that stays down does not bring the box back at every tick.
                if (!mostrada->exchange(true))
                    throw;
            }
        },
        [this, falhou] {
            if (!*falhou && Rectarefas->isVisible())
                LimpaResumoTarefas();
        },
        [this] {
            MarcaAtualizando(false);
            MostraResumoTarefas(ResumoTarefas(DMConn()));
        },
        {});
    Worker().setOverlay([this](const QString& text) { FAguarde.Show(window(), text); }, [this] { FAguarde.Hide(); });
}

void TFrmArmazenagem::LimpaResumoTarefas()
{
    Rectarefas->hide();
    LbQtdPallet->setText(QStringLiteral("0 PALETE"));
    LbIdeProduto->clear();
    LbLocalizacaoProdutoPallet->clear();
}

void TFrmArmazenagem::MostraResumoTarefas(const std::optional<TResumoTarefas>& resumo)
{
    if (!resumo)
        return;
    Rectarefas->show();
    LbQtdPallet->setText(q(resumo->TextoQtd()));
    LbIdeProduto->setText(q(resumo->DescrProd));
    LbLocalizacaoProdutoPallet->setText(q(resumo->DescrEnd));
}

void TFrmArmazenagem::CriaListaProdutividade()
{
    TDMConn& db = DMConn();
    auto rows = std::make_shared<std::vector<Linha>>();
    const std::string hoje = s(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    Inicia(
        QStringLiteral("Aguarde..."),
        [this, &db, rows, hoje](TTrabalho& t) {
            MarcaAtualizando(true);
            ComCliente(t, [&](TConnWS& client) { BaixaProdutividade(db, client, hoje, ""); });
            *rows = ConsultaProdutividade(db);
        },
        [this, rows] { ListaPRODUT(*rows); },
        [this] {
            MarcaAtualizando(false);
            if (EdCodBarras->isVisible() && !LayCompoeLote->isVisible())
                Foco(EdCodBarras);
        },
        {});
}

void TFrmArmazenagem::ListaPRODUT(const std::vector<Linha>& rows)
{
    LvProdutDia->setUpdatesEnabled(false);
    LvProdutDia->clear();
    for (const Linha& row : rows) {
        const TCartaoProdutividade c = CartaoProdutividade(row, separadores_);
        auto* item = new QListWidgetItem(LvProdutDia);
        item->setData(Qt::UserRole, q(row.dump()));
        item->setSizeHint(QSize(0, 190));
        auto* card = named(new QWidget, "emb");
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* g = new QGridLayout(card);
        g->setContentsMargins(10, 5, 10, 5);
        g->setVerticalSpacing(2);
        g->addWidget(rotulo(card, q(c.Pallet), 20, true, 0xFF3C3C3C, "LviProdutDiaIDPALLET"), 0, 0);
        auto* qtd = new QLabel(q(c.Quantidade), card);
        qtd->setObjectName(QStringLiteral("LviProdutDiaQTD"));
        qtd->setAlignment(Qt::AlignCenter);
        qtd->setFixedSize(75, 40);
        qtd->setStyleSheet(QStringLiteral("background: #14483B; color: white; border-radius: 7px; font-size: 14px;"));
        g->addWidget(qtd, 0, 1, 2, 1, Qt::AlignTop | Qt::AlignRight);
        g->addWidget(rotulo(card, q(c.Produto), 18, true, 0xFF000000, "LviProdutDiaDESCRPROD"), 1, 0);
        g->addWidget(rotulo(card, q(c.Parceiro), 18, false, 0xFF000000, "LviProdutDiaRAZAOSOCIAL"), 2, 0, 1, 2);
        g->addWidget(rotulo(card, q(c.PedidoItem), 18, false, 0xFF000000, "LviProdutDiaPEDIDOXITEM"), 3, 0, 1, 2);
        auto* enderecos = new QHBoxLayout;
        auto* entrada = rotulo(card, c.Entrou ? QStringLiteral("▲ ") + q(c.EnderecoEntrada) : QString(), 14, false,
                               0xFF0000FF, "LviProdutDiaENTRADA");
        auto* saida = rotulo(card, c.Saiu ? q(c.EnderecoSaida) + QStringLiteral(" ▼") : QString(), 14, false, 0xFFFF0000,
                             "LviProdutDiaSAIDA");
        saida->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        enderecos->addWidget(entrada, 1);
        enderecos->addWidget(saida, 1);
        g->addLayout(enderecos, 4, 0, 1, 2);
        g->setRowStretch(5, 1);
        LvProdutDia->setItemWidget(item, card);
    }
    LvProdutDia->setUpdatesEnabled(true);
}

// --- address browser ------------------------------------------------------------------------------

void TFrmArmazenagem::ListaEnderecos(std::int64_t nunota, std::int64_t codParc, const std::string& idPallet,
                                     const std::string& codRua)
{
    TDMConn& db = DMConn();
    auto rows = std::make_shared<std::vector<Linha>>();
    Inicia(
        QStringLiteral("Aguarde..."),
        [this, &db, rows, nunota, codParc, idPallet, codRua](TTrabalho& t) {
            MarcaAtualizando(true);
            ComCliente(t, [&](TConnWS& client) {
                *rows = armazenagem::ListaEnderecos(db, client, GCodEmpPreferencial, nunota, codParc, idPallet, codRua);
            });
        },
        [this, rows] {
            tbcArmazenagem->setCurrentWidget(TbEnderecamentoXProduto);
            LbEndxProdDescrProd->setText(leitura_ ? q(leitura_->DescrProd) : QString());
            lvEnderecos->clear();
            PreencheBotoes(LayListaRua, QStringLiteral("BtRua"), {}, {});
            PreencheBotoes(LayListaArmazem, QStringLiteral("BtArm"), {}, {});
            LayListaRua->hide();
            LayListaArmazem->hide();
            for (const Linha& row : *rows) {
                const TLinhaEndereco l = LinhaEndereco(row);
                auto* item = new QListWidgetItem(lvEnderecos);
                item->setData(Qt::UserRole, q(row.dump()));
                item->setSizeHint(QSize(0, l.Grupo ? 25 : 80));
                auto* emb = named(new QWidget, "emb");
                emb->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto* g = new QGridLayout(emb);
                g->setContentsMargins(5, 2, 5, 2);
                auto* texto = rotulo(emb, q(l.Texto), 18, true, l.Grupo ? 0xFFFFFFFF : kVerde, "LbEndereco");
                texto->setAlignment(Qt::AlignCenter);
                if (l.Grupo)
                    emb->setStyleSheet(QStringLiteral("#emb { background: #3C3C3C; border: 1px solid #3C3C3C; }"));
                g->addWidget(texto, 0, 0, 1, 3);
                const auto indicador = [&](int count, const char* colour, const char* name, int col) {
                    if (count == 0)
                        return;
                    auto* ind = named(new QLabel(QString::number(count), emb), name);
                    ind->setFixedSize(50, 20);
                    ind->setAlignment(Qt::AlignCenter);
                    ind->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; font-size: 13px; "
                                                      "border-radius: 10px;")
                                           .arg(QString::fromLatin1(colour)));
                    g->addWidget(ind, 1, col, Qt::AlignLeft);
                };
                if (!l.Grupo) {
                    indicador(l.QtdPedido, "#1E64C8", "ImgMesmoPedido", 0);
                    indicador(l.QtdParceiro, "#008000", "ImgMesmoCliente", 1);
                    g->setColumnStretch(2, 1);
                }
                lvEnderecos->setItemWidget(item, emb);
            }
            lvEnderecos->setVisible(!rows->empty());
        },
        {}, {});
}

void TFrmArmazenagem::ListaArmazem()
{
    if (Worker().running())
        return;
    PreencheBotoes(LayListaArmazem, QStringLiteral("BtArm"), {}, {});
    lvEnderecos->clear();
    lvEnderecos->hide();
    TDMConn& db = DMConn();
    auto rows = std::make_shared<std::vector<Linha>>();
    Inicia(
        QStringLiteral("Aguarde..."),
        [this, &db, rows](TTrabalho& t) {
            ComCliente(t, [&](TConnWS& client) { *rows = armazenagem::ListaArmazem(db, client, GCodEmpPreferencial); });
        },
        [this, rows] {
            PreencheBotoes(LayListaArmazem, QStringLiteral("BtArm"), *rows, [this](QPushButton* b) {
                SelecionaBotao(LayListaArmazem, QStringLiteral("BtArm"), b);
                lvEnderecos->clear();
                lvEnderecos->hide();
                ListaRuas(TextoDaLinha(tagOf(b), "CODEND"));
            });
            LayListaArmazem->show();
        },
        {}, {});
}

void TFrmArmazenagem::ListaRuas(const std::string& codArmazem)
{
    if (Worker().running())
        return;
    PreencheBotoes(LayListaRua, QStringLiteral("BtRua"), {}, {});
    TDMConn& db = DMConn();
    auto rows = std::make_shared<std::vector<Linha>>();
    Inicia(
        QStringLiteral("Aguarde..."), [&db, rows, codArmazem](TTrabalho&) { *rows = ConsultaRuas(db, codArmazem); },
        [this, rows] {
            PreencheBotoes(LayListaRua, QStringLiteral("BtRua"), *rows, [this](QPushButton* b) {
                SelecionaBotao(LayListaRua, QStringLiteral("BtRua"), b);
                lvEnderecos->clear();
                ListaEnderecos(0, 0, {}, TextoDaLinha(tagOf(b), "CODEND"));
            });
            LayListaRua->show();
        },
        {}, {});
}

void TFrmArmazenagem::PreencheBotoes(QWidget* row, const QString& prefix, const std::vector<Linha>& rows,
                                     const std::function<void(QPushButton*)>& onClick)
{
    auto* area = row->findChild<QScrollArea*>();
    auto* layout = static_cast<QHBoxLayout*>(area->widget()->layout());
    for (QPushButton* b : area->widget()->findChildren<QPushButton*>())
        b->deleteLater();
    int n = 0;
    for (const Linha& r : rows) {
        auto* b = new QPushButton(q(TextoDaLinha(r, "DESCRENDRESUMIDA")), area->widget());
        b->setObjectName(prefix + QString::number(++n));
        b->setFixedSize(145, 48);
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("selecionado", false);
        b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #008000; border: 2px solid #008000; "
                                        "border-radius: 5px; font-size: 15px; font-weight: bold; }"
                                        "QPushButton[selecionado=\"true\"] { background: #AFEEEE; }"));
        setTag(b, r);
        connect(b, &QPushButton::clicked, this, [this, b, onClick] { RunGuarded(this, [&] { onClick(b); }); });
        layout->insertWidget(layout->count() - 1, b);
    }
}

void TFrmArmazenagem::SelecionaBotao(QWidget* row, const QString& prefix, QPushButton* chosen)
{
    for (int n = 1;; ++n) {
        auto* b = row->findChild<QPushButton*>(prefix + QString::number(n));
        if (!b)
            break;
        b->setProperty("selecionado", b == chosen);
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
}

void TFrmArmazenagem::AtualizaSetas(QScrollArea* area, QPushButton* prior, QPushButton* next)
{
    const QScrollBar* bar = area->horizontalScrollBar();
    prior->setVisible(bar->value() > bar->minimum());
    next->setVisible(bar->value() < bar->maximum());
}

void TFrmArmazenagem::BtVoltarProdxEndClick()
{
    tbcArmazenagem->setCurrentWidget(tbProdutos);
    Foco(EdEnderecamento);
}

void RegistraTelasArmazenagem()
{
    TMenuScreens::Register(MenuEntry::Armazenagem, [](TFPrincipal& principal) {
        // An opening while the screen is open (a tap delivered twice, an opening from elsewhere) shows
        // that screen again instead of building a second one.
        if (gFrmArmazenagem && gFrmArmazenagem->aberta()) {
            gFrmArmazenagem->Abrir();
            return;
        }
        auto* tela = new TFrmArmazenagem(principal);
        gFrmArmazenagem = tela;
        tela->AbrirArmazenagem();
    });
}
