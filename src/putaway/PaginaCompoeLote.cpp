/*
 * Shows one pallet reading on a panel and takes the quantity and the storage address typed for it.
 * The constructor picks the rows of the base panel through OpcoesCompoeLote, then adds the current
 * address, the suggested address and the on-screen keyboards. A reading comes in through Mostra,
 * which runs Limpa first, then writes the texts and attaches the source rows to the fields as
 * tags, and last sets what can be seen and edited from the reading's flags. That order matters,
 * since a branch that is skipped relies on Limpa having emptied its widget.
 */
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

TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    o.linhas = painellote::Produto | painellote::Controle | painellote::Parceiro | painellote::PedidoItem |
               painellote::Quantidade | painellote::Total | painellote::Endereco | painellote::BuscaEndereco;
    o.nomeVoltar = "BtCompoeloteVoltar";
    o.nomeTitulo = "LbIDPallet";
    o.titulo = QStringLiteral("INFORMAÇÕES");
    o.tituloQtde = QStringLiteral("Qtde.");
    return o;
}

TPaginaCompoeLote::TPaginaCompoeLote(QWidget* parent, TTelaOperacao& tela)
    : TPainelLote(parent, OpcoesCompoeLote())
{
    // Second names for widgets of the base panel: both pointers lead to the same object, so a
    // change made through one name is seen through the other.
    BtCompoeloteVoltar = BtVoltar;
    LbIDPallet = Titulo;
    ListBoxItemControle = LinhaControle;
    ListBoxItemParceiro = LinhaParceiro;
    ListBoxItemEnderecamento = LinhaEndereco;
    BtConfirmarLote = BtConfirmar;

    // Where the pallet stands, above the product.
    LBEnderecoAtual = rotulo(nullptr, QString(), 16, true, 0xFFB22222, "LBEnderecoAtual");
    LBEnderecoAtual->setWordWrap(true);
    AdicionaLinha("ListBoxItemEnderecoAtual", QString(), {LBEnderecoAtual}, LinhaProduto);
    LBEnderecoAtual->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* pedido = rotulo(RecPedidoxItem, QStringLiteral("Pedido / Item:"), 15, false, 0xFFFFFFFF);
    // The cast is unchecked, so RecPedidoxItem has to keep a vertical box layout; index 0 puts the
    // caption above the value.
    static_cast<QVBoxLayout*>(RecPedidoxItem->layout())->insertWidget(0, pedido);
    tela.CampoDeQuantidade(EdQtde);
    tela.TecladoAoTocar(EdQtde, ttInteger, QStringLiteral("Quantidade"));
    EdEnderecamento->setPlaceholderText(QStringLiteral("ENDEREÇO"));
    EdEnderecamento->setFont(toolkit::pixelFont(20, true));
    // The address the server suggests is read above the field, as a text: a placeholder would read as
    // a hint and fade.
    LbEnderecoSugerido = rotulo(nullptr, QString(), 16, true, 0xFF14483B, "LbEnderecoSugerido");
    LbEnderecoSugerido->setWordWrap(true);
    LbEnderecoSugerido->hide();
    if (auto* coluna = qobject_cast<QVBoxLayout*>(EdEnderecamento->parentWidget()->layout())) {
        LbEnderecoSugerido->setParent(EdEnderecamento->parentWidget());
        coluna->insertWidget(0, LbEnderecoSugerido);
    }
    tela.TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    LbEnderecamentoDescrResumida->setText(QStringLiteral("DESCRIÇÃO DO ENDEREÇO"));

    connect(EdEnderecamento, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Upper case, as the addresses are written, however the text arrives.
        if (text != text.toUpper()) {
            // setText moves the cursor to the end, so its place is kept: a "b" typed between A and
            // C gives "AbC" with the cursor at 2, which would otherwise jump to 3.
            const int pos = EdEnderecamento->cursorPosition();
            // This fires textChanged again, and the nested call stops at once because the text is
            // already in upper case.
            EdEnderecamento->setText(text.toUpper());
            EdEnderecamento->setCursorPosition(pos);
        }
    });
}

void TPaginaCompoeLote::Limpa()
{
    LimpaCampos();
    for (QLabel* l : {QtdTotal, LbEnderecamentoDescrResumida, LBEnderecoAtual, LbPedidoxItem}) {
        l->clear();
        l->setProperty("TagString", QString());
    }
    LbEnderecoSugerido->clear();
    LbEnderecoSugerido->hide();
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
    // This flag only decides whether the text is filled in; RowControle, further down, decides
    // whether the row is seen.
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
    // No else is needed, because Limpa has already emptied and hidden the suggestion.
    if (!l.Sugestao.empty()) {
        LbEnderecoSugerido->setText(QStringLiteral("Sugestão: ") + q(l.Sugestao));
        LbEnderecoSugerido->show();
    }
    LbIDPallet->show();

    // With Mantem the row stays as shown or hidden, and as enabled or disabled, as it was before
    // this reading.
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
