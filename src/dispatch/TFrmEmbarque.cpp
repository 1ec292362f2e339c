#include "dispatch/TFrmEmbarque.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaComum.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "shell/PaginaLista.h"
#include "shell/BarraLeitura.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace dispatch;

namespace {


using toolkit::q;


using telaui::botao;

}  // namespace

TFrmEmbarque::TFrmEmbarque(TContextoTela& contexto)
    : TTelaOperacao(contexto, Vida::Libera, QStringLiteral("FrmEmbarque"), FalhaWorker::ToastVermelho)
{
    setWindowTitle(QStringLiteral("EMBARQUE"));
    telaui::abasDaTela(this, "TbcEmbarque", TbcEmbarque);
    TbEmbarqueDisponivel = BuildDisponiveis();
    TbProduto = BuildProdutos();

    auto timer = [this](const char* nome, std::function<void()> acao) { return telaui::timerUnico(this, nome, 50, std::move(acao)); };
    TimerListaEmbarque = timer("TimerListaEmbarque", [this] { CriaListaEMBARQUEDisponivel(NumeroBusca()); });
    TimerListaProdutos = timer("TimerListaProdutos", [this] { ListarProdutos(); });
    TbcEmbarque->setCurrentWidget(TbEmbarqueDisponivel);
}

TFrmEmbarque::~TFrmEmbarque() = default;

QWidget* TFrmEmbarque::BuildDisponiveis()
{
    QWidget* page = TPaginaLista::NovaPagina(TbcEmbarque, "TbEmbarqueDisponivel");
    auto* voltar = botao(nullptr, "BtVoltarExpedicaoDisponivel", QStringLiteral("‹"));
    auto* atualizar = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = telaui::rotuloComTexto(nullptr, "LbTituloEmbarque", QStringLiteral("EMBARQUE"), 20, true);
    titulo->setAlignment(Qt::AlignCenter);
    connect(atualizar, &QPushButton::clicked, this, [this] {
        if (!Ocupada())
            TimerListaEmbarque->start();
    });

    TBarraLeitura::OpcoesBusca opcoes;
    opcoes.nome = "RecBuscaEmbarque";
    opcoes.teclado = "BtTecladoBuscaEmbarque";
    opcoes.maoNosBotoes = true;
    const TBarraLeitura::Busca barra = TBarraLeitura::NovaBusca(page, opcoes);
    QFrame* busca = barra.barra;
    EdBuscaOCPedidoDisponivel = barra.campo;
    QPushButton* teclado = barra.teclado;
    connect(teclado, &QPushButton::clicked, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), EdBuscaOCPedidoDisponivel, ttInteger,
                     QStringLiteral("Busca de cargas/pedidos"), 0);
    });
    TecladoAoTocar(EdBuscaOCPedidoDisponivel, ttInteger, QStringLiteral("Busca de cargas ou pedidos"));

    lvOCPedidoDisponivel = new TListaExpedicao(nullptr, QStringLiteral("lvOCPedidoDisponivel"), 90, &DesenhoEmbarque);
    auto* pagina = new TPaginaLista(page,
                                    {"RecCabecalhoEmbarque", "LbOCSeparaDisponivelNaoLocalizado",
                                     QStringLiteral("Nenhuma contagem disponível")},
                                    {voltar, titulo, atualizar}, lvOCPedidoDisponivel, {busca});
    LbOCSeparaDisponivelNaoLocalizado = pagina->Aviso();
    toolkit::LigaGuardado(pagina, &TPaginaLista::voltar, this, [this] { Fechar(); });
    connect(pagina, &TPaginaLista::tocado, this, [this](int row) {
        const Linha& l = lvOCPedidoDisponivel->modelo().linha(row);
        SelecionaEmbarque(InteiroDaLinha(l, "CODEMP"), InteiroDaLinha(l, "ORDEMCARGA"), InteiroDaLinha(l, "NUNOTA"));
    });
    return page;
}

QWidget* TFrmEmbarque::BuildProdutos()
{
    QWidget* page = TPaginaLista::NovaPagina(TbcEmbarque, "TbProduto");
    // A way back to the list without finishing, for a load or order opened by mistake: nothing scanned
    // is lost, the rows stay recorded for the next visit.
    auto* voltar = botao(nullptr, "BtVoltarProduto", QStringLiteral("‹"));
    LbIdeProduto = telaui::rotuloComTexto(nullptr, "LbIdeProduto", QString(), 16, true);
    LbIdeProduto->setAlignment(Qt::AlignCenter);
    // The scanner's Enter, a short pause after it; the keyboard button for a code typed by hand.
    TBarraLeitura::Opcoes opcoes;
    opcoes.nome = "LayCodBarras";
    opcoes.teclado = "BtTecladoCodBarras";
    opcoes.enviar = "BtEnviarCodBarras";
    opcoes.atraso = 50;
    // The field keeps the code until the lookup has ended.
    opcoes.limpaAoEntregar = false;
    auto* leitura = new TBarraLeitura(*this, page, page, opcoes);
    EdCodBarras = leitura->Campo();
    TimerCodBarras = leitura->Timer();
    leitura->Lido = [this](const QString& codigo) { ProcessaCodigoBarras(codigo, EdCodBarras->objectName()); };
    LvProduto = new TListaExpedicao(nullptr, QStringLiteral("LvProduto"), 110, &DesenhoItemEmbarcado);
    auto* pagina = new TPaginaLista(page,
                                    {"RecCabecalhoProduto", "LbProdutoNaoLocalizado", QStringLiteral("Nenhuma etiqueta bipada")},
                                    {voltar, LbIdeProduto}, LvProduto, {leitura});
    LbProdutoNaoLocalizado = pagina->Aviso();
    toolkit::LigaGuardado(pagina, &TPaginaLista::voltar, this, [this] { BtVoltarProdutoClick(); });
    BtFinalizarComparativo = botao(nullptr, "BtFinalizarComparativo", QStringLiteral("FINALIZAR"));
    pagina->Layout()->addWidget(telaui::rodape(page, BtFinalizarComparativo));
    toolkit::LigaGuardado(BtFinalizarComparativo, &QPushButton::clicked, this,
                          [this] { BtFinalizarComparativoClick(); });
    return page;
}

void TFrmEmbarque::FormShow()
{
    AplicaEstiloForm(this, QStringLiteral("PanelBlue"));
}

void TFrmEmbarque::FormClose()
{
    for (QTimer* t : {TimerListaEmbarque, TimerListaProdutos, TimerCodBarras})
        t->stop();
}

void TFrmEmbarque::BtVoltarProdutoClick()
{
    if (Ocupada())
        return;
    for (QTimer* t : {TimerListaProdutos, TimerCodBarras})
        t->stop();
    TbcEmbarque->setCurrentWidget(TbEmbarqueDisponivel);
}

int TFrmEmbarque::NumeroBusca() const
{
    bool ok = false;
    const int n = EdBuscaOCPedidoDisponivel->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TFrmEmbarque::CriaListaEMBARQUEDisponivel(int AOrdemcargaNunota)
{
    if (Ocupada())
        return;
    TbcEmbarque->setCurrentWidget(TbEmbarqueDisponivel);
    BaixaELista(
        *this, lvOCPedidoDisponivel,
        [operador = Contexto().Operador().CodOperador](TConnWS& client, TDMConn& db) { GetEmbarqueCab(client, db, operador); },
        [AOrdemcargaNunota](TDMConn& db) { return ConsultaEmbarques(db, AOrdemcargaNunota); },
        [this] {
            telaui::mostraAviso(LbOCSeparaDisponivelNaoLocalizado, lvOCPedidoDisponivel->modelo().rowCount() == 0);
        });
}

void TFrmEmbarque::SelecionaEmbarque(int ACodemp, int AOrdemCarga, int ANunota)
{
    if (Ocupada())
        return;
    FEmbarque.emplace(ACodemp, AOrdemCarga, ANunota);
    if (AbreProdutos(DMConn(), *FEmbarque))
        ListarProdutos();
}

void TFrmEmbarque::ListarProdutos()
{
    if (Ocupada() || !FEmbarque)
        return;
    TbcEmbarque->setCurrentWidget(TbProduto);
    LbIdeProduto->setText(q(TituloProdutos(*FEmbarque)));
    BaixaELista(
        *this, LvProduto, [operador = Contexto().Operador().CodOperador](TConnWS& client, TDMConn& db) { GetEmbarqueCab(client, db, operador); },
        [embarque = *FEmbarque](TDMConn& db) { return ConsultaItensEmbarcados(db, embarque); },
        [this] {
            telaui::mostraAviso(LbProdutoNaoLocalizado, LvProduto->modelo().rowCount() == 0);
            CustomSetFocus(EdCodBarras, false);
        });
}

void TFrmEmbarque::ProcessaCodigoBarras(const QString& ACodBarras, const QString&)
{
    if (!ACodBarras.trimmed().isEmpty())
        EnviarCodBarras(ACodBarras.trimmed().toStdString());
}

void TFrmEmbarque::EnviarCodBarras(const std::string& ACodBarras)
{
    // A scan that comes while the worker runs is dropped.
    if (Ocupada() || !FEmbarque)
        return;
    TDMConn* db = &DMConn();
    Executa(
        [db, embarque = *FEmbarque, operador = Contexto().Operador().CodOperador, ACodBarras](TTrabalho& t) {
            VerificaEtiquetaBipada(*db, embarque, ACodBarras);
            TConnWS* client = &t.Cliente();
            EnviarCodBarrasEmbarque(*client, *db, operador, embarque, ACodBarras);
        },
        [this] { TimerListaProdutos->start(); },
        [this] {
            EdCodBarras->clear();
            CustomSetFocus(EdCodBarras, false);
        });
}

void TFrmEmbarque::BtFinalizarComparativoClick()
{
    if (Ocupada() || !FEmbarque)
        return;
    TDMConn* db = &DMConn();
    Executa(
        [db, embarque = *FEmbarque, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            PostEmbarqueFinaliza(*client, CorpoFinalizaEmbarque(*db, embarque, operador));
        },
        [this] {
            // A finish the server accepted ends visibly.
            ConfirmaFinalizacao(QStringLiteral("Embarque finalizado"));
            TimerListaEmbarque->start();
        });
}

void RegistraTelasEmbarque()
{
    TMenuScreens::Register(MenuEntry::Embarque, [](TContextoTela& contexto) {
        auto& tela = contexto.TelaDaEntrada<TFrmEmbarque>(
            MenuEntry::Embarque, [&] { return new TFrmEmbarque(contexto); });
        tela.Abrir();
        tela.CriaListaEMBARQUEDisponivel(0);
    });
}
