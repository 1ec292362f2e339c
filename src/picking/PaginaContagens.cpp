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
