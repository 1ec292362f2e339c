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

    auto* busca = new QFrame(this);
    busca->setProperty("busca", true);
    busca->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(busca);
    row->setContentsMargins(5, 5, 5, 5);
    BtTecladoPedidosOC = botao(busca, "BtTecladoPedidosOC", QString());
    TBarraLeitura::Desenha(BtTecladoPedidosOC, TBarraLeitura::Desenho::Teclado);
    BtTecladoPedidosOC->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
    row->addWidget(BtTecladoPedidosOC);
    EdBuscaOCPedidoDisponivel = named(new QLineEdit(busca), "EdBuscaOCPedidoDisponivel");
    EdBuscaOCPedidoDisponivel->setPlaceholderText(QStringLiteral("Busca de cargas/pedidos"));
    EdBuscaOCPedidoDisponivel->setAlignment(Qt::AlignCenter);
    EdBuscaOCPedidoDisponivel->setInputMethodHints(Qt::ImhDigitsOnly);
    row->addWidget(EdBuscaOCPedidoDisponivel, 1);
    // The clear button inside the search: empties it and lists all the work again.
    ClearEditButton1 = botao(busca, "ClearEditButton1", QString());
    TBarraLeitura::Desenha(ClearEditButton1, TBarraLeitura::Desenho::Limpar);
    ClearEditButton1->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
    ClearEditButton1->setToolTip(QStringLiteral("Limpar a busca"));
    row->addWidget(ClearEditButton1);
    BtEnviarPedidosOC = botao(busca, "BtEnviarPedidosOC", QStringLiteral("BUSCAR"));
    BtEnviarPedidosOC->setFixedHeight(telaui::kAlvoDeToque);
    row->addWidget(BtEnviarPedidosOC);
    v->addWidget(busca);

    modeloSepara = new TModeloSepara;
    lvOCPedidoDisponivel = lista(v, this, "lvOCPedidoDisponivel", TDesenhoSepara::kAltura, modeloSepara,
                                 new TDesenhoSepara(nullptr, caminhao, pedidos), &LbOCSeparaDisponivelNaoLocalizado,
                                 "LbOCSeparaDisponivelNaoLocalizado", QStringLiteral("Nenhuma contagem disponível"));
}

}  // namespace picking
