#include "picking/PaginaEnderecos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"

namespace picking {

using namespace telaseparacao;

TPaginaEnderecos::TPaginaEnderecos(const DefinicaoSeparacao& def)
{
    QVBoxLayout* v = corpoDaPagina(this, "TbEnderecamentoXProduto");
    BtVoltarProdxEnd = botao(nullptr, "BtVoltarProdxEnd", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbEndxProdTitulo", 20, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    LbEndxProdDescrProd = rotulo(nullptr, "LbEndxProdDescrProd", 14, false);
    v->addWidget(banda(this, BtVoltarProdxEnd, {titulo, LbEndxProdDescrProd}));
    modeloEnderecos = new TModeloEnderecos;
    lvEnderecos = lista(v, this, "lvEnderecos", TDesenhoEndereco::kAltura, modeloEnderecos,
                        new TDesenhoEndereco(nullptr, def.separacao), &LbENDNaoLocalizado, "LbENDNaoLocalizado",
                        QStringLiteral("Nenhum Endereço Disponível"));
}

}  // namespace picking
