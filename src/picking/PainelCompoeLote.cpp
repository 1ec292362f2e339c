#include "picking/PainelCompoeLote.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"

namespace picking {

using namespace telaseparacao;
using telaui::linhaPainel;

namespace {

QLineEdit* campo(const char* name, const QString& prompt, bool somenteLeitura)
{
    auto* e = named(new QLineEdit, name);
    e->setPlaceholderText(prompt);
    e->setMinimumHeight(40);
    e->setReadOnly(somenteLeitura);
    return e;
}

}  // namespace

TPainelCompoeLote::TPainelCompoeLote()
{
    setObjectName(QStringLiteral("LayCompoeLote"));
    setProperty("painel", true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kEstiloPainel));
    auto* fora = new QVBoxLayout(this);
    fora->setContentsMargins(8, 8, 8, 8);
    auto* rolagem = new QScrollArea(this);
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
    BtVoltarCompoeLote = botao(RecCompoeLoteHeader, "BtVoltarCompoeLote", QStringLiteral("‹"));
    BtVoltarCompoeLote->setFixedSize(44, 44);
    LbIdPallet = telaui::rotulo(RecCompoeLoteHeader, "LbIdPallet", 20, true);
    LbIdPallet->setAlignment(Qt::AlignCenter);
    BtCompoeloteAdvertencia = telaui::rotuloComTexto(RecCompoeLoteHeader, "BtCompoeloteAdvertencia", QStringLiteral("⚠"), 24, true);
    hh->addWidget(BtVoltarCompoeLote);
    hh->addWidget(LbIdPallet, 1);
    hh->addWidget(BtCompoeloteAdvertencia);
    v->addWidget(RecCompoeLoteHeader);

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
    BtBuscarEnderecos = botao(nullptr, "BtBuscarEndereços", QStringLiteral("LISTA"));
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
}

}  // namespace picking
