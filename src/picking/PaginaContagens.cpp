#include "picking/PaginaContagens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/BarraLeitura.h"
#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"

namespace picking {

using namespace picking::ui;

TPaginaContagens::TPaginaContagens(const DefinicaoSeparacao& def, const QPixmap& caminhao, const QPixmap& pedidos)
{
    setObjectName(QStringLiteral("TbContagensDisponiveis"));
    BtVoltarContagensDisponiveis = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    BtAtualizar = botao(nullptr, def.botaoAtualizar.data(), QStringLiteral("↻"));
    lbCtgDispHeader1 = rotulo(nullptr, "lbCtgDispHeader1", 20, true);
    lbCtgDispHeader1->setText(q(std::string(def.tituloLista)));

    // The search bar; its clear button empties it and lists all the work again.
    TBarraLeitura::OpcoesBusca opcoes;
    opcoes.teclado = "BtTecladoPedidosOC";
    opcoes.limpar = "ClearEditButton1";
    opcoes.buscar = "BtEnviarPedidosOC";
    const TBarraLeitura::Busca barra = TBarraLeitura::NovaBusca(this, opcoes);
    QFrame* busca = barra.barra;
    BtTecladoPedidosOC = barra.teclado;
    EdBuscaOCPedidoDisponivel = barra.campo;
    ClearEditButton1 = barra.limpar;
    BtEnviarPedidosOC = barra.buscar;

    modeloSepara = new TModeloSepara;
    lvOCPedidoDisponivel = novaLista(nullptr, "lvOCPedidoDisponivel", TDesenhoSepara::kAltura, modeloSepara,
                                     new TDesenhoSepara(nullptr, caminhao, pedidos));
    auto* pagina = new TPaginaLista(this,
                                    {"", "LbOCSeparaDisponivelNaoLocalizado", QStringLiteral("Nenhuma contagem disponível")},
                                    {BtVoltarContagensDisponiveis, textosDaBanda({lbCtgDispHeader1}), BtAtualizar, kBanda},
                                    lvOCPedidoDisponivel, {busca});
    LbOCSeparaDisponivelNaoLocalizado = pagina->Aviso();
}

}  // namespace picking
