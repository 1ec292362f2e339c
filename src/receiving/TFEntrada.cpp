// The receiving screen: the work list, the detail of a load or note, the flow between the pages and the
// scan (the product search and the compose-lot panel over the counted-items page); the pallets
// (PalletsEntrada), the counted items (ItensContadosEntrada), the comparison with the finish
// (FinalizacaoEntrada) and the occurrences (OcorrenciasEntrada) are the screen's own classes, connected
// here through the hook.
#include "receiving/TFEntrada.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

#include "core/db/TDMConn.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizacaoEntrada.h"
#include "receiving/ItensContadosEntrada.h"
#include "receiving/LeituraEntrada.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/OcorrenciasEntrada.h"
#include "receiving/PaginaCargaNota.h"
#include "receiving/PaginaProdutos.h"
#include "receiving/PainelCompoeLote.h"
#include "receiving/PalletsEntrada.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/BarraLeitura.h"
#include "shell/MenuScreens.h"
#include "shell/PesquisaProdutos.h"
#include "shell/Temporizador.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

using namespace receiving;
using namespace receiving::ui;

// The order of construction matters. The page stack comes first because each page is built on it;
// the controllers follow, sharing estado_ and the one sheet holder FMenuSheet; the Liga methods
// come after them because they use the controllers and their pages. The work list is not loaded
// here but in FormShow, so a screen can be built before it is opened.
TFEntrada::TFEntrada(TContextoTela& contexto)
    : TTelaOperacao(contexto, Vida::Libera, QStringLiteral("FEntrada"), FalhaWorker::MensagemSimples)
{
    setWindowTitle(QStringLiteral("Entrada"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    tbcEntradas = named(new QStackedWidget(this), "tbcEntradas");
    v->addWidget(tbcEntradas);
    cargaNota_ = new TPaginaCargaNota(tbcEntradas, this, this);
    TecladoAoTocar(cargaNota_->Busca(), ttInteger, QStringLiteral("Busca de cargas ou notas"));
    pallets_ = std::make_unique<TPalletsEntrada>(*this, estado_, FMenuSheet, tbcEntradas);
    itens_ = std::make_unique<TItensContadosEntrada>(*this, estado_, FMenuSheet, tbcEntradas);
    finalizacao_ = std::make_unique<TFinalizacaoEntrada>(*this, estado_, FMenuSheet, tbcEntradas);
    ocorrencias_ = std::make_unique<TOcorrenciasEntrada>(*this, estado_, FMenuSheet, tbcEntradas);
    LigaCargaNota();
    LigaControladores();
    LigaLeitura();

    // Starting the timer again while it runs restarts its 150 ms, so two quick requests end in one
    // download of the work list.
    TimerOCPedidoDisponivel =
        telaui::timerUnico(this, "TimerOCPedidoDisponivel", 150, [this] { TimerOCPedidoDisponivelTimer(); });
    // The detail's page opens as soon as the worker's continuations have returned: the timer only lets them
    // return first (nothing waits on the operator between the download and its page).
    TimerDetalharCargaNota =
        telaui::timerUnico(this, "TimerDetalharCargaNota", 0, [this] { TimerDetalharCargaNotaTimer(); });
    // Between the detail's end and its page opening, the timer stands for the worker.
    OcupadaTambemQuando([this] { return TimerDetalharCargaNota->isActive(); });
    tbcEntradas->setCurrentWidget(cargaNota_->Pagina());
}

TFEntrada::~TFEntrada() = default;

// ---------------------------------------------------------------------------------------------------
// Pages and controllers

void TFEntrada::LigaCargaNota()
{
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::voltar, this, [this] { BtVoltarContagensDisponiveisClick(); });
    // A refresh passes 0, not the number typed in the search field; only the search path passes
    // that number on.
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::atualizar, this, [this] { CriaListaCargaNota(0); });
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::teclado, this, [this] { BtTecladoPedidosOCClick(); });
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::buscar, this, [this] { BtBuscarPedidosOCClick(); });
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::tocado, this,
                          [this](int row) { lvCargaNotaItemClickEx(row); });
}

void TFEntrada::LigaControladores()
{
    // The controllers do not call one another: each emits signals, and the moves between their
    // pages are decided here.
    TPalletsEntrada* pallets = pallets_.get();
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::voltar, this, [this] { VoltarParaListaCargaNota(); });
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::finalizar, this,
                          [this] { finalizacao_->FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::palletEscolhido, this, [this] {
        itens_->InterageInterface();
        itens_->CriaListaProdutos();
    });
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::palletAdicionado, this, [this] { itens_->MostraPalletNovo(); });

    TItensContadosEntrada* itens = itens_.get();
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::voltar, this, [this] { VoltarDosProdutos(); });
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::finalizar, this,
                          [this] { finalizacao_->FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::comparar, this, [this] { AbreComparativo(); });
    // The signal brings the pallets' rows with it, so the page is shown and filled directly,
    // without another run of the worker as in CriaListaPallets.
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::palletFechado, this, [this](const std::vector<Linha>& linhas) {
        tbcEntradas->setCurrentWidget(pallets_->Pagina());
        pallets_->MostraListaPallets(linhas);
    });

    TFinalizacaoEntrada* finalizacao = finalizacao_.get();
    // Back from the comparison: the detail's page opens again.
    toolkit::LigaGuardado(finalizacao, &TFinalizacaoEntrada::voltar, this, [this] { TimerDetalharCargaNota->start(); });
    toolkit::LigaGuardado(finalizacao, &TFinalizacaoEntrada::ocorrencia, this,
                          [this](const Linha& linha) { ocorrencias_->InformarOcorrencia(linha); });
    // After a finish the work list is downloaded again.
    toolkit::LigaGuardado(finalizacao, &TFinalizacaoEntrada::finalizada, this,
                          [this] { TimerOCPedidoDisponivel->start(); });

    // Leaving the occurrences rebuilds the comparison from GCarga instead of just showing its page
    // again.
    toolkit::LigaGuardado(ocorrencias_.get(), &TOcorrenciasEntrada::voltar, this, [this] { AbreComparativo(); });
}

void TFEntrada::LigaLeitura()
{
    TPaginaProdutos& produtos = itens_->Pagina();
    TBarraLeitura& barra = produtos.Barra();
    // A read code and a product picked in the search end in the same lookup. The scan sends its
    // text with product 0; the search sends an empty text with the product's code.
    toolkit::LigaGuardado(&barra, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { EnviarCodBarras(codigo.toStdString(), 0); });
    FBuscaProdutos = new TPesquisaProdutos(*this, produtos.Pagina(), {});
    toolkit::LigaGuardado(FBuscaProdutos, &TPesquisaProdutos::pesquisar, this,
                          [this](const std::string& nome) { PesquisaProdutos(nome); });
    toolkit::LigaGuardado(FBuscaProdutos, &TPesquisaProdutos::escolhido, this,
                          [this](const Linha& produto) { EnviarCodBarras({}, CodprodDaBusca(produto)); });
    toolkit::LigaGuardado(&barra, &TBarraLeitura::pesquisar, this, [this] { FBuscaProdutos->Abrir(); });
    LayCompoeLote = new TPainelCompoeLote(*this, estado_, produtos.Pagina());
    // A saved item is listed by reading the page again; leaving the panel by its back signal only
    // returns the focus to the scan field, without opening the keyboard.
    toolkit::LigaGuardado(LayCompoeLote, &TPainelCompoeLote::itemGravado, this,
                          [this] { itens_->CriaListaProdutos(); });
    toolkit::LigaGuardado(LayCompoeLote, &TPainelCompoeLote::voltou, this,
                          [this] { CustomSetFocus(itens_->Pagina().Campo(), false); });
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFEntrada::FormShow()
{
    // The page is chosen here as well as in CriaListaCargaNota, because that method returns early,
    // before showing its page, when the screen is busy.
    tbcEntradas->setCurrentWidget(cargaNota_->Pagina());
    itens_->Pagina().MostraCameras(DMConn());
    OcultarTeclado();
    CriaListaCargaNota(0);
}

void TFEntrada::FormClose()
{
    // Nothing of a closed screen may still run: its timers stop first.
    TimerOCPedidoDisponivel->stop();
    TimerDetalharCargaNota->stop();
    itens_->Pagina().Barra().Para();
    ocorrencias_->Timer()->stop();
    FMenuSheet.reset();
    // This gives up the screen's share only. A list task still running holds its own shared_ptr,
    // so the object lives until that task ends; the next listing creates a new one.
    FListaNotasEntradas.reset();
}

// Closes the on-screen keyboard when the search field loses the focus to another field. A change
// of window or a popup also takes the focus, but the operator has not left the field then, so the
// keyboard stays. The event is passed on to the base class in either case.
bool TFEntrada::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cargaNota_->Busca() && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(teclado);
    }
    return TTelaOperacao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Work list

void TFEntrada::CriaListaCargaNota(int AOrdemcargaNunota, const std::string&)
{
    // The busy test comes before anything is cleared: a refused call leaves the page and its rows
    // as they are.
    if (Ocupada())
        return;
    if (!FListaNotasEntradas)
        FListaNotasEntradas = std::make_shared<TListaNotasEntradas>(DMConn());
    cargaNota_->Limpa();
    tbcEntradas->setCurrentWidget(cargaNota_->Pagina());
    // The worker fills this vector and the last callback moves it into the page. Operator and
    // company are read here, before the task starts, and travel in it as plain numbers.
    auto linhas = std::make_shared<std::vector<Linha>>();
    const int operador = Contexto().Operador().CodOperador;
    const int empresa = Contexto().Operador().CodEmpPreferencial;
    Executa(
        [lista = FListaNotasEntradas, linhas, operador, empresa, AOrdemcargaNunota](TTrabalho& t) {
            // The worker's own client; the list runs the connection test itself. A failed refresh still
            // lists the notes the device holds.
            BaixaEListaLocal([&] { lista->Atualizar(t.ClienteSemTeste(), operador); },
                             [&] { *linhas = lista->AbreConsultaNotaOrdemCarga(empresa, AOrdemcargaNunota); });
        },
        {}, [this, linhas] { cargaNota_->Mostra(std::move(*linhas)); });
}

void TFEntrada::BtBuscarPedidosOCClick()
{
    // Blank text is not a search. To list without a number the operator uses the refresh, which
    // passes 0.
    if (cargaNota_->Busca()->text().trimmed().isEmpty())
        return;
    TimerOCPedidoDisponivel->start();
}

void TFEntrada::TimerOCPedidoDisponivelTimer()
{
    TimerOCPedidoDisponivel->stop();
    // A search that comes while the worker runs is dropped, and the typed number stays in the field.
    if (Ocupada())
        return;
    // The searched number stays in the field: the list shows what it filters.
    CriaListaCargaNota(NumeroDaBusca(cargaNota_->Busca()->text().toStdString()));
}

void TFEntrada::BtTecladoPedidosOCClick()
{
    AbrirTeclado(teclado, HostTeclado(), cargaNota_->Busca(), ttInteger, QStringLiteral("Código de barras"), 0);
}

void TFEntrada::BtVoltarContagensDisponiveisClick() { Fechar(); }

void TFEntrada::lvCargaNotaItemClickEx(int row)
{
    if (Ocupada())
        return;
    const Linha& linha = cargaNota_->CargaNota(row);
    // The key is copied out of the row before the detail starts, so what follows does not depend
    // on the page keeping that row.
    const ChaveDocumento k = ChaveDaLinha(linha);
    DetalharCargaNota(k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL, TipmovDaLinha(linha));
}

// ---------------------------------------------------------------------------------------------------
// Detail

void TFEntrada::DetalharCargaNota(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol,
                                  const std::string& ATipmov)
{
    if (Ocupada())
        return;
    TDMConn& db = DMConn();
    // A pointer, because the load is obtained inside the try and used after it; past the catch it
    // is not null, since a failure returns.
    const TCarga* carga = nullptr;
    try {
        // This sets up the state before any download. The qualified name picks the service
        // function, as the plain name is this method. A failure here is shown as a toast and the
        // worker is not started.
        carga = &receiving::DetalharCargaNota(estado_, db, ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ATipmov);
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    pallets_->Cabecalho(*carga);
    // The task gets its own copy of the load, so it does not read estado_ while the screen may
    // change it. The page is not opened from the continuation: that only starts the timer, whose
    // handler opens it.
    Executa([&db, carga = *carga, operador = Contexto().Operador().CodOperador](
                TTrabalho& t) { BaixaDetalheCargaNota(t.ClienteSemTeste(), db, carga, operador); },
            [this] { TimerDetalharCargaNota->start(); });
}

void TFEntrada::TimerDetalharCargaNotaTimer()
{
    // An active timer counts as busy, and CriaListaPallets does nothing on a busy screen, so the
    // timer must be inactive before the page is opened.
    TimerDetalharCargaNota->stop();
    // The load may have been dropped since the timer was started, and no page can be listed
    // without it.
    if (!estado_.GCarga || Worker().running())
        return;
    // Pallet mode stops at the pallets list and waits for a choice; without it the operator goes
    // straight to the counted items.
    if (RecebePorPallet(DMConn())) {
        pallets_->CriaListaPallets();
        return;
    }
    // Pallet 0 must be current before the items page is prepared and listed, since both work on
    // the current pallet.
    PalletZero(estado_);
    itens_->InterageInterface();
    itens_->CriaListaProdutos();
}

// ---------------------------------------------------------------------------------------------------
// The scan and the product search

void TFEntrada::EnviarCodBarras(const std::string& ACodBarras, int ACodprod)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    // The document key, the operator and the code are copied into the task. The panel opens in the
    // success callback, so a failed lookup does not open it.
    Executa(
        [carga = estado_.GCarga->chave(), operador = Contexto().Operador().CodOperador, ACodBarras,
         ACodprod](TTrabalho& t) {
            // The lookup's own client; the lookup runs the connection test itself.
            receiving::EnviarCodBarras(t.ClienteSemTeste(), t.DMConn(), operador, carga, ACodBarras, ACodprod);
        },
        [this] { LayCompoeLote->CompoeLote(); },
        [this] {
            // The focus is settled last, after the panel has had its chance to open. When the
            // panel does not take it, it goes back to the scan field, ready for the next read.
            if (!LayCompoeLote->FocaPrimeiroCampo())
                CustomSetFocus(itens_->Pagina().Campo(), false);
        });
}

void TFEntrada::PesquisaProdutos(const std::string& nome)
{
    // The earlier results go first, so they cannot be picked as if they answered the new name.
    FBuscaProdutos->Limpa();
    auto reply = std::make_shared<Linha>();
    Executa(
        [reply, nome](TTrabalho& t) { *reply = receiving::PesquisaProdutos(t.ClienteSemTeste(), t.DMConn(), nome); },
        [this, reply] {
            // Declared outside the try so that only a failure to read the reply marks the search
            // as not found; an error while showing the products does not.
            std::vector<Linha> produtos;
            try {
                produtos = ListaBuscaProdutos(*reply);
            } catch (...) {
                FBuscaProdutos->NaoLocalizado();
                // Thrown again so that the failure still reaches whoever runs the continuation,
                // after the search panel has been updated.
                throw;
            }
            FBuscaProdutos->Mostra(std::move(produtos));
        });
}

// ---------------------------------------------------------------------------------------------------
// Between the pages

void TFEntrada::VoltarParaListaCargaNota()
{
    // The test must precede the reset. CriaListaCargaNota refuses to run while busy, so dropping
    // the load first would leave the pallets page on screen with no load behind it.
    if (Ocupada())
        return;
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
}

void TFEntrada::VoltarDosProdutos()
{
    if (Ocupada())
        return;
    // The pallet is dropped in both modes, but the load only without pallets: CriaListaPallets
    // needs GCarga to list the pallets the operator returns to.
    estado_.GPallet.reset();
    if (RecebePorPallet(DMConn())) {
        pallets_->CriaListaPallets();
        return;
    }
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
}

void TFEntrada::AbreComparativo()
{
    // The sequence comes before the note here, while DetalharCargaNota takes the note first. All
    // four are int, so swapped arguments would compile and compare another document.
    if (estado_.GCarga)
        ComparativoConferencia(estado_.GCarga->FCodemp, estado_.GCarga->FOrdemcarga, estado_.GCarga->FSequenciaCol,
                               estado_.GCarga->FNunota);
}

void TFEntrada::CriaListaProdutos(const std::string& AFiltro) { itens_->CriaListaProdutos(AFiltro); }

void TFEntrada::ComparativoConferencia(int ACodemp, int AOrdemCarga, int ASequenciaCol, int ANunota)
{
    finalizacao_->ComparativoConferencia(ACodemp, AOrdemCarga, ASequenciaCol, ANunota);
}

void TFEntrada::InformarOcorrencia(const Linha& linhaComparativo)
{
    ocorrencias_->InformarOcorrencia(linhaComparativo);
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasRecebimento()
{
    // Its six pages take a good part of the tap to build: the next screen is built ahead while the menu
    // shows.
    TMenuScreens::Register(
        MenuEntry::Recebimento,
        [](TContextoTela& contexto) {
            // Opening goes through the entry's screen: the factory is handed over for building one
            // when needed, and Abrir then opens it.
            contexto.TelaDaEntrada<TFEntrada>(MenuEntry::Recebimento, [&] { return new TFEntrada(contexto); }).Abrir();
        },
        [](TContextoTela& contexto) {
            // Preparing hands over the same factory but does not call Abrir, so the screen is
            // built without being opened.
            contexto.PreparaTela(MenuEntry::Recebimento, [&] { return new TFEntrada(contexto); });
        });
}
