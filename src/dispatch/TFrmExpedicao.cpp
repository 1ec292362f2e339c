// The dispatch conference screen: the flow between its pages (work list, orders of a load, product page,
// conferred items, comparison), what a read does, the product search, the end of the conference and its
// upload; the compose-lot and cut panels (LoteExpedicao), the volumes (VolumesExpedicao) and the labels
// (EtiquetasDaExpedicao) are the screen's own classes. The rules are the services'; the screen shows,
// reacts and runs them on its worker, and its pages hold their controls.
#include "dispatch/TFrmExpedicao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/EtiquetasDaExpedicao.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/LoteExpedicao.h"
#include "dispatch/MensagensExpedicao.h"
#include "dispatch/PaginaComparativo.h"
#include "dispatch/PaginaDisponiveis.h"
#include "dispatch/PaginaItensSeparados.h"
#include "dispatch/PaginaPedidos.h"
#include "dispatch/PaginaProdutos.h"
#include "dispatch/PaginaVolume.h"
#include "dispatch/TelaComum.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "dispatch/VolumesExpedicao.h"
#include "platform/AppError.h"
#include "shell/BarraLeitura.h"
#include "shell/MenuScreens.h"
#include "shell/PainelLote.h"
#include "shell/PesquisaProdutos.h"
#include "shell/TelaUi.h"
#include "shell/Temporizador.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Tratador.h"

using namespace dispatch;
using namespace dispatch::ui;

// The order of construction matters here: the volumes take TbcExpedicao, and the compose-lot
// panels take produtos_ and LayBusca, so those must exist first. Handlers such as the work list's
// search use lote_ although it is built further down, which works because they run on a tap, after
// the constructor has ended.
TFrmExpedicao::TFrmExpedicao(TContextoTela& contexto)
    : TTelaOperacao(contexto, Vida::Libera, QStringLiteral("FrmExpedicao"), FalhaWorker::MensagemSimples)
{
    setWindowTitle(QStringLiteral("EXPEDIÇÃO"));
    auto* grid = telaui::abasDaTela(this, "TbcExpedicao", TbcExpedicao);
    disponiveis_ = new TPaginaDisponiveis(TbcExpedicao, this, this);
    TecladoAoTocar(disponiveis_->Busca(), ttInteger, QStringLiteral("Busca de cargas ou pedidos"));
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::fechar, this, [this] { Fechar(); });
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::atualizar, this, [this] { CriaListaEXPEDEDisponivel(0); });
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::teclado, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), disponiveis_->Busca(), ttInteger,
                     QStringLiteral("Busca de cargas/pedidos"), 0);
    });
    // A number narrows the list, so "1234" asks for 1234. Text that toInt rejects, such as "12a"
    // or a number too big for an int, becomes 0, the same value a plain refresh passes. An empty
    // field does nothing.
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::buscar, this, [this] {
        const QString texto = disponiveis_->Busca()->text().trimmed();
        if (lote_->Atualizando() || texto.isEmpty())
            return;
        bool ok = false;
        const int numero = texto.toInt(&ok);
        CriaListaEXPEDEDisponivel(ok ? numero : 0);
    });
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::tocado, this, [this](int row) {
        const Linha& l = disponiveis_->Lista()->modelo().linha(row);
        SelecionaCargaPedido(InteiroDaLinha(l, "CODEMP"), InteiroDaLinha(l, "ORDEMCARGA"), InteiroDaLinha(l, "NUNOTA"),
                             InteiroDaLinha(l, "SEQUENCIACOL"), TextoDaLinha(l, "CODENDDOCA"),
                             InteiroDaLinha(l, "CODPARC"), TextoDaLinha(l, "NOMEPARC"));
    });
    pedidos_ = new TPaginaPedidos(TbcExpedicao, this);
    // The busy test is made here as well as in CriaListaEXPEDEDisponivel. Without it, a tap during
    // a running job would drop the chosen row while the list call refused to change the page.
    toolkit::LigaGuardado(pedidos_, &TPaginaPedidos::voltar, this, [this] {
        if (Ocupada())
            return;
        FOcNunotaLocalizacao.reset();
        CriaListaEXPEDEDisponivel(0);
    });
    toolkit::LigaGuardado(pedidos_, &TPaginaPedidos::tocado, this, [this](int row) {
        const Linha& l = pedidos_->Pedido(row);
        AbrePedido(InteiroDaLinha(l, "CODEMP"), InteiroDaLinha(l, "ORDEMCARGA"), TextoDaLinha(l, "NOMEPARC"),
                   InteiroDaLinha(l, "CODPARC"), InteiroDaLinha(l, "SEQUENCIACOL"), InteiroDaLinha(l, "NUNOTA"));
    });
    produtos_ = new TPaginaProdutos(TbcExpedicao, *this);
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::voltar, this, [this] { VoltarDeProdutos(); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::lido, this,
                          [this](const QString& codigo) { ProcessaCodigoBarras(codigo, kOrigemProduto); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::pesquisar, this, [this] { BtPesquisaProdCodBarrasClick(); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::lidoCorte, this,
                          [this](const QString& codigo) { lote_->LeCodigoBarrasCorte(codigo); });
    // A row with a nonzero IDVOLUMECX stands for a volume and opens the volume page. Other rows
    // are products and open their conferred items with volume 0. FListaSeparaProdutos_ supplies
    // the rest of the key, so a tap without it is ignored.
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::tocado, this, [this](int row) {
        if (Ocupada() || !FListaSeparaProdutos_)
            return;
        const Linha& l = produtos_->Item(row);
        const ChaveDocumento& k = *FListaSeparaProdutos_;
        if (InteiroDaLinha(l, "IDVOLUMECX") != 0)
            volumes_->AbreVolume(k.CODEMP, k.ORDEMCARGA, InteiroDaLinha(l, "IDVOLUMECX"), FCodParcProdutos,
                                 k.SEQUENCIACOL, k.NUNOTA);
        else
            AbreItensSeparados(k.CODEMP, k.ORDEMCARGA, TextoDaLinha(l, "CONTROLE"), TextoDaLinha(l, "DESCRPROD"),
                               InteiroDaLinha(l, "CODPROD"), 0, k.SEQUENCIACOL, k.NUNOTA);
    });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::finalizar, this, [this] { FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::menu, this, [this] { BtMenuProdutosClick(); });
    itens_ = new TPaginaItensSeparados(TbcExpedicao, this);
    toolkit::LigaGuardado(itens_, &TPaginaItensSeparados::voltar, this, [this] { BtItensSeparadosVoltarClick(); });
    toolkit::LigaGuardado(itens_, &TPaginaItensSeparados::tocado, this,
                          [this](int row) { lvSeparaItensSeparadosItemClickEx(row); });
    volumes_ = std::make_unique<TVolumesExpedicao>(*this, TbcExpedicao, FPedido_, FVOLUMECAIXA_, FMenuSheet);
    TPaginaVolume* volume = &volumes_->Pagina();
    toolkit::LigaGuardado(volume, &TPaginaVolume::lido, this,
                          [this](const QString& codigo) { ProcessaCodigoBarras(codigo, kOrigemVolume); });
    // vol refers into FVOLUMECAIXA_, which CriaListaProduto resets. This works because its five
    // numbers are passed by value; a parameter turned into a reference would dangle after the
    // reset.
    toolkit::LigaGuardado(volume, &TPaginaVolume::voltar, this, [this] {
        if (Ocupada() || !FVOLUMECAIXA_)
            return;
        const TVOLUMECAIXA& vol = *FVOLUMECAIXA_;
        CriaListaProduto(vol.FCodEmp, vol.FCodParc, vol.FSequenciaCol, vol.FNunota, vol.FOrdemCarga);
    });
    // Unlike a tap on the product page, this passes the row's IDVOLUMECX on, so the items page
    // lists what was conferred for that product in this volume.
    toolkit::LigaGuardado(volume, &TPaginaVolume::tocado, this, [this](int row) {
        if (Ocupada() || !FListaSeparaProdutos_ || !FVOLUMECAIXA_)
            return;
        const Linha& l = volumes_->Pagina().Item(row);
        const ChaveDocumento& k = *FListaSeparaProdutos_;
        AbreItensSeparados(k.CODEMP, k.ORDEMCARGA, TextoDaLinha(l, "CONTROLE"), TextoDaLinha(l, "DESCRPROD"),
                           InteiroDaLinha(l, "CODPROD"), InteiroDaLinha(l, "IDVOLUMECX"), k.SEQUENCIACOL, k.NUNOTA);
    });
    // The reload goes through the timer and not straight to CriaListaProduto, which returns
    // without doing anything while the screen is busy.
    toolkit::LigaGuardado(volumes_.get(), &TVolumesExpedicao::recarregaProdutos, this,
                          [this] { TimerListaProdutos->start(); });
    comparativo_ = new TPaginaComparativo(TbcExpedicao, this);
    toolkit::LigaGuardado(comparativo_, &TPaginaComparativo::voltar, this, [this] {
        if (!Ocupada())
            TbcExpedicao->setCurrentWidget(produtos_->Pagina());
    });
    toolkit::LigaGuardado(comparativo_, &TPaginaComparativo::finalizar, this,
                          [this] { BtFinalizarComparativoClick(); });
    TPesquisaProdutos::Opcoes pesquisa;
    pesquisa.aviso = "LbBuscaProdutoNaoLocalizado";
    pesquisa.teclado = "BtTecladoPesquisa";
    pesquisa.buscar = "BtPesquisarProdutos";
    pesquisa.dica = QStringLiteral("Nome do produto");
    pesquisa.mostraCodigo = true;
    pesquisa_ = new TPesquisaProdutos(*this, nullptr, pesquisa);
    // Lets eventFilter see this field lose focus, which is what closes the on-screen keyboard.
    pesquisa_->Campo()->installEventFilter(this);
    toolkit::LigaGuardado(pesquisa_, &TPesquisaProdutos::pesquisar, this,
                          [this](const std::string& nome) { PesquisaProdutos(nome); });
    // A product picked by name follows the same path as a read, with an empty code and its CODPROD
    // in place of the code.
    toolkit::LigaGuardado(pesquisa_, &TPesquisaProdutos::escolhido, this, [this](const Linha& produto) {
        EnviarCodBarras({}, kOrigemProduto, false, InteiroDaLinha(produto, "CODPROD"));
    });
    // Where the lot picker opens, over the whole screen and over the panels (raised once they are laid out).
    LayBusca = named(new QWidget(this), "LayBusca");
    lote_ = std::make_unique<TLoteExpedicao>(*this, FPedido_, FListaSeparaProdutos_, FVOLUMECAIXA_, FMenuSheet,
                                             *produtos_, LayBusca);
    toolkit::LigaGuardado(lote_.get(), &TLoteExpedicao::recarregar, this, [this] { Recarrega(); });
    // Once the volume is dropped, Recarrega picks the product list. A reload that should land
    // there must therefore be asked for after this signal.
    toolkit::LigaGuardado(lote_.get(), &TLoteExpedicao::deixaVolume, this, [this] { FVOLUMECAIXA_.reset(); });
    // The timer's callback takes no arguments, so the pallet id waits in idPalletEnvio_ until
    // TimerEnviaArmazenagem fires. It has to be stored before the timer starts.
    toolkit::LigaGuardado(lote_.get(), &TLoteExpedicao::enviar, this, [this](const std::string& idpallet) {
        idPalletEnvio_ = idpallet;
        TimerEnviaArmazenagem->start();
    });
    toolkit::LigaGuardado(lote_.get(), &TLoteExpedicao::corteLido, this, [this] { pesquisa_->Fechar(); });
    // The panels share one grid cell and so cover each other. They start hidden, and LayBusca is
    // added after them and raised so that the lot picker stays on top.
    for (QWidget* overlay : {static_cast<QWidget*>(&lote_->Painel()), static_cast<QWidget*>(&lote_->PainelCorte()),
                             static_cast<QWidget*>(pesquisa_)}) {
        grid->addWidget(overlay, 0, 0);
        overlay->hide();
    }
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();
    LayBusca->raise();
    etiquetas_ = std::make_unique<TEtiquetasDaExpedicao>(*this, FListaSeparaProdutos_, FMenuSheet);
    toolkit::LigaGuardado(etiquetas_.get(), &TEtiquetasDaExpedicao::fechado, this, [this] { AtualizaBtFinalizar(); });

    // The key is read when the timer fires, not when it is started. If VoltarDeProdutos has
    // cleared it in between, the reload is skipped and the operator is not pulled back to the
    // product page.
    TimerListaProdutos = telaui::timerUnico(this, "TimerListaProdutos", 50, [this] {
        if (FListaSeparaProdutos_)
            CriaListaProduto(FListaSeparaProdutos_->CODEMP, FCodParcProdutos, FListaSeparaProdutos_->SEQUENCIACOL,
                             FListaSeparaProdutos_->NUNOTA, FListaSeparaProdutos_->ORDEMCARGA);
    });
    TimerVoltarProduto =
        telaui::timerUnico(this, "TimerVoltarProduto", telaui::kAtrasoDaLeitura, [this] { VoltarDeProdutos(); });
    // Uploads without finishing (false) and marks the call as part of composing a lot (true), so
    // that EnviaConferencia ends by reloading the current page instead of leaving the order.
    TimerEnviaArmazenagem = telaui::timerUnico(this, "TimerEnviaArmazenagem", 50,
                                               [this] { EnviaConferencia(false, true, idPalletEnvio_); });
    TbcExpedicao->setCurrentWidget(disponiveis_->Pagina());
}

// Defined here because destroying the members held by unique_ptr needs their complete types, which
// this file includes.
TFrmExpedicao::~TFrmExpedicao() = default;

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmExpedicao::FormShow()
{
    // The camera button shows only where the addressing mode says so (a failed read counts as off).
    produtos_->Barra()->MostraCamera(DMConn());
}

// Stops what could still act on a closed screen: a timer left running would reload a list or send
// a conference after the operator had gone. The menu and any open message go too.
void TFrmExpedicao::FormClose()
{
    produtos_->Para();
    volumes_->Pagina().Barra()->Timer()->stop();
    for (QTimer* t : {lote_->Timer(), TimerListaProdutos, volumes_->Timer(), TimerVoltarProduto, TimerEnviaArmazenagem})
        t->stop();
    FMenuSheet.reset();
    Contexto().FechaMensagem();
}

// Closes the on-screen keyboard when a watched text field loses focus. The event still goes on to
// the base class, so the field handles its own focus change as usual.
bool TFrmExpedicao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup also raises FocusOut, but the operator
        // has not left the field, so the keyboard stays.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(teclado);
    }
    return TTelaOperacao::eventFilter(watched, event);
}

// Called before the screen is opened from the menu, so that a panel left open earlier does not
// cover the work list.
void TFrmExpedicao::LimpaCampos()
{
    lote_->EscondePaineis();
    produtos_->MostraLeitura();
}

// The old sheet is destroyed before the new one is built. A plain assignment would build the new
// one first and leave two sheets on the window for a moment. Anything still pointing to the old
// sheet is invalid after this call.
void TFrmExpedicao::NovoMenuSheet()
{
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
}

// ---------------------------------------------------------------------------------------------------
// Work list and orders

void TFrmExpedicao::CriaListaEXPEDEDisponivel(int AOrdemcargaNunota)
{
    if (Ocupada())
        return;
    TbcExpedicao->setCurrentWidget(disponiveis_->Pagina());
    // Read here and captured by value, so the download and the query do not have to reach into the
    // screen's context from the worker.
    const int operador = Contexto().Operador().CodOperador;
    BaixaELista(
        *this, disponiveis_->Lista(),
        [operador](TConnWS& client, TDMConn& db) { GetExpedeOCxNUNOTA(client, db, operador); },
        [operador, AOrdemcargaNunota](TDMConn& db) { return AbreConsultaOCExpedicao(db, operador, AOrdemcargaNunota); },
        [this] { disponiveis_->MostraAviso(); });
}

// Keeps the tapped row, then lets EscolhaDaLinha decide from the load, the order and whether the
// row has orders under it. The choice is to open the whole load, list its orders, open one order
// or do nothing.
void TFrmExpedicao::SelecionaCargaPedido(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol,
                                         const std::string& ADoca, int ACodParc, const std::string& ANomeParc)
{
    if (Ocupada())
        return;
    TOcNunotaLocalizacao linha{ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ADoca, false};
    linha.PossuiNunota = PossuiFILHO(DMConn(), Contexto().Operador().CodOperador, ACodemp, AOrdemCarga, ANunota);
    FOcNunotaLocalizacao = linha;
    // Set for every choice, not just for the list of orders: VoltarDeProdutos can later open the
    // orders page for this load, and CriaListaPedidos does not set the load number itself.
    pedidos_->Carga(AOrdemCarga);
    switch (EscolhaDaLinha(AOrdemCarga, ANunota, linha.PossuiNunota)) {
    case EscolhaLinha::AbreCargaInteira:
        // The order number is passed as 0, so the key covers the load. For load 500 the key holds
        // ORDEMCARGA 500 and NUNOTA 0, the header shows no partner name, and going back leads to
        // the work list.
        AbrePedido(ACodemp, AOrdemCarga, ANomeParc, ACodParc, ASequenciaCol, 0);
        break;
    case EscolhaLinha::ListaPedidos:
        CriaListaPedidos(AOrdemCarga);
        break;
    case EscolhaLinha::AbrePedido:
        AbrePedido(ACodemp, AOrdemCarga, ANomeParc, ACodParc, ASequenciaCol, ANunota);
        break;
    case EscolhaLinha::Nada:
        break;
    }
}

void TFrmExpedicao::CriaListaPedidos(int AOrdemCarga)
{
    if (Ocupada())
        return;
    TbcExpedicao->setCurrentWidget(pedidos_->Pagina());
    pedidos_->Limpa();
    // The worker fills this vector and the callback moves it into the page. Both lambdas hold the
    // shared pointer, so the rows outlive this method, which returns while the job is still
    // running. The other lists here use the same pattern.
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Executa([db, linhas, AOrdemCarga](TTrabalho&) { *linhas = AbreConsultaPedidos(*db, AOrdemCarga); },
            [this, linhas] { pedidos_->Mostra(std::move(*linhas)); });
}

// Makes an order, or a whole load when ANunota is 0, the current one. FPedido_ must be set before
// AtualizaBtFinalizar, which reads the label of that order, and before CriaListaProduto, which
// counts its volumes.
void TFrmExpedicao::AbrePedido(int ACodemp, int AOrdemCarga, const std::string& ANomeParc, int ACodParc,
                               int ASequenciaCol, int ANunota)
{
    if (Ocupada())
        return;
    TPedido pedido;
    // The key's fields run company, load, order, sequence, while this method's parameters end with
    // sequence, order. All are ints, so a swap would compile and quietly select other rows.
    pedido.chave = {ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    pedido.CodParc = ACodParc;
    pedido.NomeParc = NomeParcPedido(DMConn(), pedido.chave);
    FPedido_ = pedido;
    produtos_->Cabecalho(q(TituloPedido(AOrdemCarga, ANunota)), ANunota != 0 ? q(ANomeParc) : QString());
    produtos_->Volumes(0);
    AtualizaBtFinalizar();
    CriaListaProduto(ACodemp, ACodParc, ASequenciaCol, ANunota, AOrdemCarga);
}

// ---------------------------------------------------------------------------------------------------
// Product page

void TFrmExpedicao::CriaListaProduto(int ACodemp, int ACodParc, int ASequenciaCol, int ANunota, int AOrdemCarga)
{
    if (Ocupada())
        return;
    // Showing the product page means that no volume is open on screen. Recarrega relies on this: a
    // value left here would send the next reload to the volume page.
    FVOLUMECAIXA_.reset();
    FListaSeparaProdutos_ = ChaveDocumento{ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    // The partner code is not part of the document key, so it is kept beside it for
    // TimerListaProdutos to repeat this call with the same values.
    FCodParcProdutos = ACodParc;
    TDMConn* db = &DMConn();
    if (FPedido_)
        produtos_->Volumes(QTDVOL(*db, FPedido_->chave));
    TbcExpedicao->setCurrentWidget(produtos_->Pagina());
    produtos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    // A copy for the worker, so that it does not depend on FListaSeparaProdutos_, which
    // VoltarDeProdutos clears.
    const ChaveDocumento chave = *FListaSeparaProdutos_;
    Executa(
        [db, linhas, chave, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            // A failed download still lists the items the device holds.
            BaixaEListaLocal(
                [&] {
                    // The client is given back as soon as the download ends, since the listing
                    // that follows reads the device's database alone.
                    GetExpedeITE(t.Cliente(), *db, operador, chave);
                    t.LiberaCliente();
                },
                [&] { *linhas = AbreConsultaProdutos(*db, chave); });
        },
        {},
        [this, linhas] {
            produtos_->Mostra(std::move(*linhas));
            // With the label switch on, the scan row goes once the order's label covers every item; an item
            // conferred after the label (a new volume) brings it back, and FINALIZAR goes until the label
            // is confirmed again.
            produtos_->MostraBarraLeitura(!(EtiquetaExigida() && SituacaoEtiqueta().emDia()));
            AtualizaBtFinalizar();
            produtos_->FocoNaLeitura();
        });
}

// Goes back one level according to the key. Load 500 with order 1234 returns to the orders of load
// 500. Load 500 with order 0, or order 1234 with load 0, returns to the work list, because there
// was no list of orders in between.
void TFrmExpedicao::VoltarDeProdutos()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    // Copied before the reset on the next line, since the branches below still need the load and
    // the order.
    const ChaveDocumento k = *FListaSeparaProdutos_;
    FListaSeparaProdutos_.reset();
    if (k.ORDEMCARGA != 0 && k.NUNOTA != 0) {
        FPedido_.reset();
        CriaListaPedidos(k.ORDEMCARGA);
        return;
    }
    // The chosen row is forgotten only when leaving for the work list. In the branch above, the
    // operator is still inside the same load.
    FOcNunotaLocalizacao.reset();
    CriaListaEXPEDEDisponivel(0);
}

// An open order is required because COMPARATIVO reads FPedido_ directly. The sheet is rebuilt at
// each opening, so its items do not pile up.
void TFrmExpedicao::BtMenuProdutosClick()
{
    if (Ocupada() || !FPedido_)
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(
        QStringLiteral("ETIQUETA DO PEDIDO"), [this](QObject*) { etiquetas_->GerarAbrirEtiquetaPedido(); }, kCorOpcao,
        17);
    FMenuSheet->AddItem(
        QStringLiteral("ETIQUETA DE VOLUME"), [this](QObject*) { etiquetas_->GerarAbrirEtiquetaVolume(); }, kCorOpcao,
        17);
    FMenuSheet->AddItem(
        QStringLiteral("+ NOVO VOLUME"), [this](QObject*) { volumes_->NovoVolume(); }, kCorOpcao, 17);
    FMenuSheet->AddItem(
        QStringLiteral("INFORMAR CORTE"), [this](QObject*) { lote_->AbreCorte(); }, kCorOpcaoDestrutiva, 17);
    FMenuSheet->AddItem(
        QStringLiteral("COMPARATIVO"),
        [this](QObject*) {
            // The sheet is hidden and not destroyed, because this code runs from one of its own
            // items. NovoMenuSheet or FormClose destroys it later.
            FMenuSheet->HideMenu();
            const ChaveDocumento& k = FPedido_->chave;
            ComparativoConferencia(k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL);
        },
        kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

// ---------------------------------------------------------------------------------------------------
// Scanning

void TFrmExpedicao::ProcessaCodigoBarras(const QString& ACodBarras, const std::string& AOrigem)
{
    if (ACodBarras.trimmed().isEmpty())
        return;
    EnviarCodBarras(s(ACodBarras.trimmed()), AOrigem, false, 0);
}

// Takes either a code with ACodprod 0, or an empty code with the product picked in the search. The
// worker asks the server about it, then RecusaDoScan checks the result against the order in the
// device's database. Only an accepted read reaches CompoeLote; a refused one shows its reason and
// changes neither the panel nor the search.
void TFrmExpedicao::EnviarCodBarras(const std::string& ACodBarras, const std::string& ATipo, bool AOcorrencia,
                                    int ACodprod)
{
    // Both are needed: the request takes its order and load from FListaSeparaProdutos_, and the
    // check afterwards uses the key in FPedido_.
    if (Ocupada() || !FListaSeparaProdutos_ || !FPedido_)
        return;
    TDMConn* db = &DMConn();
    const ChaveDocumento lista = *FListaSeparaProdutos_;
    Executa(
        [db, lista, ACodBarras, ACodprod, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetExpedeCodBarras(*client, *db, operador, ACodBarras, ACodprod, lista.NUNOTA, lista.ORDEMCARGA);
        },
        [this, ATipo, AOcorrencia] {
            TDMConn& db = DMConn();
            if (const auto recusa = RecusaDoScan(db, FPedido_->chave, ATipo)) {
                // Focus is given back after the message, so that the next read lands in the right
                // place: the panel if it is open, with its timer started again, or else the
                // reading field the code came from.
                Validacao(Contexto(), q(*recusa), [this, ATipo] {
                    if (lote_->Painel().isVisible()) {
                        lote_->FocoNoPainel();
                        lote_->Timer()->start();
                    } else {
                        FocoNaOrigem(ATipo);
                    }
                });
                return;
            }
            // The search closes first because it shares its grid cell with the compose-lot panel
            // and could cover it.
            pesquisa_->Fechar();
            lote_->CompoeLote(AOcorrencia, ATipo);
        },
        [this, ATipo] {
            // While a message is up, focus is left alone, and the lot is not confirmed
            // automatically behind a refusal the operator has yet to read.
            if (Contexto().Mensagem())
                return;
            if (lote_->Painel().isVisible()) {
                lote_->FocoNoPainel();
                lote_->ConfirmacaoAutomatica();
            } else {
                FocoNaOrigem(ATipo);
            }
        });
}

// Any origin other than the volume page falls back to the product page's field, including a
// product picked in the search, which is sent as kOrigemProduto.
void TFrmExpedicao::FocoNaOrigem(const std::string& origem)
{
    if (origem == kOrigemVolume)
        volumes_->Pagina().FocoNaLeitura();
    else
        produtos_->FocoNaLeitura();
}

// FVOLUMECAIXA_ alone decides which list is reloaded. Starting a QTimer that is already running
// restarts its wait, so several requests in quick succession end in one reload.
void TFrmExpedicao::Recarrega() { (FVOLUMECAIXA_ ? volumes_->Timer() : TimerListaProdutos)->start(); }

// ---------------------------------------------------------------------------------------------------
// What the compose-lot and cut panels (TLoteExpedicao), the volumes (TVolumesExpedicao) and the labels
// (TEtiquetasDaExpedicao) do, reached from outside the screen by its own names

void TFrmExpedicao::QuantidadeDoPainel() { lote_->QuantidadeDoPainel(); }

void TFrmExpedicao::BeforeConfirmarLote() { lote_->BeforeConfirmarLote(); }

void TFrmExpedicao::ConfirmarLote(bool AEnviarArmazenagem) { lote_->ConfirmarLote(AEnviarArmazenagem); }

void TFrmExpedicao::AbreCorte() { lote_->AbreCorte(); }

void TFrmExpedicao::LeCodigoBarrasCorte(const QString& ACodBarras) { lote_->LeCodigoBarrasCorte(ACodBarras); }

const ItemExpedicao& TFrmExpedicao::ItemAtual() const { return lote_->Item(); }

void TFrmExpedicao::NovoVolume() { volumes_->NovoVolume(); }

// ANuPallet receives the volume's id: a tap on the product page passes IDVOLUMECX in this
// position. The sequence comes before the order here, the reverse of ChaveDocumento.
void TFrmExpedicao::AbreVolume(int ACodemp, int AOrdemCarga, int ANuPallet, int ACodParc, int ASequenciaCol,
                               int ANunota)
{
    volumes_->AbreVolume(ACodemp, AOrdemCarga, ANuPallet, ACodParc, ASequenciaCol, ANunota);
}

void TFrmExpedicao::CriaListaVOLUMECX() { volumes_->CriaListaVOLUMECX(); }

void TFrmExpedicao::GerarAbrirEtiquetaPedido() { etiquetas_->GerarAbrirEtiquetaPedido(); }

void TFrmExpedicao::GerarAbrirEtiquetaVolume() { etiquetas_->GerarAbrirEtiquetaVolume(); }

void TFrmExpedicao::ConfirmarEtiquetas() { etiquetas_->ConfirmarEtiquetas(); }

TFrmEtiquetas* TFrmExpedicao::FrmEtiquetas() const { return etiquetas_->FrmEtiquetas(); }

// ---------------------------------------------------------------------------------------------------
// Product search by name

void TFrmExpedicao::BtPesquisaProdCodBarrasClick()
{
    if (Ocupada())
        return;
    pesquisa_->Abrir();
}

// Looks for products by name on the server, within the current order's load and number. The rows
// go straight to the search panel, and choosing one of them sends its CODPROD through
// EnviarCodBarras.
void TFrmExpedicao::PesquisaProdutos(const std::string& nome)
{
    if (Ocupada() || !FPedido_)
        return;
    pesquisa_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    const ChaveDocumento k = FPedido_->chave;
    Executa(
        [linhas, k, nome](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            *linhas = GetBuscaProdutos(*client, nome, k.ORDEMCARGA, k.NUNOTA);
        },
        [this, linhas] { pesquisa_->Mostra(std::move(*linhas)); });
}

// ---------------------------------------------------------------------------------------------------
// Conferred items of a product

void TFrmExpedicao::AbreItensSeparados(int ACodemp, int AOrdemCarga, const std::string& AControle,
                                       const std::string& ADescrProd, int ACodprod, int AIDVOLUMECX, int ASequenciaCol,
                                       int ANunota)
{
    if (Ocupada())
        return;
    // The selection is kept whole so that CriaListaItemBipado, which takes no arguments, can list
    // the same items again after a deletion. It must be set before that call, which otherwise
    // returns at once.
    FITENSSeparados = TITENSSeparados{{ACodemp, AOrdemCarga, ANunota, ASequenciaCol}, AIDVOLUMECX, ACodprod, AControle};
    QString produto = QString::number(ACodprod) + QLatin1Char(' ') + q(ADescrProd);
    // The control is added only when it is not blank. Product 1234 "CAFE" with control "L01" reads
    // "1234 CAFE - L01", and without one it reads "1234 CAFE".
    if (!TrimBlanks(AControle).empty())
        produto += QStringLiteral(" - ") + q(AControle);
    itens_->Cabecalho(produtos_->Titulo(), produto);
    CriaListaItemBipado();
}

void TFrmExpedicao::CriaListaItemBipado()
{
    if (Ocupada() || !FITENSSeparados)
        return;
    TbcExpedicao->setCurrentWidget(itens_->Pagina());
    itens_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Executa(
        [db, linhas, sel = *FITENSSeparados](TTrabalho&) {
            *linhas = AbreConsultaITENSSeparados(*db, sel.chave, sel.IDVOLUMECX, sel.Codprod, sel.Controle);
        },
        [this, linhas] { itens_->Mostra(std::move(*linhas)); });
}

void TFrmExpedicao::lvSeparaItensSeparadosItemClickEx(int row)
{
    if (Ocupada())
        return;
    const Linha& linha = itens_->Item(row);
    // Tapping an item that ItemExcluivel rejects does nothing: no menu and no message.
    if (!ItemExcluivel(DMConn(), TextoDaLinha(linha, "IDMOBILE")))
        return;
    NovoMenuSheet();
    // Capturing linha by value copies the row itself, although it is declared as a reference. The
    // menu therefore keeps its row even if the list is filled again while it is open.
    FMenuSheet->AddItem(
        QStringLiteral("Excluir Conferência(Item)"), [this, linha](QObject*) { BtExcluiBipagemPREPARE(linha); },
        kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

// Asks before deleting one read. linha belongs to the menu item that made the call, so only the
// IDMOBILE text is copied into the question, whose answer may come after the menu is gone.
void TFrmExpedicao::BtExcluiBipagemPREPARE(const Linha& linha)
{
    if (!FMenuSheet)
        return;
    FMenuSheet->HideMenu();
    if (!linha.is_object())
        return;
    const std::string idmobile = TextoDaLinha(linha, "IDMOBILE");
    Pergunta(Contexto(), QStringLiteral("EXCLUSÃO DE PRODUTO BIPADO"),
             QStringLiteral("Deseja excluir a bipagem selecionada?\n") + q(DetalheExclusao(linha)),
             {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
             {{},
              [this, idmobile] {
                  toolkit::ExecutaTratador(this, [this, idmobile] {
                      // Tested again because the answer comes later than the tap, and a job may
                      // have started meanwhile. In that case nothing is deleted.
                      if (Ocupada())
                          return;
                      // Deletes from the device's database right here, not on the worker, so the
                      // listing on the next line already reads the table without the item.
                      ExcluiBipagemLOCAL(DMConn(), idmobile);
                      CriaListaItemBipado();
                  });
              }},
             true);
}

// Returns to the product page even when the items were opened from a volume, as CriaListaProduto
// also clears the volume. The partner code comes from the open order, or is 0 if there is none.
void TFrmExpedicao::BtItensSeparadosVoltarClick()
{
    if (Ocupada() || !FITENSSeparados)
        return;
    const ChaveDocumento k = FITENSSeparados->chave;
    FITENSSeparados.reset();
    CriaListaProduto(k.CODEMP, FPedido_ ? FPedido_->CodParc : 0, k.SEQUENCIACOL, k.NUNOTA, k.ORDEMCARGA);
}

// ---------------------------------------------------------------------------------------------------
// Comparison and finalisation

bool TFrmExpedicao::EtiquetaExigida() { return ChaveAtiva(DMConn(), "BTFINALIZAR", "IMPRIME ETIQUETA"); }

// With no order open, the answer is a default EtiquetaDoPedido, so callers need not test FPedido_
// first.
EtiquetaDoPedido TFrmExpedicao::SituacaoEtiqueta()
{
    return FPedido_ ? SituacaoEtiquetaPedido(DMConn(), FPedido_->chave) : EtiquetaDoPedido{};
}

// With the label switch off, FINALIZAR shows and the label is not even looked up. With it on, the
// button shows only while the order's label is up to date. Call this after anything that changes
// the order or its label.
void TFrmExpedicao::AtualizaBtFinalizar()
{
    produtos_->MostraFinalizar(!EtiquetaExigida() || SituacaoEtiqueta().emDia());
}

// Needs at least one conferred item before it asks. Yes calls FinalizarConferencia with true,
// which sends an order with differences to the comparison page first.
void TFrmExpedicao::FinalizarConferenciaPrepare()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    if (!PossuiItensConferidos(DMConn(), *FListaSeparaProdutos_))
        throw AppError("Nenhuma conferencia realizada");
    Pergunta(Contexto(), QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
             {QStringLiteral("Não"), QStringLiteral("Sim")}, {nullptr, [this] { FinalizarConferencia(true); }}, true);
}

// Checks in turn for an open volume, a label that misses items, and differences from the order,
// and stops at the first one found. With differences, true opens the comparison; the button there
// comes back with false, which asks whether to cut the unread products and then sends. Passing
// true from the comparison would only open it again.
void TFrmExpedicao::FinalizarConferencia(bool AConfirmado)
{
    if (Ocupada() || !FPedido_)
        return;
    TDMConn& db = DMConn();
    const ChaveDocumento& k = FPedido_->chave;
    // This call takes sequence, order, load after the company, not the order used by
    // ChaveDocumento. Any result other than 0 is an open volume and stops the finish.
    if (TVOLUMECAIXA::GetPalletAberto(db, k.CODEMP, k.SEQUENCIACOL, k.NUNOTA, k.ORDEMCARGA) != 0) {
        FVOLUMECAIXA_.reset();
        Aviso(Contexto(), QStringLiteral(" VALIDAÇÃO "), q(kPossuiVolumeAberto));
        return;
    }
    // A label that does not cover every item (one conferred after it) is asked for again: the items
    // without its id would leave unlabelled and the printed volume count would be wrong.
    const EtiquetaDoPedido etiqueta = SituacaoEtiqueta();
    // With the switch on, an item without a label always stops the finish. With it off, it does so
    // only if a label was already confirmed: an order that never had one passes, but one whose
    // confirmed label went stale does not.
    if (etiqueta.itemSemEtiqueta && (etiqueta.confirmada || EtiquetaExigida())) {
        AtualizaBtFinalizar();
        Aviso(Contexto(), QStringLiteral(" VALIDAÇÃO "),
              QStringLiteral("Há itens conferidos depois da etiqueta do pedido. "
                             "Gere e confirme a ETIQUETA DO PEDIDO novamente."));
        return;
    }
    // The switch is tested first, so the differences are worked out only when it is on. With it
    // off, an order with differences is sent without any question.
    if (ChaveAtiva(db, "BTFINALIZAR", "VALIDA COMPARATIVO") && PossuiDiferencas(db, k)) {
        if (AConfirmado) {
            ComparativoConferencia(k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL);
            return;
        }
        Pergunta(Contexto(), QStringLiteral(" VALIDAÇÃO "), QStringLiteral("Deseja Cortar os Produtos não bipados?"),
                 {QStringLiteral("CANCELAR"), QStringLiteral("OK")},
                 {nullptr, [this] { EnviaConferencia(true, false, {}); }}, false);
        return;
    }
    EnviaConferencia(true, false, {});
}

void TFrmExpedicao::ComparativoConferencia(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol)
{
    if (Ocupada())
        return;
    TbcExpedicao->setCurrentWidget(comparativo_->Pagina());
    comparativo_->Limpa();
    auto resultado = std::make_shared<Comparativo>();
    TDMConn* db = &DMConn();
    const ChaveDocumento chave{ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    // The dispatch:: prefix is needed because this method has the same name as the service and
    // hides it inside the class.
    Executa([db, resultado, chave](TTrabalho&) { *resultado = dispatch::ComparativoConferencia(*db, chave); },
            [this, resultado, chave] {
                comparativo_->Mostra(q(TituloComparativo(chave.ORDEMCARGA, chave.NUNOTA)), *resultado);
            },
            [this] {
                // Finishing from the comparison needs both its own switch and a label that is up
                // to date or not required. If either fails, Conclui receives false.
                const bool etiqueta = !EtiquetaExigida() || SituacaoEtiqueta().emDia();
                comparativo_->Conclui(ChaveAtiva(DMConn(), "BTFINALIZARCOMPARATIVO", "CORTA PRODUTOS NÃO SOLICITADO") &&
                                      etiqueta);
            });
}

// Repeats the test for conferred items, then requires the balance to be right before asking. If it
// is not, the text from VerificaBalanceamento is shown and nothing is sent.
void TFrmExpedicao::BtFinalizarComparativoClick()
{
    if (Ocupada() || !FListaSeparaProdutos_ || !FPedido_)
        return;
    TDMConn& db = DMConn();
    if (!PossuiItensConferidos(db, *FListaSeparaProdutos_)) {
        Aviso(Contexto(), QStringLiteral("ATENÇÃO"), QStringLiteral("Conferência não realizada"));
        return;
    }
    const Balanceamento b = VerificaBalanceamento(db, FPedido_->chave);
    if (!b.balanceado) {
        Aviso(Contexto(), QStringLiteral("BALANCEAMENTO INCORRETO"), q(b.texto));
        return;
    }
    Pergunta(Contexto(), QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
             {QStringLiteral("Não"), QStringLiteral("Sim")}, {nullptr, [this] { FinalizarConferencia(false); }}, true);
}

// Has two kinds of call. Finishing passes (true, false, {}), which uploads, finishes and then
// leaves the order. TimerEnviaArmazenagem passes (false, true, id), which uploads for that pallet
// and stays on the page with a fresh list.
void TFrmExpedicao::EnviaConferencia(bool AFinaliza, bool ACompoeLote, const std::string& AIDPallet)
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    TDMConn* db = &DMConn();
    const ChaveDocumento lista = *FListaSeparaProdutos_;
    Executa(
        [db, lista, AFinaliza, AIDPallet, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            // The conferred items go up before the finish is requested. If this upload throws, the
            // next step is not reached, so the server is not asked to finish a conference whose
            // upload failed.
            SetServerExpedicao(*client, *db, lista, AIDPallet, operador);
            if (AFinaliza)
                SetServerFinalizaExpedicao(*client, *db, lista, operador);
        },
        [this, ACompoeLote, AFinaliza] {
            // A finish the server accepted ends visibly.
            if (AFinaliza)
                ConfirmaFinalizacao(QStringLiteral("Conferência finalizada"));
            // Both outcomes go through a timer, since the methods they lead to return at once
            // while the screen is busy.
            if (ACompoeLote)
                Recarrega();
            else
                TimerVoltarProduto->start();
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasExpedicao()
{
    // Runs when the menu entry is chosen. The lambda given to TelaDaEntrada creates the screen;
    // the lines after it clear old panels, open it and load the work list without a filter, in
    // that order.
    TMenuScreens::Register(MenuEntry::Expedicao, [](TContextoTela& contexto) {
        auto& tela =
            contexto.TelaDaEntrada<TFrmExpedicao>(MenuEntry::Expedicao, [&] { return new TFrmExpedicao(contexto); });
        tela.LimpaCampos();
        tela.Abrir();
        tela.CriaListaEXPEDEDisponivel(0);
    });
}
