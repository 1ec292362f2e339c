/*
 * Builds the page where loads and notes are searched and picked, and turns its buttons and taps
 * into signals for the screen. Rows handed to Mostra pass through pagina_ into the list, and
 * CargaNota reads back the row whose number tocado reported. The page decides nothing itself:
 * searching, refreshing and opening are left to whoever receives the signals.
 */
#include "receiving/PaginaCargaNota.h"

#include <QLineEdit>

#include "receiving/ListasEntrada.h"
#include "shell/BarraLeitura.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

using namespace receiving::ui;

namespace receiving {

TPaginaCargaNota::TPaginaCargaNota(QStackedWidget* abas, QObject* filtro, QObject* parent) : QObject(parent)
{
    QWidget* page = TPaginaLista::NovaPagina(abas, "TbCargaNota");
    TbCargaNota = page;

    auto* voltar = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    auto* atualizar = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotulo(nullptr, "LbTituloEntradas", 20, true);
    titulo->setText(QStringLiteral("ENTRADAS"));
    titulo->setAlignment(Qt::AlignCenter);
    // The this-> is needed because the local button has the same name as the signal and hides it;
    // the same holds for teclado, buscar and voltar below.
    toolkit::LigaGuardado(atualizar, &QPushButton::clicked, this, [this] { emit this->atualizar(); });

    TBarraLeitura::OpcoesBusca opcoes;
    opcoes.teclado = "BtTecladoPedidosOC";
    opcoes.buscar = "BtBuscarPedidosOC";
    opcoes.maoNosBotoes = true;
    const TBarraLeitura::Busca barra = TBarraLeitura::NovaBusca(page, opcoes);
    QFrame* busca = barra.barra;
    EdBuscaOCPedidoDisponivel = barra.campo;
    EdBuscaOCPedidoDisponivel->installEventFilter(filtro);
    QPushButton* teclado = barra.teclado;
    QPushButton* buscar = barra.buscar;
    auto* enviar = botao(busca, "BtEnviarPedidosOC", QString());
    enviar->hide();
    toolkit::LigaGuardado(teclado, &QPushButton::clicked, this, [this] { emit this->teclado(); });
    toolkit::LigaGuardado(buscar, &QPushButton::clicked, this, [this] { emit this->buscar(); });

    lvCargaNota = new TListaLinhas(nullptr, QStringLiteral("lvCargaNota"), TDesenhoCargaNota::kAltura);
    lvCargaNota->setItemDelegate(new TDesenhoCargaNota(lvCargaNota));
    lvCargaNota->modelo().setTextos(&TDesenhoCargaNota::Textos);
    // The back button is handed over with the header and gets no click connection here; going back
    // arrives through TPaginaLista::voltar.
    pagina_ = new TPaginaLista(
        page, {"RecCabecalhoCargaNota", "LbCargaNotaNaoLocalizado", QStringLiteral("Nenhuma contagem disponível")},
        {voltar, titulo, atualizar}, lvCargaNota, {busca});
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit this->voltar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this, [this](int row) { emit tocado(row); });
}

void TPaginaCargaNota::Limpa() { pagina_->Limpa(); }

void TPaginaCargaNota::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

// Reads from the list's model, so a row needed after Limpa or Mostra should be copied first.
const Linha& TPaginaCargaNota::CargaNota(int row) const { return lvCargaNota->modelo().linha(row); }

}  // namespace receiving
