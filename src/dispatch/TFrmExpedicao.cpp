#include "dispatch/TFrmExpedicao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/PaginaComparativo.h"
#include "dispatch/PainelCompoeLote.h"
#include "dispatch/PaginaDisponiveis.h"
#include "dispatch/PaginaItensSeparados.h"
#include "dispatch/PaginaPedidos.h"
#include "dispatch/PaginaVolume.h"
#include "dispatch/TFEtiquetaExpede1.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TelaComum.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "dispatch/TPDFPrint.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "shell/TagLinha.h"
#include "shell/BarraLeitura.h"
#include "shell/PesquisaProdutos.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"
#include "platform/AppError.h"

using namespace dispatch;
using namespace dispatch::ui;

namespace {



}  // namespace

TFrmExpedicao::TFrmExpedicao(TContextoTela& contexto)
    : TTelaOperacao(contexto, Vida::Libera, QStringLiteral("FrmExpedicao"), FalhaWorker::MensagemSimples)
{
    setWindowTitle(QStringLiteral("EXPEDIÇÃO"));
    auto* grid = telaui::abasDaTela(this, "TbcExpedicao", TbcExpedicao);
    disponiveis_ = new TPaginaDisponiveis(TbcExpedicao, this, this);
    TecladoAoTocar(disponiveis_->Busca(), ttInteger, QStringLiteral("Busca de cargas ou pedidos"));
    TbContagensDisponiveis = disponiveis_->Pagina();
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::fechar, this, [this] { Fechar(); });
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::atualizar, this, [this] { CriaListaEXPEDEDisponivel(0); });
    connect(disponiveis_, &TPaginaDisponiveis::teclado, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), disponiveis_->Busca(), ttInteger,
                     QStringLiteral("Busca de cargas/pedidos"), 0);
    });
    toolkit::LigaGuardado(disponiveis_, &TPaginaDisponiveis::buscar, this, [this] {
        const QString texto = disponiveis_->Busca()->text().trimmed();
        if (atualizando_ || texto.isEmpty())
            return;
        bool ok = false;
        const int numero = texto.toInt(&ok);
        CriaListaEXPEDEDisponivel(ok ? numero : 0);
    });
    connect(disponiveis_, &TPaginaDisponiveis::tocado, this, [this](int row) {
        const Linha& l = disponiveis_->Lista()->modelo().linha(row);
        SelecionaCargaPedido(InteiroDaLinha(l, "CODEMP"), InteiroDaLinha(l, "ORDEMCARGA"), InteiroDaLinha(l, "NUNOTA"),
                             InteiroDaLinha(l, "SEQUENCIACOL"), TextoDaLinha(l, "CODENDDOCA"), InteiroDaLinha(l, "CODPARC"),
                             TextoDaLinha(l, "NOMEPARC"));
    });
    pedidos_ = new TPaginaPedidos(TbcExpedicao, this);
    TbPedido = pedidos_->Pagina();
    toolkit::LigaGuardado(pedidos_, &TPaginaPedidos::voltar, this, [this] {
        if (Ocupada())
            return;
        FOcNunotaLocalizacao.reset();
        CriaListaEXPEDEDisponivel(0);
    });
    connect(pedidos_, &TPaginaPedidos::tocado, this, [this](int row) {
        const Linha& l = pedidos_->Pedido(row);
        AbrePedido(InteiroDaLinha(l, "CODEMP"), InteiroDaLinha(l, "ORDEMCARGA"), TextoDaLinha(l, "NOMEPARC"), InteiroDaLinha(l, "CODPARC"),
                   InteiroDaLinha(l, "SEQUENCIACOL"), InteiroDaLinha(l, "NUNOTA"));
    });
    TbProduto = BuildProdutos();
    itens_ = new TPaginaItensSeparados(TbcExpedicao, this);
    TbItensSeparados = itens_->Pagina();
    toolkit::LigaGuardado(itens_, &TPaginaItensSeparados::voltar, this, [this] { BtItensSeparadosVoltarClick(); });
    connect(itens_, &TPaginaItensSeparados::tocado, this,
            [this](int row) { lvSeparaItensSeparadosItemClickEx(row); });
    volume_ = new TPaginaVolume(TbcExpedicao, *this);
    tbVolumeCaixa = volume_->Pagina();
    TBarraLeitura* leituraVolume = volume_->Barra();
    TimerCodBarrasVOLUME = leituraVolume->Timer();
    leituraVolume->AoEnviar = [this] {
        ProcessaCodigoBarras(volume_->Campo()->text().trimmed(), kOrigemVolume);
        return false;
    };
    leituraVolume->Lido = [this](const QString& codigo) { ProcessaCodigoBarras(codigo, kOrigemVolume); };
    toolkit::LigaGuardado(volume_, &TPaginaVolume::voltar, this, [this] {
        if (Ocupada() || !FVOLUMECAIXA_)
            return;
        const TVOLUMECAIXA& vol = *FVOLUMECAIXA_;
        CriaListaProduto(vol.FCodEmp, vol.FCodParc, vol.FSequenciaCol, vol.FNunota, vol.FOrdemCarga);
    });
    connect(volume_, &TPaginaVolume::tocado, this, [this](int row) {
        if (Ocupada() || !FListaSeparaProdutos_ || !FVOLUMECAIXA_)
            return;
        const Linha& l = volume_->Item(row);
        const ChaveConferencia& k = *FListaSeparaProdutos_;
        AbreItensSeparados(k.CODEMP, k.ORDEMCARGA, TextoDaLinha(l, "CONTROLE"), TextoDaLinha(l, "DESCRPROD"), InteiroDaLinha(l, "CODPROD"),
                           InteiroDaLinha(l, "IDVOLUMECX"), k.SEQUENCIACOL, k.NUNOTA);
    });
    toolkit::LigaGuardado(volume_, &TPaginaVolume::menu, this, [this] { BtMenuVolumeClick(); });
    toolkit::LigaGuardado(volume_, &TPaginaVolume::abrir, this, [this] { BtAbrirVolumeClick(); });
    toolkit::LigaGuardado(volume_, &TPaginaVolume::fechar, this, [this] { BtFecharVolumeClick(); });
    comparativo_ = new TPaginaComparativo(TbcExpedicao, this);
    connect(comparativo_, &TPaginaComparativo::voltar, this, [this] {
        if (!Ocupada())
            TbcExpedicao->setCurrentWidget(TbProduto);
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
    pesquisa_->Campo()->installEventFilter(this);
    pesquisa_->Pesquisar = [this](const std::string& nome) { PesquisaProdutos(nome); };
    pesquisa_->Escolhido = [this](const Linha& produto) {
        EnviarCodBarras({}, kOrigemProduto, false, InteiroDaLinha(produto, "CODPROD"));
    };
    lote_ = new TPainelCompoeLote(this);
    TPainelLote& painel = lote_->Painel();
    CampoDeQuantidade(painel.EdQtde);
    painel.EdQtde->installEventFilter(this);
    // The quantity is typed: a tap on its edit brings the on-screen keyboard, as the device's own would.
    TecladoAoTocar(painel.EdQtde, ttInteger, QStringLiteral("Quantidade"));
    LayCompoeLote = &painel;
    toolkit::LigaGuardado(&painel, &TPainelLote::voltar, this, [this] { FechaComposicaoLote(); });
    toolkit::LigaGuardado(&painel, &TPainelLote::confirmar, this, [this] { BeforeConfirmarLote(); });
    // The lot comes from the proposal or the lot picker, never typed.
    toolkit::LigaGuardado(painel.BtBuscaLoteSerie, &QPushButton::clicked, this, [this] { BtBuscaLoteSerieClick(); });
    toolkit::LigaGuardado(painel.EdLote, &QLineEdit::textChanged, this, [this] { EdLoteValidate(); });
    toolkit::LigaGuardado(painel.EdQtde, &QLineEdit::textEdited, this, [this](QString texto) {
        if (!atualizando_)
            item_.DefineQuantidade(s(texto));
    });
    for (QWidget* overlay : {LayCompoeLote, BuildCompoeLoteCorte(), static_cast<QWidget*>(pesquisa_)}) {
        grid->addWidget(overlay, 0, 0);
        overlay->hide();
    }
    LayBusca = named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();
    FrmEtiquetas_ = new TFrmEtiquetas(this);
    // The labels page takes no read.
    Leitura().PaginaSemLeitura(FrmEtiquetas_);
    toolkit::LigaGuardado(FrmEtiquetas_, &TFrmEtiquetas::fechado, this, [this] { AtualizaBtFinalizar(); });

    TimerConfirmarLote = NovoTimer("TimerConfirmarLote", 100, [this] { BeforeConfirmarLote(); });
    TimerListaProdutos = NovoTimer("TimerListaProdutos", 50, [this] {
        if (FListaSeparaProdutos_)
            CriaListaProduto(FListaSeparaProdutos_->CODEMP, FCodParcProdutos, FListaSeparaProdutos_->SEQUENCIACOL,
                             FListaSeparaProdutos_->NUNOTA, FListaSeparaProdutos_->ORDEMCARGA);
    });
    TimerListaVolumeCaixa = NovoTimer("TimerListaVolumeCaixa", 50, [this] { CriaListaVOLUMECX(); });
    TimerVoltarProduto = NovoTimer("TimerVoltarProduto", telaui::kAtrasoDaLeitura, [this] { VoltarDeProdutos(); });
    TimerEnviaArmazenagem = NovoTimer("TimerEnviaArmazenagem", 50, [this] { EnviaConferencia(false, true, idPalletEnvio_); });
    TbcExpedicao->setCurrentWidget(TbContagensDisponiveis);
}

TFrmExpedicao::~TFrmExpedicao() = default;

QTimer* TFrmExpedicao::NovoTimer(const char* nome, int intervalo, std::function<void()> acao)
{
    return telaui::timerUnico(this, nome, intervalo, std::move(acao));
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmExpedicao::FormShow()
{
    // The camera button shows only where the addressing mode says so (a failed read counts as off).
    static_cast<TBarraLeitura*>(LayCodBarras)->MostraCamera(DMConn());
}

void TFrmExpedicao::FormClose()
{
    for (QTimer* t : {TimerCodBarras, TimerCodBarrasVOLUME, TimerCodBarrasCorte, TimerConfirmarLote, TimerListaProdutos,
                      TimerListaVolumeCaixa, TimerVoltarProduto, TimerEnviaArmazenagem})
        t->stop();
    FMenuSheet.reset();
    Contexto().FechaMensagem();
}

bool TFrmExpedicao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(teclado);
    }
    return TTelaOperacao::eventFilter(watched, event);
}

void TFrmExpedicao::LimpaCampos()
{
    LayCompoeLote->hide();
    LayCompoeLoteCorte->hide();
    TabControlExpDisponivel->setCurrentWidget(TbiProduto);
}

void TFrmExpedicao::NovoMenuSheet()
{
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
}

void TFrmExpedicao::Pergunta(const QString& titulo, const QString& texto, const QStringList& botoes,
                             std::vector<std::function<void()>> acoes, bool simNao)
{
    std::vector<TMsgProc> procs(acoes.begin(), acoes.end());
    Contexto().NovaMensagem().KelmShowmsg(&Contexto().Janela(), titulo, texto, {mbCancel, simNao ? mbYes : mbOk}, botoes,
                                  std::move(procs));
}

void TFrmExpedicao::Validacao(const QString& texto, std::function<void()> aoFechar)
{
    Contexto().NovaMensagem().KelmShowmsg(&Contexto().Janela(), QStringLiteral("VALIDAÇÃO"), texto, {mbOk}, {QStringLiteral("FECHAR")},
                                  {std::move(aoFechar)});
}

// ---------------------------------------------------------------------------------------------------
// Work list and orders

void TFrmExpedicao::CriaListaEXPEDEDisponivel(int AOrdemcargaNunota)
{
    if (Ocupada())
        return;
    TbcExpedicao->setCurrentWidget(TbContagensDisponiveis);
    const int operador = Contexto().Operador().CodOperador;
    BaixaELista(
        *this, disponiveis_->Lista(), [operador](TConnWS& client, TDMConn& db) { GetExpedeOCxNUNOTA(client, db, operador); },
        [operador, AOrdemcargaNunota](TDMConn& db) { return AbreConsultaOCExpedicao(db, operador, AOrdemcargaNunota); },
        [this] { disponiveis_->MostraAviso(); });
}

void TFrmExpedicao::SelecionaCargaPedido(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol,
                                         const std::string& ADoca, int ACodParc, const std::string& ANomeParc)
{
    if (Ocupada())
        return;
    TOcNunotaLocalizacao linha{ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ADoca, false};
    linha.PossuiNunota = PossuiFILHO(DMConn(), Contexto().Operador().CodOperador, ACodemp, AOrdemCarga, ANunota);
    FOcNunotaLocalizacao = linha;
    pedidos_->Carga(AOrdemCarga);
    switch (EscolhaDaLinha(AOrdemCarga, ANunota, linha.PossuiNunota)) {
    case EscolhaLinha::AbreCargaInteira:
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
    TbcExpedicao->setCurrentWidget(TbPedido);
    pedidos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Executa([db, linhas, AOrdemCarga](TTrabalho&) { *linhas = AbreConsultaPedidos(*db, AOrdemCarga); },
           [this, linhas] { pedidos_->Mostra(std::move(*linhas)); });
}

void TFrmExpedicao::AbrePedido(int ACodemp, int AOrdemCarga, const std::string& ANomeParc, int ACodParc,
                               int ASequenciaCol, int ANunota)
{
    if (Ocupada())
        return;
    TPedido pedido;
    pedido.chave = {ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    pedido.CodParc = ACodParc;
    pedido.NomeParc = NomeParcPedido(DMConn(), pedido.chave);
    FPedido_ = pedido;
    LbIdePEDIDOouOC->setText(q(TituloPedido(AOrdemCarga, ANunota)));
    LbQtdItensVolume->setText(QStringLiteral("0"));
    LbIdeParceiro->setText(ANunota != 0 ? q(ANomeParc) : QString());
    AtualizaBtFinalizar();
    CriaListaProduto(ACodemp, ACodParc, ASequenciaCol, ANunota, AOrdemCarga);
}

// ---------------------------------------------------------------------------------------------------
// Product page

void TFrmExpedicao::CriaListaProduto(int ACodemp, int ACodParc, int ASequenciaCol, int ANunota, int AOrdemCarga)
{
    if (Ocupada())
        return;
    FVOLUMECAIXA_.reset();
    FListaSeparaProdutos_ = ChaveConferencia{ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    FCodParcProdutos = ACodParc;
    TDMConn* db = &DMConn();
    if (FPedido_)
        LbQtdItensVolume->setText(QString::number(QTDVOL(*db, FPedido_->chave)));
    TbcExpedicao->setCurrentWidget(TbProduto);
    lvSeparaProdutos->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    const ChaveConferencia chave = *FListaSeparaProdutos_;
    Executa(
        [db, linhas, chave, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            // A failed download still lists the items the device holds.
            BaixaEListaLocal(
                [&] {
                    GetExpedeITE(t.Cliente(), *db, operador, chave);
                    t.LiberaCliente();
                },
                [&] { *linhas = AbreConsultaProdutos(*db, chave); });
        },
        {},
        [this, linhas] {
            mostraAviso(LbProdutoNaoLocalizado, linhas->empty());
            lvSeparaProdutos->modelo().Preenche(std::move(*linhas));
            // With the label switch on, the scan row goes once the order's label covers every item; an item
            // conferred after the label (a new volume) brings it back, and FINALIZAR goes until the label
            // is confirmed again.
            LayCodBarras->setVisible(!(EtiquetaExigida() && SituacaoEtiqueta().emDia()));
            AtualizaBtFinalizar();
            if (EdCodBarras->isVisible())
                CustomSetFocus(EdCodBarras, false);
        });
}

void TFrmExpedicao::VoltarDeProdutos()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    const ChaveConferencia k = *FListaSeparaProdutos_;
    FListaSeparaProdutos_.reset();
    if (k.ORDEMCARGA != 0 && k.NUNOTA != 0) {
        FPedido_.reset();
        CriaListaPedidos(k.ORDEMCARGA);
        return;
    }
    FOcNunotaLocalizacao.reset();
    CriaListaEXPEDEDisponivel(0);
}

void TFrmExpedicao::BtMenuProdutosClick()
{
    if (Ocupada() || !FPedido_)
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(QString(), QStringLiteral("ETIQUETA DO PEDIDO"),
                        [this](QObject*) { GerarAbrirEtiquetaPedido(); }, kCorOpcao, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("ETIQUETA DE VOLUME"),
                        [this](QObject*) { GerarAbrirEtiquetaVolume(); }, kCorOpcao, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("+ NOVO VOLUME"),
                        [this](QObject*) { NovoVolume(); }, kCorOpcao, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("INFORMAR CORTE"),
                        [this](QObject*) { AbreCorte(); }, kCorOpcaoDestrutiva, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("COMPARATIVO"), [this](QObject*) {
        FMenuSheet->HideMenu();
        const ChaveConferencia& k = FPedido_->chave;
        ComparativoConferencia(k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL);
    }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasExpedicao()
{
    TMenuScreens::Register(MenuEntry::Expedicao, [](TContextoTela& contexto) {
        auto& tela = contexto.TelaDaEntrada<TFrmExpedicao>(
            MenuEntry::Expedicao, [&] { return new TFrmExpedicao(contexto); });
        tela.LimpaCampos();
        tela.Abrir();
        tela.CriaListaEXPEDEDisponivel(0);
    });
}
