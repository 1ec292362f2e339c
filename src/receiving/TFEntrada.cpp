#include "receiving/TFEntrada.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "core/session/LoginValues.h"
#include "receiving/BarraCodBarras.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/LeituraEntrada.h"
#include "receiving/ListasEntrada.h"
#include "receiving/OpcoesPallet.h"
#include "receiving/PainelCompoeLote.h"
#include "receiving/ProdutosConferidos.h"
#include "receiving/Pallet.h"
#include "receiving/Parceiro.h"
#include "receiving/TelaEntradaUi.h"
#include "receiving/Ocorrencia.h"
#include "toolkit/KelmShowMessage.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "shell/TFPrincipal.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"

using namespace receiving;
using namespace entradaui;

namespace {

QPointer<TFEntrada> gFEntrada;

const QString kAguarde = QStringLiteral("Aguarde...");

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The screen's own look, over the program's: dark background, a rounded search bar.
const char* const kStyle = R"(
#FEntrada { background: #3C3C3C; }
#FEntrada QFrame#RecBuscaOC { background: white; border: 1px solid #14483B; border-radius: 17px; }
#FEntrada QFrame#RecBuscaOC QLineEdit { border: none; background: transparent; font-size: 16px; padding: 0 4px; }
#FEntrada QPushButton#BtTecladoPedidosOC { background: #3C3C3C; border-radius: 17px; font-size: 18px; padding: 0; }
#FEntrada QPushButton#BtBuscarPedidosOC { background: #14483B; border-radius: 17px; font-size: 13px; padding: 0 10px; }
#FEntrada QFrame#RecCodBarras { background: white; border-radius: 10px; }
#FEntrada QFrame#RecCodBarras QLineEdit { border: none; background: transparent; font-size: 15px; color: #1C2233; }
)";


}  // namespace

TFEntrada::TFEntrada(TFPrincipal& principal)
    : TTelaOperacao(principal, Vida::Libera, QStringLiteral("FEntrada"), FalhaWorker::MensagemSimples),
      estado_(EstadoEntrada())
{
    setWindowTitle(QStringLiteral("Entrada"));
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    tbcEntradas = named(new QStackedWidget(this), "tbcEntradas");
    v->addWidget(tbcEntradas);
    TbCargaNota = BuildCargaNota();
    TbPallets = BuildPallets();
    tbProdutos = BuildProdutos();
    TbComparativo = BuildComparativo();
    TbOcorrencia = BuildOcorrencia();

    TimerOCPedidoDisponivel =
        telaui::timerUnico(this, "TimerOCPedidoDisponivel", 150, [this] { TimerOCPedidoDisponivelTimer(); });
    TimerDetalharCargaNota =
        telaui::timerUnico(this, "TimerDetalharCargaNota", 50, [this] { TimerDetalharCargaNotaTimer(); });
    tbcEntradas->setCurrentWidget(TbCargaNota);
}

TFEntrada::~TFEntrada()
{
    if (gFEntrada == this)
        gFEntrada = nullptr;
}

TFEntrada* TFEntrada::Atual()
{
    return gFEntrada;
}

// ---------------------------------------------------------------------------------------------------
// Pages

QWidget* TFEntrada::BuildCargaNota()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(tbcEntradas, "TbCargaNota", page);

    auto* voltar = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    auto* atualizar = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotulo(nullptr, "LbTituloEntradas", 20, true);
    titulo->setText(QStringLiteral("ENTRADAS"));
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(cabecalho(page, "RecCabecalhoCargaNota", voltar, titulo, atualizar));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtVoltarContagensDisponiveisClick(); }); });
    connect(atualizar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { CriaListaCargaNota(0); }); });

    auto* busca = named(new QFrame(page), "RecBuscaOC");
    busca->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(busca);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(6);
    auto* teclado = botao(busca, "BtTecladoPedidosOC", QStringLiteral("⌨"));
    teclado->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
    row->addWidget(teclado);
    EdBuscaOCPedidoDisponivel = named(new QLineEdit(busca), "EdBuscaOCPedidoDisponivel");
    EdBuscaOCPedidoDisponivel->setPlaceholderText(QStringLiteral("Busca de cargas/pedidos"));
    EdBuscaOCPedidoDisponivel->setAlignment(Qt::AlignCenter);
    EdBuscaOCPedidoDisponivel->setInputMethodHints(Qt::ImhDigitsOnly);
    EdBuscaOCPedidoDisponivel->installEventFilter(this);
    row->addWidget(EdBuscaOCPedidoDisponivel, 1);
    auto* buscar = botao(busca, "BtBuscarPedidosOC", QStringLiteral("BUSCAR"));
    buscar->setFixedHeight(telaui::kAlvoDeToque);
    row->addWidget(buscar);
    auto* enviar = botao(busca, "BtEnviarPedidosOC", QString());
    enviar->hide();
    v->addWidget(busca);
    connect(teclado, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtTecladoPedidosOCClick(); }); });
    connect(buscar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtBuscarPedidosOCClick(); }); });

    lvCargaNota = new TListaLinhas(nullptr, QStringLiteral("lvCargaNota"), TDesenhoCargaNota::kAltura);
    lvCargaNota->setItemDelegate(new TDesenhoCargaNota(lvCargaNota));
    lvCargaNota->modelo().setTextos(&TDesenhoCargaNota::Textos);
    v->addWidget(listaComAviso(page, lvCargaNota, LbCargaNotaNaoLocalizado, "LbCargaNotaNaoLocalizado",
                               QStringLiteral("Nenhuma contagem disponível")),
                 1);
    connect(lvCargaNota, &TListaLinhas::tocado, this,
            [this](int row, QPoint) { RunGuarded(this, [this, row] { lvCargaNotaItemClickEx(row); }); });
    return page;
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFEntrada::FormShow()
{
    tbcEntradas->setCurrentWidget(TbCargaNota);
    bool modoCelular = false;
    try {
        modoCelular = LerParametro(DMConn(), "MODOCELULAR").ResultLogico;
    } catch (const std::exception&) {
        modoCelular = false;  // not configured: the camera button stays hidden
    }
    FBarraCodBarras->MostraCameras(modoCelular);
    OcultarTeclado();
    CriaListaCargaNota(0);
}

void TFEntrada::FormClose()
{
    // Nothing of a closed screen may still run: its timers stop first.
    TimerOCPedidoDisponivel->stop();
    TimerDetalharCargaNota->stop();
    FBarraCodBarras->Para();
    TimerListaOcorrencia->stop();
    FMenuSheet.reset();
    FListaNotasEntradas.reset();
    if (gFEntrada == this)
        gFEntrada = nullptr;
}

bool TFEntrada::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == EdBuscaOCPedidoDisponivel || watched == EdQtdeOcorrenciaUnidade) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(teclado);
    }
    return TTelaOperacao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Workers

bool TFEntrada::Ocupada() const
{
    // Between the detail's end and its page opening, the 50 ms timer stands for the worker.
    return TTelaOperacao::Ocupada() || TimerDetalharCargaNota->isActive();
}

bool TFEntrada::Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> terminate,
                       std::function<void()> finally)
{
    if (Ocupada())
        return false;
    return Executa(std::move(corpo), std::move(terminate), std::move(finally), false, kAguarde);
}

// ---------------------------------------------------------------------------------------------------
// Work list

void TFEntrada::CriaListaCargaNota(int AOrdemcargaNunota, const std::string&)
{
    if (Ocupada())
        return;
    if (!FListaNotasEntradas)
        FListaNotasEntradas = std::make_shared<TListaNotasEntradas>(DMConn());
    lvCargaNota->modelo().Limpa();
    tbcEntradas->setCurrentWidget(TbCargaNota);
    auto linhas = std::make_shared<std::vector<Linha>>();
    const int operador = GCodOperador;
    const int empresa = GCodEmpPreferencial;
    Inicia(
        [lista = FListaNotasEntradas, linhas, operador, empresa, AOrdemcargaNunota](TTrabalho& t) {
            // The worker's own client; the list runs the connection test itself.
            lista->Atualizar(t.ClienteSemTeste(), operador);
            *linhas = lista->AbreConsultaNotaOrdemCarga(empresa, AOrdemcargaNunota);
        },
        [this, linhas] {
            mostraAviso(LbCargaNotaNaoLocalizado, linhas->empty());
            lvCargaNota->modelo().Preenche(std::move(*linhas));
        });
}

void TFEntrada::BtBuscarPedidosOCClick()
{
    if (EdBuscaOCPedidoDisponivel->text().trimmed().isEmpty())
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
    CriaListaCargaNota(NumeroDaBusca(EdBuscaOCPedidoDisponivel->text().toStdString()));
}

void TFEntrada::BtTecladoPedidosOCClick()
{
    AbrirTeclado(teclado, HostTeclado(), EdBuscaOCPedidoDisponivel, ttInteger, QStringLiteral("Código de barras"), 0);
}

void TFEntrada::BtVoltarContagensDisponiveisClick()
{
    Fechar();
}

void TFEntrada::lvCargaNotaItemClickEx(int row)
{
    if (Ocupada())
        return;
    const Linha& linha = lvCargaNota->modelo().linha(row);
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
    LbPallets_Fornecedor->setText(q(carga->FFornecedor));
    LbPallets_CargaNunota->setText(q(TextoCargaNunota(*carga)));
    Inicia(
        [&db, carga = *carga, operador = GCodOperador](TTrabalho& t) {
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
    FMenuSheet = std::make_unique<TActionSheet>(&Principal());
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasRecebimento()
{
    TMenuScreens::Register(MenuEntry::Recebimento, [](TFPrincipal& principal) {
        if (!gFEntrada)
            gFEntrada = new TFEntrada(principal);
        gFEntrada->Abrir();
    });
}
