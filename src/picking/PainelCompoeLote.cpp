#include "picking/PainelCompoeLote.h"

#include <QRegularExpressionValidator>

namespace picking::ui {

TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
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
    QLineEdit* qtde = painel_->EdQtde;
    qtde->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), qtde));
    painel_->EdEnderecamento->setInputMethodHints(Qt::ImhUppercaseOnly);
}

}  // namespace picking::ui
