#include "putaway/PaginaCompoeLote.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "putaway/ArmazenagemUi.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "toolkit/Widgets.h"

namespace armazenagem {

using namespace armazenagemui;
using telaui::named;

TPaginaCompoeLote::TPaginaCompoeLote(QWidget* parent, TTelaOperacao& tela) : QWidget(parent)
{
    setObjectName(QStringLiteral("LayCompoeLote"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#LayCompoeLote { background: white; }"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    BtCompoeloteVoltar = botao(this, QStringLiteral("‹"), "BtCompoeloteVoltar");
    auto* header = cabecalho(this, QString(), BtCompoeloteVoltar, nullptr);
    LbIDPallet = header->findChildren<QLabel*>().first();
    LbIDPallet->setObjectName(QStringLiteral("LbIDPallet"));
    LbIDPallet->setText(QStringLiteral("INFORMAÇÕES"));
    v->addWidget(header);

    auto* ListBox1 = named(new QScrollArea(this), "ListBox1");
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
    tela.CampoDeQuantidade(EdQtde);
    tela.TecladoAoTocar(EdQtde, ttInteger, QStringLiteral("Quantidade"));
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
    tela.TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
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

    connect(EdEnderecamento, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Upper case, as the addresses are written, however the text arrives.
        if (text != text.toUpper()) {
            const int pos = EdEnderecamento->cursorPosition();
            EdEnderecamento->setText(text.toUpper());
            EdEnderecamento->setCursorPosition(pos);
        }
    });
}

void TPaginaCompoeLote::Limpa()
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
}

void TPaginaCompoeLote::Mostra(const TLeituraArmazenagem& l)
{
    Limpa();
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
    EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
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
}

}  // namespace armazenagem
