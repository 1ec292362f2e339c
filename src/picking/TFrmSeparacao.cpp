// The picking and requisition screens, one implementation: the flow between the pages (work list, orders
// of a load, product list, stored pallets, picked items), the scan, the product search, the finalisation,
// sending and closing the pick and invoicing a requisition; the compose-lot panel with its confirmation
// (LoteSeparacao) and its addresses with the docks box (EnderecosSeparacao) are the screen's own classes.
// The rules are the services' (LeituraSeparacao, ConfirmaSeparacao, EnvioSeparacao, FinalizaSeparacao,
// …); the screen shows, reacts and runs them on its worker, and its pages hold their controls.
#include "picking/TFrmSeparacao.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/BuscaProdutos.h"
#include "core/server/TConnWS.h"
#include "picking/CaixaDocas.h"
#include "picking/EnderecosSeparacao.h"
#include "picking/EnvioSeparacao.h"
#include "picking/InicioSeparacao.h"
#include "picking/FaturaRequisicao.h"
#include "picking/FinalizaSeparacao.h"
#include "picking/ListasLeitura.h"
#include "picking/LoteSeparacao.h"
#include "picking/PaginaArmazenados.h"
#include "picking/PaginaContagens.h"
#include "picking/PaginaItensSeparados.h"
#include "picking/PaginaPedidos.h"
#include "picking/PaginaProduto.h"
#include "picking/TabelasSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "picking/VerificaFinalizacao.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "shell/BarraLeitura.h"
#include "shell/ListaLinhas.h"
#include "shell/MenuScreens.h"
#include "shell/PainelLote.h"
#include "shell/PesquisaProdutos.h"
#include "shell/TelaUi.h"
#include "shell/Temporizador.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace picking;
using namespace picking::ui;
using ::InteiroDaLinha;
using ::TextoDaLinha;
using toolkit::s;

// One implementation serves both screens; def_ carries what differs between picking and
// requisition, and the code branches on def_.separacao and def_.comCarga(). The build order
// matters: the pages come first, then BuildLeitura, which dereferences produto_, and LigaTeclas
// last, because it hangs keys on every page and on the compose panel.
TFrmSeparacaoComum::TFrmSeparacaoComum(TContextoTela& contexto, const DefinicaoSeparacao& def, Vida vida)
    : TTelaOperacao(contexto, vida, q(std::string(def.nomeForm)), FalhaWorker::Validacao), def_(def)
{
    setWindowTitle(QStringLiteral("SEPARAÇÃO"));
    setProperty("separacao", true);
    auto* grid = telaui::abasDaTela(this, "TbcSeparacao", TbcSeparacao);
    BuildContagensDisponiveis();
    // Without loads there is no orders page and pedidos_ stays null, which is why LigaTeclas,
    // SelecionaCargaPedido and CriaListaPedidos test it before use.
    if (def_.comCarga())
        BuildPedido();
    BuildProduto();
    BuildArmazenados();
    BuildFinaliza();
    BuildLeitura(grid);

    // Pause between a typed or scanned search and its run. The handlers look at isActive() on
    // these timers to tell whether a search or a reload is already pending.
    TimerOCPedidoDisponivel = telaui::timerUnico(this, "TimerOCPedidoDisponivel", telaui::kAtrasoDaLeitura,
                                                 [this] { TimerOCPedidoDisponivelTimer(); });
    // Started after a picked item was deleted; 400 ms later the picked-items list is read again.
    TimerExcluiBipagem = telaui::timerUnico(this, "TimerExcluiBipagem", 400, [this] { TimerExcluiBipagemTimer(); });
    // Started once sending ended without an error; when it fires, the screen leaves the product
    // list through VoltarDeProdutos.
    TimerVoltarProduto =
        telaui::timerUnico(this, "TimerVoltarProduto", telaui::kAtrasoDaLeitura, [this] { TimerVoltarProdutoTimer(); });

    TbcSeparacao->setCurrentWidget(contagens_->Pagina());
    LigaTeclas();
}

TFrmSeparacaoComum::~TFrmSeparacaoComum() = default;

// ---------------------------------------------------------------------------------------------------
// Pages

void TFrmSeparacaoComum::BuildContagensDisponiveis()
{
    contagens_ = new TPaginaContagens(TbcSeparacao, def_, Contexto().Imagem("ImageBibliotecaCaminhao"),
                                      Contexto().Imagem("ImageBibliotecaPedidos"));
    TecladoAoTocar(contagens_->Campo(), ttInteger, QStringLiteral("Busca de Pedidos e Ordem de Carga"));
    // The page only reports what was touched; the decisions stay in the handlers of this class,
    // which check the worker and hold the state of the pick.
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::voltar, this, [this] { BtVoltarContagensDisponiveisClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::atualizar, this, [this] { BtAtualizarClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::teclado, this, [this] { BtTecladoPedidosOCClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::limpar, this, [this] { ClearEditButton1Click(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::buscar, this, [this] { BtEnviarPedidosOCClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::busca, this, [this] { EdBuscaOCPedidoDisponivelValidate(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::tocado, this,
                          [this](int r) { lvOCPedidoDisponivelItemClickEx(r); });
}

void TFrmSeparacaoComum::BuildPedido()
{
    pedidos_ = new TPaginaPedidos(TbcSeparacao, Contexto().Imagem("ImageBibliotecaPedidos"));
    toolkit::LigaGuardado(pedidos_, &TPaginaPedidos::voltar, this, [this] { BtVoltarPedidosClick(); });
    toolkit::LigaGuardado(pedidos_, &TPaginaPedidos::tocado, this, [this](int r) { lvSeparaPedItemClickEx(r); });
}

void TFrmSeparacaoComum::BuildProduto()
{
    produto_ = new TPaginaProduto(TbcSeparacao, *this, def_);
    TBarraLeitura* barra = produto_->Barra();
    // This timer belongs to the scan bar. The screen keeps the pointer to stop it on closing and
    // to see whether a scan is still pending.
    TimerCodBarras = barra->Timer();
    toolkit::LigaGuardado(produto_, &TPaginaProduto::voltar, this, [this] { VoltarDeProdutos(); });
    // A scan goes out with its code and product number 0. A product chosen by hand goes the other
    // way round, with an empty code and its number.
    toolkit::LigaGuardado(barra, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { EnviarCodBarras(codigo.toStdString(), 0, false); });
    toolkit::LigaGuardado(barra, &TBarraLeitura::pesquisar, this, [this] { BtPesquisaProdCodBarrasClick(); });
    toolkit::LigaGuardado(produto_, &TPaginaProduto::tocado, this,
                          [this](int r, QPoint p) { lvSeparaProdutosItemClickEx(r, p); });
    toolkit::LigaGuardado(produto_, &TPaginaProduto::menu, this, [this] { BtMenuClick(); });
}

void TFrmSeparacaoComum::BuildArmazenados()
{
    armazenados_ = new TPaginaArmazenados(TbcSeparacao);
    toolkit::LigaGuardado(armazenados_, &TPaginaArmazenados::voltar, this, [this] { BtVoltarItensArmazenadosClick(); });
}

// The picked-items page.
void TFrmSeparacaoComum::BuildFinaliza()
{
    itensSeparados_ = new TPaginaItensSeparados(TbcSeparacao);
    toolkit::LigaGuardado(itensSeparados_, &TPaginaItensSeparados::voltar, this,
                          [this] { BtVoltarItensSeparadosClick(); });
    toolkit::LigaGuardado(itensSeparados_, &TPaginaItensSeparados::tocado, this,
                          [this](int r) { lvSeparaItensSeparadosItemClickEx(r); });
}

// The place of the panel's lookups, the compose-lot panel with its addresses (the docks box over the
// product page, the address page), and the product search over the product page.
void TFrmSeparacaoComum::BuildLeitura(QGridLayout* grid)
{
    LayBusca = named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();
    // LayBusca has to exist before this line, since the panel receives it for its lookups. The
    // addresses built next take *lote_, so the two cannot change places.
    lote_ = std::make_unique<TLoteSeparacao>(*this, def_, FListaSeparaProdutos, FOcNunotaLocalizacao, TbcSeparacao,
                                             *produto_, LayBusca);
    toolkit::LigaGuardado(lote_.get(), &TLoteSeparacao::confirmar, this, [this] { ConfirmarLote(); });
    enderecos_ =
        std::make_unique<TEnderecosSeparacao>(*this, def_, FListaSeparaProdutos, TbcSeparacao, *produto_, *lote_);
    toolkit::LigaGuardado(enderecos_.get(), &TEnderecosSeparacao::enviar, this, [this] { EnviaSeparacao(); });
    BuildPesquisaProdutos();
    // The compose panel and the search are laid over the product page rather than being pages of
    // their own, so the product list stays current underneath while they are open.
    produto_->Sobrepoe(&Painel());
    produto_->Sobrepoe(pesquisa_);
}

// Dereferences lote_, so it may be called only once BuildLeitura has created it.
TPainelLote& TFrmSeparacaoComum::Painel() const { return lote_->Painel(); }

void TFrmSeparacaoComum::BuildPesquisaProdutos()
{
    TPesquisaProdutos::Opcoes opcoes;
    opcoes.mostraCodigo = true;
    pesquisa_ = new TPesquisaProdutos(*this, nullptr, opcoes);
    toolkit::LigaGuardado(pesquisa_, &TPesquisaProdutos::voltar, this, [this] { BtPesquisaProdutosVoltarClick(); });
    toolkit::LigaGuardado(pesquisa_, &TPesquisaProdutos::pesquisar, this,
                          [this](const std::string& nome) { PesquisaProdutos(nome); });
    toolkit::LigaGuardado(pesquisa_, &TPesquisaProdutos::escolhido, this, [this](const Linha& produto) {
        // A tap while the worker runs is dropped. Otherwise the product goes the same way as a
        // scan, identified by its CODPROD instead of a barcode.
        if (!Worker().running())
            EnviarCodBarras({}, InteiroDaLinha(produto, "CODPROD"), false);
    });
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmSeparacaoComum::IniciaTela()
{
    enderecos_->Inicia();
    lote_->Esconde();
    pesquisa_->hide();
    // FBuscaProdutos is true only while the product search lies open over the page, and
    // PesquisaProdutos does nothing without it. Wherever the overlay is hidden or closed, the flag
    // has to fall with it.
    FBuscaProdutos = false;
    TbcSeparacao->setCurrentWidget(contagens_->Pagina());
}

void TFrmSeparacaoComum::FormShow()
{
    // The state left by an earlier showing is cleared before the list is loaded, because the
    // picking screen is kept between openings and would come back with its old overlays and page.
    IniciaTela();
    produto_->Barra()->MostraCamera(DMConn());
    OcultarTeclado();
    // 0 means no number searched: the list is loaded unfiltered. A searched load or order number
    // is passed here instead by TimerOCPedidoDisponivelTimer.
    CriaListaSEPARADisponivel(0);
}

void TFrmSeparacaoComum::FormClose()
{
    // A closed screen (the picking one is kept) must not act on its own later: every timer stops.
    for (QTimer* t : {TimerCodBarras, TimerOCPedidoDisponivel, TimerVoltarProduto, enderecos_->Timer(),
                      TimerExcluiBipagem, lote_->Timer()})
        t->stop();
    // The sheet's actions act on a row of this showing, so the sheet goes when the screen closes.
    // Later callbacks test FMenuSheet before hiding it for this reason.
    FMenuSheet.reset();
}

void TFrmSeparacaoComum::LigaTeclas()
{
    // Back: a lookup open over the panel keeps the key (the panel and what it holds stay as they are); the
    // panel closes and the pick stays open on its product list; each page goes back its own way.
    NaTeclaVoltar(LayBusca, nullptr);
    NaTeclaVoltar(&Painel(), [this] { lote_->Volta(); });
    NaTeclaVoltar(contagens_->Pagina(), [this] { BtVoltarContagensDisponiveisClick(); });
    // Only a definition with loads has this page.
    if (pedidos_)
        NaTeclaVoltar(pedidos_->Pagina(), [this] { BtVoltarPedidosClick(); });
    NaTeclaVoltar(produto_->Pagina(), [this] { VoltarDeProdutos(); });
    NaTeclaVoltar(itensSeparados_->Pagina(), [this] { BtVoltarItensSeparadosClick(); });
    // The scanner's focus key: the scan field of the page, the barcode field only while no compose panel
    // covers it.
    FocoNaTeclaDoLeitor(contagens_->Campo());
    // The condition is evaluated when the key comes, not here, so the focus follows the panel's
    // state at that moment.
    FocoNaTeclaDoLeitor(produto_->Campo(), [this] { return Painel().isHidden(); });
}

// ---------------------------------------------------------------------------------------------------
// Work list

void TFrmSeparacaoComum::CriaListaSEPARADisponivel(int AOrdemcargaNunota)
{
    // A request made while the screen is busy is dropped, before the page or its list is touched,
    // so the list on show stays as it was.
    if (Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(contagens_->Pagina());
    contagens_->Limpa();
    // The vector is shared because the worker fills it and the screen's callback empties it, both
    // after this method has returned. The worker itself touches no widget.
    auto itens = std::make_shared<std::vector<TModeloSepara::Item>>();
    Executa(
        [def = &def_, itens, operador = Contexto().Operador().CodOperador, AOrdemcargaNunota](TTrabalho& trabalho) {
            TDMConn& db = trabalho.DMConn();
            // A failed download still lists the picks the device holds.
            BaixaEListaLocal(
                [&] {
                    // The client is created inside the download step, so failing to get one counts
                    // as a failed download and the local listing still runs.
                    ClienteDoWorker c(trabalho);
                    GetSeparaOCxNUNOTA(*def, db, *c.client, operador);
                },
                [&] {
                    // The partners of the loads are read once before the loop rather than once per
                    // row, and only for picking; a requisition passes an empty map.
                    const auto parceiros =
                        def->separacao ? ParceirosDasCargas(db) : std::map<int, std::vector<std::string>>{};
                    for (Linha& l : AbreConsultaOCSeparacao(*def, db, operador, AOrdemcargaNunota)) {
                        // The texts are made from the row before it is moved into the list;
                        // swapped, they would be read from a moved-from row. The other list
                        // builders below keep the same order.
                        TextosLinhaSepara t = TextosSepara(*def, l, parceiros);
                        itens->push_back({std::move(l), std::move(t)});
                    }
                });
        },
        {},
        [this, itens] {
            // This runs as the last callback, which also follows a failed worker, so the rows
            // gathered from the device are shown even when the download failed.
            contagens_->Mostra(std::move(*itens));
            CustomSetFocus(contagens_->Campo(), false);
            FecharTeclado(teclado);
        },
        true);
}

void TFrmSeparacaoComum::BtAtualizarClick()
{
    contagens_->LimpaBusca();
    CriaListaSEPARADisponivel(0);
}

void TFrmSeparacaoComum::EdBuscaOCPedidoDisponivelValidate()
{
    if (Atualizando())
        return;
    // While another timed action is pending the validation is ignored. TimerOCPedidoDisponivel is
    // in the list too, so a search already waiting is not started over and its pause does not
    // grow.
    for (QTimer* t :
         {TimerCodBarras, enderecos_->Timer(), TimerExcluiBipagem, TimerOCPedidoDisponivel, TimerVoltarProduto})
        if (t->isActive())
            return;
    // An empty or blank field starts no search.
    if (!contagens_->Texto().trimmed().isEmpty())
        TimerOCPedidoDisponivel->start();
}

void TFrmSeparacaoComum::ClearEditButton1Click()
{
    contagens_->LimpaBusca();
    // A search still waiting for its pause is cancelled; otherwise it would fire after the field
    // was cleared and ask for the list once more.
    TimerOCPedidoDisponivel->stop();
    CustomSetFocus(contagens_->Campo(), false);
    CriaListaSEPARADisponivel(0);
}

void TFrmSeparacaoComum::BtEnviarPedidosOCClick()
{
    // Starting an active QTimer restarts its interval, so a second tap on the button is ignored
    // instead of delaying the pending search.
    if (!contagens_->Texto().trimmed().isEmpty() && !TimerOCPedidoDisponivel->isActive())
        TimerOCPedidoDisponivel->start();
}

void TFrmSeparacaoComum::BtTecladoPedidosOCClick()
{
    AbrirTeclado(teclado, HostTeclado(), contagens_->Campo(), ttInteger,
                 QStringLiteral("Busca de Pedidos e Ordem de Carga"), 0);
}

void TFrmSeparacaoComum::TimerOCPedidoDisponivelTimer()
{
    TimerOCPedidoDisponivel->stop();
    // A search that comes while a worker runs is dropped, and the typed number stays in the field.
    if (Ocupada())
        return;
    // The number is read before LimpaBusca empties the field. Both lines come after the busy
    // check, so a dropped search keeps what was typed.
    const int numero = NumeroDaBusca(contagens_->Texto().toStdString());
    contagens_->LimpaBusca();
    CriaListaSEPARADisponivel(numero);
}

void TFrmSeparacaoComum::BtVoltarContagensDisponiveisClick() { Fechar(); }

void TFrmSeparacaoComum::lvOCPedidoDisponivelItemClickEx(int row)
{
    // A tap while a download runs is dropped.
    if (Worker().running())
        return;
    contagens_->LimpaBusca();
    // EscolhaDaLinha turns the row into a plain value first, because the steps that follow may
    // clear the list the row lives in.
    SelecionaCargaPedido(EscolhaDaLinha(def_, contagens_->Item(row).linha));
}

void TFrmSeparacaoComum::SelecionaCargaPedido(const EscolhaLinha& e)
{
    TDMConn& db = DMConn();
    // Created at the first choice and refilled by later ones; going back to the work list resets
    // it. While it has a value, the user is inside a chosen load or order.
    if (!FOcNunotaLocalizacao)
        FOcNunotaLocalizacao.emplace();
    TOcNunotaLocalizacao::GetStatus(def_, db, Contexto().Operador().CodOperador, e.OrdemCarga, e.Nunota,
                                    e.Sequenciacol);
    FOcNunotaLocalizacao->SetOCPedido(def_, db, Contexto().Operador().CodOperador, e.OrdemCarga, e.Nunota,
                                      e.Sequenciacol, e.Codemp, e.Doca, e.DescrEndDoca);
    if (pedidos_)
        pedidos_->Titulo(QStringLiteral("ORDEM CARGA: ") + QString::number(e.OrdemCarga));
    // The decision reads the state SetOCPedido has just filled, so it must come after it. It opens
    // the order's products, lists the orders of the load, or leaves the work list as it is.
    switch (AcaoDaEscolha(def_, *FOcNunotaLocalizacao)) {
    case AcaoLinha::AbrePedido:
        // The order number is taken from the located state and not from the tapped row e. The
        // order type is passed only for picking; a requisition goes on with an empty one.
        AbrePedido(e.OrdemCarga, FOcNunotaLocalizacao->Nunota, e.Nomeparc, e.Codparc,
                   def_.separacao ? e.TipoPedido : std::string(), e.Codemp, e.Sequenciacol);
        break;
    case AcaoLinha::ListaPedidos:
        CriaListaPedidos(e.Codemp, e.OrdemCarga, e.Sequenciacol);
        break;
    case AcaoLinha::Nada:
        break;
    }
}

void TFrmSeparacaoComum::AbrePedido(int AOrdemCarga, int ANunota, const std::string& ANomeparc, int ACodparc,
                                    const std::string& ATipoPedido, int ACodemp, int ASequenciacol)
{
    if (!FPedido)
        FPedido.emplace();
    // A docks box left open from an earlier pick would otherwise lie over the products of this
    // one.
    enderecos_->Docas().Fecha();
    FPedido->SetIDPedido(AOrdemCarga, ANunota, ACodparc, ATipoPedido, ACodemp, ASequenciacol);
    produto_->Identifica(q(TextoIdePedido(def_, AOrdemCarga, ANunota)), q(TextoIdeParceiro(ANunota, ANomeparc)));
    // The parameter order differs from SetIDPedido: the order number comes last here and second
    // there. For load 7 and order 120 the calls begin (7, 120, …) above and end (…, 120) here. All
    // are plain ints, so the compiler would not notice a swap.
    CriaListaProduto(AOrdemCarga, ACodparc, ATipoPedido, ACodemp, ASequenciacol, ANunota);
}

// ---------------------------------------------------------------------------------------------------
// Orders of a load

void TFrmSeparacaoComum::CriaListaPedidos(int ACodemp, int AOrdemCarga, int ASequenciacol)
{
    // Does nothing for a definition without loads, which has no orders page.
    if (!pedidos_ || Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(pedidos_->Pagina());
    pedidos_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloPedidos::Item>>();
    TDMConn* db = &DMConn();
    Executa(
        [db, itens, ACodemp, AOrdemCarga, ASequenciacol](TTrabalho&) {
            for (Linha& l : AbreConsultaPedidos(*db, ACodemp, ASequenciacol, AOrdemCarga)) {
                TextosLinhaPedido t = TextosPedido(l);
                itens->push_back({std::move(l), std::move(t)});
            }
        },
        [this, itens] {
            // This is the success callback, so the flag that an orders list is open is set only
            // when the rows were read without an error. BtVoltarPedidosClick clears it.
            FListaSeparaPedidos = true;
            pedidos_->Mostra(std::move(*itens));
        },
        {}, true);
}

void TFrmSeparacaoComum::lvSeparaPedItemClickEx(int row)
{
    if (Worker().running())
        return;
    const Linha& l = pedidos_->Item(row).linha;
    AbrePedido(InteiroDaLinha(l, "ORDEMCARGA"), InteiroDaLinha(l, "NUNOTA"), TextoDaLinha(l, "NOMEPARC"),
               InteiroDaLinha(l, "CODPARC"), TextoDaLinha(l, "TIPOPEDIDO"), InteiroDaLinha(l, "CODEMP"),
               InteiroDaLinha(l, "SEQUENCIACOL"));
}

void TFrmSeparacaoComum::BtVoltarPedidosClick()
{
    if (Worker().running())
        return;
    FListaSeparaPedidos = false;
    // Leaving the load forgets the located state, so the next tap on the work list starts from an
    // empty one.
    FOcNunotaLocalizacao.reset();
    CriaListaSEPARADisponivel(0);
}

// ---------------------------------------------------------------------------------------------------
// Product list

void TFrmSeparacaoComum::CriaListaProduto(int AOrdemCarga, int ACodparc, const std::string& ATipoPedido, int ACodemp,
                                          int ASequenciacol, int ANunota)
{
    if (Ocupada())
        return;
    // The pick is put together from the arguments alone. Where loads do not apply, the load number
    // is forced to 0: a call with load 7 gives a pick with load 7 on a definition with loads and 0
    // on one without.
    TPedido pick;
    pick.SetIDPedido(def_.comCarga() ? AOrdemCarga : 0, ANunota, ACodparc, ATipoPedido, ACodemp, ASequenciacol);
    // From here on a pick is open; the scan, search, finalisation and sending all return at once
    // when FListaSeparaProdutos is empty. It is set after the busy check, so a refused call leaves
    // the earlier pick in place.
    FListaSeparaProdutos = pick;
    TbcSeparacao->setCurrentWidget(produto_->Pagina());
    produto_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloProdutos::Item>>();
    // The worker gets its own copies of the pick, the operator and the device's number separators,
    // all taken here on the calling side before it starts.
    Executa(
        [def = &def_, itens, pick, operador = Contexto().Operador().CodOperador,
         sep = separadoresDoDispositivo()](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            // A failed download still lists the products the device holds.
            BaixaEListaLocal(
                [&] {
                    ClienteDoWorker c(t);
                    const std::string modo = LerParametro(db, "UTILIZAENDERECAMENTO").ResultLista;
                    BaixaListaProdutos(*def, db, *c.client, operador, pick, modo);
                },
                [&] { *itens = MontaListaProdutos(*def, db, pick, sep); });
        },
        {},
        [this, itens] {
            produto_->Mostra(std::move(*itens));
            // The list is filled in any case; the focus moves only if the scan field is really on
            // show.
            if (produto_->Campo()->isVisible())
                CustomSetFocus(produto_->Campo(), false);
        },
        true);
}

void TFrmSeparacaoComum::lvSeparaProdutosItemClickEx(int row, QPoint ponto)
{
    if (Worker().running())
        return;
    const auto& item = produto_->Item(row);
    // One row has several touch zones. Where they lie depends on the list's width and the row's
    // texts, so the same values that were drawn must be passed in.
    switch (ParteTocada(produto_->LarguraDaLista(), item.textos, ponto)) {
    case ParteProduto::Endereco:
        // A product without an address text has no stored pallets to open, and the tap has no
        // effect.
        if (!item.textos.endereco.empty())
            CriaListaProdArmazenados(TextoDaLinha(item.linha, "CONTROLE"), InteiroDaLinha(item.linha, "CODPROD"),
                                     InteiroDaLinha(item.linha, "NUNOTAORIG"));
        break;
    case ParteProduto::Opcoes: {
        FMenuSheet.reset();
        FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
        // The menu's action runs later, when the list may have been refilled and the reference to
        // the row would dangle. So the one field it needs, CODPROD, is copied out.
        const Linha dados = {{"CODPROD", TextoDaLinha(item.linha, "CODPROD")}};
        FMenuSheet->AddItem(
            QStringLiteral("Informar Corte"),
            [this, dados](QObject*) {
                FMenuSheet->HideMenu();
                SetOcorrencia(dados);
            },
            kCorOpcaoDestrutiva, 17);
        FMenuSheet->ShowMenu();
        break;
    }
    case ParteProduto::Separados:
        // The flag selects which entries the picked-items page lists: "N" the picked items, "S"
        // the cuts.
        AbreItensSeparados("N", item.linha);
        break;
    case ParteProduto::Corte:
        AbreItensSeparados("S", item.linha);
        break;
    case ParteProduto::Nada:
        break;
    }
}

void TFrmSeparacaoComum::VoltarDeProdutos()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    // The copy is needed because the optional is reset on the next line, while the pick's numbers
    // still decide which page comes next.
    const TPedido pick = *FListaSeparaProdutos;
    FListaSeparaProdutos.reset();
    // The overlays of the product page close with it.
    pesquisa_->hide();
    FBuscaProdutos = false;
    enderecos_->Docas().Fecha();
    // An order picked from a load goes back to the orders of that load, unless its status is "3"
    // or "4". With status "2", for example, the orders page opens and the located load is kept;
    // with "3" the code falls through, clears the load and shows the work list.
    if (def_.separacao && pick.PedidoDeCarga()) {
        FPedido.reset();
        const std::string status = TOcNunotaLocalizacao::GetStatus(def_, DMConn(), Contexto().Operador().CodOperador,
                                                                   pick.OrdemCarga, pick.Nunota, pick.Sequenciacol);
        if (status != "3" && status != "4") {
            CriaListaPedidos(pick.Codemp, pick.OrdemCarga, pick.Sequenciacol);
            return;
        }
        FListaSeparaPedidos = false;
    }
    if (!def_.separacao) {
        FPedido.reset();
        FListaSeparaPedidos = false;
    }
    // Reached only when the user leaves the load or order altogether; the early return above keeps
    // the located state for the next order of the same load.
    FOcNunotaLocalizacao.reset();
    CriaListaSEPARADisponivel(0);
}

// ---------------------------------------------------------------------------------------------------
// Stored pallets

void TFrmSeparacaoComum::CriaListaProdArmazenados(const std::string& AControle, int ACodprod, int ANunotaOrig)
{
    if (!FListaSeparaProdutos || Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(armazenados_->Pagina());
    armazenados_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloArmazenados::Item>>();
    TDMConn* db = &DMConn();
    // The query takes two order numbers: the origin order of the tapped product row and the order
    // of the open pick.
    Executa(
        [def = &def_, db, itens, pick = *FListaSeparaProdutos, AControle, ACodprod, ANunotaOrig,
         sep = separadoresDoDispositivo()](TTrabalho&) {
            for (Linha& l : AbreConsultaProdArmazenados(*def, *db, AControle, ACodprod, pick.TipoPedido, ANunotaOrig,
                                                        pick.Nunota)) {
                TextosArmazenado t = TextosDoArmazenado(l, sep);
                itens->push_back({std::move(l), std::move(t)});
            }
        },
        [this, itens] { armazenados_->Mostra(std::move(*itens)); }, {}, true);
}

void TFrmSeparacaoComum::BtVoltarItensArmazenadosClick()
{
    if (Worker().running())
        return;
    // The product list was not cleared when the pallets opened and nothing can be changed there,
    // so the page is only switched back, without a reload.
    TbcSeparacao->setCurrentWidget(produto_->Pagina());
    CustomSetFocus(produto_->Campo(), false);
}

// ---------------------------------------------------------------------------------------------------
// The scan

void TFrmSeparacaoComum::SetOcorrencia(const Linha& ADados)
{
    // Informing a cut takes the same path as a scan, with the product's number instead of a code.
    // Only the last argument differs, and it makes the panel compose a cut.
    EnviarCodBarras({}, InteiroDaLinha(ADados, "CODPROD"), true);
}

void TFrmSeparacaoComum::EnviarCodBarras(const std::string& ACodBarras, int ACodprod, bool AOcorrencia)
{
    // The single entry for three sources: a scan (code, 0, false), a product from the search
    // (empty code, CODPROD, false) and a cut (empty code, CODPROD, true). Without an open pick, or
    // while the screen is busy, the request is dropped.
    if (!FListaSeparaProdutos || Ocupada())
        return;
    Executa(
        [def = &def_, pick = *FListaSeparaProdutos, ACodBarras, ACodprod,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            // AOcorrencia is not passed to the service: the lookup is the same for a pick and a
            // cut, and the flag matters only when the panel is composed.
            GetSeparaCodBarras(*def, *c.client, db, operador, ACodBarras, ACodprod, pick);
        },
        [this, AOcorrencia] {
            // The search closes only after the lookup succeeded. After an error it stays open with
            // its list, and another product can be tapped.
            pesquisa_->hide();
            FBuscaProdutos = false;
            lote_->Compoe(AOcorrencia);
        },
        [this] { lote_->FocaPrimeiroCampo(); }, true);
}

// ---------------------------------------------------------------------------------------------------
// Confirmation of the composed item

void TFrmSeparacaoComum::ConfirmarLote()
{
    // An address read and still waiting for its pause: its lookup comes first, and the panel confirms
    // itself once the address is accepted.
    if (enderecos_->Aguardando())
        return;
    // An address typed without its Enter is looked up first, as its Enter would; once accepted the panel
    // confirms itself.
    if (!Ocupada() && enderecos_->ResolveDigitado())
        return;
    lote_->Confirma();
}

// ---------------------------------------------------------------------------------------------------
// Product search by name, laid over the product page: the search on the server and the lookup of the
// product tapped in its list.

void TFrmSeparacaoComum::BtPesquisaProdCodBarrasClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = true;
    // The overlay is fitted to the page at each opening, so it follows a page whose size has
    // changed since the last time.
    pesquisa_->setGeometry(produto_->Pagina()->rect());
    pesquisa_->Abrir();
}

void TFrmSeparacaoComum::BtPesquisaProdutosVoltarClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = false;
    pesquisa_->Fechar();
    CustomSetFocus(produto_->Campo(), false);
}

void TFrmSeparacaoComum::PesquisaProdutos(const std::string& nome)
{
    if (!FBuscaProdutos || !FListaSeparaProdutos || Worker().running())
        return;
    pesquisa_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    // Tells the two failures apart. An AppError while reading the reply sets it; an error in the
    // request itself, raised outside the try, leaves it false, and the list does not claim that
    // nothing was found.
    auto naoLocalizado = std::make_shared<bool>(false);
    Executa(
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, nome](TTrabalho& t) {
            ClienteDoWorker c(t);
            const Linha reply = GetBuscaProdutos(*def, *c.client, nome, pick);
            try {
                *linhas = ListaBuscaProdutos(reply);
            } catch (const AppError&) {
                *naoLocalizado = true;
                // Thrown on so that the worker still ends as failed; otherwise the success
                // callback would show an empty result.
                throw;
            }
        },
        [this, linhas] { pesquisa_->Mostra(std::move(*linhas)); },
        [this, naoLocalizado] {
            // The last callback runs after a failure too, which is what makes this flag reach the
            // screen.
            if (*naoLocalizado)
                pesquisa_->NaoLocalizado();
        });
}

// ---------------------------------------------------------------------------------------------------
// Picked items of a product

void TFrmSeparacaoComum::AbreItensSeparados(const std::string& AOcorrencia, const Linha& produto)
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    const TPedido& pick = *FListaSeparaProdutos;
    if (!FITENSSeparados)
        FITENSSeparados.emplace();
    // The key of the list joins two sources: load, order, company, location and type come from the
    // open pick; origin order, product and control from the tapped row. It is kept so that the
    // list can be read again after a deletion.
    TITENSSeparados& p = *FITENSSeparados;
    p.OrdemCarga = pick.OrdemCarga;
    p.Nunota = pick.Nunota;
    p.SequenciaCol = pick.Sequenciacol;
    p.CodEmp = pick.Codemp;
    p.Localizacao = pick.Localizacao;
    p.TipoPedido = pick.TipoPedido;
    p.NunotaOrig = InteiroDaLinha(produto, "NUNOTAORIG");
    p.Codprod = InteiroDaLinha(produto, "CODPROD");
    p.Controle = TextoDaLinha(produto, "CONTROLE");
    p.Ocorrencia = AOcorrencia;

    std::string prod = TextoDaLinha(produto, "CODPROD") + " " + TextoDaLinha(produto, "DESCRPROD");
    // The control is added only when it is not blank. Product 15 "CAIXA" with control "L1" gives
    // "15 CAIXA - L1"; with a blank control it gives "15 CAIXA".
    if (!Aparado(produto, "CONTROLE").empty())
        prod += " - " + p.Controle;
    itensSeparados_->Cabecalho(produto_->Pedido(), q(prod));
    CriaListaItemBipado(p);
}

void TFrmSeparacaoComum::CriaListaItemBipado(const TITENSSeparados& produto)
{
    if (Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(itensSeparados_->Pagina());
    itensSeparados_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloItensSeparados::Item>>();
    TDMConn* db = &DMConn();
    // The lambda copies produto although it arrives by reference: callers pass the content of
    // FITENSSeparados, which is reset when the page is left.
    Executa(
        [def = &def_, db, itens, produto, sep = separadoresDoDispositivo()](TTrabalho&) {
            for (Linha& l : AbreConsultaITENSSeparados(*def, *db, produto)) {
                TextosItemSeparado t = TextosDoItemSeparado(l, sep);
                itens->push_back({std::move(l), std::move(t)});
            }
        },
        [this, itens] { itensSeparados_->Mostra(std::move(*itens)); }, {}, true);
}

void TFrmSeparacaoComum::lvSeparaItensSeparadosItemClickEx(int row)
{
    if (Worker().running())
        return;
    // Copied, not referenced, because the menu's action uses the row later, when the list may have
    // been cleared.
    const Linha item = itensSeparados_->Item(row).linha;
    const AcaoItemSeparado acao =
        AcaoDoItemSeparado(def_, DMConn(), TextoDaLinha(item, "IDMOBILE"), TextoDaLinha(item, "IDPALLET"));
    // Some items can be neither deleted nor uncut; for them no menu opens.
    if (acao == AcaoItemSeparado::Nada)
        return;
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
    // The same flag chooses the label and the action, so the text the user taps and the deletion
    // that runs cannot drift apart.
    const bool corte = acao == AcaoItemSeparado::ExcluiOcorrencia;
    FMenuSheet->AddItem(
        corte ? QStringLiteral("Excluir Ocorrencia") : QStringLiteral("Excluir Item"),
        [this, corte, escolhido = item](QObject*) {
            if (corte)
                ExcluiOcorrenciaBEFORE(escolhido);
            else
                ExcluiBipagem(escolhido);
        },
        kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

void TFrmSeparacaoComum::ExcluiBipagem(const Linha& item)
{
    if (!FITENSSeparados || !FListaSeparaProdutos)
        return;
    Executa(
        [def = &def_, pick = *FListaSeparaProdutos, operador = Contexto().Operador().CodOperador,
         idpallet = TextoDaLinha(item, "IDPALLET"), idmobile = TextoDaLinha(item, "IDMOBILE")](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            // The local deletion has to come first: what the server is told depends on what is
            // left of the pick, and in the other order the deleted item would still count.
            ExcluiBipagemLOCAL(*def, db, idpallet, idmobile);
            // The server learns whether the pick still has a product.
            ClienteDoWorker c(t);
            AtualizaInicioSeparacao(*def, db, *c.client, pick, operador);
        },
        [this] { TimerExcluiBipagem->start(); },
        [this] {
            // The sheet stays up while the worker runs and is hidden at its end, after an error as
            // well. It may be gone by then, since closing the screen resets it.
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

void TFrmSeparacaoComum::ExcluiOcorrenciaBEFORE(const Linha& item)
{
    if (!FITENSSeparados)
        return;
    Executa(
        [def = &def_, idmobile = TextoDaLinha(item, "IDMOBILE")](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            // The client is opened only if ExcluiOcorrencia asks for one through the callback. It
            // is held outside the lambda so that the returned reference stays valid for the rest
            // of the call; asking again would replace it.
            std::optional<ClienteDoWorker> c;
            ExcluiOcorrencia(*def, db, idmobile, [&]() -> TConnWS& { return *c.emplace(t).client; });
        },
        {},
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
            // The cuts again, once this worker's end is handled.
            QTimer::singleShot(0, this, [this] {
                toolkit::ExecutaTratador(this, [this] {
                    // Checked again because the page may have been left between the end of the
                    // worker and this event. Unlike ExcluiBipagem, this reload comes after a
                    // failed deletion too.
                    if (FITENSSeparados) {
                        FITENSSeparados->Ocorrencia = "S";
                        CriaListaItemBipado(*FITENSSeparados);
                    }
                });
            });
        });
}

void TFrmSeparacaoComum::TimerExcluiBipagemTimer()
{
    TimerExcluiBipagem->stop();
    // The user may have left the page during the pause; then there is no list to read again.
    if (FITENSSeparados) {
        FITENSSeparados->Ocorrencia = "N";
        CriaListaItemBipado(*FITENSSeparados);
    }
}

void TFrmSeparacaoComum::BtVoltarItensSeparadosClick()
{
    if (!FITENSSeparados || Worker().running())
        return;
    // Copied before the reset, since the call below still needs its fields.
    const TITENSSeparados p = *FITENSSeparados;
    FITENSSeparados.reset();
    itensSeparados_->Limpa();
    // The products are read again rather than just shown, because deletions on this page change
    // what has been picked. The partner code is passed as 0, as it is not among the values kept
    // for this list.
    CriaListaProduto(p.OrdemCarga, 0, p.TipoPedido, p.CodEmp, p.SequenciaCol, p.Nunota);
}

// ---------------------------------------------------------------------------------------------------
// Finalisation: the checks, the docks box

void TFrmSeparacaoComum::BtMenuClick()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
    FMenuSheet->AddItem(
        def_.separacao ? QStringLiteral("Finalizar Separação") : QStringLiteral("Finalizar"),
        [this](QObject*) { CrudEnviarFinalizarBEFORE(); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFrmSeparacaoComum::CrudEnviarFinalizarBEFORE()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // The menu was opened earlier, so the pick and the worker are checked again at the moment of
    // the tap.
    if (!FListaSeparaProdutos || Worker().running())
        return;
    // An uneven balance does not block the finalisation: it only asks for a confirmation. The
    // remaining quantity checked in CrudEnviarFinalizar does block it.
    const Balanceamento b = VerificaBalanceamento(def_, DMConn(), *FListaSeparaProdutos, separadoresDoDispositivo());
    if (b.balanceado) {
        CrudEnviarFinalizar();
        return;
    }
    // Buttons, captions and actions are matched by position: mbNo with "Não" and an empty action,
    // mbYes with "Sim" and the finalisation. Changing one list means changing all three. Carriage
    // returns in the text become line feeds so that its lines break on screen.
    Contexto().NovaMensagem().KelmShowmsg(this, QStringLiteral(" CONTINUAR COM BALANCEAMENTO INCORRETO?"),
                                          q(b.texto).replace(QLatin1Char('\r'), QLatin1Char('\n')), {mbNo, mbYes},
                                          {QStringLiteral("Não"), QStringLiteral("Sim")},
                                          {{}, [this] { CrudEnviarFinalizar(); }});
}

void TFrmSeparacaoComum::CrudEnviarFinalizar()
{
    // Also reached from the answer to the balance question, some time after the first check, so
    // the conditions are tested again.
    if (!FListaSeparaProdutos || Worker().running())
        return;
    if (ExisteSaldoASeparar(def_, DMConn(), *FListaSeparaProdutos)) {
        Contexto().ToastFalha(QStringLiteral("Separe todos produtos para finalizar!"));
        return;
    }
    // Nothing is sent from here. The addresses part takes over, and its enviar signal leads to
    // EnviaSeparacao when it is done.
    enderecos_->EnderecaNaFinalizacao();
}

// ---------------------------------------------------------------------------------------------------
// Sending and closing

void TFrmSeparacaoComum::EnviaSeparacao()
{
    if (!FListaSeparaProdutos)
        return;
    // The outcome travels from the worker to the callbacks in these shared values; they outlive
    // this method because each closure holds its own reference.
    auto aceito = std::make_shared<bool>(false);
    auto jaFaturada = std::make_shared<bool>(false);
    // The ERP's session goes on from the last invoicing to this one; its login gives the next.
    auto sessaoERP = std::make_shared<std::string>(Contexto().Sessao().SessaoERP);
    // The ERP session is written back in the last callback, which also runs after an error, so a
    // login made during a failed invoicing is kept for the next one.
    Executa(
        [def = &def_, aceito, jaFaturada, sessaoERP, pick = *FListaSeparaProdutos,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            Fechamento f;
            {
                // The items go first and the close second; an error while sending skips the close.
                // The block releases this client before the invoicing below opens its own.
                ClienteDoWorker c(t);
                EnviaItensSeparados(*def, db, *c.client, pick, operador);
                f = FinalizaSeparacao(*def, db, *c.client, operador, pick);
            }
            *aceito = f.aceito;
            // Only a requisition whose close was accepted is invoiced. FaturaRequisicao returning
            // false means it had been invoiced before, and the flag then selects the message.
            if (!def->separacao && f.aceito) {
                ClienteDoWorker c(t);
                *jaFaturada = !FaturaRequisicao(db, *c.client, AppSettings::instance(), *sessaoERP, f.Nunota,
                                                f.CodtipoperDestino);
            }
        },
        [this, aceito, jaFaturada] {
            // A close the server accepted ends visibly; a requisition this device invoiced before is not
            // invoiced again, and the operator is told so.
            if (*aceito)
                ConfirmaFinalizacao(def_.separacao ? QStringLiteral("Separação finalizada")
                                    : *jaFaturada  ? QString::fromUtf8(kRequisicaoJaFaturada)
                                                   : QStringLiteral("Requisição finalizada"));
            // Started whether or not the close was accepted; only the message above depends on
            // that. After an error this callback does not run and the product page stays.
            TimerVoltarProduto->start();
        },
        [this, sessaoERP] { Contexto().DefineSessaoERP(*sessaoERP); });
}

void TFrmSeparacaoComum::TimerVoltarProdutoTimer()
{
    TimerVoltarProduto->stop();
    enderecos_->Docas().Fecha();
    // Takes the same way out as the back key, so the orders of the load or the work list follow
    // according to the status after the close.
    VoltarDeProdutos();
}

// ---------------------------------------------------------------------------------------------------

TFrmSeparacao::TFrmSeparacao(TContextoTela& contexto) : TFrmSeparacaoComum(contexto, kSeparacao, Vida::Mantem) {}

// Unlike the picking screen, built with Vida::Mantem, this one is made with Vida::Libera and does
// not outlast its closing.
TFrmAtendeRequisicao::TFrmAtendeRequisicao(TContextoTela& contexto)
    : TFrmSeparacaoComum(contexto, kRequisicao, Vida::Libera)
{
}

void RegistraTelasSeparacao()
{
    TMenuScreens::Register(MenuEntry::Separacao, [](TContextoTela& contexto) {
        // One picking screen for the life of the main form: it stays when it closes.
        contexto.TelaDaEntrada<TFrmSeparacao>(MenuEntry::Separacao, [&] { return new TFrmSeparacao(contexto); })
            .Abrir();
    });
    // Each opening creates a new screen and keeps no pointer to it here; its lifetime is left to
    // the Vida::Libera given in the constructor.
    TMenuScreens::Register(MenuEntry::AtendeRequisicao,
                           [](TContextoTela& contexto) { (new TFrmAtendeRequisicao(contexto))->Abrir(); });
}
