#include "receiving/TFEntrada.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/Carga.h"
#include "receiving/ConferenciaItens.h"
#include "receiving/Divergencia.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizacaoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/ItensContadosEntrada.h"
#include "receiving/LeituraEntrada.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/ListasEntrada.h"
#include "receiving/Ocorrencia.h"
#include "receiving/OpcoesPallet.h"
#include "receiving/PaginaCargaNota.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/PaginaOcorrencia.h"
#include "receiving/PaginaOcorrenciaEdicao.h"
#include "receiving/PaginaProdutos.h"
#include "receiving/PainelCompoeLote.h"
#include "receiving/Pallet.h"
#include "receiving/PalletsEntrada.h"
#include "receiving/Parceiro.h"
#include "receiving/ProdutosConferidos.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/BarraLeitura.h"
#include "shell/MenuScreens.h"
#include "shell/PesquisaProdutos.h"
#include "shell/Temporizador.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace receiving;
using namespace receiving::ui;

using toolkit::q;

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
    ocorrencias_ = new TPaginaOcorrencia(tbcEntradas, this);
    edicao_ = new TPaginaOcorrenciaEdicao(ocorrencias_->Abas(), ocorrencias_->Busca(), *this);
    LigaCargaNota();
    LigaPallets();
    LigaProdutos();
    LigaLeitura();
    LigaComparativo();
    LigaOcorrencia();
    LigaOcorrenciaEdicao();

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
    toolkit::LigaGuardado(cargaNota_, &TPaginaCargaNota::tocado, this,
                          [this](int row) { lvCargaNotaItemClickEx(row); });
}

void TFEntrada::LigaPallets()
{
    TPalletsEntrada* pallets = pallets_.get();
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::voltar, this, [this] { VoltarParaListaCargaNota(); });
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::finalizar, this,
                          [this] { finalizacao_->FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::palletEscolhido, this, [this] {
        itens_->InterageInterface();
        itens_->CriaListaProdutos();
    });
    toolkit::LigaGuardado(pallets, &TPalletsEntrada::palletAdicionado, this, [this] { itens_->MostraPalletNovo(); });
}

void TFEntrada::LigaProdutos()
{
    TItensContadosEntrada* itens = itens_.get();
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::voltar, this, [this] { VoltarDosProdutos(); });
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::finalizar, this,
                          [this] { finalizacao_->FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::comparar, this, [this] { AbreComparativo(); });
    toolkit::LigaGuardado(itens, &TItensContadosEntrada::palletFechado, this, [this](const std::vector<Linha>& linhas) {
        tbcEntradas->setCurrentWidget(pallets_->Pagina());
        pallets_->MostraListaPallets(linhas);
    });
}

void TFEntrada::LigaLeitura()
{
    TPaginaProdutos& produtos = itens_->Pagina();
    TBarraLeitura& barra = produtos.Barra();
    toolkit::LigaGuardado(&barra, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { EnviarCodBarras(codigo.toStdString(), 0); });
    FBuscaProdutos = new TPesquisaProdutos(*this, produtos.Pagina(), {});
    toolkit::LigaGuardado(FBuscaProdutos, &TPesquisaProdutos::pesquisar, this,
                          [this](const std::string& nome) { PesquisaProdutos(nome); });
    toolkit::LigaGuardado(FBuscaProdutos, &TPesquisaProdutos::escolhido, this,
                          [this](const Linha& produto) { EnviarCodBarras({}, CodprodDaBusca(produto)); });
    toolkit::LigaGuardado(&barra, &TBarraLeitura::pesquisar, this, [this] { FBuscaProdutos->Abrir(); });
    LayCompoeLote = new TPainelCompoeLote(*this, estado_, produtos.Pagina());
    toolkit::LigaGuardado(LayCompoeLote, &TPainelCompoeLote::itemGravado, this,
                          [this] { itens_->CriaListaProdutos(); });
    toolkit::LigaGuardado(LayCompoeLote, &TPainelCompoeLote::voltou, this,
                          [this] { CustomSetFocus(itens_->Pagina().Campo(), false); });
}

void TFEntrada::LigaComparativo()
{
    TFinalizacaoEntrada* finalizacao = finalizacao_.get();
    // Back from the comparison: the detail's page opens again.
    toolkit::LigaGuardado(finalizacao, &TFinalizacaoEntrada::voltar, this, [this] { TimerDetalharCargaNota->start(); });
    toolkit::LigaGuardado(finalizacao, &TFinalizacaoEntrada::ocorrencia, this,
                          [this](const Linha& linha) { InformarOcorrencia(linha); });
    // After a finish the work list is downloaded again.
    toolkit::LigaGuardado(finalizacao, &TFinalizacaoEntrada::finalizada, this,
                          [this] { TimerOCPedidoDisponivel->start(); });
}

void TFEntrada::LigaOcorrencia()
{
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::voltar, this, [this] {
        if (estado_.GCarga)
            ComparativoConferencia(estado_.GCarga->FCodemp, estado_.GCarga->FOrdemcarga, estado_.GCarga->FSequenciaCol,
                                   estado_.GCarga->FNunota);
    });
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::adicionar, this, [this] { NovaOcorrenciaVC(); });
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::tocado, this,
                          [this](int row, QPoint ponto) { LvOcorrenciaItemClickEx(row, ponto); });
    TimerListaOcorrencia = telaui::timerUnico(this, "TimerListaOcorrencia", 50, [this] {
        if (GOcorrencia)
            listaOcorrenciaProduto(GOcorrencia->FProduto.FCodprod, GOcorrencia->FProduto.FControle);
    });
}

void TFEntrada::LigaOcorrenciaEdicao()
{
    TPaginaOcorrenciaEdicao* e = edicao_;
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::salvar, this, [this] { BtSalvaOcorrenciaClick(); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::voltar, this, [this] { VoltarParaGradeOcorrencias(); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::campoTocado, this,
                          [this](CampoOcorrencia campo) { CampoOcorrenciaTocado(campo); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::produtoEscolhido, this,
                          [this](const Linha& linha) { ProdutoOcorrenciaEscolhido(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::controleEscolhido, this, [this](const QString& controle) {
        if (GOcorrencia)
            GOcorrencia->FProduto.FControle = controle.toStdString();
    });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::unidadeEscolhida, this,
                          [this](const Linha& linha) { UnidadeOcorrenciaEscolhida(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::motivoEscolhido, this,
                          [this](const Linha& linha) { MotivoOcorrenciaEscolhido(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::acaoEscolhida, this,
                          [this](const Linha& linha) { AcaoOcorrenciaEscolhida(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::parceiroEscolhido, this,
                          [this](const Linha& linha) { ParceiroOcorrenciaEscolhido(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::loteDigitado, this, [this](const QString& lote) {
        if (GOcorrencia)
            GOcorrencia->FProduto.FControle = lote.toStdString();
    });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::buscarLote, this, [this] { BuscaLoteOcorrencia(); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::qtdeDigitada, this,
                          [this](const QString& texto) { QuantidadeOcorrenciaDigitada(texto); });
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFEntrada::FormShow()
{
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
    TimerListaOcorrencia->stop();
    FMenuSheet.reset();
    FListaNotasEntradas.reset();
}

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
        {}, [this, linhas] { cargaNota_->Mostra(std::move(*linhas)); });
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

void TFEntrada::BtVoltarContagensDisponiveisClick() { Fechar(); }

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
    pallets_->Cabecalho(*carga);
    Executa([&db, carga = *carga, operador = Contexto().Operador().CodOperador](
                TTrabalho& t) { BaixaDetalheCargaNota(t.ClienteSemTeste(), db, carga, operador); },
            [this] { TimerDetalharCargaNota->start(); });
}

void TFEntrada::TimerDetalharCargaNotaTimer()
{
    TimerDetalharCargaNota->stop();
    if (!estado_.GCarga || Worker().running())
        return;
    if (RecebePorPallet(DMConn())) {
        pallets_->CriaListaPallets();
        return;
    }
    PalletZero(estado_);
    itens_->InterageInterface();
    itens_->CriaListaProdutos();
}

// ---------------------------------------------------------------------------------------------------
// Back to the work list

void TFEntrada::VoltarParaListaCargaNota()
{
    if (Ocupada())
        return;
    estado_.GCarga.reset();
    CriaListaCargaNota(0);
}

// ---------------------------------------------------------------------------------------------------
// Counted items, the scan and the product search

void TFEntrada::CriaListaProdutos(const std::string& AFiltro) { itens_->CriaListaProdutos(AFiltro); }

void TFEntrada::EnviarCodBarras(const std::string& ACodBarras, int ACodprod)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    Executa(
        [carga = estado_.GCarga->chave(), operador = Contexto().Operador().CodOperador, ACodBarras,
         ACodprod](TTrabalho& t) {
            // The lookup's own client; the lookup runs the connection test itself.
            receiving::EnviarCodBarras(t.ClienteSemTeste(), t.DMConn(), operador, carga, ACodBarras, ACodprod);
        },
        [this] { LayCompoeLote->CompoeLote(); },
        [this] {
            if (!LayCompoeLote->FocaPrimeiroCampo())
                CustomSetFocus(itens_->Pagina().Campo(), false);
        });
}

void TFEntrada::VoltarDosProdutos()
{
    if (Ocupada())
        return;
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
    if (estado_.GCarga)
        ComparativoConferencia(estado_.GCarga->FCodemp, estado_.GCarga->FOrdemcarga, estado_.GCarga->FSequenciaCol,
                               estado_.GCarga->FNunota);
}

void TFEntrada::PesquisaProdutos(const std::string& nome)
{
    FBuscaProdutos->Limpa();
    auto reply = std::make_shared<Linha>();
    Executa(
        [reply, nome](TTrabalho& t) { *reply = receiving::PesquisaProdutos(t.ClienteSemTeste(), t.DMConn(), nome); },
        [this, reply] {
            std::vector<Linha> produtos;
            try {
                produtos = ListaBuscaProdutos(*reply);
            } catch (...) {
                FBuscaProdutos->NaoLocalizado();
                throw;
            }
            FBuscaProdutos->Mostra(std::move(produtos));
        });
}

// ---------------------------------------------------------------------------------------------------
// The comparison

void TFEntrada::ComparativoConferencia(int ACodemp, int AOrdemCarga, int ASequenciaCol, int ANunota)
{
    finalizacao_->ComparativoConferencia(ACodemp, AOrdemCarga, ASequenciaCol, ANunota);
}

// ---------------------------------------------------------------------------------------------------
// Opening, totals and the list

void TFEntrada::InformarOcorrencia(const Linha& linha)
{
    if (!FechaFolhaLivre(FMenuSheet.get()) || !estado_.GCarga)
        return;
    const int sequencia = estado_.GCarga->FSequenciaCol;
    GOcorrencia = std::make_unique<TOcorrencia>(InteiroDaLinha(linha, "CODEMP"), InteiroDaLinha(linha, "ORDEMCARGA"),
                                                InteiroDaLinha(linha, "NUNOTA"), sequencia, std::string(),
                                                Contexto().Operador().CodOperador);
    GOcorrencia->FProduto.FCodprod = TextoDaLinha(linha, "CODPROD");
    const std::string controle = TextoDaLinha(linha, "CONTROLE");
    GOcorrencia->FProduto.FControle = controle;
    TDMConn* db = &DMConn();
    const ChaveEntrada chave{GOcorrencia->FCodemp, GOcorrencia->FOrdemCarga, GOcorrencia->FNunota, sequencia};
    Executa(
        [db, chave, codprod = GOcorrencia->FProduto.FCodprod,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            BaixaProdutoOcorrencia(*client, *db, operador, chave, codprod);
        },
        [this, controle] {
            // The panel's loaders; a product the lookup did not bring fails before the page changes.
            TDMConn& db = DMConn();
            GOcorrencia->CarregaProduto(db, GOcorrencia->FProduto.FCodprod, Contexto().Operador().CodEmpPreferencial);
            const Linha linhaControle = GOcorrencia->CarregaControle(db, controle);
            // The occurrences are those of the comparison row: its control stays when the rows name none.
            if (GOcorrencia->FProduto.FControle.empty())
                GOcorrencia->FProduto.FControle = controle;
            GOcorrencia->CarregaUnidade(db, {});
            tbcEntradas->setCurrentWidget(ocorrencias_->Pagina());
            ocorrencias_->MostraGrade();
            ocorrencias_->Produto(q(GOcorrencia->FProduto.FDescrprod), q(GOcorrencia->FProduto.FControle),
                                  q(linhaControle.dump()));
            MostraUnidadeOcorrencia();
            MostraTotaisOcorrencia();
            TimerListaOcorrencia->start();
        });
}

void TFEntrada::MostraUnidadeOcorrencia()
{
    edicao_->MostraUnidade(q(GOcorrencia->FUnidade.TAGSTRING), q(GOcorrencia->UnidadeTexto()));
}

void TFEntrada::MostraTotaisOcorrencia()
{
    if (!GOcorrencia)
        return;
    TDMConn& db = DMConn();
    GOcorrencia->CalculaDivergenciaModel(db);
    GOcorrencia->CalculaOcorrenciaModel(db);
    ocorrencias_->Totais(GOcorrencia->FQTDEDivergencia, GOcorrencia->FQTDEOcorrencia);
}

void TFEntrada::listaOcorrenciaProduto(const std::string& ACodprod, const std::string& AControle)
{
    if (Ocupada() || !GOcorrencia)
        return;
    ocorrencias_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    const TOcorrencia modelo = *GOcorrencia;
    Executa([db, modelo, linhas, ACodprod,
             AControle](TTrabalho&) { *linhas = modelo.ListaOcorrencias(*db, ACodprod, AControle); },
            [this, linhas] { ocorrencias_->Mostra(std::move(*linhas)); });
}

void TFEntrada::LvOcorrenciaItemClickEx(int row, QPoint ponto)
{
    if (Ocupada() || !ocorrencias_->NasOpcoes(ponto))
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(
        QStringLiteral("Excluir Ocorrência"),
        [this, linha = ocorrencias_->Item(row)](QObject*) { ExcluirOcorrencia(linha); }, kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::ExcluirOcorrencia(const Linha& linha)
{
    if (!FechaFolhaLivre(FMenuSheet.get()))
        return;
    receiving::ExcluirOcorrencia(DMConn(), InteiroDaLinha(linha, "CODEMP"), InteiroDaLinha(linha, "ORDEMCARGA"),
                                 InteiroDaLinha(linha, "NUNOTA"), TextoDaLinha(linha, "NUOCO"));
    Contexto().ToastSucesso(QStringLiteral("Ocorrência excluída"), 0xFF1A8656);
    MostraTotaisOcorrencia();
    TimerListaOcorrencia->start();
}

// ---------------------------------------------------------------------------------------------------
// The editor

void TFEntrada::NovaOcorrenciaVC()
{
    if (Ocupada() || !GOcorrencia)
        return;
    TDMConn& db = DMConn();
    const std::string controle = GOcorrencia->FProduto.FControle;
    const Linha produto =
        GOcorrencia->CarregaProduto(db, GOcorrencia->FProduto.FCodprod, Contexto().Operador().CodEmpPreferencial);
    edicao_->Mostra();
    GOcorrencia->NovaOcorrencia();
    edicao_->LimpaQuantidade();
    edicao_->MostraProduto(q(produto.dump()), q(GOcorrencia->FProduto.FDescrprod));
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    if (tipo == "S") {
        const Linha linha = GOcorrencia->CarregaControle(db, controle);
        edicao_->MostraControle(q(linha.dump()), q(TextoDaLinha(linha, "CONTROLE")));
    } else if (tipo == "L") {
        // The lot is the operator's: the field keeps what was typed, and what it shows is what is stored.
        GOcorrencia->CarregaControle(db, {});
        const std::string lote = edicao_->Lote().trimmed().toStdString();
        if (!lote.empty())
            GOcorrencia->FProduto.FControle = lote;
    }
    edicao_->LimpaEscolhas();
    MostraCamposOcorrencia();
}

void TFEntrada::MostraCamposOcorrencia()
{
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    edicao_->MostraLinhas(tipo == "L", tipo == "S", GOcorrencia->MostraParceiro());
}

void TFEntrada::CampoOcorrenciaTocado(CampoOcorrencia campo)
{
    if (Ocupada() || !GOcorrencia || !estado_.GCarga)
        return;
    const QString codprod = q(GOcorrencia->FProduto.FCodprod);
    const QString tipmov = q(estado_.GCarga->FTipmov);
    switch (campo) {
    case CampoOcorrencia::Produto:
        edicao_->BuscaProduto();
        break;
    case CampoOcorrencia::Controle:
        edicao_->BuscaControle(codprod);
        break;
    case CampoOcorrencia::Unidade:
        edicao_->BuscaUnidade(codprod, q(GOcorrencia->FProduto.FControle));
        break;
    case CampoOcorrencia::Motivo:
    case CampoOcorrencia::Acao: {
        GOcorrencia->CalculaDivergenciaModel(DMConn());
        const QString letra = q(GOcorrencia->LetraSinal());
        if (campo == CampoOcorrencia::Motivo)
            edicao_->BuscaMotivo(tipmov, letra);
        else
            edicao_->BuscaAcao(tipmov, letra);
        break;
    }
    case CampoOcorrencia::Parceiro:
        if (GOcorrencia->FAcaoOco)
            edicao_->BuscaParceiro(q(GOcorrencia->FAcaoOco->FEXIGEPARC));
        break;
    }
}

void TFEntrada::ProdutoOcorrenciaEscolhido(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty()) {
        GOcorrencia->FProduto = {};
        return;
    }
    TDMConn& db = DMConn();
    try {
        GOcorrencia->CarregaProduto(db, TextoDaLinha(linha, "CODPROD"), Contexto().Operador().CodEmpPreferencial);
    } catch (...) {
        // The field goes back to the product the occurrence still has.
        edicao_->MostraProduto(QString(), q(GOcorrencia->FProduto.FDescrprod));
        throw;
    }
    edicao_->MostraDescricaoProduto(q(GOcorrencia->FProduto.FDescrprod));
    const Linha controle = GOcorrencia->CarregaControle(db, {});
    const bool porLinha = ControlePorLinha(GOcorrencia->FProduto.FTipContEst);
    edicao_->MostraControle(porLinha ? q(controle.dump()) : QString(),
                            porLinha ? q(TextoDaLinha(controle, "CONTROLE")) : QString());
    GOcorrencia->CarregaUnidade(db, {});
    MostraUnidadeOcorrencia();
    QuantidadeOcorrenciaDigitada(edicao_->Qtde());
    MostraCamposOcorrencia();
}

void TFEntrada::UnidadeOcorrenciaEscolhida(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty()) {
        GOcorrencia->FUnidade.Codvol.clear();
        return;
    }
    GOcorrencia->CarregaUnidade(DMConn(), TextoDaLinha(linha, "CODVOL"));
    MostraUnidadeOcorrencia();
    QuantidadeOcorrenciaDigitada(edicao_->Qtde());
}

void TFEntrada::MotivoOcorrenciaEscolhido(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty())
        GOcorrencia->FMotivoOco.reset();
    else
        GOcorrencia->CarregaMotivoModel(DMConn(), TextoDaLinha(linha, "CODOCO"));
}

void TFEntrada::AcaoOcorrenciaEscolhida(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty())
        GOcorrencia->FAcaoOco.reset();
    else
        GOcorrencia->CarregaAcaoModel(DMConn(), TextoDaLinha(linha, "CODACAO"));
    MostraCamposOcorrencia();
}

void TFEntrada::ParceiroOcorrenciaEscolhido(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty()) {
        GOcorrencia->FParc.reset();
        return;
    }
    try {
        edicao_->CarregaParceiro(FParcOcorrencia, DMConn(), TextoDaLinha(linha, "CODPARC"));
    } catch (...) {
        // The field goes back to the partner the occurrence still has (none, or the last one loaded).
        const bool tem = GOcorrencia->FParc && FParcOcorrencia;
        edicao_->MostraParceiro(tem ? q(FParcOcorrencia->TAGSTRING) : QString(),
                                tem ? q(FParcOcorrencia->NOMEPARC) : QString());
        throw;
    }
    GOcorrencia->FParc = TOcorrencia::TParceiro{static_cast<int>(WholeNumber(FParcOcorrencia->CODPARC()).value_or(0)),
                                                FParcOcorrencia->NOMEPARC};
}

void TFEntrada::BuscaLoteOcorrencia()
{
    if (!GOcorrencia || !estado_.GCarga)
        return;
    edicao_->BuscaLote(estado_.GCarga->FOrdemcarga, estado_.GCarga->FNunota, q(GOcorrencia->FProduto.FCodprod));
}

void TFEntrada::QuantidadeOcorrenciaDigitada(const QString& texto)
{
    if (!GOcorrencia)
        return;
    GOcorrencia->InformaQuantidade(texto.toStdString());
    const std::string& tipo = GOcorrencia->FUnidade.DivideMultiplica;
    if (tipo == "M" || tipo == "D")
        edicao_->MostraTotal(Quantidade(GOcorrencia->FQtdContada) + QLatin1Char(' ') +
                             q(GOcorrencia->FProduto.FDescrVolPadrao));
}

void TFEntrada::BtSalvaOcorrenciaClick()
{
    if (Ocupada() || !GOcorrencia || !QuantidadesAceitas())
        return;
    GOcorrencia->VerificaCamposOcorrencia();
    GOcorrencia->GravarOcorrencia(DMConn());
    ocorrencias_->MostraGrade();
    MostraTotaisOcorrencia();
    TimerListaOcorrencia->start();
}

void TFEntrada::VoltarParaGradeOcorrencias()
{
    if (Ocupada() || !GOcorrencia)
        return;
    ocorrencias_->MostraGrade();
    listaOcorrenciaProduto({}, {});
    GOcorrencia->CalculaOcorrenciaModel(DMConn());
    ocorrencias_->Ocorrencia(GOcorrencia->FQTDEOcorrencia);
}

// ---------------------------------------------------------------------------------------------------
// Action sheets

void TFEntrada::NovoMenuSheet() { receiving::ui::NovoMenuSheet(FMenuSheet, Contexto().Janela()); }

// ---------------------------------------------------------------------------------------------------

void RegistraTelasRecebimento()
{
    // Its six pages take a good part of the tap to build: the next screen is built ahead while the menu
    // shows.
    TMenuScreens::Register(
        MenuEntry::Recebimento,
        [](TContextoTela& contexto) {
            contexto.TelaDaEntrada<TFEntrada>(MenuEntry::Recebimento, [&] { return new TFEntrada(contexto); }).Abrir();
        },
        [](TContextoTela& contexto) {
            contexto.PreparaTela(MenuEntry::Recebimento, [&] { return new TFEntrada(contexto); });
        });
}
