#include "picking/TFrmSeparacao.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "picking/PaginaArmazenados.h"
#include "picking/PaginaContagens.h"
#include "picking/PaginaPedidos.h"
#include "picking/PaginaProduto.h"
#include "picking/TabelasSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "core/server/BuscaProdutos.h"
#include "shell/Temporizador.h"
#include "shell/ListaLinhas.h"
#include "shell/MenuScreens.h"
#include "shell/TelaUi.h"
#include "toolkit/ActionSheet.h"
#include "shell/BarraLeitura.h"
#include "shell/PesquisaProdutos.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

using namespace picking;
using ::InteiroDaLinha;
using ::TextoDaLinha;
using listas::TListaLinhas;

using namespace picking::ui;

TFrmSeparacaoComum::TFrmSeparacaoComum(TContextoTela& contexto, const DefinicaoSeparacao& def, Vida vida)
    : TTelaOperacao(contexto, vida, q(std::string(def.nomeForm)), FalhaWorker::Validacao), def_(def)
{
    setWindowTitle(QStringLiteral("SEPARAÇÃO"));
    setProperty("separacao", true);
    auto* grid = telaui::abasDaTela(this, "TbcSeparacao", TbcSeparacao);
    TbContagensDisponiveis = BuildContagensDisponiveis();
    if (def_.comCarga())
        TbPedido = BuildPedido();
    TbProduto = BuildProduto();
    TbArmazenados = BuildArmazenados();
    BuildFinaliza();
    BuildLeitura(grid);

    TimerOCPedidoDisponivel = NovoTimer("TimerOCPedidoDisponivel", telaui::kAtrasoDaLeitura, &TFrmSeparacaoComum::TimerOCPedidoDisponivelTimer);
    TimerEndDoca = NovoTimer("TimerEndDoca", telaui::kAtrasoDaLeitura, &TFrmSeparacaoComum::TimerEndDocaTimer);
    TimerConfirmarLote = NovoTimer("TimerConfirmarLote", telaui::kAtrasoDaLeitura, &TFrmSeparacaoComum::TimerConfirmarLoteTimer);
    TimerExcluiBipagem = NovoTimer("TimerExcluiBipagem", 400, &TFrmSeparacaoComum::TimerExcluiBipagemTimer);
    TimerVoltarProduto = NovoTimer("TimerVoltarProduto", telaui::kAtrasoDaLeitura, &TFrmSeparacaoComum::TimerVoltarProdutoTimer);

    TbcSeparacao->setCurrentWidget(TbContagensDisponiveis);
    LigaTeclas();
}

TFrmSeparacaoComum::~TFrmSeparacaoComum() = default;

QTimer* TFrmSeparacaoComum::NovoTimer(const char* nome, int ms, void (TFrmSeparacaoComum::*handler)())
{
    return telaui::timerUnico(this, nome, ms, [this, handler] { (this->*handler)(); });
}

// ---------------------------------------------------------------------------------------------------
// Pages

QWidget* TFrmSeparacaoComum::BuildContagensDisponiveis()
{
    auto* page = new TPaginaContagens(def_, Contexto().Imagem("ImageBibliotecaCaminhao"),
                                      Contexto().Imagem("ImageBibliotecaPedidos"));
    TbcSeparacao->addWidget(page);
    lbCtgDispHeader1 = page->lbCtgDispHeader1;
    EdBuscaOCPedidoDisponivel = page->EdBuscaOCPedidoDisponivel;
    TecladoAoTocar(EdBuscaOCPedidoDisponivel, ttInteger, QStringLiteral("Busca de Pedidos e Ordem de Carga"));
    lvOCPedidoDisponivel = page->lvOCPedidoDisponivel;
    modeloSepara_ = page->modeloSepara;
    LbOCSeparaDisponivelNaoLocalizado = page->LbOCSeparaDisponivelNaoLocalizado;
    toolkit::LigaGuardado(page->BtVoltarContagensDisponiveis, &QPushButton::clicked, this, [this] { BtVoltarContagensDisponiveisClick(); });
    toolkit::LigaGuardado(page->BtAtualizar, &QPushButton::clicked, this, [this] { BtAtualizarClick(); });
    toolkit::LigaGuardado(page->BtTecladoPedidosOC, &QPushButton::clicked, this, [this] { BtTecladoPedidosOCClick(); });
    toolkit::LigaGuardado(page->ClearEditButton1, &QPushButton::clicked, this, [this] { ClearEditButton1Click(); });
    toolkit::LigaGuardado(page->BtEnviarPedidosOC, &QPushButton::clicked, this, [this] { BtEnviarPedidosOCClick(); });
    toolkit::LigaGuardado(EdBuscaOCPedidoDisponivel, &QLineEdit::returnPressed, this, [this] { EdBuscaOCPedidoDisponivelValidate(); });
    connect(lvOCPedidoDisponivel, &TListaLinhas::tocado, this,
            [this](int r, QPoint) { lvOCPedidoDisponivelItemClickEx(r); });
    return page;
}

QWidget* TFrmSeparacaoComum::BuildPedido()
{
    auto* page = new TPaginaPedidos(Contexto().Imagem("ImageBibliotecaPedidos"));
    TbcSeparacao->addWidget(page);
    LbIdeOC = page->LbIdeOC;
    lvSeparaPed = page->lvSeparaPed;
    modeloPedidos_ = page->modeloPedidos;
    LbPedidosDisponivelNaoLocalizado = page->LbPedidosDisponivelNaoLocalizado;
    toolkit::LigaGuardado(page->BtVoltarPedidos, &QPushButton::clicked, this, [this] { BtVoltarPedidosClick(); });
    connect(lvSeparaPed, &TListaLinhas::tocado, this,
            [this](int r, QPoint) { lvSeparaPedItemClickEx(r); });
    return page;
}

QWidget* TFrmSeparacaoComum::BuildProduto()
{
    auto* page = new TPaginaProduto(*this, def_);
    TbcSeparacao->addWidget(page);
    LbIdePEDIDOouOC = page->LbIdePEDIDOouOC;
    LbIdeParceiro = page->LbIdeParceiro;
    LayCodBarras = page->LayCodBarras;
    EdCodBarras = page->EdCodBarras;
    TimerCodBarras = LayCodBarras->Timer();
    lvSeparaProdutos = page->lvSeparaProdutos;
    modeloProdutos_ = page->modeloProdutos;
    LbCteIteSintNaoLocalizado = page->LbCteIteSintNaoLocalizado;
    toolkit::LigaGuardado(page->BtVoltarProdutos, &QPushButton::clicked, this, [this] { VoltarDeProdutos(); });
    LayCodBarras->Lido = [this](const QString& codigo) { EnviarCodBarras(codigo.toStdString(), 0, false); };
    LayCodBarras->Pesquisa = [this] { BtPesquisaProdCodBarrasClick(); };
    connect(lvSeparaProdutos, &TListaLinhas::tocado, this,
            [this](int r, QPoint p) { lvSeparaProdutosItemClickEx(r, p); });
    return page;
}

QWidget* TFrmSeparacaoComum::BuildArmazenados()
{
    auto* page = new TPaginaArmazenados;
    TbcSeparacao->addWidget(page);
    LvInfoProdArmazenados = page->LvInfoProdArmazenados;
    modeloArmazenados_ = page->modeloArmazenados;
    toolkit::LigaGuardado(page->BtVoltarItensArmazenados, &QPushButton::clicked, this, [this] { BtVoltarItensArmazenadosClick(); });
    return page;
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmSeparacaoComum::IniciaTela()
{
    TimerEndDoca->stop();
    LayEndProd->hide();
    LayCompoeLote->hide();
    LayPesquisaProdutos->hide();
    FBuscaProdutos = false;
    FItemPronto = false;
    LbEnderecamentoDescrResumida->clear();
    TbcSeparacao->setCurrentWidget(TbContagensDisponiveis);
}

void TFrmSeparacaoComum::FormShow()
{
    IniciaTela();
    LayCodBarras->MostraCamera(DMConn());
    OcultarTeclado();
    CriaListaSEPARADisponivel(0);
}

void TFrmSeparacaoComum::FormClose()
{
    // A closed screen (the picking one is kept) must not act on its own later: every timer stops.
    for (QTimer* t : {TimerCodBarras, TimerOCPedidoDisponivel, TimerVoltarProduto, TimerEndDoca, TimerExcluiBipagem,
                      TimerConfirmarLote})
        t->stop();
    FMenuSheet.reset();
}

void TFrmSeparacaoComum::LigaTeclas()
{
    // Back: a lookup open over the panel keeps the key (the panel and what it holds stay as they are); the
    // panel closes and the pick stays open on its product list; each page goes back its own way.
    NaTeclaVoltar(LayBusca, nullptr);
    NaTeclaVoltar(LayCompoeLote, [this] { BtVoltarCompoeLoteClick(); });
    NaTeclaVoltar(TbContagensDisponiveis, [this] { BtVoltarContagensDisponiveisClick(); });
    if (TbPedido)
        NaTeclaVoltar(TbPedido, [this] { BtVoltarPedidosClick(); });
    NaTeclaVoltar(TbProduto, [this] { VoltarDeProdutos(); });
    NaTeclaVoltar(TbItensSeparados, [this] { BtVoltarItensSeparadosClick(); });
    // The scanner's focus key: the scan field of the page, the barcode field only while no compose panel
    // covers it.
    FocoNaTeclaDoLeitor(EdBuscaOCPedidoDisponivel);
    FocoNaTeclaDoLeitor(EdCodBarras, [this] { return LayCompoeLote->isHidden(); });
}

// ---------------------------------------------------------------------------------------------------
// Work list

void TFrmSeparacaoComum::CriaListaSEPARADisponivel(int AOrdemcargaNunota)
{
    if (Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(TbContagensDisponiveis);
    modeloSepara_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloSepara::Item>>();
    Executa(
        [def = &def_, itens, operador = Contexto().Operador().CodOperador, AOrdemcargaNunota](TTrabalho& trabalho) {
            TDMConn& db = trabalho.DMConn();
            // A failed download still lists the picks the device holds.
            BaixaEListaLocal(
                [&] {
                    ClienteDoWorker c(trabalho);
                    GetSeparaOCxNUNOTA(*def, db, *c.client, operador);
                },
                [&] {
                    const auto parceiros =
                        def->separacao ? ParceirosDasCargas(db) : std::map<int, std::vector<std::string>>{};
                    for (Linha& l : AbreConsultaOCSeparacao(*def, db, operador, AOrdemcargaNunota)) {
                        TextosLinhaSepara t = TextosSepara(*def, l, parceiros);
                        itens->push_back({std::move(l), std::move(t)});
                    }
                });
        },
        {},
        [this, itens] {
            mostraAviso(LbOCSeparaDisponivelNaoLocalizado, itens->empty());
            modeloSepara_->Preenche(std::move(*itens));
            CustomSetFocus(EdBuscaOCPedidoDisponivel, false);
            FecharTeclado(teclado);
        },
        true);
}

void TFrmSeparacaoComum::BtAtualizarClick()
{
    {
        const QSignalBlocker bloqueio(EdBuscaOCPedidoDisponivel);
        EdBuscaOCPedidoDisponivel->clear();
    }
    CriaListaSEPARADisponivel(0);
}

void TFrmSeparacaoComum::EdBuscaOCPedidoDisponivelValidate()
{
    if (Atualizando())
        return;
    for (QTimer* t : {TimerCodBarras, TimerEndDoca, TimerExcluiBipagem, TimerOCPedidoDisponivel, TimerVoltarProduto})
        if (t->isActive())
            return;
    if (!EdBuscaOCPedidoDisponivel->text().trimmed().isEmpty())
        TimerOCPedidoDisponivel->start();
}

void TFrmSeparacaoComum::ClearEditButton1Click()
{
    {
        const QSignalBlocker bloqueio(EdBuscaOCPedidoDisponivel);
        EdBuscaOCPedidoDisponivel->clear();
    }
    TimerOCPedidoDisponivel->stop();
    CustomSetFocus(EdBuscaOCPedidoDisponivel, false);
    CriaListaSEPARADisponivel(0);
}

void TFrmSeparacaoComum::BtEnviarPedidosOCClick()
{
    if (!EdBuscaOCPedidoDisponivel->text().trimmed().isEmpty() && !TimerOCPedidoDisponivel->isActive())
        TimerOCPedidoDisponivel->start();
}

void TFrmSeparacaoComum::BtTecladoPedidosOCClick()
{
    AbrirTeclado(teclado, HostTeclado(), EdBuscaOCPedidoDisponivel, ttInteger,
                 QStringLiteral("Busca de Pedidos e Ordem de Carga"), 0);
}

void TFrmSeparacaoComum::TimerOCPedidoDisponivelTimer()
{
    TimerOCPedidoDisponivel->stop();
    // A search that comes while a worker runs is dropped, and the typed number stays in the field.
    if (Ocupada())
        return;
    const int numero = NumeroDaBusca(EdBuscaOCPedidoDisponivel->text().toStdString());
    {
        const QSignalBlocker bloqueio(EdBuscaOCPedidoDisponivel);
        EdBuscaOCPedidoDisponivel->clear();
    }
    CriaListaSEPARADisponivel(numero);
}

void TFrmSeparacaoComum::BtVoltarContagensDisponiveisClick()
{
    Fechar();
}

void TFrmSeparacaoComum::lvOCPedidoDisponivelItemClickEx(int row)
{
    // A tap while a download runs is dropped.
    if (Worker().running())
        return;
    {
        const QSignalBlocker bloqueio(EdBuscaOCPedidoDisponivel);
        EdBuscaOCPedidoDisponivel->clear();
    }
    SelecionaCargaPedido(EscolhaDaLinha(def_, modeloSepara_->item(row).linha));
}

void TFrmSeparacaoComum::SelecionaCargaPedido(const EscolhaLinha& e)
{
    TDMConn& db = DMConn();
    if (!FOcNunotaLocalizacao)
        FOcNunotaLocalizacao.emplace();
    TOcNunotaLocalizacao::GetStatus(def_, db, Contexto().Operador().CodOperador, e.OrdemCarga, e.Nunota, e.Sequenciacol);
    FOcNunotaLocalizacao->SetOCPedido(def_, db, Contexto().Operador().CodOperador, e.OrdemCarga, e.Nunota, e.Sequenciacol, e.Codemp, e.Doca,
                                      e.DescrEndDoca);
    if (LbIdeOC)
        LbIdeOC->setText(QStringLiteral("ORDEM CARGA: ") + QString::number(e.OrdemCarga));
    switch (AcaoDaEscolha(def_, *FOcNunotaLocalizacao)) {
    case AcaoLinha::AbrePedido:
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
    LayEndProd->hide();
    FPedido->SetIDPedido(AOrdemCarga, ANunota, ACodparc, ATipoPedido, ACodemp, ASequenciacol);
    LbIdePEDIDOouOC->setText(q(TextoIdePedido(def_, AOrdemCarga, ANunota)));
    LbIdeParceiro->setText(q(TextoIdeParceiro(ANunota, ANomeparc)));
    CriaListaProduto(AOrdemCarga, ACodparc, ATipoPedido, ACodemp, ASequenciacol, ANunota);
}

// ---------------------------------------------------------------------------------------------------
// Orders of a load

void TFrmSeparacaoComum::CriaListaPedidos(int ACodemp, int AOrdemCarga, int ASequenciacol)
{
    if (!TbPedido || Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(TbPedido);
    modeloPedidos_->Limpa();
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
            FListaSeparaPedidos = true;
            mostraAviso(LbPedidosDisponivelNaoLocalizado, itens->empty());
            modeloPedidos_->Preenche(std::move(*itens));
        },
        {}, true);
}

void TFrmSeparacaoComum::lvSeparaPedItemClickEx(int row)
{
    if (Worker().running())
        return;
    const Linha& l = modeloPedidos_->item(row).linha;
    AbrePedido(InteiroDaLinha(l, "ORDEMCARGA"), InteiroDaLinha(l, "NUNOTA"), TextoDaLinha(l, "NOMEPARC"),
               InteiroDaLinha(l, "CODPARC"), TextoDaLinha(l, "TIPOPEDIDO"), InteiroDaLinha(l, "CODEMP"),
               InteiroDaLinha(l, "SEQUENCIACOL"));
}

void TFrmSeparacaoComum::BtVoltarPedidosClick()
{
    if (Worker().running())
        return;
    FListaSeparaPedidos = false;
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
    TPedido pick;
    pick.SetIDPedido(def_.comCarga() ? AOrdemCarga : 0, ANunota, ACodparc, ATipoPedido, ACodemp, ASequenciacol);
    FListaSeparaProdutos = pick;
    TbcSeparacao->setCurrentWidget(TbProduto);
    modeloProdutos_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloProdutos::Item>>();
    Executa(
        [def = &def_, itens, pick, operador = Contexto().Operador().CodOperador, sep = separadoresDoDispositivo()](TTrabalho& t) {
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
            mostraAviso(LbCteIteSintNaoLocalizado, itens->empty());
            modeloProdutos_->Preenche(std::move(*itens));
            if (EdCodBarras->isVisible())
                CustomSetFocus(EdCodBarras, false);
        },
        true);
}

void TFrmSeparacaoComum::lvSeparaProdutosItemClickEx(int row, QPoint ponto)
{
    if (Worker().running())
        return;
    const auto& item = modeloProdutos_->item(row);
    switch (ParteTocada(lvSeparaProdutos->viewport()->width(), item.textos, ponto)) {
    case ParteProduto::Endereco:
        if (!item.textos.endereco.empty())
            CriaListaProdArmazenados(TextoDaLinha(item.linha, "CONTROLE"), InteiroDaLinha(item.linha, "CODPROD"),
                                     InteiroDaLinha(item.linha, "NUNOTAORIG"));
        break;
    case ParteProduto::Opcoes: {
        FMenuSheet.reset();
        FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
        const Linha dados = {{"CODPROD", TextoDaLinha(item.linha, "CODPROD")}};
        FMenuSheet->AddItem(
            q(dados.dump()), QStringLiteral("Informar Corte"),
            [this](QObject*) {
                const Linha escolhido = Linha::parse(FMenuSheet->TagString.toStdString());
                FMenuSheet->HideMenu();
                SetOcorrencia(escolhido);
            },
            kCorOpcaoDestrutiva, 17);
        FMenuSheet->ShowMenu();
        break;
    }
    case ParteProduto::Separados:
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
    const TPedido pick = *FListaSeparaProdutos;
    FListaSeparaProdutos.reset();
    // The overlays of the product page close with it.
    LayPesquisaProdutos->hide();
    FBuscaProdutos = false;
    LayEndProd->hide();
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
    FOcNunotaLocalizacao.reset();
    CriaListaSEPARADisponivel(0);
}

// ---------------------------------------------------------------------------------------------------
// Stored pallets

void TFrmSeparacaoComum::CriaListaProdArmazenados(const std::string& AControle, int ACodprod, int ANunotaOrig)
{
    if (!FListaSeparaProdutos || Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(TbArmazenados);
    modeloArmazenados_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloArmazenados::Item>>();
    TDMConn* db = &DMConn();
    Executa(
        [def = &def_, db, itens, pick = *FListaSeparaProdutos, AControle, ACodprod, ANunotaOrig,
         sep = separadoresDoDispositivo()](TTrabalho&) {
            for (Linha& l : AbreConsultaProdArmazenados(*def, *db, AControle, ACodprod, pick.TipoPedido, ANunotaOrig,
                                                        pick.Nunota)) {
                TextosArmazenado t = TextosDoArmazenado(l, sep);
                itens->push_back({std::move(l), std::move(t)});
            }
        },
        [this, itens] { modeloArmazenados_->Preenche(std::move(*itens)); }, {}, true);
}

void TFrmSeparacaoComum::BtVoltarItensArmazenadosClick()
{
    if (Worker().running())
        return;
    TbcSeparacao->setCurrentWidget(TbProduto);
    CustomSetFocus(EdCodBarras, false);
}

// ---------------------------------------------------------------------------------------------------
// Timers: each stops itself before it acts.

void TFrmSeparacaoComum::TimerConfirmarLoteTimer()
{
    TimerConfirmarLote->stop();
    if (aberta())
        ConfirmarLote();
}

// ---------------------------------------------------------------------------------------------------

TFrmSeparacao::TFrmSeparacao(TContextoTela& contexto) : TFrmSeparacaoComum(contexto, kSeparacao, Vida::Mantem) {}

TFrmAtendeRequisicao::TFrmAtendeRequisicao(TContextoTela& contexto)
    : TFrmSeparacaoComum(contexto, kRequisicao, Vida::Libera)
{
}

void RegistraTelasSeparacao()
{
    TMenuScreens::Register(MenuEntry::Separacao, [](TContextoTela& contexto) {
        // One picking screen for the life of the main form: it stays when it closes.
        contexto
            .TelaDaEntrada<TFrmSeparacao>(MenuEntry::Separacao, [&] { return new TFrmSeparacao(contexto); })
            .Abrir();
    });
    TMenuScreens::Register(MenuEntry::AtendeRequisicao,
                           [](TContextoTela& contexto) { (new TFrmAtendeRequisicao(contexto))->Abrir(); });
}
