#include "dispatch/PaginaDisponiveis.h"

#include <QStackedWidget>

#include "dispatch/ListasTelaExpedicao.h"
#include "shell/BarraLeitura.h"
#include "dispatch/TelaExpedicaoUi.h"

using namespace expedicaoui;

namespace dispatch {

TPaginaDisponiveis::TPaginaDisponiveis(QStackedWidget* abas, QObject* filtro, QObject* parent)
    : QObject(parent)
{
    QVBoxLayout* v = novaPagina(abas, "TbContagensDisponiveis", TbContagensDisponiveis);
    QWidget* page = TbContagensDisponiveis;
    auto* voltarBt = botao(nullptr, "BtVoltarExpedicaoDisponivel", QStringLiteral("‹"));
    auto* atualizarBt = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloExpedicao", QStringLiteral("EXPEDIÇÃO"), 20, true);
    v->addWidget(cabecalho(page, "RecCabecalhoDisponivel", voltarBt, coluna({titulo}), atualizarBt));
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaDisponiveis::fechar);
    connect(atualizarBt, &QPushButton::clicked, this, &TPaginaDisponiveis::atualizar);

    EdBuscaOCPedidoDisponivel = campo("EdBuscaOCPedidoDisponivel", QStringLiteral("Busca de cargas/pedidos"));
    EdBuscaOCPedidoDisponivel->setInputMethodHints(Qt::ImhDigitsOnly);
    auto* tecla = botao(nullptr, "BtTecladoBuscaOC", QString());
    auto* buscarBt = botao(nullptr, "BtEnviarPedidosOC", QString());
    // The search bar, of the scan bar's design: its search button is the bar's send button.
    v->addWidget(TBarraLeitura::Nova(page, "RecBuscaOC", EdBuscaOCPedidoDisponivel, {tecla, nullptr, buscarBt}));
    EdBuscaOCPedidoDisponivel->installEventFilter(filtro);
    buscarBt->setAccessibleName(QStringLiteral("Buscar"));
    buscarBt->setToolTip(QStringLiteral("Buscar"));
    connect(tecla, &QPushButton::clicked, this, &TPaginaDisponiveis::teclado);
    connect(buscarBt, &QPushButton::clicked, this, &TPaginaDisponiveis::buscar);
    connect(EdBuscaOCPedidoDisponivel, &QLineEdit::returnPressed, this, &TPaginaDisponiveis::buscar);

    lvOCPedidoDisponivel = new TListaExpedicao(nullptr, QStringLiteral("lvOCPedidoDisponivel"), 125, &DesenhoOCPedido);
    v->addWidget(listaComAviso(page, lvOCPedidoDisponivel, LbOCPedidoNaoLocalizado, "LbOCPedidoNaoLocalizado",
                               QStringLiteral("Nenhuma contagem disponível")),
                 1);
    connect(lvOCPedidoDisponivel, &TListaExpedicao::tocado, this, &TPaginaDisponiveis::tocado);
}

void TPaginaDisponiveis::MostraAviso()
{
    mostraAviso(LbOCPedidoNaoLocalizado, lvOCPedidoDisponivel->modelo().rowCount() == 0);
}

}  // namespace dispatch
