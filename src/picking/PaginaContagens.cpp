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

using namespace telaseparacao;

TPaginaContagens::TPaginaContagens(const DefinicaoSeparacao& def, const QPixmap& caminhao, const QPixmap& pedidos)
{
    setObjectName(QStringLiteral("TbContagensDisponiveis"));
    BtVoltarContagensDisponiveis = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    BtAtualizar = botao(nullptr, def.botaoAtualizar.data(), QStringLiteral("↻"));
    lbCtgDispHeader1 = rotulo(nullptr, "lbCtgDispHeader1", 20, true);
    lbCtgDispHeader1->setText(q(std::string(def.tituloLista)));

    // The search bar, of the scan bar's design; its clear button empties it and lists all the work again.
    BtTecladoPedidosOC = botao(nullptr, "BtTecladoPedidosOC", QString());
    EdBuscaOCPedidoDisponivel = named(new QLineEdit, "EdBuscaOCPedidoDisponivel");
    EdBuscaOCPedidoDisponivel->setPlaceholderText(QStringLiteral("Busca de cargas/pedidos"));
    EdBuscaOCPedidoDisponivel->setInputMethodHints(Qt::ImhDigitsOnly);
    ClearEditButton1 = botao(nullptr, "ClearEditButton1", QString());
    BtEnviarPedidosOC = botao(nullptr, "BtEnviarPedidosOC", QString());
    QFrame* busca = TBarraLeitura::Nova(this, "RecBuscaOC", EdBuscaOCPedidoDisponivel,
                                        {BtTecladoPedidosOC, ClearEditButton1, BtEnviarPedidosOC});
    ClearEditButton1->setToolTip(QStringLiteral("Limpar a busca"));
    BtEnviarPedidosOC->setAccessibleName(QStringLiteral("Buscar"));
    BtEnviarPedidosOC->setToolTip(QStringLiteral("Buscar"));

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
