#include "picking/PaginaProduto.h"

#include <QLabel>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "shell/BarraLeitura.h"

namespace picking {

using namespace telaseparacao;

TPaginaProduto::TPaginaProduto(TTelaOperacao& tela, const DefinicaoSeparacao& def)
{
    QVBoxLayout* v = corpoDaPagina(this, "TbProduto");
    BtVoltarProdutos = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
    LbIdePEDIDOouOC = rotulo(nullptr, "LbIdePEDIDOouOC", 16, true);
    LbIdeParceiro = rotulo(nullptr, "LbIdeParceiro", 14, false);
    v->addWidget(banda(this, BtVoltarProdutos, {LbIdePEDIDOouOC, LbIdeParceiro}));

    TBarraLeitura::Opcoes barra;
    barra.nome = "LayCodBarras";
    barra.dica = QStringLiteral("Código de barras");
    barra.teclado = "BtTecladoCodBarras";
    barra.enviar = "BtEnviarCodBarras";
    barra.pesquisa = "BtPesquisaProdCodBarras";
    if (def.separacao) {
        barra.camera = "BtCameraCodBarras";
        barra.parametroCamera = "UTILIZAENDERECAMENTO";
    }
    LayCodBarras = new TBarraLeitura(tela, this, this, barra);
    EdCodBarras = LayCodBarras->Campo();
    v->addWidget(LayCodBarras);

    modeloProdutos = new TModeloProdutos;
    lvSeparaProdutos = lista(v, this, "lvSeparaProdutos", TDesenhoProduto::kAltura, modeloProdutos,
                             new TDesenhoProduto(nullptr), &LbCteIteSintNaoLocalizado, "LbCteIteSintNaoLocalizado",
                             QStringLiteral("Nenhuma Produto Contado"));
}

}  // namespace picking
