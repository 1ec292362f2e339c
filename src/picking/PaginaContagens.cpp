#include "picking/PaginaContagens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/BarraLeitura.h"
#include "picking/TelaSeparacaoUi.h"

namespace picking {

using namespace telaseparacao;

TPaginaContagens::TPaginaContagens(const DefinicaoSeparacao& def, const QPixmap& caminhao, const QPixmap& pedidos)
{
    QVBoxLayout* v = corpoDaPagina(this, "TbContagensDisponiveis");
    BtVoltarContagensDisponiveis = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    BtAtualizar = botao(nullptr, def.botaoAtualizar.data(), QStringLiteral("↻"));
    lbCtgDispHeader1 = rotulo(nullptr, "lbCtgDispHeader1", 20, true);
    lbCtgDispHeader1->setText(q(std::string(def.tituloLista)));
    v->addWidget(banda(this, BtVoltarContagensDisponiveis, {lbCtgDispHeader1}, BtAtualizar));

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
    v->addWidget(busca);

    modeloSepara = new TModeloSepara;
    lvOCPedidoDisponivel = lista(v, this, "lvOCPedidoDisponivel", TDesenhoSepara::kAltura, modeloSepara,
                                 new TDesenhoSepara(nullptr, caminhao, pedidos), &LbOCSeparaDisponivelNaoLocalizado,
                                 "LbOCSeparaDisponivelNaoLocalizado", QStringLiteral("Nenhuma contagem disponível"));
}

}  // namespace picking
