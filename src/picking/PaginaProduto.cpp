#include "picking/PaginaProduto.h"

#include <QLabel>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"
#include "shell/BarraLeitura.h"

namespace picking {

using namespace picking::ui;

TPaginaProduto::TPaginaProduto(TTelaOperacao& tela, const DefinicaoSeparacao& def)
{
    setObjectName(QStringLiteral("TbProduto"));
    BtVoltarProdutos = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
    LbIdePEDIDOouOC = rotulo(nullptr, "LbIdePEDIDOouOC", 16, true);
    LbIdeParceiro = rotulo(nullptr, "LbIdeParceiro", 14, false);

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

    modeloProdutos = new TModeloProdutos;
    lvSeparaProdutos = novaLista(nullptr, "lvSeparaProdutos", TDesenhoProduto::kAltura, modeloProdutos,
                                 new TDesenhoProduto(nullptr));
    auto* pagina = new TPaginaLista(this,
                                    {"", "LbCteIteSintNaoLocalizado", QStringLiteral("Nenhuma Produto Contado")},
                                    {BtVoltarProdutos, textosDaBanda({LbIdePEDIDOouOC, LbIdeParceiro}), nullptr, kBanda},
                                    lvSeparaProdutos, {LayCodBarras});
    LbCteIteSintNaoLocalizado = pagina->Aviso();
}

}  // namespace picking
