#include "picking/PaginaEnderecos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"

namespace picking {

using namespace picking::ui;

TPaginaEnderecos::TPaginaEnderecos(const DefinicaoSeparacao& def)
{
    setObjectName(QStringLiteral("TbEnderecamentoXProduto"));
    BtVoltarProdxEnd = botao(nullptr, "BtVoltarProdxEnd", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbEndxProdTitulo", 20, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    LbEndxProdDescrProd = rotulo(nullptr, "LbEndxProdDescrProd", 14, false);
    modeloEnderecos = new TModeloEnderecos;
    lvEnderecos = novaLista(nullptr, "lvEnderecos", TDesenhoEndereco::kAltura, modeloEnderecos,
                            new TDesenhoEndereco(nullptr, def.separacao));
    auto* pagina = new TPaginaLista(this,
                                    {"", "LbENDNaoLocalizado", QStringLiteral("Nenhum Endereço Disponível")},
                                    {BtVoltarProdxEnd, textosDaBanda({titulo, LbEndxProdDescrProd}), nullptr, kBanda},
                                    lvEnderecos);
    LbENDNaoLocalizado = pagina->Aviso();
}

}  // namespace picking
