// The scan of the picking and requisition screens: the barcode row of the product page, the compose-lot
// panel in normal and cut mode, its confirmation in the addressing modes, the address field and the
// address page, and the product search by name. The rules are the services' (LeituraSeparacao,
// ConfirmaSeparacao, EnvioSeparacao); this file shows, reacts and runs them on the screen's worker.

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/session/LoginValues.h"
#include "picking/ConfirmaSeparacao.h"
#include "picking/EnvioSeparacao.h"
#include "picking/TFrmSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "core/data/BuscaProdutos.h"
#include "shell/TagLinha.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Funcoes.h"

using namespace picking;
using namespace telaseparacao;
using ::InteiroDaLinha;
using ::TextoDaLinha;
using telaui::defineTag;
using telaui::linhaPainel;
using telaui::tagDe;

namespace {

std::string s(const QString& text)
{
    return text.toStdString();
}

const char* const kEstiloPainel = R"(
QWidget[painel="true"] { background: rgba(0, 0, 0, 120); }
QFrame[caixa="true"] { background: white; border-radius: 12px; }
QFrame[caixa="true"] QLabel { color: #14483B; font-size: 13px; background: transparent; }
QFrame[caixa="true"] QLineEdit { border: 1px solid #B0B8C0; border-radius: 6px; padding: 4px; font-size: 16px;
              background: white; color: black; }
QFrame[caixa="true"] QLineEdit:read-only { background: #F1F3F7; }
QFrame[caixa="true"] QLineEdit:disabled { background: #E4E7EC; color: #708090; }
QFrame[caixa="true"] QPushButton { background: #14483B; color: white; border-radius: 8px; font-size: 15px;
              font-weight: bold; }
QFrame[caixa="true"] QPushButton:disabled { background: #9AA8A4; }
QFrame#RecCompoeLoteHeader { background: #14483B; border-radius: 8px; }
QFrame#RecCompoeLoteHeader[ocorrencia="true"] { background: #FF4500; }
QFrame#RecCompoeLoteHeader QLabel { color: white; font-size: 20px; font-weight: bold; }
QFrame#RecCompoeLoteHeader QPushButton { background: transparent; font-size: 28px; }
QWidget#RecPedidoxItem { background: #20B2AA; border-radius: 6px; }
QWidget#RecPedidoxItem QLabel { color: white; font-weight: bold; }
QWidget#LayPesquisaProdutos { background: rgba(32, 48, 64, 230); }
QWidget#LayPesquisaProdutos QLabel#LbPesquisaProdutosTitulo { color: white; font-size: 18px; font-weight: bold; }
)";

QLineEdit* campo(const char* name, const QString& prompt, bool somenteLeitura)
{
    auto* e = named(new QLineEdit, name);
    e->setPlaceholderText(prompt);
    e->setMinimumHeight(40);
    e->setReadOnly(somenteLeitura);
    return e;
}

// An overlay of the product page follows the page's size.
struct SegueTamanho : QObject {
    QWidget* overlay;
    SegueTamanho(QWidget* pagina, QWidget* o) : QObject(o), overlay(o) { pagina->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            overlay->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Building

void TFrmSeparacaoComum::BuildLeitura(QGridLayout* grid)
{
    // The barcode row of the product page: keyboard, send and product-search buttons.
    auto* barra = TbProduto->findChild<QFrame*>(QStringLiteral("LayCodBarras"));
    auto* row = qobject_cast<QHBoxLayout*>(barra->layout());
    auto* tecla = botao(barra, "BtTecladoCodBarras", QStringLiteral("⌨"));
    auto* enviar = botao(barra, "BtEnviarCodBarras", QStringLiteral("ENVIAR"));
    auto* pesquisa = botao(barra, "BtPesquisaProdCodBarras", QStringLiteral("PESQUISA"));
    tecla->setFixedSize(34, 34);
    row->insertWidget(0, tecla);
    for (QPushButton* b : {enviar, pesquisa}) {
        b->setFixedHeight(34);
        row->addWidget(b);
    }
    EdCodBarras->setPlaceholderText(QStringLiteral("Código de barras"));
    connect(EdCodBarras, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { EdCodBarrasValidate(); }); });
    RegistraLeitura(TbProduto, EdCodBarras);
    connect(tecla, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            AbrirTeclado(teclado, HostTeclado(), EdCodBarras, ttInteger, QStringLiteral("Código de barras"), 0);
        });
    });
    connect(enviar, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { ProcessaCodigoBarras(EdCodBarras->text().trimmed()); }); });
    connect(pesquisa, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtPesquisaProdCodBarrasClick(); }); });

    for (QWidget* overlay : {BuildCompoeLote(), BuildPesquisaProdutos()}) {
        overlay->setParent(TbProduto);
        overlay->setStyleSheet(QString::fromUtf8(kEstiloPainel));
        new SegueTamanho(TbProduto, overlay);
        overlay->hide();
    }
    TbEnderecamentoXProduto = BuildEnderecamento();
    LayBusca = named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();
}

QWidget* TFrmSeparacaoComum::BuildCompoeLote()
{
    LayCompoeLote = named(new QWidget, "LayCompoeLote");
    LayCompoeLote->setProperty("painel", true);
    LayCompoeLote->setAttribute(Qt::WA_StyledBackground);
    auto* fora = new QVBoxLayout(LayCompoeLote);
    fora->setContentsMargins(8, 8, 8, 8);
    auto* rolagem = new QScrollArea(LayCompoeLote);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The white box keeps the height of its rows; the dimmed layer shows below it.
    auto* conteudo = new QWidget;
    conteudo->setAttribute(Qt::WA_TranslucentBackground);
    auto* cv = new QVBoxLayout(conteudo);
    cv->setContentsMargins(0, 0, 0, 0);
    auto* caixa = named(new QFrame(conteudo), "ListBox1");
    caixa->setProperty("caixa", true);
    cv->addWidget(caixa);
    cv->addStretch(1);
    rolagem->setWidget(conteudo);
    rolagem->viewport()->setAutoFillBackground(false);
    conteudo->setAutoFillBackground(false);
    fora->addWidget(rolagem);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(10, 8, 10, 10);
    v->setSpacing(6);

    RecCompoeLoteHeader = named(new QFrame(caixa), "RecCompoeLoteHeader");
    RecCompoeLoteHeader->setFixedHeight(50);
    auto* hh = new QHBoxLayout(RecCompoeLoteHeader);
    hh->setContentsMargins(4, 2, 8, 2);
    auto* voltar = botao(RecCompoeLoteHeader, "BtVoltarCompoeLote", QStringLiteral("‹"));
    voltar->setFixedSize(44, 44);
    LbIdPallet = telaui::rotulo(RecCompoeLoteHeader, "LbIdPallet", 20, true);
    LbIdPallet->setAlignment(Qt::AlignCenter);
    BtCompoeloteAdvertencia = telaui::rotuloComTexto(RecCompoeLoteHeader, "BtCompoeloteAdvertencia", QStringLiteral("⚠"), 24, true);
    hh->addWidget(voltar);
    hh->addWidget(LbIdPallet, 1);
    hh->addWidget(BtCompoeloteAdvertencia);
    v->addWidget(RecCompoeLoteHeader);
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtVoltarCompoeLoteClick(); }); });

    EdProduto = campo("EdProduto", QStringLiteral("Descrição do produto"), true);
    EdControle = campo("EdControle", QStringLiteral("Controle"), true);
    EdParceiro = campo("EdParceiro", QStringLiteral("Descrição do Parceiro"), true);
    EdLote = campo("EdLote", QStringLiteral("Informe o lote"), true);
    EdQtde = campo("EdQtde", QStringLiteral("1"), false);
    EdUnidade = campo("EdUnidade", QStringLiteral("Unidade"), true);
    EdDtVcto = campo("EdDtVcto", QStringLiteral("dd/mm/aaaa"), false);
    EdEnderecamento = campo("EdEnderecamento", QStringLiteral("Endereço de armazenagem"), false);
    EdQtde->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdQtde));
    EdQtde->setInputMethodHints(Qt::ImhDigitsOnly);
    EdEnderecamento->setInputMethodHints(Qt::ImhUppercaseOnly);
    BtBuscaLoteSerie = botao(nullptr, "BtBuscaLoteSerie", QStringLiteral("LOTES"));
    BtBuscaLoteSerie->setFixedSize(76, 40);
    auto* BtBuscarEnderecos = botao(nullptr, "BtBuscarEndereços", QStringLiteral("LISTA"));
    BtBuscarEnderecos->setFixedSize(76, 40);
    RecPedidoxItem = named(new QWidget, "RecPedidoxItem");
    RecPedidoxItem->setAttribute(Qt::WA_StyledBackground);
    LbPedidoxItem = telaui::rotulo(RecPedidoxItem, "LbPedidoxItem", 13, true);
    LbPedidoxItem->setAlignment(Qt::AlignCenter);
    auto* pv = new QVBoxLayout(RecPedidoxItem);
    pv->setContentsMargins(6, 0, 6, 0);
    pv->addWidget(LbPedidoxItem);
    QtdTotal = telaui::rotulo(nullptr, "QtdTotal", 15, true);
    LbEnderecamentoDescrResumida = telaui::rotulo(nullptr, "LbEnderecamentoDescrResumida", 13, false);
    LbEnderecamentoDescrResumida->setWordWrap(true);

    v->addWidget(linhaPainel(caixa, "ListBoxItemProduto1", QStringLiteral("Produto"), {EdProduto}));
    ListBoxItemControle = linhaPainel(caixa, "ListBoxItemControle", QStringLiteral("Controle"), {EdControle});
    v->addWidget(ListBoxItemControle);
    ListBoxItemParceiro = linhaPainel(caixa, "ListBoxItemParceiro", QStringLiteral("Parceiro"), {EdParceiro});
    v->addWidget(ListBoxItemParceiro);
    ListBoxItemLote = linhaPainel(caixa, "ListBoxItemLote", QStringLiteral("Lote"), {EdLote, BtBuscaLoteSerie});
    v->addWidget(ListBoxItemLote);
    v->addWidget(linhaPainel(caixa, "ListBoxItemQtde", QStringLiteral("Qtde."), {RecPedidoxItem, EdQtde, EdUnidade}));
    LayCompoeLoteValidade = linhaPainel(nullptr, "LayCompoeLoteValidade", QStringLiteral("Validade"), {EdDtVcto});
    auto* rodape = linhaPainel(caixa, "ListBoxItemRodape", QString(), {LayCompoeLoteValidade, QtdTotal});
    QtdTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(rodape);
    auto* endereco = new QWidget;
    auto* ev = new QVBoxLayout(endereco);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->setSpacing(2);
    auto* eh = new QHBoxLayout;
    eh->addWidget(EdEnderecamento, 1);
    eh->addWidget(BtBuscarEnderecos);
    ev->addLayout(eh);
    ev->addWidget(LbEnderecamentoDescrResumida);
    ListBoxItemEnderecamento = linhaPainel(caixa, "ListBoxItemEnderecamento", QStringLiteral("Endereço"), {endereco});
    v->addWidget(ListBoxItemEnderecamento);
    BtConfirmarLote = botao(nullptr, "BtConfirmarLote", QStringLiteral("CONFIRMAR"));
    BtConfirmarLote->setFixedSize(300, 44);
    auto* confirmar = named(new QWidget(caixa), "ListBoxItem1");
    auto* ch = new QHBoxLayout(confirmar);
    ch->setContentsMargins(0, 6, 0, 0);
    BtConfirmarLote->setParent(confirmar);
    ch->addWidget(BtConfirmarLote, 0, Qt::AlignCenter);
    v->addWidget(confirmar);

    connect(BtConfirmarLote, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ConfirmarLote(); }); });
    connect(BtBuscaLoteSerie, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtBuscaLoteSerieClick(); }); });
    connect(BtBuscarEnderecos, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtBuscarEnderecosClick(); }); });
    connect(EdLote, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { EdLoteValidate(); }); });
    connect(EdUnidade, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { EdUnidadeValidate(); }); });
    connect(EdQtde, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { EdQtdeValidate(); }); });
    connect(EdEnderecamento, &QLineEdit::returnPressed, this,
            [this] { RunGuarded(this, [this] { EdEnderecamentoValidate(); }); });
    for (QLineEdit* e : {EdQtde, EdUnidade, EdEnderecamento})
        e->installEventFilter(this);
    CampoDeQuantidade(EdQtde);
    // In the grouped mode the dock's code is read into the panel.
    RegistraLeitura(LayCompoeLote, EdEnderecamento);
    return LayCompoeLote;
}

QWidget* TFrmSeparacaoComum::BuildPesquisaProdutos()
{
    LayPesquisaProdutos = named(new QWidget, "LayPesquisaProdutos");
    LayPesquisaProdutos->setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(LayPesquisaProdutos);
    v->setContentsMargins(8, 8, 8, 8);
    auto* voltar = botao(nullptr, "BtPesquisaProdutosVoltar", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbPesquisaProdutosTitulo", 18, true);
    titulo->setText(QStringLiteral("PESQUISA DE PRODUTOS"));
    v->addWidget(banda(LayPesquisaProdutos, voltar, {titulo}));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtPesquisaProdutosVoltarClick(); }); });

    auto* busca = new QFrame(LayPesquisaProdutos);
    busca->setProperty("busca", true);
    busca->setFixedHeight(46);
    auto* row = new QHBoxLayout(busca);
    row->setContentsMargins(10, 5, 5, 5);
    EdPesquisaConvenio = named(new QLineEdit(busca), "EdPesquisaConvenio");
    EdPesquisaConvenio->setPlaceholderText(QStringLiteral(" Pesquisa de Produtos"));
    EdPesquisaConvenio->setClearButtonEnabled(true);
    EdPesquisaConvenio->setInputMethodHints(Qt::ImhUppercaseOnly);
    EdPesquisaConvenio->installEventFilter(this);
    row->addWidget(EdPesquisaConvenio, 1);
    v->addWidget(busca);
    connect(EdPesquisaConvenio, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto != texto.toUpper()) {
            const int cursor = EdPesquisaConvenio->cursorPosition();
            EdPesquisaConvenio->setText(texto.toUpper());
            EdPesquisaConvenio->setCursorPosition(cursor);
        }
    });
    connect(EdPesquisaConvenio, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { PesquisaProdutos(); }); });

    modeloBuscaProdutos_ = new TModeloBuscaProdutos;
    LvBuscaProduto = lista(v, LayPesquisaProdutos, "LvBuscaProduto", TDesenhoBuscaProduto::kAltura, modeloBuscaProdutos_,
                           new TDesenhoBuscaProduto(nullptr), &LbPesquisaProdutoNaoLocalizado,
                           "LbPesquisaProdutoNaoLocalizado", QStringLiteral("Nenhum Produto Localizado"));
    LbPesquisaProdutoNaoLocalizado->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
    connect(LvBuscaProduto, &listas::TListaLinhas::tocado, this,
            [this](int r, QPoint) { RunGuarded(this, [this, r] { LvBuscaProdutoItemClick(r); }); });
    return LayPesquisaProdutos;
}

QWidget* TFrmSeparacaoComum::BuildEnderecamento()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(TbcSeparacao, "TbEnderecamentoXProduto", page);
    auto* voltar = botao(nullptr, "BtVoltarProdxEnd", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbEndxProdTitulo", 20, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    LbEndxProdDescrProd = rotulo(nullptr, "LbEndxProdDescrProd", 14, false);
    v->addWidget(banda(page, voltar, {titulo, LbEndxProdDescrProd}));
    // Back to the product page, where the panel still holds the item.
    connect(voltar, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            if (!Worker().running())
                TbcSeparacao->setCurrentWidget(TbProduto);
        });
    });
    modeloEnderecos_ = new TModeloEnderecos;
    lvEnderecos = lista(v, page, "lvEnderecos", TDesenhoEndereco::kAltura, modeloEnderecos_,
                        new TDesenhoEndereco(nullptr, def_.separacao), &LbENDNaoLocalizado, "LbENDNaoLocalizado",
                        QStringLiteral("Nenhum Endereço Disponível"));
    connect(lvEnderecos, &listas::TListaLinhas::tocado, this,
            [this](int r, QPoint) { RunGuarded(this, [this, r] { lvEnderecosItemClickEx(r); }); });
    return page;
}

bool TFrmSeparacaoComum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && edit->isEnabled()) {
            RunGuarded(this, [this, edit] {
                if (edit == EdUnidade)
                    EdUnidadeClick();
                else if (edit == EdQtde)
                    AbrirTeclado(teclado, HostTeclado(), EdQtde, ttInteger, QStringLiteral("Quantidade"), 0);
                else if (edit == EdEnderecamento)
                    // Addresses hold letters ("A01-R05-N01"); the keyboard's OK is the field's Enter.
                    AbrirTeclado(teclado, HostTeclado(), EdEnderecamento, ttTexto,
                                 QStringLiteral("Endereço de armazenagem"), 0);
                else if (edit == EdPesquisaConvenio)
                    // The keyboard's OK is the search key of the field.
                    AbrirTeclado(teclado, HostTeclado(), EdPesquisaConvenio, ttTexto,
                                 QStringLiteral("Pesquisa de Produtos"), 0);
            });
        }
    } else if (event->type() == QEvent::FocusOut && watched == EdQtde) {
        FecharTeclado(teclado);
    }
    return TTelaOperacao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// The scan

void TFrmSeparacaoComum::EdCodBarrasValidate()
{
    // While the on-screen keyboard is open its Enter is no scan.
    if (TecladoVisivel())
        return;
    const bool descarta = TimerCodBarras->isActive() || EdCodBarras->text().trimmed().isEmpty() ||
                          !EdCodBarras->isEnabled() || TbcSeparacao->currentWidget() != TbProduto ||
                          Ocupada();
    if (descarta) {
        EdCodBarras->clear();
        return;
    }
    EdCodBarras->clearFocus();
    TimerCodBarras->start();
}

void TFrmSeparacaoComum::TimerCodBarrasTimer()
{
    TimerCodBarras->stop();
    ProcessaCodigoBarras(EdCodBarras->text().trimmed());
}

void TFrmSeparacaoComum::ProcessaCodigoBarras(const QString& texto)
{
    EdCodBarras->clear();
    if (texto.trimmed().isEmpty())
        return;
    EnviarCodBarras(s(texto.trimmed()), 0, false);
}

void TFrmSeparacaoComum::SetOcorrencia(const Linha& ADados)
{
    EnviarCodBarras({}, InteiroDaLinha(ADados, "CODPROD"), true);
}

void TFrmSeparacaoComum::EnviarCodBarras(const std::string& ACodBarras, int ACodprod, bool AOcorrencia)
{
    if (!FListaSeparaProdutos || Ocupada())
        return;
    Inicia(
        true,
        [def = &def_, pick = *FListaSeparaProdutos, ACodBarras, ACodprod, operador = GCodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            GetSeparaCodBarras(*def, *c.client, db, operador, ACodBarras, ACodprod, pick);
        },
        [this, AOcorrencia] {
            LayPesquisaProdutos->hide();
            FBuscaProdutos = false;
            CompoeLote(AOcorrencia);
        },
        [this] { FocaPrimeiroCampo(); });
}

void TFrmSeparacaoComum::FocaPrimeiroCampo()
{
    if (TKelmShowMessage* caixa = Worker().caixaValidacao(); caixa && caixa->FVisible())
        return;
    if (LayCompoeLote->isHidden()) {
        CustomSetFocus(EdCodBarras, false);
        return;
    }
    for (QLineEdit* e : {EdLote, EdQtde, EdEnderecamento})
        if (e->parentWidget()->isVisibleTo(LayCompoeLote) && e->isEnabled() && e->text().trimmed().isEmpty()) {
            CustomSetFocus(e, false);
            return;
        }
}

// ---------------------------------------------------------------------------------------------------
// The compose-lot panel

void TFrmSeparacaoComum::LimpaComposicaoLote()
{
    for (QLineEdit* e : {EdProduto, EdParceiro, EdControle, EdLote, EdQtde, EdUnidade, EdEnderecamento, EdDtVcto}) {
        e->clear();
        e->setProperty("TagString", QString());
    }
    QtdTotal->clear();
    LbEnderecamentoDescrResumida->clear();
}

void TFrmSeparacaoComum::CompoeLote(bool AOcorrencia)
{
    FItemPronto = false;
    TimerConfirmarLote->stop();
    TDMConn& db = DMConn();
    const Separadores sep = separadoresDoDispositivo();
    {
        const QSignalBlocker b1(EdLote), b2(EdQtde), b3(EdUnidade);
        LimpaComposicaoLote();
        FItem = CompoeItem(def_, db, *FListaSeparaProdutos, AOcorrencia, GCodOperador);
        defineTag(EdProduto, FItem.linhaProduto);
        EdProduto->setText(q(FItem.DESCRPROD));
        const bool parceiro = !QString::fromStdString(FItem.RAZAOSOCIAL).trimmed().isEmpty();
        ListBoxItemParceiro->setVisible(parceiro);
        if (parceiro) {
            defineTag(EdParceiro, FItem.linhaProduto);
            EdParceiro->setText(q(FItem.RAZAOSOCIAL));
        }
        RecPedidoxItem->setVisible(FItem.NUNOTA != 0);
        defineTag(LbPedidoxItem, FItem.NUNOTA != 0 ? FItem.linhaProduto : Linha::object());
        LbPedidoxItem->setText(q(FItem.TextoPedidoItem()));
        if (FItem.TIPCONTEST == "N" || FItem.TIPCONTEST == "S") {
            defineTag(EdControle, FItem.linhaControle);
            EdControle->setText(q(FItem.CONTROLE));
        } else {
            MostraLote();
        }
        defineTag(EdUnidade, FItem.linhaUnidade);
        EdUnidade->setText(q(FItem.TextoUnidade(sep)));
        if (FItem.etiqueta())
            EdQtde->setText(q(FItem.TextoQtdeEtiqueta(sep)));
        if (FItem.usaLote())
            BtBuscaLoteSerie->setEnabled(FItem.loteLivre);
        LbIdPallet->setText(q(FItem.TextoCabecalho()));
        LbIdPallet->show();
        ConfiguraComposicaoLote();
        AtualizaQtdTotal();
    }
    RecCompoeLoteHeader->setProperty("ocorrencia", AOcorrencia);
    RecCompoeLoteHeader->style()->unpolish(RecCompoeLoteHeader);
    RecCompoeLoteHeader->style()->polish(RecCompoeLoteHeader);
    BtCompoeloteAdvertencia->setVisible(AOcorrencia);
    QtdTotal->show();
    TbcSeparacao->setCurrentWidget(TbProduto);
    LayCompoeLote->setGeometry(TbProduto->rect());
    LayCompoeLote->show();
    LayCompoeLote->raise();
    FItemPronto = true;
}

void TFrmSeparacaoComum::MostraLote()
{
    const QSignalBlocker bloqueio(EdLote);
    defineTag(EdLote, FItem.linhaLote);
    EdLote->setText(q(FItem.CONTROLE));
}

void TFrmSeparacaoComum::ConfiguraComposicaoLote()
{
    const std::string& tipo = FItem.TIPCONTEST;
    if (FItem.usaControle() || FItem.usaLote() || tipo == "N" || tipo == "O" || tipo == "C") {
        ListBoxItemControle->setVisible(FItem.usaControle());
        EdControle->setEnabled(FItem.usaControle());
        ListBoxItemLote->setVisible(FItem.usaLote());
        EdLote->setEnabled(FItem.usaLote());
    }
    const bool validade = FItem.USALOTEDTVAL == "S";
    EdDtVcto->setEnabled(validade);
    LayCompoeLoteValidade->setVisible(validade);
    EdQtde->setEnabled(!FItem.etiqueta());
    EdUnidade->setEnabled(!FItem.etiqueta());
    ListBoxItemEnderecamento->hide();
    EdEnderecamento->setEnabled(false);
    if (!FItem.OCORRENCIA && LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista == kAgrupadoPorCliente) {
        ListBoxItemEnderecamento->show();
        EdEnderecamento->setEnabled(true);
        const QString prompt = FOcNunotaLocalizacao ? q(FOcNunotaLocalizacao->DescrEndDoca) : QString();
        EdEnderecamento->setPlaceholderText(prompt.isEmpty() ? QStringLiteral("Endereço de armazenagem") : prompt);
    }
}

void TFrmSeparacaoComum::AtualizaQtdTotal()
{
    QtdTotal->setText(q(FItem.TextoTotal(s(EdQtde->text()), separadoresDoDispositivo())));
}

void TFrmSeparacaoComum::EdQtdeValidate()
{
    if (FItem.etiqueta())
        return;
    FItem.DefineQuantidade(s(EdQtde->text()));
    AtualizaQtdTotal();
}

void TFrmSeparacaoComum::EdLoteValidate()
{
    if (const std::optional<Linha> row = tagDe(EdLote)) {
        FItem.CarregaLotePedido(def_, DMConn(), *FListaSeparaProdutos, TextoDaLinha(*row, "CONTROLE"));
        MostraLote();
    } else {
        FItem.CONTROLE.clear();
    }
}

void TFrmSeparacaoComum::EdUnidadeClick()
{
    TFBuscaUnid::ShowListaUnid(LayBusca, EdUnidade, q(FItem.CODPROD), q(FItem.CONTROLE));
}

void TFrmSeparacaoComum::EdUnidadeValidate()
{
    const std::optional<Linha> row = tagDe(EdUnidade);
    if (!row) {
        FItem.CODVOL.clear();
        return;
    }
    FItem.CarregaUnidade(DMConn(), TextoDaLinha(*row, "CODVOL"));
    {
        const QSignalBlocker bloqueio(EdUnidade);
        defineTag(EdUnidade, FItem.linhaUnidade);
        EdUnidade->setText(q(FItem.TextoUnidade(separadoresDoDispositivo())));
    }
    EdQtdeValidate();
}

void TFrmSeparacaoComum::BtBuscaLoteSerieClick()
{
    if (FListaSeparaProdutos)
        AbreBusca(LayBusca, EdLote, BuscaLotePedido(def_, *FListaSeparaProdutos, FItem.CODPROD));
}

void TFrmSeparacaoComum::BtVoltarCompoeLoteClick()
{
    if (Worker().running())
        return;
    FItemPronto = false;
    TimerConfirmarLote->stop();
    LbIdPallet->hide();
    {
        const QSignalBlocker b1(EdLote), b2(EdQtde);
        for (QLineEdit* e : {EdLote, EdQtde, EdEnderecamento}) {
            e->clear();
            e->setEnabled(false);
        }
    }
    EdDtVcto->clear();
    QtdTotal->clear();
    LayCompoeLote->hide();
    CustomSetFocus(EdCodBarras, false);
}

// ---------------------------------------------------------------------------------------------------
// Confirmation

void TFrmSeparacaoComum::ConfirmarLote()
{
    // One confirmation per composed item: a second tap, or the automatic confirmation arriving with a
    // tap, finds the item taken (or the worker running) and does nothing.
    if (!FItemPronto || !FListaSeparaProdutos || LayCompoeLote->isHidden())
        return;
    TimerConfirmarLote->stop();
    auto itens = std::make_shared<std::optional<std::vector<TModeloProdutos::Item>>>();
    auto feito = std::make_shared<bool>(false);
    const bool iniciado = Inicia(
        false,
        [def = &def_, itens, feito, pick = *FListaSeparaProdutos, item = FItem,
         doca = s(EdEnderecamento->text().trimmed()), operador = GCodOperador, sep = separadoresDoDispositivo()](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            const ModoEnderecamento modo = def->separacao ? LerModoEnderecamento(db) : ModoEnderecamento::NaoUtiliza;
            ClienteDoWorker c(t);
            try {
                ConfirmaItemSeparado(*def, db, *c.client, pick, item, modo, doca, operador, feito.get());
            } catch (const FalhaInicioSeparacao&) {
                // The line is recorded: the list shows it even though the confirmation failed.
                *itens = MontaListaProdutos(*def, db, pick, sep);
                throw;
            }
            *itens = MontaListaProdutos(*def, db, pick, sep);
        },
        [this] { CustomSetFocus(EdCodBarras, false); },
        [this, itens, feito] {
            if (*feito) {
                LayCompoeLote->hide();
            } else if (!LayCompoeLote->isHidden()) {
                // Refused before anything was recorded: the panel stays with what the operator typed, to be
                // corrected and confirmed again.
                FItemPronto = true;
            }
            if (*itens) {
                mostraAviso(LbCteIteSintNaoLocalizado, (*itens)->empty());
                modeloProdutos_->Preenche(std::move(**itens));
            }
        });
    if (iniciado)
        FItemPronto = false;
}

// ---------------------------------------------------------------------------------------------------
// Addresses

void TFrmSeparacaoComum::EdEnderecamentoValidate()
{
    if (Atualizando() || TimerCodBarras->isActive() || TimerEndDoca->isActive())
        return;
    EdEnderecamento->clearFocus();
    if (EdEnderecamento->isEnabled())
        TimerEndDoca->start();
}

void TFrmSeparacaoComum::TimerEndDocaTimer()
{
    TimerEndDoca->stop();
    const QString codigo = EdEnderecamento->text().trimmed();
    if (!codigo.isEmpty()) {
        AtribuiEndereco(EdEnderecamento, LbEnderecamentoDescrResumida, s(codigo));
        return;
    }
    LbEnderecamentoDescrResumida->clear();
    FItem.EDRCODBARRAS.clear();
    FItem.DESCRENDRESUMIDA.clear();
}

void TFrmSeparacaoComum::AtribuiEndereco(QLineEdit* campo, QLabel* rotulo, const std::string& codigo)
{
    auto endereco = std::make_shared<Linha>(Linha::object());
    QPointer<QLineEdit> pCampo(campo);
    QPointer<QLabel> pRotulo(rotulo);
    const bool doPainel = campo == EdEnderecamento;
    const bool iniciado = Inicia(
        true,
        [endereco, codigo, operador = GCodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            *endereco = BuscaEndereco(db, *c.client, operador, codigo);
        },
        [this, endereco, pCampo, pRotulo, codigo, doPainel] {
            try {
                const bool achado = !endereco->empty();
                const std::string descricao = achado ? TextoDaLinha(*endereco, "DESCRENDRESUMIDA") : std::string();
                if (pRotulo)
                    pRotulo->setText(q(descricao));
                if (doPainel) {
                    FItem.EDRCODBARRAS = achado ? codigo : std::string();
                    FItem.DESCRENDRESUMIDA = descricao;
                }
            } catch (...) {
                if (pCampo)
                    pCampo->clear();
                throw;
            }
        },
        [this, pCampo, doPainel] {
            if (TKelmShowMessage* caixa = Worker().caixaValidacao(); caixa && caixa->FVisible())
                return;
            if (!pCampo)
                return;
            if (!pCampo->text().trimmed().isEmpty()) {
                if (doPainel && !LayCompoeLote->isHidden())
                    TimerConfirmarLote->start();
                return;
            }
            CustomSetFocus(pCampo, false);
            Contexto().ToastFalha(QStringLiteral("Endereço não localizado!"));
        });
    if (iniciado)
        Worker().ProcExcept = [pCampo] {
            if (pCampo) {
                pCampo->clear();
                CustomSetFocus(pCampo, false);
            }
        };
}

void TFrmSeparacaoComum::BtBuscarEnderecosClick()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    modeloEnderecos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    auto naoLocalizado = std::make_shared<bool>(false);
    Inicia(
        !def_.separacao,
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, item = FItem,
         operador = GCodOperador, empresa = GCodEmpPreferencial](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            if (def->separacao) {
                const Linha reply = TBuscaDocas::GetBuscaDocas(*c.client, "");
                try {
                    *linhas = TBuscaDocas::ListaBuscaDocas(reply);
                } catch (const AppError&) {
                    *naoLocalizado = true;
                    throw;
                }
            } else {
                *linhas = ListaEnderecos(db, *c.client, operador, empresa, pick.Nunota,
                                         InteiroDaLinha(item.linhaProduto, "CODPARC"), item.CONTROLE, item.CODPROD,
                                         item.IDPALLET);
            }
        },
        [this, linhas] {
            TbcSeparacao->setCurrentWidget(TbEnderecamentoXProduto);
            LbEndxProdDescrProd->setText(q(FItem.DESCRPROD));
            std::vector<TModeloEnderecos::Item> itens;
            for (Linha& l : *linhas) {
                TextosEndereco t = TextosDoEndereco(l, !def_.separacao, separadoresDoDispositivo());
                itens.push_back({std::move(l), std::move(t)});
            }
            mostraAviso(LbENDNaoLocalizado, itens.empty());
            modeloEnderecos_->Preenche(std::move(itens));
        },
        [this, naoLocalizado] {
            if (*naoLocalizado) {
                TbcSeparacao->setCurrentWidget(TbEnderecamentoXProduto);
                LbEndxProdDescrProd->setText(q(FItem.DESCRPROD));
                mostraAviso(LbENDNaoLocalizado, true);
            }
        });
}

void TFrmSeparacaoComum::lvEnderecosItemClickEx(int row)
{
    if (Worker().running())
        return;
    const std::string codigo = TextoDaLinha(modeloEnderecos_->item(row).linha, def_.codigoEndereco);
    {
        const QSignalBlocker bloqueio(EdEnderecamento);
        EdEnderecamento->setText(q(codigo));
    }
    TbcSeparacao->setCurrentWidget(TbProduto);
    AtribuiEndereco(EdEnderecamento, LbEnderecamentoDescrResumida, codigo);
}

// ---------------------------------------------------------------------------------------------------
// Product search by name

void TFrmSeparacaoComum::BtPesquisaProdCodBarrasClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = true;
    EdPesquisaConvenio->clear();
    modeloBuscaProdutos_->Limpa();
    LbPesquisaProdutoNaoLocalizado->hide();
    LayPesquisaProdutos->setGeometry(TbProduto->rect());
    LayPesquisaProdutos->show();
    LayPesquisaProdutos->raise();
    CustomSetFocus(EdPesquisaConvenio, false);
}

void TFrmSeparacaoComum::BtPesquisaProdutosVoltarClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = false;
    FecharTeclado(teclado);
    LayPesquisaProdutos->hide();
    CustomSetFocus(EdCodBarras, false);
}

void TFrmSeparacaoComum::PesquisaProdutos()
{
    if (!FBuscaProdutos || !FListaSeparaProdutos || Worker().running())
        return;
    const QString texto = EdPesquisaConvenio->text().trimmed();
    if (!NomeProdutoSuficiente(s(texto))) {
        Contexto().ToastFalha(QString::fromUtf8(kNomeProdutoCurto));
        return;
    }
    modeloBuscaProdutos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    auto naoLocalizado = std::make_shared<bool>(false);
    Inicia(
        false,
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, texto = s(texto)](TTrabalho& t) {
            ClienteDoWorker c(t);
            const Linha reply = GetBuscaProdutos(*def, *c.client, texto, pick);
            try {
                *linhas = ListaBuscaProdutos(reply);
            } catch (const AppError&) {
                *naoLocalizado = true;
                throw;
            }
        },
        [this, linhas] {
            std::vector<TModeloBuscaProdutos::Item> itens;
            for (Linha& l : *linhas) {
                TextosBuscaProduto t{TextoDaLinha(l, "CODPROD"), TextoDaLinha(l, "DESCRPROD")};
                itens.push_back({std::move(l), std::move(t)});
            }
            modeloBuscaProdutos_->Preenche(std::move(itens));
        },
        [this, naoLocalizado] { mostraAviso(LbPesquisaProdutoNaoLocalizado, *naoLocalizado); });
}

void TFrmSeparacaoComum::LvBuscaProdutoItemClick(int row)
{
    if (Worker().running())
        return;
    EnviarCodBarras({}, InteiroDaLinha(modeloBuscaProdutos_->item(row).linha, "CODPROD"), false);
}
