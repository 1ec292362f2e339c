#include "receiving/TFEntrada.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "shell/BarraLeitura.h"
#include "shell/PesquisaProdutos.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/LeituraEntrada.h"
#include "receiving/ListasEntrada.h"
#include "receiving/OpcoesPallet.h"
#include "receiving/PaginaCargaNota.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/PaginaOcorrencia.h"
#include "receiving/PaginaPallets.h"
#include "receiving/PaginaProdutos.h"
#include "receiving/PainelCompoeLote.h"
#include "receiving/ProdutosConferidos.h"
#include "receiving/Pallet.h"
#include "receiving/Parceiro.h"
#include "receiving/TelaEntradaUi.h"
#include "receiving/Ocorrencia.h"
#include "toolkit/KelmShowMessage.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace receiving;
using namespace receiving::ui;

namespace {

using toolkit::q;



}  // namespace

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
    pallets_ = new TPaginaPallets(tbcEntradas, this);
    produtos_ = new TPaginaProdutos(tbcEntradas, *this, this);
    comparativo_ = new TPaginaComparativo(tbcEntradas, this);
    ocorrencias_ = new TPaginaOcorrencia(tbcEntradas, this);
    BuildOcorrenciaEdicao();
    LigaCargaNota();
    LigaPallets();
    LigaProdutos();
    LigaComparativo();
    LigaOcorrencia();

    TimerOCPedidoDisponivel =
        telaui::timerUnico(this, "TimerOCPedidoDisponivel", 150, [this] { TimerOCPedidoDisponivelTimer(); });
    TimerDetalharCargaNota =
        telaui::timerUnico(this, "TimerDetalharCargaNota", 50, [this] { TimerDetalharCargaNotaTimer(); });
    // Between the detail's end and its page opening, the 50 ms timer stands for the worker.
    OcupadaTambemQuando([this] { return TimerDetalharCargaNota->isActive(); });
    tbcEntradas->setCurrentWidget(cargaNota_->Pagina());
}

TFEntrada::~TFEntrada() = default;

// ---------------------------------------------------------------------------------------------------
// Pages

void TFEntrada::LigaCargaNota()
{
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::voltar, this, [this] { BtVoltarContagensDisponiveisClick(); });
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::atualizar, this, [this] { CriaListaCargaNota(0); });
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::teclado, this, [this] { BtTecladoPedidosOCClick(); });
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::buscar, this, [this] { BtBuscarPedidosOCClick(); });
    connect(cargaNota_, &TPaginaCargaNota::tocado, this,
            [this](int row) { lvCargaNotaItemClickEx(row); });
}

void TFEntrada::LigaPallets()
{
    toolkit::LigaGuardado(pallets_, &TPaginaPallets::voltar, this, [this] { VoltarParaListaCargaNota(); });
    connect(pallets_, &TPaginaPallets::tocado, this,
            [this](int row, QPoint ponto) { lvPalletsItemClickEx(row, ponto); });
    toolkit::LigaGuardado(pallets_, &TPaginaPallets::finalizar, this, [this] { FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(pallets_, &TPaginaPallets::menu, this, [this] { BtMenuPALLETClick(); });
}

void TFEntrada::LigaProdutos()
{
    QWidget* page = produtos_->Pagina();
    TBarraLeitura& barra = produtos_->Barra();
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::voltar, this, [this] { VoltarDosProdutos(); });
    barra.Lido = [this](const QString& codigo) { EnviarCodBarras(codigo.toStdString(), 0); };
    connect(produtos_, &TPaginaProdutos::tocado, this,
            [this](int row, QPoint ponto) { lvProdutosAnaliticoItemClickEx(row, ponto); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::finalizar, this, [this] { FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(produtos_, &TPaginaProdutos::menu, this, [this] { BtMenuPRODUTOSClick(); });

    FBuscaProdutos = new TPesquisaProdutos(*this, page, {});
    FBuscaProdutos->Pesquisar = [this](const std::string& nome) { PesquisaProdutos(nome); };
    FBuscaProdutos->Escolhido = [this](const Linha& produto) { EnviarCodBarras({}, CodprodDaBusca(produto)); };
    barra.Pesquisa = [this] { FBuscaProdutos->Abrir(); };
    LayCompoeLote = new receiving::TPainelCompoeLote(*this, estado_, page);
    LayCompoeLote->ItemGravado = [this] { CriaListaProdutos(); };
    LayCompoeLote->Voltou = [this] { CustomSetFocus(produtos_->Campo(), false); };
}

void TFEntrada::LigaComparativo()
{
    toolkit::LigaGuardado(comparativo_, &TPaginaComparativo::voltar, this, [this] {
        if (!Ocupada())
            TimerDetalharCargaNota->start();
    });
    connect(comparativo_, &TPaginaComparativo::tocado, this,
            [this](int row, QPoint ponto) { lvComparativoItemClickEx(row, ponto); });
    toolkit::LigaGuardado(comparativo_, &TPaginaComparativo::finalizar, this,
                          [this] { BtFinalizarComparativoClick(); });
}

void TFEntrada::LigaOcorrencia()
{
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::voltar, this, [this] {
        if (estado_.GCarga)
            ComparativoConferencia(estado_.GCarga->FCodemp, estado_.GCarga->FOrdemcarga, estado_.GCarga->FSequenciaCol,
                                   estado_.GCarga->FNunota);
    });
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::adicionar, this, [this] { NovaOcorrenciaVC(); });
    connect(ocorrencias_, &TPaginaOcorrencia::tocado, this,
            [this](int row, QPoint ponto) { LvOcorrenciaItemClickEx(row, ponto); });
    TimerListaOcorrencia = telaui::timerUnico(this, "TimerListaOcorrencia", 50, [this] {
        if (GOcorrencia)
            listaOcorrenciaProduto(GOcorrencia->FProduto.FCodprod, GOcorrencia->FProduto.FControle);
    });
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFEntrada::FormShow()
{
    tbcEntradas->setCurrentWidget(cargaNota_->Pagina());
    produtos_->MostraCameras(DMConn());
    OcultarTeclado();
    CriaListaCargaNota(0);
}

void TFEntrada::FormClose()
{
    // Nothing of a closed screen may still run: its timers stop first.
    TimerOCPedidoDisponivel->stop();
    TimerDetalharCargaNota->stop();
    produtos_->Barra().Para();
    TimerListaOcorrencia->stop();
    FMenuSheet.reset();
    FListaNotasEntradas.reset();
}

bool TFEntrada::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == cargaNota_->Busca() || watched == EdQtdeOcorrenciaUnidade) && event->type() == QEvent::FocusOut) {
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
    if (Ocupada())
        return;
    if (!FListaNotasEntradas)
        FListaNotasEntradas = std::make_shared<TListaNotasEntradas>(DMConn());
    cargaNota_->Limpa();
    tbcEntradas->setCurrentWidget(cargaNota_->Pagina());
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
        {},
        [this, linhas] {
            cargaNota_->Mostra(std::move(*linhas));
        });
}

void TFEntrada::BtBuscarPedidosOCClick()
{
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

void TFEntrada::BtVoltarContagensDisponiveisClick()
{
    Fechar();
}

void TFEntrada::lvCargaNotaItemClickEx(int row)
{
    if (Ocupada())
        return;
    const Linha& linha = cargaNota_->CargaNota(row);
    const ChaveEntrada k = ChaveDaLinha(linha);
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
    const TCarga* carga = nullptr;
    try {
        carga = &receiving::DetalharCargaNota(estado_, db, ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ATipmov);
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    pallets_->Cabecalho(q(carga->FFornecedor), q(TextoCargaNunota(*carga)));
    Executa(
        [&db, carga = *carga, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            BaixaDetalheCargaNota(t.ClienteSemTeste(), db, carga, operador);
        },
        [this] { TimerDetalharCargaNota->start(); });
}

void TFEntrada::TimerDetalharCargaNotaTimer()
{
    TimerDetalharCargaNota->stop();
    if (!estado_.GCarga || Worker().running())
        return;
    if (RecebePorPallet(DMConn())) {
        CriaListaPallets();
        return;
    }
    PalletZero(estado_);
    InterageInterface();
    CriaListaProdutos();
}

// ---------------------------------------------------------------------------------------------------
// Action sheets

void TFEntrada::NovoMenuSheet()
{
    // Sheets stand on the main form, over the whole window, so that they never scroll away with the column.
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasRecebimento()
{
    TMenuScreens::Register(MenuEntry::Recebimento, [](TContextoTela& contexto) {
        contexto
            .TelaDaEntrada<TFEntrada>(MenuEntry::Recebimento, [&] { return new TFEntrada(contexto); })
            .Abrir();
    });
}
