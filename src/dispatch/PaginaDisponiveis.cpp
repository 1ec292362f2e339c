/*
 * Builds the work-list page and turns taps, Enter and buttons into its own signals, leaving the
 * work to the screen. The screen fills the model through Lista() and must then call MostraAviso,
 * since nothing here ties the empty text to changes of the model.
 */
#include "dispatch/PaginaDisponiveis.h"

#include <QStackedWidget>

#include "dispatch/ListasTelaExpedicao.h"
#include "shell/BarraLeitura.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

using namespace dispatch::ui;

namespace dispatch {

TPaginaDisponiveis::TPaginaDisponiveis(QStackedWidget* abas, QObject* filtro, QObject* parent) : QObject(parent)
{
    QWidget* page = TPaginaLista::NovaPagina(abas, "TbContagensDisponiveis");
    TbContagensDisponiveis = page;
    auto* voltarBt = botao(nullptr, "BtVoltarExpedicaoDisponivel", QStringLiteral("‹"));
    auto* atualizarBt = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloExpedicao", QStringLiteral("EXPEDIÇÃO"), 20, true);
    toolkit::LigaGuardado(atualizarBt, &QPushButton::clicked, this, [this] { emit atualizar(); });

    TBarraLeitura::OpcoesBusca opcoes;
    opcoes.teclado = "BtTecladoBuscaOC";
    opcoes.buscar = "BtEnviarPedidosOC";
    opcoes.maoNosBotoes = true;
    const TBarraLeitura::Busca barra = TBarraLeitura::NovaBusca(page, opcoes);
    QFrame* busca = barra.barra;
    EdBuscaOCPedidoDisponivel = barra.campo;
    // An event filter sees the edit's events before the edit does, so the filter object can act on
    // focus changes or hold an event back.
    EdBuscaOCPedidoDisponivel->installEventFilter(filtro);
    QPushButton* tecla = barra.teclado;
    QPushButton* buscarBt = barra.buscar;
    toolkit::LigaGuardado(tecla, &QPushButton::clicked, this, [this] { emit teclado(); });
    toolkit::LigaGuardado(buscarBt, &QPushButton::clicked, this, [this] { emit buscar(); });
    // Enter and the search button end in the same signal. It carries no text, so the receiver
    // takes the number from Busca().
    toolkit::LigaGuardado(EdBuscaOCPedidoDisponivel, &QLineEdit::returnPressed, this, [this] { emit buscar(); });

    lvOCPedidoDisponivel = new TListaExpedicao(nullptr, QStringLiteral("lvOCPedidoDisponivel"), 125, &DesenhoOCPedido);
    pagina_ = new TPaginaLista(
        page, {"RecCabecalhoDisponivel", "LbOCPedidoNaoLocalizado", QStringLiteral("Nenhuma contagem disponível")},
        {voltarBt, coluna({titulo}), atualizarBt}, lvOCPedidoDisponivel, {busca});
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit fechar(); });
    // The row is passed on as a position in the list's model, so it is meaningful only until the
    // model is filled again.
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this, [this](int row) { emit tocado(row); });
}

void TPaginaDisponiveis::MostraAviso() { pagina_->MostraAviso(lvOCPedidoDisponivel->modelo().rowCount() == 0); }

}  // namespace dispatch
