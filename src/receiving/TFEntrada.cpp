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

// The screen's look, over the main form's: dark background, green header bands, a rounded search bar.
const char* const kStyle = R"(
#FEntrada { background: #3C3C3C; }
#FEntrada QFrame[header="true"] { background: #14483B; border-radius: 10px; }
#FEntrada QFrame[header="true"] QLabel { color: white; background: transparent; }
#FEntrada QFrame[header="true"] QPushButton { background: transparent; border: none; color: white; font-size: 30px;
              font-weight: bold; padding: 0; }
#FEntrada QFrame[header="true"] QPushButton:pressed { background: #0E3029; }
#FEntrada QFrame#RecBuscaOC { background: white; border: 1px solid #14483B; border-radius: 17px; }
#FEntrada QFrame#RecBuscaOC QLineEdit { border: none; background: transparent; font-size: 16px; padding: 0 4px; }
#FEntrada QPushButton#BtTecladoPedidosOC { background: #3C3C3C; border-radius: 17px; font-size: 18px; padding: 0; }
#FEntrada QPushButton#BtBuscarPedidosOC { background: #14483B; border-radius: 17px; font-size: 13px; padding: 0 10px; }
#FEntrada QFrame#RecCodBarras { background: white; border-radius: 10px; }
#FEntrada QFrame#RecCodBarras QLineEdit { border: none; background: transparent; font-size: 15px; color: #8B8B8B; }
#FEntrada QFrame[footer="true"] { background: transparent; }
#FEntrada QLabel[naolocalizado="true"] { color: #708090; font-size: 13px; background: transparent; }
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

    TimerOCPedidoDisponivel = named(new QTimer(this), "TimerOCPedidoDisponivel");
    TimerOCPedidoDisponivel->setSingleShot(true);
    TimerOCPedidoDisponivel->setInterval(150);
    connect(TimerOCPedidoDisponivel, &QTimer::timeout, this,
            [this] { RunGuarded(this, [this] { TimerOCPedidoDisponivelTimer(); }); });
    TimerDetalharCargaNota = named(new QTimer(this), "TimerDetalharCargaNota");
    TimerDetalharCargaNota->setSingleShot(true);
    TimerDetalharCargaNota->setInterval(50);
    connect(TimerDetalharCargaNota, &QTimer::timeout, this,
            [this] { RunGuarded(this, [this] { TimerDetalharCargaNotaTimer(); }); });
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
    busca->setFixedHeight(46);
    auto* row = new QHBoxLayout(busca);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(6);
    auto* teclado = botao(busca, "BtTecladoPedidosOC", QStringLiteral("⌨"));
    teclado->setFixedSize(34, 34);
    row->addWidget(teclado);
    EdBuscaOCPedidoDisponivel = named(new QLineEdit(busca), "EdBuscaOCPedidoDisponivel");
    EdBuscaOCPedidoDisponivel->setPlaceholderText(QStringLiteral("Busca de cargas/pedidos"));
    EdBuscaOCPedidoDisponivel->setAlignment(Qt::AlignCenter);
    EdBuscaOCPedidoDisponivel->setInputMethodHints(Qt::ImhDigitsOnly);
    EdBuscaOCPedidoDisponivel->installEventFilter(this);
    row->addWidget(EdBuscaOCPedidoDisponivel, 1);
    auto* buscar = botao(busca, "BtBuscarPedidosOC", QStringLiteral("BUSCAR"));
    buscar->setFixedHeight(34);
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

QWidget* TFEntrada::BuildPallets()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(tbcEntradas, "TbPallets", page);
    auto* voltar = botao(nullptr, "Rectangle17", QStringLiteral("‹"));
    QWidget* textos = duasLinhas(LbPallets_Fornecedor, "LbPallets_Fornecedor", LbPallets_CargaNunota, "LbPallets_CargaNunota");
    LbPallets_CargaNunota->setFont(LbPallets_Fornecedor->font());
    v->addWidget(cabecalho(page, "RecCabecalhoPallets", voltar, textos, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { VoltarParaListaCargaNota(); }); });

    lvPallets = new TListaLinhas(nullptr, QStringLiteral("lvPallets"), TDesenhoPallet::kAltura);
    lvPallets->setItemDelegate(new TDesenhoPallet(lvPallets));
    lvPallets->modelo().setTextos(&TDesenhoPallet::Textos);
    lvPallets->setAlternatingRowColors(false);
    v->addWidget(listaComAviso(page, lvPallets, LbPalletsNaoLocalizado, "LbPalletsNaoLocalizado",
                               QStringLiteral("Nenhum Pallet Localizado")),
                 1);
    connect(lvPallets, &TListaLinhas::tocado, this,
            [this](int row, QPoint ponto) { RunGuarded(this, [this, row, ponto] { lvPalletsItemClickEx(row, ponto); }); });

    auto* menu = botao(nullptr, "BtMenuPALLET", QStringLiteral("OPÇÕES"));
    BtFinalizar2 = botao(nullptr, "BtFinalizar2", QStringLiteral("FINALIZAR"));
    v->addWidget(rodape(page, menu, BtFinalizar2));
    connect(BtFinalizar2, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { FinalizarConferenciaPrepare(); }); });
    connect(menu, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtMenuPALLETClick(); }); });
    return page;
}

QWidget* TFEntrada::BuildProdutos()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(tbcEntradas, "tbProdutos", page);
    auto* voltar = botao(nullptr, "Rectangle19", QStringLiteral("‹"));
    QWidget* textos = duasLinhas(LbProdutos_Pallet, "LbProdutos_Pallet", LbProdutos_Fornecedor, "LbProdutos_Fornecedor");
    LbProdutos_Fornecedor->setFont(LbProdutos_Pallet->font());
    v->addWidget(cabecalho(page, "RecCabecalhoProdutos", voltar, textos, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { VoltarDosProdutos(); }); });

    LayCodBarras = named(new QWidget(page), "LayCodBarras");
    FBarraCodBarras = new TBarraCodBarras(*this, LayCodBarras);
    FBarraCodBarras->Enviar = [this](const std::string& codigo, int codprod) { EnviarCodBarras(codigo, codprod); };
    v->addWidget(LayCodBarras);
    RegistraLeitura(page, FBarraCodBarras->EdCodBarras);

    lvProdutosAnalitico = new TListaLinhas(nullptr, QStringLiteral("lvProdutosAnalitico"), TDesenhoProduto::kAltura);
    FDesenhoProduto = new TDesenhoProduto(lvProdutosAnalitico);
    lvProdutosAnalitico->setItemDelegate(FDesenhoProduto);
    lvProdutosAnalitico->modelo().setTextos(&TDesenhoProduto::Textos);
    v->addWidget(listaComAviso(page, lvProdutosAnalitico, LbProdutosAnaliticoNaoLocalizado,
                               "LbProdutosAnaliticoNaoLocalizado", QStringLiteral("Nenhum produto conferido")),
                 1);

    connect(lvProdutosAnalitico, &TListaLinhas::tocado, this,
            [this](int row, QPoint ponto) { RunGuarded(this, [this, row, ponto] { lvProdutosAnaliticoItemClickEx(row, ponto); }); });

    BtMenuPRODUTOS = botao(nullptr, "BtMenuPRODUTOS", QStringLiteral("OPÇÕES"));
    BtFinalizar1 = botao(nullptr, "BtFinalizar1", QStringLiteral("FINALIZAR"));
    v->addWidget(rodape(page, BtMenuPRODUTOS, BtFinalizar1));
    connect(BtFinalizar1, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { FinalizarConferenciaPrepare(); }); });
    connect(BtMenuPRODUTOS, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtMenuPRODUTOSClick(); }); });

    FBuscaProdutos = new TPesquisaProdutos(*this, page, [this](auto corpo, auto terminate, auto finally) {
        return Inicia(std::move(corpo), std::move(terminate), std::move(finally));
    });
    FBuscaProdutos->Escolhido = [this](int codprod) { EnviarCodBarras({}, codprod); };
    FBarraCodBarras->AbrePesquisa = [this] { FBuscaProdutos->Abrir(); };
    LayCompoeLote = new TPainelCompoeLote(*this, estado_, page);
    LayCompoeLote->ItemGravado = [this] { CriaListaProdutos(); };
    LayCompoeLote->Voltou = [this] { CustomSetFocus(FBarraCodBarras->EdCodBarras, false); };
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
// Pallets

void TFEntrada::CriaListaPallets(const std::string&)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    tbcEntradas->setCurrentWidget(TbPallets);
    lvPallets->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Inicia([db, linhas, chave = estado_.GCarga->chave()](TTrabalho&) { *linhas = ListaPallets(*db, chave); },
           [this, linhas] { MostraListaPallets(std::move(*linhas)); });
}

void TFEntrada::MostraListaPallets(std::vector<Linha> linhas)
{
    mostraAviso(LbPalletsNaoLocalizado, linhas.empty());
    lvPallets->modelo().Preenche(std::move(linhas));
}

void TFEntrada::lvPalletsItemClickEx(int row, QPoint ponto)
{
    if (Ocupada())
        return;
    const Linha& linha = lvPallets->modelo().linha(row);
    if (TextosLinhaPallet(linha).opcoes && TDesenhoPallet::RetanguloOpcoes(lvPallets->viewport()->width()).contains(ponto)) {
        NovoMenuSheet();
        FMenuSheet->AddItem(
            q(linha.dump()), QStringLiteral("Excluir Pallet"),
            [this](QObject*) {
                const int numero = InteiroDaLinha(Linha::parse(FMenuSheet->TagString.toStdString()), "PALLET");
                BtExcluirPalletClick(numero);
            },
            0xFFFF4646, 17);
        FMenuSheet->ShowMenu();
        return;
    }
    SelecionaPallet(InteiroDaLinha(linha, "PALLET"));
}

void TFEntrada::NovoMenuSheet()
{
    // Sheets stand on the main form, over the whole window, so that they never scroll away with the column.
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Principal());
}

void TFEntrada::BtExcluirPalletClick(int ANupallet)
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada() || !estado_.GCarga)
        return;
    bool excluido = true;
    try {
        estado_.GCarga->ExcluiPallet(DMConn(), ANupallet);
    } catch (const std::exception& e) {
        // The pallet was already gone: that is said in red, and never reported as deleted.
        excluido = false;
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
    }
    CriaListaPallets();
    if (excluido)
        Contexto().ToastSucesso(QStringLiteral("Pallet excluído"), 0xFF22AF70);
}

void TFEntrada::BtMenuPALLETClick()
{
    if (Ocupada())
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(QString(), QStringLiteral("+ NOVO PALLET"), [this](QObject*) { RunGuarded(this, [this] { AddPallet(); }); },
                        0xFF4682B4, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::AddPallet()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    try {
        receiving::AddPallet(DMConn(), estado_);
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    lvProdutosAnalitico->modelo().Limpa();
    mostraAviso(LbProdutosAnaliticoNaoLocalizado, true);
    tbcEntradas->setCurrentWidget(tbProdutos);
    InterageInterface();
}

void TFEntrada::SelecionaPallet(int ANuPallet)
{
    if (Ocupada())
        return;
    receiving::SelecionaPallet(DMConn(), estado_, ANuPallet);
    InterageInterface();
    CriaListaProdutos();
}

void TFEntrada::VoltarParaListaCargaNota()
{
    if (Ocupada())
        return;
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
}

// ---------------------------------------------------------------------------------------------------
// Counted items

void TFEntrada::CriaListaProdutos(const std::string& AFiltro)
{
    if (Ocupada() || !estado_.GPallet)
        return;
    tbcEntradas->setCurrentWidget(tbProdutos);
    lvProdutosAnalitico->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Estado* estado = &estado_;
    Inicia(
        [db, estado, linhas, AFiltro](TTrabalho&) {
            TPallet& pallet = *estado->GPallet;
            pallet.FRecnoAnaliticoMAX = 0;
            *linhas = pallet.AbreListaProdutos(*db, AFiltro);
        },
        [this, linhas] { MostraListaProdutos(std::move(*linhas)); });
}

void TFEntrada::MostraOpcoesProdutos()
{
    const bool aberto = !estado_.GPallet || estado_.GPallet->FStatus.empty() || estado_.GPallet->FStatus == "A";
    if (FDesenhoProduto->OpcoesVisiveis() != aberto) {
        FDesenhoProduto->MostraOpcoes(aberto);
        lvProdutosAnalitico->viewport()->update();
    }
}

void TFEntrada::MostraListaProdutos(std::vector<Linha> linhas)
{
    MostraOpcoesProdutos();
    mostraAviso(LbProdutosAnaliticoNaoLocalizado, linhas.empty());
    lvProdutosAnalitico->modelo().Preenche(std::move(linhas));
}

void TFEntrada::EnviarCodBarras(const std::string& ACodBarras, int ACodprod)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    Inicia(
        [carga = estado_.GCarga->chave(), operador = GCodOperador, ACodBarras, ACodprod](TTrabalho& t) {
            // The lookup's own client; the lookup runs the connection test itself.
            receiving::EnviarCodBarras(t.ClienteSemTeste(), t.DMConn(), operador, carga, ACodBarras, ACodprod);
        },
        [this] { LayCompoeLote->CompoeLote(); },
        [this] {
            if (!LayCompoeLote->FocaPrimeiroCampo())
                CustomSetFocus(FBarraCodBarras->EdCodBarras, false);
        });
}

void TFEntrada::lvProdutosAnaliticoItemClickEx(int row, QPoint ponto)
{
    if (Ocupada() || !estado_.GPallet)
        return;
    // Only the options icon opens the item's sheet; a closed pallet's items show none and are not changed.
    MostraOpcoesProdutos();
    if (!FDesenhoProduto->OpcoesVisiveis() ||
        !TDesenhoProduto::RetanguloOpcoes(lvProdutosAnalitico->viewport()->width()).contains(ponto))
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(
        q(lvProdutosAnalitico->modelo().linha(row).dump()), QStringLiteral("Excluir Produto"),
        [this](QObject*) { RunGuarded(this, [this] { BtExcluirProdutosClick(); }); }, 0xFFFF4646, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::BtExcluirProdutosClick()
{
    if (!FMenuSheet || !estado_.GPallet)
        return;
    const Linha linha = Linha::parse(FMenuSheet->TagString.toStdString(), nullptr, false);
    FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    if (!LinhaDoPallet(linha, *estado_.GPallet)) {
        Contexto().ToastFalha(QStringLiteral("Dados de produto incorreta"));
        return;
    }
    ExcluirProdutoContado(DMConn(), *estado_.GPallet, InteiroDaLinha(linha, "SEQUENCIACOLTEL"));
    CriaListaProdutos();
    Contexto().ToastSucesso(QStringLiteral("Produto excluído"), 0xFF22AF70);
}

void TFEntrada::InterageInterface()
{
    if (!estado_.GCarga || !estado_.GPallet)
        return;
    LbProdutos_Fornecedor->setText(q(estado_.GCarga->FFornecedor));
    LbProdutos_Pallet->setText(q(estado_.GPallet->TextoPallet(*estado_.GCarga)));
    MostraOpcoesProdutos();
    const bool porPallet = RecebePorPallet(DMConn());
    if (const auto visivel = estado_.GPallet->BarraLeituraVisivel(porPallet))
        LayCodBarras->setVisible(*visivel);
    // The menu holds the pallet's options and, with its switch on, the comparison.
    BtMenuPRODUTOS->setVisible(porPallet || ValidaComparativoLigado(DMConn()));
    // In pallet mode the note is finished from the pallets page.
    if (porPallet)
        BtFinalizar1->hide();
}

void TFEntrada::BtMenuPRODUTOSClick()
{
    if (Ocupada())
        return;
    const TPallet* pallet = estado_.GPallet ? &*estado_.GPallet : nullptr;
    const auto opcao = OpcaoMenuProdutos(pallet, RecebePorPallet(DMConn()));
    const bool comparativo = ValidaComparativoLigado(DMConn());
    if (!opcao && !comparativo)
        return;
    NovoMenuSheet();
    if (opcao == OpcaoPallet::Abrir)
        FMenuSheet->AddItem(QString(), QStringLiteral("ABRIR PALLET"),
                            [this](QObject*) { RunGuarded(this, [this] { AbrirPallet(); }); }, 0xFF4682B4, 17);
    else if (opcao == OpcaoPallet::Fechar)
        FMenuSheet->AddItem(QString(), QStringLiteral("FECHAR PALLET"),
                            [this](QObject*) { RunGuarded(this, [this] { FecharPallet(); }); }, 0xFF4682B4, 17);
    if (comparativo)
        FMenuSheet->AddItem(QString(), QStringLiteral("COMPARATIVO"), [this](QObject*) {
            RunGuarded(this, [this] {
                FMenuSheet->HideMenu();
                if (estado_.GCarga)
                    ComparativoConferencia(estado_.GCarga->FCodemp, estado_.GCarga->FOrdemcarga,
                                           estado_.GCarga->FSequenciaCol, estado_.GCarga->FNunota);
            });
        }, 0xFF008080, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::AbrirPallet()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Estado* estado = &estado_;
    Inicia([db, estado, linhas](TTrabalho&) { *linhas = receiving::AbrirPallet(*db, *estado); },
           [this, linhas] {
               MostraListaProdutos(std::move(*linhas));
               InterageInterface();
           });
}

void TFEntrada::FecharPallet()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada())
        return;
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Estado* estado = &estado_;
    Inicia([db, estado, linhas](TTrabalho&) { *linhas = receiving::FecharPallet(*db, *estado); },
           [this, linhas] {
               tbcEntradas->setCurrentWidget(TbPallets);
               MostraListaPallets(std::move(*linhas));
           });
}

void TFEntrada::VoltarDosProdutos()
{
    if (Ocupada())
        return;
    estado_.GPallet.reset();
    if (RecebePorPallet(DMConn())) {
        CriaListaPallets();
        return;
    }
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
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
