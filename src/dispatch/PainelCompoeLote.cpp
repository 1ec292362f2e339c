#include "dispatch/PainelCompoeLote.h"

#include <QColor>
#include <QHBoxLayout>

#include "core/data/Conversions.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "toolkit/KelmUtils.h"

using namespace expedicaoui;

namespace dispatch {

TPainelCompoeLote::TPainelCompoeLote(QWidget* tela)
    : QObject(tela)
{
    QFrame* caixa = nullptr;
    QVBoxLayout* v = painel(tela, "LayCompoeLote", "RecCompoeLote", LayCompoeLote, caixa);

    RecCompoeLoteHeader = named(new QFrame(caixa), "RecCompoeLoteHeader");
    RecCompoeLoteHeader->setAutoFillBackground(true);
    auto* hh = new QHBoxLayout(RecCompoeLoteHeader);
    hh->setContentsMargins(4, 4, 4, 4);
    auto* voltarBt = botao(RecCompoeLoteHeader, "BtVoltarCompoeLote", QStringLiteral("‹"));
    voltarBt->setFixedSize(48, 48);
    BtCompoeloteAdvertencia = rotuloComTexto(RecCompoeLoteHeader, "BtCompoeloteAdvertencia", QStringLiteral("⚠"), 20, true);
    LbIdPallet = rotuloComTexto(RecCompoeLoteHeader, "LbIdPallet", QString(), 14, true);
    LbIdPallet->setAlignment(Qt::AlignCenter);
    hh->addWidget(voltarBt);
    hh->addWidget(LbIdPallet, 1);
    hh->addWidget(BtCompoeloteAdvertencia);
    RecCompoeLoteHeader->setStyleSheet(QStringLiteral("#RecCompoeLoteHeader { background: #14483B; border-radius: 8px; } "
                                                      "QLabel { color: white; } QPushButton { background: transparent; "
                                                      "font-size: 26px; color: white; }"));
    v->addWidget(RecCompoeLoteHeader);
    connect(voltarBt, &QPushButton::clicked, this, &TPainelCompoeLote::voltar);

    EdProduto = campo("EdProduto");
    EdParceiro = campo("EdParceiro");
    EdControle = campo("EdControle");
    EdLote = campo("EdLote");
    EdQtde = campo("EdQtde");
    EdUnidade = campo("EdUnidade");
    EdDtVcto = campo("EdDtVcto", QStringLiteral("dd/mm/aaaa"));
    // The lot comes from the proposal or the lot picker, never typed.
    for (QLineEdit* e : {EdProduto, EdParceiro, EdControle, EdLote, EdUnidade})
        e->setReadOnly(true);
    BtBuscaLoteSerie = botao(nullptr, "BtBuscaLoteSerie", QStringLiteral("LOTES"));
    // The caption whole: "LOTES" lost its first letter in a 70 x 38 button.
    BtBuscaLoteSerie->setFixedSize(84, 44);
    BtBuscaLoteSerie->setStyleSheet(QStringLiteral("QPushButton { padding: 0; }"));
    RecPedidoxItem = named(new QWidget, "RecPedidoxItem");
    LbPedidoxItem = rotuloComTexto(RecPedidoxItem, "LbPedidoxItem", QString(), 13, true);
    (new QVBoxLayout(RecPedidoxItem))->addWidget(LbPedidoxItem);
    RecPedidoxItem->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(linhaPainel(caixa, "ListBoxItemProduto1", QStringLiteral("Produto"), {EdProduto}));
    ListBoxItemParceiro = linhaPainel(caixa, "ListBoxItemParceiro", QStringLiteral("Parceiro"), {EdParceiro});
    v->addWidget(ListBoxItemParceiro);
    ListBoxItemControle = linhaPainel(caixa, "ListBoxItemControle", QStringLiteral("Controle"), {EdControle});
    v->addWidget(ListBoxItemControle);
    ListBoxItemLote = linhaPainel(caixa, "ListBoxItemLote", QStringLiteral("Lote / Série"), {EdLote, BtBuscaLoteSerie});
    v->addWidget(ListBoxItemLote);
    v->addWidget(linhaPainel(caixa, "ListBoxItemQtde", QStringLiteral("Qtde. / Unidade"), {RecPedidoxItem, EdQtde, EdUnidade}));
    LayCompoeLoteValidade = linhaPainel(caixa, "LayCompoeLoteValidade", QStringLiteral("Validade"), {EdDtVcto});
    v->addWidget(LayCompoeLoteValidade);
    auto* confirmarBt = botao(caixa, "BtConfirmarLote", QStringLiteral("CONFIRMAR"));
    confirmarBt->setMinimumHeight(50);
    v->addWidget(confirmarBt);
    connect(confirmarBt, &QPushButton::clicked, this, &TPainelCompoeLote::confirmar);
    connect(BtBuscaLoteSerie, &QPushButton::clicked, this, &TPainelCompoeLote::buscaLote);
    connect(EdLote, &QLineEdit::textChanged, this, &TPainelCompoeLote::loteMudou);
    connect(EdQtde, &QLineEdit::textEdited, this, &TPainelCompoeLote::qtdeEditada);
}

void TPainelCompoeLote::Limpa()
{
    for (QLineEdit* e : {EdProduto, EdParceiro, EdControle, EdLote, EdQtde, EdUnidade, EdDtVcto}) {
        e->clear();
        e->setProperty("TagString", QString());
    }
}

void TPainelCompoeLote::Mostra(const ItemExpedicao& it)
{
    defineTag(EdProduto, it.linha);
    EdProduto->setText(q(it.DESCRPROD));
    const bool parceiro = !TrimBlanks(it.RAZAOSOCIAL).empty();
    defineTag(EdParceiro, parceiro ? it.linha : Linha::object());
    EdParceiro->setText(parceiro ? q(it.RAZAOSOCIAL) : QString());
    ListBoxItemParceiro->setVisible(parceiro);
    RecPedidoxItem->setVisible(it.NUNOTA != 0);
    LbPedidoxItem->setText(it.NUNOTA != 0 ? QString::number(it.NUNOTA) + QStringLiteral(" / ") +
                                                QString::number(it.SEQUENCIAORIG)
                                          : QString());
    const bool controlePorLinha = it.TIPCONTEST == "N" || it.TIPCONTEST == "S";
    if (controlePorLinha) {
        defineTag(EdControle, it.linha);
        EdControle->setText(q(it.CONTROLE));
    }
    if (it.usaLote() || !controlePorLinha) {
        defineTag(EdLote, it.loteProposto ? it.linhaLote : it.linha);
        EdLote->setText(q(it.CONTROLE));
    }
    BtBuscaLoteSerie->setEnabled(it.usaLote() && it.loteProposto);
    defineTag(EdUnidade, it.linhaUnidade);
    EdUnidade->setText(q(it.TextoUnidade()));
    EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
    if (it.etiqueta())
        EdQtde->setText(q(Quantidade(it.QTDNEG)));
    LbIdPallet->setText(TemEtiqueta(it.CODBARRA) ? q(it.CODBARRA) : TemEtiqueta(it.IDPALLET) ? q(it.IDPALLET) : LbIdPallet->text());

    if (it.usaControle()) {
        EdLote->setEnabled(false);
        ListBoxItemLote->hide();
        EdControle->setEnabled(true);
        ListBoxItemControle->show();
    } else if (it.usaLote()) {
        EdLote->setEnabled(true);
        ListBoxItemLote->show();
        EdControle->setEnabled(false);
        ListBoxItemControle->hide();
    } else if (it.TIPCONTEST == "N" || it.TIPCONTEST == "O" || it.TIPCONTEST == "C") {
        EdLote->setEnabled(false);
        EdControle->setEnabled(false);
        ListBoxItemLote->hide();
        ListBoxItemControle->hide();
    }
    const bool validade = it.USALOTEDTVAL == "S";
    EdDtVcto->setEnabled(validade);
    LayCompoeLoteValidade->setVisible(validade);
    EdQtde->setEnabled(!it.etiqueta());
    EdUnidade->setEnabled(!it.etiqueta());
    const QRgb cor = it.corte ? 0xFFFF4500 : 0xFF14483B;
    RecCompoeLoteHeader->setStyleSheet(QStringLiteral("#RecCompoeLoteHeader { background: %1; border-radius: 8px; } "
                                                      "QLabel { color: white; } QPushButton { background: transparent; "
                                                      "font-size: 26px; color: white; }")
                                           .arg(QColor::fromRgba(cor).name()));
    RecCompoeLoteHeader->setProperty("cor", QString::number(cor, 16).toUpper());
    BtCompoeloteAdvertencia->setVisible(it.corte);
}

void TPainelCompoeLote::Foco()
{
    for (QLineEdit* e : {EdLote, EdQtde})
        if (e->isVisible() && e->isEnabled() && e->text().isEmpty()) {
            CustomSetFocus(e, false);
            return;
        }
}

}  // namespace dispatch
