/*
 * Fills the compose panel from one scan, on top of the lot panel that the shell builds. The
 * constructor passes the chosen rows to the base, keeps pointers to the widgets made there, and
 * adds labels for the current address and the suggested one. Mostra then takes a reading and
 * writes it out, starting with Limpa, and sets which rows are seen and which fields can be edited.
 * The storage address field keeps its own text in upper case.
 */
#include "putaway/PainelCompoeLote.h"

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
#include "toolkit/Tratador.h"

namespace putaway {

using namespace putaway::ui;
using telaui::named;

TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    // The constructor below works on the control, partner, order and address rows asked for here,
    // so a change to these flags has to be matched there.
    o.linhas = painellote::Produto | painellote::Controle | painellote::Parceiro | painellote::PedidoItem |
               painellote::Quantidade | painellote::Total | painellote::Endereco | painellote::BuscaEndereco;
    o.nomeVoltar = "BtCompoeloteVoltar";
    o.nomeTitulo = "LbIDPallet";
    o.titulo = QStringLiteral("INFORMAÇÕES");
    o.tituloQtde = QStringLiteral("Qtde.");
    return o;
}

TPainelCompoeLote::TPainelCompoeLote(QWidget* parent, TTelaOperacao& tela)
    : TVariantePainelLote(parent, OpcoesCompoeLote())
{
    BtCompoeloteVoltar = painel_->BtVoltar;
    LbIDPallet = painel_->Titulo;
    ListBoxItemControle = painel_->LinhaControle;
    ListBoxItemParceiro = painel_->LinhaParceiro;
    ListBoxItemEnderecamento = painel_->LinhaEndereco;
    BtConfirmarLote = painel_->BtConfirmar;

    // Where the pallet stands, above the product.
    LBEnderecoAtual = rotulo(nullptr, QString(), 16, true, 0xFFB22222, "LBEnderecoAtual");
    LBEnderecoAtual->setWordWrap(true);
    // The label is created without a parent and gets one from the row it is placed in. Mostra
    // hides that row through parentWidget(), so the label must stay a direct child of it.
    painel_->AdicionaLinha("ListBoxItemEnderecoAtual", QString(), {LBEnderecoAtual}, painel_->LinhaProduto);
    LBEnderecoAtual->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* pedido = rotulo(painel_->RecPedidoxItem, QStringLiteral("Pedido / Item:"), 15, false, 0xFFFFFFFF);
    // Index 0 puts the caption above the value already in the box. The cast relies on that box
    // having a vertical layout.
    static_cast<QVBoxLayout*>(painel_->RecPedidoxItem->layout())->insertWidget(0, pedido);
    tela.CampoDeQuantidade(painel_->EdQtde);
    tela.TecladoAoTocar(painel_->EdQtde, ttInteger, QStringLiteral("Quantidade"));
    painel_->EdEnderecamento->setPlaceholderText(QStringLiteral("ENDEREÇO"));
    painel_->EdEnderecamento->setFont(toolkit::pixelFont(20, true));
    // The address the server suggests is read above the field, as a text: a placeholder would read as
    // a hint and fade.
    LbEnderecoSugerido = rotulo(nullptr, QString(), 16, true, 0xFF14483B, "LbEnderecoSugerido");
    LbEnderecoSugerido->setWordWrap(true);
    // Hidden until Mostra has a suggestion to show, so it takes no room above the field.
    LbEnderecoSugerido->hide();
    if (auto* coluna = qobject_cast<QVBoxLayout*>(painel_->EdEnderecamento->parentWidget()->layout())) {
        LbEnderecoSugerido->setParent(painel_->EdEnderecamento->parentWidget());
        coluna->insertWidget(0, LbEnderecoSugerido);
    }
    tela.TecladoAoTocar(painel_->EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    painel_->LbEnderecamentoDescrResumida->setText(QStringLiteral("DESCRIÇÃO DO ENDEREÇO"));

    toolkit::LigaGuardado(painel_->EdEnderecamento, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Upper case, as the addresses are written, however the text arrives.
        if (text != text.toUpper()) {
            const int pos = painel_->EdEnderecamento->cursorPosition();
            // setText emits textChanged again; the second pass finds the text already in upper
            // case and stops. With "a1" the first pass writes "A1" and the second does nothing.
            // The cursor is put back because setText moves it to the end, which would disturb
            // typing in the middle.
            painel_->EdEnderecamento->setText(text.toUpper());
            painel_->EdEnderecamento->setCursorPosition(pos);
        }
    });
}

void TPainelCompoeLote::Limpa()
{
    painel_->LimpaCampos();
    for (QLabel* l :
         {painel_->QtdTotal, painel_->LbEnderecamentoDescrResumida, LBEnderecoAtual, painel_->LbPedidoxItem}) {
        l->clear();
    }
    LbEnderecoSugerido->clear();
    LbEnderecoSugerido->hide();
}

void TPainelCompoeLote::Mostra(const TLeituraArmazenagem& l)
{
    // Several fields below are written only when the reading has a value for them, so the old
    // contents have to go first.
    Limpa();
    painel_->EdProduto->setText(q(l.DescrProd));
    ListBoxItemParceiro->setVisible(l.MostraParceiro);
    if (l.MostraParceiro)
        painel_->EdParceiro->setText(q(l.RazaoSocial));
    painel_->RecPedidoxItem->setVisible(!l.TextoPedidoItem.empty());
    if (!l.TextoPedidoItem.empty())
        painel_->LbPedidoxItem->setText(q(l.TextoPedidoItem));
    if (l.ControleVisivel)
        painel_->EdControle->setText(q(l.Controle));
    painel_->EdUnidade->setText(q(l.TextoUnidade));
    painel_->EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
    painel_->EdQtde->setText(q(l.TextoQtde));
    if (!l.Cabecalho.empty())
        LbIDPallet->setText(q(l.Cabecalho));
    LBEnderecoAtual->setText(q(l.EnderecoAtual));
    LBEnderecoAtual->parentWidget()->setVisible(!l.EnderecoAtual.empty());
    if (!l.Sugestao.empty()) {
        LbEnderecoSugerido->setText(QStringLiteral("Sugestão: ") + q(l.Sugestao));
        LbEnderecoSugerido->show();
    }
    LbIDPallet->show();

    // Mantem leaves the row as the previous reading left it. Otherwise visibility and editing
    // change together, so a hidden control field is also disabled.
    if (l.RowControle != EstadoLinhaControle::Mantem) {
        const bool mostra = l.RowControle == EstadoLinhaControle::Mostra;
        painel_->EdControle->setEnabled(mostra);
        ListBoxItemControle->setVisible(mostra);
    }
    painel_->EdQtde->setEnabled(l.QtdeEditavel);
    painel_->EdUnidade->setEnabled(l.QtdeEditavel);
    // The screen looks at this enabled state before it looks up a typed address, so it must follow
    // the visibility of the row.
    painel_->EdEnderecamento->setEnabled(l.Enderecamento);
    ListBoxItemEnderecamento->setVisible(l.Enderecamento);
}

}  // namespace putaway
