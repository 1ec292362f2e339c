/*
 * Builds the page that lists the available work under a search row, keeping the widgets and the
 * model behind a small interface. Rows come in through Mostra, which sets the empty notice and
 * then fills the model. Clicks, Enter and row taps leave as signals, so searching and reloading
 * are up to whoever is connected. A tapped row number is turned back into its data with Item, and
 * so refers to the rows currently in the model.
 */
#include "picking/PaginaContagens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "shell/BarraLeitura.h"
#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;

TPaginaContagens::TPaginaContagens(QStackedWidget* abas, const DefinicaoSeparacao& def, const QPixmap& caminhao,
                                   const QPixmap& pedidos)
{
    pagina_ = new QWidget;
    setParent(pagina_);
    pagina_->setObjectName(QStringLiteral("TbContagensDisponiveis"));
    BtVoltarContagensDisponiveis = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    // data() passes no length along, so the button name in the definition must be null-terminated.
    BtAtualizar = botao(nullptr, def.botaoAtualizar.data(), QStringLiteral("↻"));
    lbCtgDispHeader1 = rotulo(nullptr, "lbCtgDispHeader1", 20, true);
    lbCtgDispHeader1->setText(q(std::string(def.tituloLista)));

    // The search bar; its clear button empties it and lists all the work again.
    TBarraLeitura::OpcoesBusca opcoes;
    opcoes.teclado = "BtTecladoPedidosOC";
    opcoes.limpar = "ClearEditButton1";
    opcoes.buscar = "BtEnviarPedidosOC";
    const TBarraLeitura::Busca barra = TBarraLeitura::NovaBusca(pagina_, opcoes);
    QFrame* busca = barra.barra;
    BtTecladoPedidosOC = barra.teclado;
    EdBuscaOCPedidoDisponivel = barra.campo;
    ClearEditButton1 = barra.limpar;
    BtEnviarPedidosOC = barra.buscar;

    modeloSepara = new TModeloSepara;
    lvOCPedidoDisponivel = novaLista(nullptr, "lvOCPedidoDisponivel", TDesenhoSepara::kAltura, modeloSepara,
                                     new TDesenhoSepara(nullptr, caminhao, pedidos));
    auto* pagina = new TPaginaLista(
        pagina_, {"", "LbOCSeparaDisponivelNaoLocalizado", QStringLiteral("Nenhuma contagem disponível")},
        {BtVoltarContagensDisponiveis, textosDaBanda({lbCtgDispHeader1}), BtAtualizar, kBanda}, lvOCPedidoDisponivel,
        {busca});
    LbOCSeparaDisponivelNaoLocalizado = pagina->Aviso();
    abas->addWidget(pagina_);

    toolkit::LigaGuardado(BtVoltarContagensDisponiveis, &QPushButton::clicked, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(BtAtualizar, &QPushButton::clicked, this, [this] { emit atualizar(); });
    toolkit::LigaGuardado(BtTecladoPedidosOC, &QPushButton::clicked, this, [this] { emit teclado(); });
    toolkit::LigaGuardado(ClearEditButton1, &QPushButton::clicked, this, [this] { emit limpar(); });
    toolkit::LigaGuardado(BtEnviarPedidosOC, &QPushButton::clicked, this, [this] { emit buscar(); });
    // Enter has its own signal, apart from the search button's buscar. The this-> is needed
    // because the local QFrame pointer busca hides the signal of the same name inside this
    // constructor.
    toolkit::LigaGuardado(EdBuscaOCPedidoDisponivel, &QLineEdit::returnPressed, this, [this] { emit this->busca(); });
    toolkit::LigaGuardado(lvOCPedidoDisponivel, &TListaLinhas::tocado, this, [this](int r, QPoint) { emit tocado(r); });
}

QString TPaginaContagens::Texto() const { return EdBuscaOCPedidoDisponivel->text(); }

void TPaginaContagens::LimpaBusca()
{
    // Without the blocker, clear() would emit textChanged to whatever listens to the field. The
    // blocker ends with the scope, so later typing signals normally again.
    const QSignalBlocker bloqueio(EdBuscaOCPedidoDisponivel);
    EdBuscaOCPedidoDisponivel->clear();
}

// Empties the rows without touching the notice, which stays as the last Mostra left it; call
// Mostra with an empty vector to report that there is no work.
void TPaginaContagens::Limpa() { modeloSepara->Limpa(); }

void TPaginaContagens::Mostra(std::vector<TModeloSepara::Item> itens)
{
    // The notice is decided before the move, because itens can't be relied on to tell its size
    // afterwards.
    mostraAviso(LbOCSeparaDisponivelNaoLocalizado, itens.empty());
    modeloSepara->Preenche(std::move(itens));
}

const TModeloSepara::Item& TPaginaContagens::Item(int row) const { return modeloSepara->item(row); }

}  // namespace picking
