/*
 * Configures the shared lot panel for picking and requisitions and adds the address lookup and a
 * full reset. OpcoesCompoeLote runs before the base class is built, so the rows and names are
 * fixed by the time the constructor body touches painel_.
 */
#include "picking/PainelCompoeLote.h"

#include <QLabel>

#include "shell/EnderecoResolvido.h"

namespace picking::ui {

TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    // The rows are bit flags joined into one mask, so adding or dropping a row means changing this
    // expression.
    o.linhas = painellote::Produto | painellote::Controle | painellote::Parceiro | painellote::Lote |
               painellote::BuscaLote | painellote::PedidoItem | painellote::Quantidade | painellote::Validade |
               painellote::Total | painellote::Endereco | painellote::BuscaEndereco;
    o.camada = true;
    o.nomeAdvertencia = "BtCompoeloteAdvertencia";
    o.nomeLinhaProduto = "ListBoxItemProduto1";
    o.tituloLote = QStringLiteral("Lote");
    o.tituloQtde = QStringLiteral("Qtde.");
    return o;
}

TPainelCompoeLote::TPainelCompoeLote() : TVariantePainelLote(nullptr, OpcoesCompoeLote())
{
    painel_->EdEnderecamento->setInputMethodHints(Qt::ImhUppercaseOnly);
    endereco_ = new TEnderecoResolvido(painel_->EdEnderecamento, painel_->LbEnderecamentoDescrResumida);
}

void TPainelCompoeLote::Limpa()
{
    TPainelLote& p = *painel_;
    for (QLineEdit* e : {p.EdProduto, p.EdParceiro, p.EdControle, p.EdLote, p.EdQtde, p.EdUnidade, p.EdEnderecamento,
                         p.EdDtVctoTexto}) {
        e->clear();
        // The text is cleared first, so a textChanged handler still sees the old TagString. The
        // tag becomes an empty string rather than being removed.
        e->setProperty("TagString", QString());
    }
    p.QtdTotal->clear();
    p.LbEnderecamentoDescrResumida->clear();
}

}  // namespace picking::ui
