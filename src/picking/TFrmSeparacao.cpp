// The picking and requisition screens, one implementation: the flow between the pages (work list, orders
// of a load, product list, stored pallets, addresses, picked items), the scan and the compose-lot panel
// with its confirmation, the product search, the finalisation with its docks box, sending and closing
// the pick and invoicing a requisition. The rules are the services' (LeituraSeparacao,
// ConfirmaSeparacao, EnvioSeparacao, FinalizaSeparacao, …); the screen shows, reacts and runs them on
// its worker, and its pages hold their controls.
#include "picking/TFrmSeparacao.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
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
#include "picking/ConfirmaSeparacao.h"
#include "picking/EnvioSeparacao.h"
#include "picking/InicioSeparacao.h"
#include "picking/FaturaRequisicao.h"
#include "picking/FinalizaSeparacao.h"
#include "picking/PaginaArmazenados.h"
#include "picking/PaginaContagens.h"
#include "picking/PaginaEnderecos.h"
#include "picking/PaginaItensSeparados.h"
#include "picking/PaginaPedidos.h"
#include "picking/PaginaProduto.h"
#include "picking/PainelCompoeLote.h"
#include "picking/TabelasSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "picking/VerificaFinalizacao.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "shell/BarraLeitura.h"
#include "shell/EnderecoResolvido.h"
#include "shell/ListaLinhas.h"
#include "shell/MenuScreens.h"
#include "shell/PesquisaProdutos.h"
#include "shell/TagLinha.h"
#include "shell/TelaUi.h"
#include "shell/Temporizador.h"
#include "shell/lookups/Buscas.h"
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
using telaui::defineTag;
using telaui::tagDe;
using toolkit::s;

TFrmSeparacaoComum::TFrmSeparacaoComum(TContextoTela& contexto, const DefinicaoSeparacao& def, Vida vida)
    : TTelaOperacao(contexto, vida, q(std::string(def.nomeForm)), FalhaWorker::Validacao), def_(def)
{
    setWindowTitle(QStringLiteral("SEPARAÇÃO"));
    setProperty("separacao", true);
    auto* grid = telaui::abasDaTela(this, "TbcSeparacao", TbcSeparacao);
    BuildContagensDisponiveis();
    if (def_.comCarga())
        BuildPedido();
    BuildProduto();
    BuildArmazenados();
    BuildFinaliza();
    BuildLeitura(grid);

    TimerOCPedidoDisponivel = NovoTimer("TimerOCPedidoDisponivel", telaui::kAtrasoDaLeitura,
                                        &TFrmSeparacaoComum::TimerOCPedidoDisponivelTimer);
    TimerEndDoca = NovoTimer("TimerEndDoca", telaui::kAtrasoDaLeitura, &TFrmSeparacaoComum::TimerEndDocaTimer);
    TimerConfirmarLote =
        NovoTimer("TimerConfirmarLote", telaui::kAtrasoDaLeitura, &TFrmSeparacaoComum::TimerConfirmarLoteTimer);
    TimerExcluiBipagem = NovoTimer("TimerExcluiBipagem", 400, &TFrmSeparacaoComum::TimerExcluiBipagemTimer);
    TimerVoltarProduto =
        NovoTimer("TimerVoltarProduto", telaui::kAtrasoDaLeitura, &TFrmSeparacaoComum::TimerVoltarProdutoTimer);

    TbcSeparacao->setCurrentWidget(contagens_->Pagina());
    LigaTeclas();
}

TFrmSeparacaoComum::~TFrmSeparacaoComum() = default;

QTimer* TFrmSeparacaoComum::NovoTimer(const char* nome, int ms, void (TFrmSeparacaoComum::*handler)())
{
    return telaui::timerUnico(this, nome, ms, [this, handler] { (this->*handler)(); });
}

// ---------------------------------------------------------------------------------------------------
// Pages

void TFrmSeparacaoComum::BuildContagensDisponiveis()
{
    contagens_ = new TPaginaContagens(TbcSeparacao, def_, Contexto().Imagem("ImageBibliotecaCaminhao"),
                                      Contexto().Imagem("ImageBibliotecaPedidos"));
    TecladoAoTocar(contagens_->Campo(), ttInteger, QStringLiteral("Busca de Pedidos e Ordem de Carga"));
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::voltar, this, [this] { BtVoltarContagensDisponiveisClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::atualizar, this, [this] { BtAtualizarClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::teclado, this, [this] { BtTecladoPedidosOCClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::limpar, this, [this] { ClearEditButton1Click(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::buscar, this, [this] { BtEnviarPedidosOCClick(); });
    toolkit::LigaGuardado(contagens_, &TPaginaContagens::busca, this, [this] { EdBuscaOCPedidoDisponivelValidate(); });
    connect(contagens_, &TPaginaContagens::tocado, this, [this](int r) { lvOCPedidoDisponivelItemClickEx(r); });
}

void TFrmSeparacaoComum::BuildPedido()
{
    pedidos_ = new TPaginaPedidos(TbcSeparacao, Contexto().Imagem("ImageBibliotecaPedidos"));
    toolkit::LigaGuardado(pedidos_, &TPaginaPedidos::voltar, this, [this] { BtVoltarPedidosClick(); });
    connect(pedidos_, &TPaginaPedidos::tocado, this, [this](int r) { lvSeparaPedItemClickEx(r); });
}

void TFrmSeparacaoComum::BuildProduto()
{
    produto_ = new TPaginaProduto(TbcSeparacao, *this, def_);
    TBarraLeitura* barra = produto_->Barra();
    TimerCodBarras = barra->Timer();
    toolkit::LigaGuardado(produto_, &TPaginaProduto::voltar, this, [this] { VoltarDeProdutos(); });
    barra->Lido = [this](const QString& codigo) { EnviarCodBarras(codigo.toStdString(), 0, false); };
    barra->Pesquisa = [this] { BtPesquisaProdCodBarrasClick(); };
    connect(produto_, &TPaginaProduto::tocado, this, [this](int r, QPoint p) { lvSeparaProdutosItemClickEx(r, p); });
    toolkit::LigaGuardado(produto_, &TPaginaProduto::menu, this, [this] { BtMenuClick(); });
}

void TFrmSeparacaoComum::BuildArmazenados()
{
    armazenados_ = new TPaginaArmazenados(TbcSeparacao);
    toolkit::LigaGuardado(armazenados_, &TPaginaArmazenados::voltar, this, [this] { BtVoltarItensArmazenadosClick(); });
}

// The picked-items page, then the docks box over the product page.
void TFrmSeparacaoComum::BuildFinaliza()
{
    itensSeparados_ = new TPaginaItensSeparados(TbcSeparacao);
    toolkit::LigaGuardado(itensSeparados_, &TPaginaItensSeparados::voltar, this,
                          [this] { BtVoltarItensSeparadosClick(); });
    connect(itensSeparados_, &TPaginaItensSeparados::tocado, this,
            [this](int r) { lvSeparaItensSeparadosItemClickEx(r); });

    docas_ = new TCaixaDocas(produto_->Pagina(), *this);
    toolkit::LigaGuardado(docas_, &TCaixaDocas::pesquisa, this, [this] { EdEndFinalizaValidate(); });
    toolkit::LigaGuardado(docas_, &TCaixaDocas::teclado, this, [this] {
        AbrirTeclado(teclado, HostTeclado(), docas_->Campo(), ttTexto, QStringLiteral("Pesquisa de Docas/Box"), 0);
    });
    toolkit::LigaGuardado(docas_, &TCaixaDocas::finalizar, this, [this] { BtFinalizarSeparacaoEndClick(); });
}

// The compose-lot panel and the product search over the product page, the address page, and the place
// of the panel's lookups.
void TFrmSeparacaoComum::BuildLeitura(QGridLayout* grid)
{
    BuildCompoeLote();
    BuildPesquisaProdutos();
    produto_->Sobrepoe(&compoeLote_->Painel());
    produto_->Sobrepoe(pesquisa_);
    BuildEnderecamento();
    LayBusca = named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();
}

TPainelLote& TFrmSeparacaoComum::Painel() const { return compoeLote_->Painel(); }

void TFrmSeparacaoComum::BuildCompoeLote()
{
    compoeLote_ = new TPainelCompoeLote;
    TPainelLote& painel = Painel();
    toolkit::LigaGuardado(painel.BtVoltar, &QPushButton::clicked, this, [this] { BtVoltarCompoeLoteClick(); });
    toolkit::LigaGuardado(painel.BtConfirmar, &QPushButton::clicked, this, [this] { ConfirmarLote(); });
    toolkit::LigaGuardado(painel.BtBuscaLoteSerie, &QPushButton::clicked, this, [this] { BtBuscaLoteSerieClick(); });
    toolkit::LigaGuardado(painel.BtBuscarEnderecos, &QPushButton::clicked, this, [this] { BtBuscarEnderecosClick(); });
    toolkit::LigaGuardado(painel.EdLote, &QLineEdit::textChanged, this, [this] { EdLoteValidate(); });
    toolkit::LigaGuardado(painel.EdUnidade, &QLineEdit::textChanged, this, [this] { EdUnidadeValidate(); });
    toolkit::LigaGuardado(painel.EdQtde, &QLineEdit::textChanged, this, [this] { EdQtdeValidate(); });
    toolkit::LigaGuardado(painel.EdEnderecamento, &QLineEdit::returnPressed, this,
                          [this] { EdEnderecamentoValidate(); });
    for (QLineEdit* e : {painel.EdQtde, painel.EdUnidade})
        e->installEventFilter(this);
    CampoDeQuantidade(painel.EdQtde);
    TecladoAoTocar(painel.EdQtde, ttInteger, QStringLiteral("Quantidade"));
    // Addresses hold letters ("A01-R05-N01"); the keyboard's OK is the field's Enter.
    TecladoAoTocar(painel.EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    // In the grouped mode the dock's code is read into the panel; its read waits for its pause, its
    // lookup and the panel's automatic confirmation.
    RegistraLeitura(&painel, painel.EdEnderecamento,
                    [this] { return TimerEndDoca->isActive() || TimerConfirmarLote->isActive(); });
}

void TFrmSeparacaoComum::BuildPesquisaProdutos()
{
    TPesquisaProdutos::Opcoes opcoes;
    opcoes.mostraCodigo = true;
    pesquisa_ = new TPesquisaProdutos(*this, nullptr, opcoes);
    pesquisa_->Voltar = [this] { BtPesquisaProdutosVoltarClick(); };
    pesquisa_->Pesquisar = [this](const std::string& nome) { PesquisaProdutos(nome); };
    pesquisa_->Escolhido = [this](const Linha& produto) {
        if (!Worker().running())
            EnviarCodBarras({}, InteiroDaLinha(produto, "CODPROD"), false);
    };
}

void TFrmSeparacaoComum::BuildEnderecamento()
{
    enderecos_ = new TPaginaEnderecos(TbcSeparacao, def_);
    // Back to the product page, where the panel still holds the item.
    toolkit::LigaGuardado(enderecos_, &TPaginaEnderecos::voltar, this, [this] { BtVoltarProdxEndClick(); });
    connect(enderecos_, &TPaginaEnderecos::tocado, this, [this](int r) { lvEnderecosItemClickEx(r); });
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmSeparacaoComum::IniciaTela()
{
    TimerEndDoca->stop();
    docas_->Fecha();
    Painel().hide();
    pesquisa_->hide();
    FBuscaProdutos = false;
    FItemPronto = false;
    Painel().LbEnderecamentoDescrResumida->clear();
    TbcSeparacao->setCurrentWidget(contagens_->Pagina());
}

void TFrmSeparacaoComum::FormShow()
{
    IniciaTela();
    produto_->Barra()->MostraCamera(DMConn());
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
    NaTeclaVoltar(&Painel(), [this] { BtVoltarCompoeLoteClick(); });
    NaTeclaVoltar(contagens_->Pagina(), [this] { BtVoltarContagensDisponiveisClick(); });
    if (pedidos_)
        NaTeclaVoltar(pedidos_->Pagina(), [this] { BtVoltarPedidosClick(); });
    NaTeclaVoltar(produto_->Pagina(), [this] { VoltarDeProdutos(); });
    NaTeclaVoltar(itensSeparados_->Pagina(), [this] { BtVoltarItensSeparadosClick(); });
    // The scanner's focus key: the scan field of the page, the barcode field only while no compose panel
    // covers it.
    FocoNaTeclaDoLeitor(contagens_->Campo());
    FocoNaTeclaDoLeitor(produto_->Campo(), [this] { return Painel().isHidden(); });
}

// ---------------------------------------------------------------------------------------------------
// Work list

void TFrmSeparacaoComum::CriaListaSEPARADisponivel(int AOrdemcargaNunota)
{
    if (Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(contagens_->Pagina());
    contagens_->Limpa();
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
    for (QTimer* t : {TimerCodBarras, TimerEndDoca, TimerExcluiBipagem, TimerOCPedidoDisponivel, TimerVoltarProduto})
        if (t->isActive())
            return;
    if (!contagens_->Texto().trimmed().isEmpty())
        TimerOCPedidoDisponivel->start();
}

void TFrmSeparacaoComum::ClearEditButton1Click()
{
    contagens_->LimpaBusca();
    TimerOCPedidoDisponivel->stop();
    CustomSetFocus(contagens_->Campo(), false);
    CriaListaSEPARADisponivel(0);
}

void TFrmSeparacaoComum::BtEnviarPedidosOCClick()
{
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
    SelecionaCargaPedido(EscolhaDaLinha(def_, contagens_->Item(row).linha));
}

void TFrmSeparacaoComum::SelecionaCargaPedido(const EscolhaLinha& e)
{
    TDMConn& db = DMConn();
    if (!FOcNunotaLocalizacao)
        FOcNunotaLocalizacao.emplace();
    TOcNunotaLocalizacao::GetStatus(def_, db, Contexto().Operador().CodOperador, e.OrdemCarga, e.Nunota,
                                    e.Sequenciacol);
    FOcNunotaLocalizacao->SetOCPedido(def_, db, Contexto().Operador().CodOperador, e.OrdemCarga, e.Nunota,
                                      e.Sequenciacol, e.Codemp, e.Doca, e.DescrEndDoca);
    if (pedidos_)
        pedidos_->Titulo(QStringLiteral("ORDEM CARGA: ") + QString::number(e.OrdemCarga));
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
    docas_->Fecha();
    FPedido->SetIDPedido(AOrdemCarga, ANunota, ACodparc, ATipoPedido, ACodemp, ASequenciacol);
    produto_->Identifica(q(TextoIdePedido(def_, AOrdemCarga, ANunota)), q(TextoIdeParceiro(ANunota, ANomeparc)));
    CriaListaProduto(AOrdemCarga, ACodparc, ATipoPedido, ACodemp, ASequenciacol, ANunota);
}

// ---------------------------------------------------------------------------------------------------
// Orders of a load

void TFrmSeparacaoComum::CriaListaPedidos(int ACodemp, int AOrdemCarga, int ASequenciacol)
{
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
    TbcSeparacao->setCurrentWidget(produto_->Pagina());
    produto_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloProdutos::Item>>();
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
    switch (ParteTocada(produto_->LarguraDaLista(), item.textos, ponto)) {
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
    pesquisa_->hide();
    FBuscaProdutos = false;
    docas_->Fecha();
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
    TbcSeparacao->setCurrentWidget(armazenados_->Pagina());
    armazenados_->Limpa();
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
        [this, itens] { armazenados_->Mostra(std::move(*itens)); }, {}, true);
}

void TFrmSeparacaoComum::BtVoltarItensArmazenadosClick()
{
    if (Worker().running())
        return;
    TbcSeparacao->setCurrentWidget(produto_->Pagina());
    CustomSetFocus(produto_->Campo(), false);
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
// The scan

bool TFrmSeparacaoComum::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* unidade = Painel().EdUnidade;
    if (event->type() == QEvent::MouseButtonRelease && watched == unidade && unidade->isEnabled()) {
        toolkit::ExecutaTratador(this, [this] { EdUnidadeClick(); });
    } else if (event->type() == QEvent::FocusOut && watched == Painel().EdQtde) {
        FecharTeclado(teclado);
    }
    return TTelaOperacao::eventFilter(watched, event);
}

void TFrmSeparacaoComum::SetOcorrencia(const Linha& ADados)
{
    EnviarCodBarras({}, InteiroDaLinha(ADados, "CODPROD"), true);
}

void TFrmSeparacaoComum::EnviarCodBarras(const std::string& ACodBarras, int ACodprod, bool AOcorrencia)
{
    if (!FListaSeparaProdutos || Ocupada())
        return;
    Executa(
        [def = &def_, pick = *FListaSeparaProdutos, ACodBarras, ACodprod,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            GetSeparaCodBarras(*def, *c.client, db, operador, ACodBarras, ACodprod, pick);
        },
        [this, AOcorrencia] {
            pesquisa_->hide();
            FBuscaProdutos = false;
            CompoeLote(AOcorrencia);
        },
        [this] { FocaPrimeiroCampo(); }, true);
}

void TFrmSeparacaoComum::FocaPrimeiroCampo()
{
    if (TKelmShowMessage* caixa = Worker().caixaValidacao(); caixa && caixa->FVisible())
        return;
    TPainelLote& painel = Painel();
    if (painel.isHidden()) {
        CustomSetFocus(produto_->Campo(), false);
        return;
    }
    for (QLineEdit* e : {painel.EdLote, painel.EdQtde, painel.EdEnderecamento})
        if (e->parentWidget()->isVisibleTo(&painel) && e->isEnabled() && e->text().trimmed().isEmpty()) {
            CustomSetFocus(e, false);
            return;
        }
}

// ---------------------------------------------------------------------------------------------------
// The compose-lot panel

void TFrmSeparacaoComum::CompoeLote(bool AOcorrencia)
{
    FItemPronto = false;
    TimerConfirmarLote->stop();
    TDMConn& db = DMConn();
    const Separadores sep = separadoresDoDispositivo();
    TPainelLote& painel = Painel();
    {
        const QSignalBlocker b1(painel.EdLote), b2(painel.EdQtde), b3(painel.EdUnidade);
        compoeLote_->Limpa();
        FItem = CompoeItem(def_, db, *FListaSeparaProdutos, AOcorrencia, Contexto().Operador().CodOperador);
        defineTag(painel.EdProduto, FItem.linhaProduto);
        painel.EdProduto->setText(q(FItem.DESCRPROD));
        const bool parceiro = !QString::fromStdString(FItem.RAZAOSOCIAL).trimmed().isEmpty();
        painel.LinhaParceiro->setVisible(parceiro);
        if (parceiro) {
            defineTag(painel.EdParceiro, FItem.linhaProduto);
            painel.EdParceiro->setText(q(FItem.RAZAOSOCIAL));
        }
        painel.RecPedidoxItem->setVisible(FItem.NUNOTA != 0);
        defineTag(painel.LbPedidoxItem, FItem.NUNOTA != 0 ? FItem.linhaProduto : Linha::object());
        painel.LbPedidoxItem->setText(q(FItem.TextoPedidoItem()));
        if (FItem.TIPCONTEST == "N" || FItem.TIPCONTEST == "S") {
            defineTag(painel.EdControle, FItem.linhaControle);
            painel.EdControle->setText(q(FItem.CONTROLE));
        } else {
            MostraLote();
        }
        defineTag(painel.EdUnidade, FItem.linhaUnidade);
        painel.EdUnidade->setText(q(FItem.TextoUnidade(sep)));
        painel.EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
        if (FItem.etiqueta())
            painel.EdQtde->setText(q(FItem.TextoQtdeEtiqueta(sep)));
        if (FItem.usaLote())
            painel.BtBuscaLoteSerie->setEnabled(FItem.loteLivre);
        painel.Titulo->setText(q(FItem.TextoCabecalho()));
        painel.Titulo->show();
        ConfiguraComposicaoLote();
        AtualizaQtdTotal();
    }
    painel.Cabecalho->setProperty("ocorrencia", AOcorrencia);
    painel.MostraCorte(AOcorrencia);
    painel.QtdTotal->show();
    TbcSeparacao->setCurrentWidget(produto_->Pagina());
    painel.setGeometry(produto_->Pagina()->rect());
    painel.show();
    painel.raise();
    FItemPronto = true;
}

void TFrmSeparacaoComum::MostraLote()
{
    QLineEdit* lote = Painel().EdLote;
    const QSignalBlocker bloqueio(lote);
    defineTag(lote, FItem.linhaLote);
    lote->setText(q(FItem.CONTROLE));
}

void TFrmSeparacaoComum::ConfiguraComposicaoLote()
{
    TPainelLote& painel = Painel();
    const std::string& tipo = FItem.TIPCONTEST;
    if (FItem.usaControle() || FItem.usaLote() || tipo == "N" || tipo == "O" || tipo == "C") {
        painel.LinhaControle->setVisible(FItem.usaControle());
        painel.EdControle->setEnabled(FItem.usaControle());
        painel.LinhaLote->setVisible(FItem.usaLote());
        painel.EdLote->setEnabled(FItem.usaLote());
    }
    const bool validade = FItem.USALOTEDTVAL == "S";
    painel.EdDtVctoTexto->setEnabled(validade);
    painel.LinhaValidade->setVisible(validade);
    painel.EdQtde->setEnabled(!FItem.etiqueta());
    painel.EdUnidade->setEnabled(!FItem.etiqueta());
    painel.LinhaEndereco->hide();
    painel.EdEnderecamento->setEnabled(false);
    if (!FItem.OCORRENCIA && LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista == kAgrupadoPorCliente) {
        painel.LinhaEndereco->show();
        painel.EdEnderecamento->setEnabled(true);
        const QString prompt = FOcNunotaLocalizacao ? q(FOcNunotaLocalizacao->DescrEndDoca) : QString();
        painel.EdEnderecamento->setPlaceholderText(prompt.isEmpty() ? QStringLiteral("Endereço de armazenagem")
                                                                    : prompt);
    }
}

void TFrmSeparacaoComum::AtualizaQtdTotal()
{
    TPainelLote& painel = Painel();
    painel.QtdTotal->setText(q(FItem.TextoTotal(s(painel.EdQtde->text()), separadoresDoDispositivo())));
}

void TFrmSeparacaoComum::EdQtdeValidate()
{
    if (FItem.etiqueta())
        return;
    FItem.DefineQuantidade(s(Painel().EdQtde->text()));
    AtualizaQtdTotal();
}

void TFrmSeparacaoComum::EdLoteValidate()
{
    if (const std::optional<Linha> row = tagDe(Painel().EdLote)) {
        FItem.CarregaLotePedido(def_, DMConn(), *FListaSeparaProdutos, TextoDaLinha(*row, "CONTROLE"));
        MostraLote();
    } else {
        FItem.CONTROLE.clear();
    }
}

void TFrmSeparacaoComum::EdUnidadeClick()
{
    TFBuscaUnid::ShowListaUnid(LayBusca, Painel().EdUnidade, q(FItem.CODPROD), q(FItem.CONTROLE),
                               TBuscaAmbiente(*this));
}

void TFrmSeparacaoComum::EdUnidadeValidate()
{
    QLineEdit* unidade = Painel().EdUnidade;
    const std::optional<Linha> row = tagDe(unidade);
    if (!row) {
        FItem.CODVOL.clear();
        return;
    }
    FItem.CarregaUnidade(DMConn(), TextoDaLinha(*row, "CODVOL"));
    {
        const QSignalBlocker bloqueio(unidade);
        defineTag(unidade, FItem.linhaUnidade);
        unidade->setText(q(FItem.TextoUnidade(separadoresDoDispositivo())));
        unidade->setCursorPosition(0);
    }
    EdQtdeValidate();
}

void TFrmSeparacaoComum::BtBuscaLoteSerieClick()
{
    if (FListaSeparaProdutos)
        AbreBusca(LayBusca, Painel().EdLote, BuscaLotePedido(def_, *FListaSeparaProdutos, FItem.CODPROD),
                  TBuscaAmbiente(*this));
}

void TFrmSeparacaoComum::BtVoltarCompoeLoteClick()
{
    if (Worker().running())
        return;
    TPainelLote& painel = Painel();
    FItemPronto = false;
    TimerConfirmarLote->stop();
    painel.Titulo->hide();
    {
        const QSignalBlocker b1(painel.EdLote), b2(painel.EdQtde);
        for (QLineEdit* e : {painel.EdLote, painel.EdQtde, painel.EdEnderecamento}) {
            e->clear();
            e->setEnabled(false);
        }
    }
    painel.EdDtVctoTexto->clear();
    painel.QtdTotal->clear();
    painel.hide();
    CustomSetFocus(produto_->Campo(), false);
}

// ---------------------------------------------------------------------------------------------------
// Confirmation

void TFrmSeparacaoComum::ConfirmarLote()
{
    // One confirmation per composed item: a second tap, or the automatic confirmation arriving with a
    // tap, finds the item taken (or the worker running) and does nothing.
    if (!FItemPronto || !FListaSeparaProdutos || Painel().isHidden() || !QuantidadesAceitas())
        return;
    // An address read and still waiting for its pause: its lookup comes first, and the panel confirms
    // itself once the address is accepted.
    if (TimerEndDoca->isActive())
        return;
    TimerConfirmarLote->stop();
    // The address its lookup accepted, never the field's text.
    TItemSeparacao item = FItem;
    item.EDRCODBARRAS = compoeLote_->Endereco()->Codigo();
    item.DESCRENDRESUMIDA = compoeLote_->Endereco()->Descricao();
    auto itens = std::make_shared<std::optional<std::vector<TModeloProdutos::Item>>>();
    auto feito = std::make_shared<bool>(false);
    const bool iniciado = Executa(
        [def = &def_, itens, feito, pick = *FListaSeparaProdutos, item, doca = item.EDRCODBARRAS,
         operador = Contexto().Operador().CodOperador, sep = separadoresDoDispositivo()](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            const ModoEnderecamento modo = def->separacao ? LerModoEnderecamento(db) : ModoEnderecamento::NaoUtiliza;
            ClienteDoWorker c(t);
            try {
                ConfirmaItemSeparado(*def, db, *c.client, pick, item, modo, doca, operador, feito.get());
            } catch (const FalhaInicioSeparacao&) {
                // The line is recorded: the list shows it even though the confirmation failed.
                *itens = MontaListaProdutos(*def, db, pick, sep);
                throw;
            }
            *itens = MontaListaProdutos(*def, db, pick, sep);
        },
        [this] { CustomSetFocus(produto_->Campo(), false); },
        [this, itens, feito] {
            if (*feito) {
                Painel().hide();
            } else if (!Painel().isHidden()) {
                // Refused before anything was recorded: the panel stays with what the operator typed, to be
                // corrected and confirmed again.
                FItemPronto = true;
            }
            if (*itens)
                produto_->Mostra(std::move(**itens));
        });
    if (iniciado)
        FItemPronto = false;
}

// ---------------------------------------------------------------------------------------------------
// Addresses: the panel's address field and its lookup (which accepts the address and confirms the
// panel), the address list of the panel (docks on the picking screen, suggested addresses on the
// requisition screen) on its page.

void TFrmSeparacaoComum::BtVoltarProdxEndClick()
{
    if (!Worker().running())
        TbcSeparacao->setCurrentWidget(produto_->Pagina());
}

void TFrmSeparacaoComum::EdEnderecamentoValidate()
{
    if (Atualizando() || TimerCodBarras->isActive() || TimerEndDoca->isActive())
        return;
    QLineEdit* endereco = Painel().EdEnderecamento;
    endereco->clearFocus();
    if (endereco->isEnabled())
        TimerEndDoca->start();
}

void TFrmSeparacaoComum::TimerEndDocaTimer()
{
    TimerEndDoca->stop();
    TPainelLote& painel = Painel();
    const QString codigo = painel.EdEnderecamento->text().trimmed();
    if (!codigo.isEmpty()) {
        AtribuiEndereco(painel.EdEnderecamento, painel.LbEnderecamentoDescrResumida, s(codigo));
        return;
    }
    compoeLote_->Endereco()->Limpa();
    FItem.EDRCODBARRAS.clear();
    FItem.DESCRENDRESUMIDA.clear();
}

void TFrmSeparacaoComum::AtribuiEndereco(QLineEdit* campo, QLabel* rotulo, const std::string& codigo)
{
    auto endereco = std::make_shared<Linha>(Linha::object());
    QPointer<QLineEdit> pCampo(campo);
    const bool doPainel = campo == Painel().EdEnderecamento;
    QPointer<TEnderecoResolvido> resolucao(doPainel ? compoeLote_->Endereco() : docas_->Doca());
    Q_UNUSED(rotulo);
    const bool iniciado = Executa(
        [endereco, codigo, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            *endereco = BuscaEndereco(db, *c.client, operador, codigo);
        },
        [this, endereco, pCampo, resolucao, codigo, doPainel] {
            try {
                const bool achado = !endereco->empty();
                const std::string descricao = achado ? TextoDaLinha(*endereco, "DESCRENDRESUMIDA") : std::string();
                // The label shows what the lookup answered for the code the field still shows.
                if (resolucao) {
                    if (achado)
                        resolucao->Resolve(codigo, descricao);
                    else
                        resolucao->Limpa();
                }
                if (doPainel) {
                    FItem.EDRCODBARRAS = achado ? codigo : std::string();
                    FItem.DESCRENDRESUMIDA = descricao;
                }
            } catch (...) {
                if (pCampo)
                    pCampo->clear();
                throw;
            }
        },
        [this, pCampo, doPainel] {
            if (TKelmShowMessage* caixa = Worker().caixaValidacao(); caixa && caixa->FVisible())
                return;
            if (!pCampo)
                return;
            if (!pCampo->text().trimmed().isEmpty()) {
                if (doPainel && !Painel().isHidden())
                    TimerConfirmarLote->start();
                return;
            }
            CustomSetFocus(pCampo, false);
            Contexto().ToastFalha(QStringLiteral("Endereço não localizado!"));
        },
        true);
    if (iniciado)
        Worker().ProcExcept = [pCampo] {
            if (pCampo) {
                pCampo->clear();
                CustomSetFocus(pCampo, false);
            }
        };
}

void TFrmSeparacaoComum::BtBuscarEnderecosClick()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    enderecos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    auto naoLocalizado = std::make_shared<bool>(false);
    Executa(
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, item = FItem,
         operador = Contexto().Operador().CodOperador,
         empresa = Contexto().Operador().CodEmpPreferencial](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            if (def->separacao) {
                const Linha reply = TBuscaDocas::GetBuscaDocas(*c.client, "");
                try {
                    *linhas = TBuscaDocas::ListaBuscaDocas(reply);
                } catch (const AppError&) {
                    *naoLocalizado = true;
                    throw;
                }
            } else {
                *linhas = ListaEnderecos(db, *c.client, operador, empresa, pick.Nunota,
                                         InteiroDaLinha(item.linhaProduto, "CODPARC"), item.CONTROLE, item.CODPROD,
                                         item.IDPALLET);
            }
        },
        [this, linhas] {
            TbcSeparacao->setCurrentWidget(enderecos_->Pagina());
            enderecos_->Produto(q(FItem.DESCRPROD));
            std::vector<TModeloEnderecos::Item> itens;
            for (Linha& l : *linhas) {
                TextosEndereco t = TextosDoEndereco(l, !def_.separacao, separadoresDoDispositivo());
                itens.push_back({std::move(l), std::move(t)});
            }
            enderecos_->Mostra(std::move(itens));
        },
        [this, naoLocalizado] {
            if (*naoLocalizado) {
                TbcSeparacao->setCurrentWidget(enderecos_->Pagina());
                enderecos_->Produto(q(FItem.DESCRPROD));
                enderecos_->MostraAviso(true);
            }
        },
        !def_.separacao);
}

void TFrmSeparacaoComum::lvEnderecosItemClickEx(int row)
{
    if (Worker().running())
        return;
    const std::string codigo = TextoDaLinha(enderecos_->Item(row).linha, def_.codigoEndereco);
    TPainelLote& painel = Painel();
    {
        const QSignalBlocker bloqueio(painel.EdEnderecamento);
        painel.EdEnderecamento->setText(q(codigo));
    }
    TbcSeparacao->setCurrentWidget(produto_->Pagina());
    AtribuiEndereco(painel.EdEnderecamento, painel.LbEnderecamentoDescrResumida, codigo);
}

// ---------------------------------------------------------------------------------------------------
// Product search by name, laid over the product page: the search on the server and the lookup of the
// product tapped in its list.

void TFrmSeparacaoComum::BtPesquisaProdCodBarrasClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = true;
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
    auto naoLocalizado = std::make_shared<bool>(false);
    Executa(
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, nome](TTrabalho& t) {
            ClienteDoWorker c(t);
            const Linha reply = GetBuscaProdutos(*def, *c.client, nome, pick);
            try {
                *linhas = ListaBuscaProdutos(reply);
            } catch (const AppError&) {
                *naoLocalizado = true;
                throw;
            }
        },
        [this, linhas] { pesquisa_->Mostra(std::move(*linhas)); },
        [this, naoLocalizado] {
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
    const Linha item = itensSeparados_->Item(row).linha;
    const AcaoItemSeparado acao =
        AcaoDoItemSeparado(def_, DMConn(), TextoDaLinha(item, "IDMOBILE"), TextoDaLinha(item, "IDPALLET"));
    if (acao == AcaoItemSeparado::Nada)
        return;
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
    const bool corte = acao == AcaoItemSeparado::ExcluiOcorrencia;
    FMenuSheet->AddItem(
        q(item.dump()), corte ? QStringLiteral("Excluir Ocorrencia") : QStringLiteral("Excluir Item"),
        [this, corte](QObject*) {
            const Linha escolhido = Linha::parse(FMenuSheet->TagString.toStdString());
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
            ExcluiBipagemLOCAL(*def, db, idpallet, idmobile);
            // The server learns whether the pick still has a product.
            ClienteDoWorker c(t);
            AtualizaInicioSeparacao(*def, db, *c.client, pick, operador);
        },
        [this] { TimerExcluiBipagem->start(); },
        [this] {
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
    if (FITENSSeparados) {
        FITENSSeparados->Ocorrencia = "N";
        CriaListaItemBipado(*FITENSSeparados);
    }
}

void TFrmSeparacaoComum::BtVoltarItensSeparadosClick()
{
    if (!FITENSSeparados || Worker().running())
        return;
    const TITENSSeparados p = *FITENSSeparados;
    FITENSSeparados.reset();
    itensSeparados_->Limpa();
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
        QString(), def_.separacao ? QStringLiteral("Finalizar Separação") : QStringLiteral("Finalizar"),
        [this](QObject*) { CrudEnviarFinalizarBEFORE(); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFrmSeparacaoComum::CrudEnviarFinalizarBEFORE()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (!FListaSeparaProdutos || Worker().running())
        return;
    const Balanceamento b = VerificaBalanceamento(def_, DMConn(), *FListaSeparaProdutos, separadoresDoDispositivo());
    if (b.balanceado) {
        CrudEnviarFinalizar();
        return;
    }
    Contexto().NovaMensagem().KelmShowmsg(this, QStringLiteral(" CONTINUAR COM BALANCEAMENTO INCORRETO?"),
                                          q(b.texto).replace(QLatin1Char('\r'), QLatin1Char('\n')), {mbNo, mbYes},
                                          {QStringLiteral("Não"), QStringLiteral("Sim")},
                                          {{}, [this] { CrudEnviarFinalizar(); }});
}

void TFrmSeparacaoComum::CrudEnviarFinalizar()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    if (ExisteSaldoASeparar(def_, DMConn(), *FListaSeparaProdutos)) {
        Contexto().ToastFalha(QStringLiteral("Separe todos produtos para finalizar!"));
        return;
    }
    EnderecaNaFinalizacao();
}

void TFrmSeparacaoComum::EnderecaNaFinalizacao()
{
    const std::string modo = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista;
    if (modo == "NÃO UTILIZA" || modo == kAgrupadoPorCliente) {
        EnviaSeparacao();
        return;
    }
    if (modo != "UTILIZA")
        return;
    docas_->Limpa();
    auto resposta = std::make_shared<Linha>();
    Executa(
        [resposta](TTrabalho& t) {
            ClienteDoWorker c(t);
            *resposta = TBuscaDocas::GetBuscaDocas(*c.client, "");
        },
        [this, resposta] {
            std::vector<TModeloDocas::Item> docas;
            try {
                for (Linha& l : TBuscaDocas::ListaBuscaDocas(*resposta)) {
                    TextosDoca t{TextoDaLinha(l, "DESCRENDRESUMIDA")};
                    docas.push_back({std::move(l), std::move(t)});
                }
            } catch (const std::exception&) {
                docas_->MostraAviso(true);
                throw;
            }
            docas_->MostraAviso(false);
            docas_->Mostra(std::move(docas));
        },
        [this] { docas_->Abre(); });
}

void TFrmSeparacaoComum::EdEndFinalizaValidate()
{
    QLineEdit* campo = docas_->Campo();
    const std::string codigo = campo->text().trimmed().toStdString();
    if (codigo.empty())
        docas_->Doca()->Limpa();
    else
        AtribuiEndereco(campo, nullptr, codigo);
}

void TFrmSeparacaoComum::BtFinalizarSeparacaoEndClick()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    // The dock its lookup resolved (or tapped in the list), never the field's text: an unresolved one is
    // not informed.
    AtribuiEnderecosNaFinalizacao(def_, DMConn(), *FListaSeparaProdutos, docas_->Doca()->Codigo(),
                                  std::string(TrimBlanks(docas_->Doca()->Descricao())));
    EnviaSeparacao();
}

// ---------------------------------------------------------------------------------------------------
// Sending and closing

void TFrmSeparacaoComum::EnviaSeparacao()
{
    if (!FListaSeparaProdutos)
        return;
    auto aceito = std::make_shared<bool>(false);
    auto jaFaturada = std::make_shared<bool>(false);
    // The ERP's session goes on from the last invoicing to this one; its login gives the next.
    auto sessaoERP = std::make_shared<std::string>(Contexto().Sessao().SessaoERP);
    Executa(
        [def = &def_, aceito, jaFaturada, sessaoERP, pick = *FListaSeparaProdutos,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            Fechamento f;
            {
                ClienteDoWorker c(t);
                EnviaItensSeparados(*def, db, *c.client, pick, operador);
                f = FinalizaSeparacao(*def, db, *c.client, operador, pick);
            }
            *aceito = f.aceito;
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
            TimerVoltarProduto->start();
        },
        [this, sessaoERP] { Contexto().DefineSessaoERP(*sessaoERP); });
}

void TFrmSeparacaoComum::TimerVoltarProdutoTimer()
{
    TimerVoltarProduto->stop();
    docas_->Fecha();
    VoltarDeProdutos();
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
        contexto.TelaDaEntrada<TFrmSeparacao>(MenuEntry::Separacao, [&] { return new TFrmSeparacao(contexto); })
            .Abrir();
    });
    TMenuScreens::Register(MenuEntry::AtendeRequisicao,
                           [](TContextoTela& contexto) { (new TFrmAtendeRequisicao(contexto))->Abrir(); });
}
