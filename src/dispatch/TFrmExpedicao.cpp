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
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "core/session/LoginValues.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TFEtiquetaExpede1.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TelaComum.h"
#include "dispatch/TPDFPrint.h"
#include "shell/MenuScreens.h"
#include "shell/TFPrincipal.h"
#include "shell/TagLinha.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "platform/AppError.h"

using namespace dispatch;

namespace {

QPointer<TFrmExpedicao> gFrmExpedicao;

const QString kAguarde = QStringLiteral("Aguarde...");

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string s(const QString& text)
{
    return text.toStdString();
}

const char* const kStyle = R"(
#FrmExpedicao { background: #3C3C3C; }
#FrmExpedicao QFrame[header="true"] { background: #14483B; border-radius: 10px; }
#FrmExpedicao QFrame[header="true"] QLabel { color: white; background: transparent; }
#FrmExpedicao QFrame[header="true"] QPushButton { background: transparent; border: none; color: white; font-size: 28px;
              font-weight: bold; padding: 0; }
#FrmExpedicao QFrame[header="true"] QPushButton:pressed { background: #0E3029; }
#FrmExpedicao QFrame[header="true"] QPushButton#BtVolumeProdutos { font-size: 14px; background: #20B2AA; border-radius: 8px; }
#FrmExpedicao QFrame[barra="true"] { background: white; border-radius: 10px; }
#FrmExpedicao QFrame[barra="true"] QLineEdit { border: none; background: transparent; font-size: 16px; }
#FrmExpedicao QFrame[barra="true"] QPushButton { background: #14483B; color: white; border-radius: 8px; font-size: 13px;
              padding: 0 6px; }
#FrmExpedicao QPushButton[rodape="true"] { background: #14483B; color: white; border-radius: 10px; font-size: 15px;
              font-weight: bold; }
#FrmExpedicao QLabel[naolocalizado="true"] { color: #D0D0D0; font-size: 14px; background: transparent; }
#FrmExpedicao QWidget[painel="true"] { background: rgba(0, 0, 0, 120); }
#FrmExpedicao QFrame[caixa="true"] { background: white; border-radius: 12px; }
#FrmExpedicao QFrame[caixa="true"] QLabel { color: #14483B; font-size: 13px; }
#FrmExpedicao QFrame[caixa="true"] QLineEdit { border: 1px solid #B0B8C0; border-radius: 6px; padding: 4px; font-size: 16px;
              background: white; color: black; }
#FrmExpedicao QFrame[caixa="true"] QLineEdit:read-only { background: #F1F3F7; }
#FrmExpedicao QFrame[caixa="true"] QPushButton { background: #14483B; color: white; border-radius: 8px; font-size: 15px;
              font-weight: bold; }
)";

using telaui::botao;
using telaui::defineTag;
using telaui::linhaPainel;
using telaui::listaComAviso;
using telaui::mostraAviso;
using telaui::named;
using telaui::novaPagina;
using telaui::rotuloComTexto;

// The screen's header bands are a little lower than the default.
QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* esquerda, QWidget* textos, QWidget* direita)
{
    return telaui::cabecalho(parent, name, esquerda, textos, direita, telaui::Banda{60, 4});
}

QWidget* coluna(std::initializer_list<QWidget*> widgets)
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    for (QWidget* w : widgets) {
        w->setParent(box);
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setAlignment(Qt::AlignCenter);
        v->addWidget(w);
    }
    return box;
}

// A white bar with an edit and its buttons.
QFrame* barra(QWidget* parent, const char* name, QLineEdit* edit, std::initializer_list<QPushButton*> botoes)
{
    return BarraDeEdicao(parent, name, edit, botoes);
}

QLineEdit* campo(const char* name, const QString& prompt = {})
{
    auto* e = named(new QLineEdit, name);
    e->setPlaceholderText(prompt);
    e->setMinimumHeight(38);
    return e;
}

// A compose panel: a dimmed layer over the whole screen with a white box at the top; the box's column.
QVBoxLayout* painel(QWidget* tela, const char* nome, const char* nomeCaixa, QWidget*& camada, QFrame*& caixa)
{
    camada = named(new QWidget(tela), nome);
    camada->setProperty("painel", true);
    camada->setAttribute(Qt::WA_StyledBackground);
    auto* fora = new QVBoxLayout(camada);
    fora->setContentsMargins(10, 10, 10, 10);
    caixa = named(new QFrame(camada), nomeCaixa);
    caixa->setProperty("caixa", true);
    fora->addWidget(caixa);
    fora->addStretch(1);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(10, 8, 10, 10);
    v->setSpacing(6);
    return v;
}

}  // namespace

TFrmExpedicao::TFrmExpedicao(TFPrincipal& principal)
    : TTelaOperacao(principal, Vida::Libera, QStringLiteral("FrmExpedicao"), FalhaWorker::MensagemSimples)
{
    setWindowTitle(QStringLiteral("EXPEDIÇÃO"));
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* grid = telaui::abasDaTela(this, "TbcExpedicao", TbcExpedicao);
    TbContagensDisponiveis = BuildDisponiveis();
    TbPedido = BuildPedidos();
    TbProduto = BuildProdutos();
    TbItensSeparados = BuildItensSeparados();
    tbVolumeCaixa = BuildVolume();
    TbComparativo = BuildComparativo();
    for (QWidget* overlay : {BuildCompoeLote(), BuildCompoeLoteCorte(), BuildPesquisaProdutos()}) {
        grid->addWidget(overlay, 0, 0);
        overlay->hide();
    }
    LayBusca = named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();
    FrmEtiquetas_ = new TFrmEtiquetas(this);
    connect(FrmEtiquetas_, &TFrmEtiquetas::fechado, this, [this] { AtualizaBtFinalizar(); });

    TimerCodBarras = NovoTimer("TimerCodBarras", 450, [this] { TimerCodBarrasTimer(); });
    TimerCodBarrasVOLUME = NovoTimer("TimerCodBarrasVOLUME", 450, [this] { TimerCodBarrasVOLUMETimer(); });
    TimerCodBarrasCorte = NovoTimer("TimerCodBarrasCorte", 450, [this] { TimerCodBarrasCorteTimer(); });
    TimerConfirmarLote = NovoTimer("TimerConfirmarLote", 100, [this] { BeforeConfirmarLote(); });
    TimerListaProdutos = NovoTimer("TimerListaProdutos", 50, [this] {
        if (FListaSeparaProdutos_)
            CriaListaProduto(FListaSeparaProdutos_->CODEMP, FCodParcProdutos, FListaSeparaProdutos_->SEQUENCIACOL,
                             FListaSeparaProdutos_->NUNOTA, FListaSeparaProdutos_->ORDEMCARGA);
    });
    TimerListaVolumeCaixa = NovoTimer("TimerListaVolumeCaixa", 50, [this] { CriaListaVOLUMECX(); });
    TimerVoltarProduto = NovoTimer("TimerVoltarProduto", 450, [this] { VoltarDeProdutos(); });
    TimerEnviaArmazenagem = NovoTimer("TimerEnviaArmazenagem", 50, [this] { EnviaConferencia(false, true, idPalletEnvio_); });
    TbcExpedicao->setCurrentWidget(TbContagensDisponiveis);
}

TFrmExpedicao::~TFrmExpedicao()
{
    if (gFrmExpedicao == this)
        gFrmExpedicao = nullptr;
}

TFrmExpedicao* TFrmExpedicao::Atual()
{
    return gFrmExpedicao;
}

QTimer* TFrmExpedicao::NovoTimer(const char* nome, int intervalo, std::function<void()> acao)
{
    return TimerUnico(this, nome, intervalo, std::move(acao));
}

// ---------------------------------------------------------------------------------------------------
// Pages

QWidget* TFrmExpedicao::BuildDisponiveis()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(TbcExpedicao, "TbContagensDisponiveis", page);
    auto* voltar = botao(nullptr, "BtVoltarExpedicaoDisponivel", QStringLiteral("‹"));
    auto* atualizar = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloExpedicao", QStringLiteral("EXPEDIÇÃO"), 20, true);
    v->addWidget(cabecalho(page, "RecCabecalhoDisponivel", voltar, coluna({titulo}), atualizar));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Fechar(); }); });
    connect(atualizar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { CriaListaEXPEDEDisponivel(0); }); });

    EdBuscaOCPedidoDisponivel = campo("EdBuscaOCPedidoDisponivel", QStringLiteral("Busca de cargas ou pedidos"));
    EdBuscaOCPedidoDisponivel->setInputMethodHints(Qt::ImhDigitsOnly);
    EdBuscaOCPedidoDisponivel->installEventFilter(this);
    auto* teclado = botao(nullptr, "BtTecladoBuscaOC", QStringLiteral("⌨"));
    auto* buscar = botao(nullptr, "BtEnviarPedidosOC", QStringLiteral("BUSCAR"));
    v->addWidget(barra(page, "RecBuscaOC", EdBuscaOCPedidoDisponivel, {teclado, buscar}));
    connect(teclado, &QPushButton::clicked, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), EdBuscaOCPedidoDisponivel, ttInteger,
                     QStringLiteral("Busca de cargas ou pedidos"), 0);
    });
    auto busca = [this] {
        RunGuarded(this, [this] {
            const QString texto = EdBuscaOCPedidoDisponivel->text().trimmed();
            if (atualizando_ || texto.isEmpty())
                return;
            bool ok = false;
            const int numero = texto.toInt(&ok);
            CriaListaEXPEDEDisponivel(ok ? numero : 0);
        });
    };
    connect(buscar, &QPushButton::clicked, this, busca);
    connect(EdBuscaOCPedidoDisponivel, &QLineEdit::returnPressed, this, busca);

    lvOCPedidoDisponivel = new TListaExpedicao(nullptr, QStringLiteral("lvOCPedidoDisponivel"), 125, &DesenhoOCPedido);
    v->addWidget(listaComAviso(page, lvOCPedidoDisponivel, LbOCPedidoNaoLocalizado, "LbOCPedidoNaoLocalizado",
                               QStringLiteral("Nenhuma contagem disponível")),
                 1);
    connect(lvOCPedidoDisponivel, &TListaExpedicao::tocado, this, [this](int row) {
        RunGuarded(this, [this, row] {
            const Linha& l = lvOCPedidoDisponivel->modelo().linha(row);
            SelecionaCargaPedido(Inteiro(l, "CODEMP"), Inteiro(l, "ORDEMCARGA"), Inteiro(l, "NUNOTA"),
                                 Inteiro(l, "SEQUENCIACOL"), Texto(l, "CODENDDOCA"), Inteiro(l, "CODPARC"),
                                 Texto(l, "NOMEPARC"));
        });
    });
    return page;
}

QWidget* TFrmExpedicao::BuildPedidos()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(TbcExpedicao, "TbPedido", page);
    auto* voltar = botao(nullptr, "Button1", QStringLiteral("‹"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloPedidos", QStringLiteral("PEDIDOS"), 20, true);
    LbIdeOC = rotuloComTexto(nullptr, "LbIdeOC", QString(), 14);
    v->addWidget(cabecalho(page, "RecCabecalhoPedidos", voltar, coluna({titulo, LbIdeOC}), nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            if (Ocupada())
                return;
            FOcNunotaLocalizacao.reset();
            CriaListaEXPEDEDisponivel(0);
        });
    });
    lvSeparaPed = new TListaExpedicao(nullptr, QStringLiteral("lvSeparaPed"), 75, &DesenhoPedido);
    v->addWidget(listaComAviso(page, lvSeparaPed, LbPedidoNaoLocalizado, "LbPedidoNaoLocalizado",
                               QStringLiteral("Nenhum pedido disponível")),
                 1);
    connect(lvSeparaPed, &TListaExpedicao::tocado, this, [this](int row) {
        RunGuarded(this, [this, row] {
            const Linha& l = lvSeparaPed->modelo().linha(row);
            AbrePedido(Inteiro(l, "CODEMP"), Inteiro(l, "ORDEMCARGA"), Texto(l, "NOMEPARC"), Inteiro(l, "CODPARC"),
                       Inteiro(l, "SEQUENCIACOL"), Inteiro(l, "NUNOTA"));
        });
    });
    return page;
}

QWidget* TFrmExpedicao::BuildProdutos()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(TbcExpedicao, "TbProduto", page);
    TabControlExpDisponivel = named(new QStackedWidget(page), "TabControlExpDisponivel");
    v->addWidget(TabControlExpDisponivel);

    // Scan sub-page: the conference's header and the scan row.
    TbiProduto = named(new QWidget, "TbiProduto");
    TabControlExpDisponivel->addWidget(TbiProduto);
    auto* pv = new QVBoxLayout(TbiProduto);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(6);
    auto* voltar = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
    LbIdePEDIDOouOC = rotuloComTexto(nullptr, "LbIdePEDIDOouOC", QString(), 15, true);
    LbIdeParceiro = rotuloComTexto(nullptr, "LbIdeParceiro", QString(), 13);
    auto* volumes = botao(nullptr, "BtVolumeProdutos", QString());
    auto* vl = new QVBoxLayout(volumes);
    vl->setContentsMargins(0, 0, 0, 0);
    LbQtdItensVolume = rotuloComTexto(volumes, "LbQtdItensVolume", QStringLiteral("0"), 16, true);
    LbQtdItensVolume->setAlignment(Qt::AlignCenter);
    LbQtdItensVolume->setAttribute(Qt::WA_TransparentForMouseEvents);
    vl->addWidget(LbQtdItensVolume);
    pv->addWidget(cabecalho(TbiProduto, "RecCabecalhoProdutos", voltar, coluna({LbIdePEDIDOouOC, LbIdeParceiro}), volumes));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { VoltarDeProdutos(); }); });

    EdCodBarras = campo("EdCodBarras", QStringLiteral(" Código de barras"));
    EdCodBarras->installEventFilter(this);
    auto* teclado = botao(nullptr, "BtTecladoCodBarras", QStringLiteral("⌨"));
    auto* enviar = botao(nullptr, "BtEnviarCodBarras", QStringLiteral("OK"));
    BtCameraCodBarras = botao(nullptr, "BtCameraCodBarras", QStringLiteral("CÂMERA"));
    auto* pesquisa = botao(nullptr, "BtPesquisaProdCodBarras", QStringLiteral("BUSCAR"));
    LayCodBarras = barra(TbiProduto, "LayCodBarras", EdCodBarras, {teclado, enviar, BtCameraCodBarras, pesquisa});
    pv->addWidget(LayCodBarras);
    RegistraLeitura(TbiProduto, EdCodBarras);
    connect(EdCodBarras, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { EdCodBarrasValidate(); }); });
    connect(teclado, &QPushButton::clicked, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), EdCodBarras, ttInteger, QStringLiteral("Código de barras"), 0);
    });
    connect(enviar, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] { ProcessaCodigoBarras(EdCodBarras->text().trimmed(), kOrigemProduto); });
    });
    connect(pesquisa, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtPesquisaProdCodBarrasClick(); }); });

    // Cut sub-page: the pallet label of the goods that will not leave.
    TbiCorte = named(new QWidget, "TbiCorte");
    TabControlExpDisponivel->addWidget(TbiCorte);
    auto* cv = new QVBoxLayout(TbiCorte);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(6);
    auto* voltarCorte = botao(nullptr, "BtVoltarCorte", QStringLiteral("‹"));
    auto* tituloCorte = rotuloComTexto(nullptr, "LbTituloCorte", QStringLiteral("CORTE DE PRODUTOS"), 18, true);
    cv->addWidget(cabecalho(TbiCorte, "RecCabecalhoCorte", voltarCorte, coluna({tituloCorte}), nullptr));
    connect(voltarCorte, &QPushButton::clicked, this, [this] { TabControlExpDisponivel->setCurrentWidget(TbiProduto); });
    EdCodBarrasCorte = campo("EdCodBarrasCorte", QStringLiteral("Etiqueta Palete"));
    EdCodBarrasCorte->installEventFilter(this);
    auto* tecladoCorte = botao(nullptr, "BtTecladoCodBarrasCorte", QStringLiteral("⌨"));
    cv->addWidget(barra(TbiCorte, "LayCodBarrasCorte", EdCodBarrasCorte, {tecladoCorte}));
    RegistraLeitura(TbiCorte, EdCodBarrasCorte);
    connect(tecladoCorte, &QPushButton::clicked, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), EdCodBarrasCorte, ttInteger, QStringLiteral("Etiqueta Palete"), 0);
    });
    connect(EdCodBarrasCorte, &QLineEdit::returnPressed, this, [this] {
        if (!atualizando_ && !EdCodBarrasCorte->text().trimmed().isEmpty())
            TimerCodBarrasCorte->start();
    });
    TabControlExpDisponivel->setFixedHeight(TbiProduto->sizeHint().height());

    lvSeparaProdutos = new TListaExpedicao(nullptr, QStringLiteral("lvSeparaProdutos"), 110, &DesenhoProduto);
    v->addWidget(listaComAviso(page, lvSeparaProdutos, LbProdutoNaoLocalizado, "LbProdutoNaoLocalizado",
                               QStringLiteral("Nenhuma Produto Conferido")),
                 1);
    connect(lvSeparaProdutos, &TListaExpedicao::tocado, this, [this](int row) {
        RunGuarded(this, [this, row] {
            if (Ocupada() || !FListaSeparaProdutos_)
                return;
            const Linha& l = lvSeparaProdutos->modelo().linha(row);
            const ChaveConferencia& k = *FListaSeparaProdutos_;
            if (Inteiro(l, "IDVOLUMECX") != 0)
                AbreVolume(k.CODEMP, k.ORDEMCARGA, Inteiro(l, "IDVOLUMECX"), FCodParcProdutos, k.SEQUENCIACOL, k.NUNOTA);
            else
                AbreItensSeparados(k.CODEMP, k.ORDEMCARGA, Texto(l, "CONTROLE"), Texto(l, "DESCRPROD"),
                                   Inteiro(l, "CODPROD"), 0, k.SEQUENCIACOL, k.NUNOTA);
        });
    });
    auto* menu = botao(nullptr, "BtMenuProdutos", QStringLiteral("OPÇÕES"));
    BtFinalizar = botao(nullptr, "BtFinalizar", QStringLiteral("FINALIZAR"));
    auto* rodapeProdutos = named(new QWidget(page), "RecFooterProdutos");
    auto* rp = new QHBoxLayout(rodapeProdutos);
    rp->setContentsMargins(0, 0, 0, 0);
    rp->setSpacing(6);
    for (QPushButton* b : {menu, BtFinalizar}) {
        b->setParent(rodapeProdutos);
        rp->addWidget(BotaoDeRodape(b), 1);
    }
    v->addWidget(rodapeProdutos);
    connect(BtFinalizar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { FinalizarConferenciaPrepare(); }); });
    connect(menu, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtMenuProdutosClick(); }); });
    return page;
}

QWidget* TFrmExpedicao::BuildItensSeparados()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(TbcExpedicao, "TbItensSeparados", page);
    auto* voltar = botao(nullptr, "BtItensSeparadosVoltar", QStringLiteral("‹"));
    LbIdeNunotaOcLocItensBipados = rotuloComTexto(nullptr, "LbIdeNunotaOcLocItensBipados", QString(), 15, true);
    LbIdePRODItensBipados = rotuloComTexto(nullptr, "LbIdePRODItensBipados", QString(), 13);
    v->addWidget(cabecalho(page, "RecCabecalhoItens", voltar, coluna({LbIdeNunotaOcLocItensBipados, LbIdePRODItensBipados}),
                           nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtItensSeparadosVoltarClick(); }); });
    lvSeparaItensSeparados =
        new TListaExpedicao(nullptr, QStringLiteral("lvSeparaItensSeparados"), 110, &DesenhoItemSeparado);
    v->addWidget(listaComAviso(page, lvSeparaItensSeparados, LbProdutosSeparadosNaoLocalizado,
                               "LbProdutosSeparadosNaoLocalizado", QStringLiteral("Não Possui Contagem desse Produto")),
                 1);
    connect(lvSeparaItensSeparados, &TListaExpedicao::tocado, this,
            [this](int row) { RunGuarded(this, [this, row] { lvSeparaItensSeparadosItemClickEx(row); }); });
    return page;
}

QWidget* TFrmExpedicao::BuildVolume()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(TbcExpedicao, "tbVolumeCaixa", page);
    auto* voltar = botao(nullptr, "Rectangle8", QStringLiteral("‹"));
    LbVOLUMEIdePEDIDOouOC = rotuloComTexto(nullptr, "LbVOLUMEIdePEDIDOouOC", QString(), 15, true);
    LbVOLUMEIdeParceiro = rotuloComTexto(nullptr, "LbVOLUMEIdeParceiro", QString(), 13);
    RecVolumeStatus = named(new QFrame, "RecVolumeStatus");
    LbVolumeStatus = rotuloComTexto(RecVolumeStatus, "LbVolumeStatus", QString(), 11, true);
    LbVolumeStatus->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(RecVolumeStatus))->addWidget(LbVolumeStatus);
    RecVolumeStatus->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(cabecalho(page, "RecCabecalhoVolume", voltar, coluna({LbVOLUMEIdePEDIDOouOC, LbVOLUMEIdeParceiro}),
                           RecVolumeStatus));
    RecVolumeStatus->setFixedSize(70, 28);
    connect(voltar, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            if (Ocupada() || !FVOLUMECAIXA_)
                return;
            const TVOLUMECAIXA& vol = *FVOLUMECAIXA_;
            CriaListaProduto(vol.FCodEmp, vol.FCodParc, vol.FSequenciaCol, vol.FNunota, vol.FOrdemCarga);
        });
    });

    EdCodBarrasVOLUME = campo("EdCodBarrasVOLUME", QStringLiteral(" Código de barras"));
    EdCodBarrasVOLUME->installEventFilter(this);
    auto* teclado = botao(nullptr, "BtTecladoCodBarrasVOLUMECX", QStringLiteral("⌨"));
    auto* enviar = botao(nullptr, "BtEnviarCodBarrasVOLUMECX", QStringLiteral("OK"));
    LayCodBarrasVOLUME = barra(page, "LayCodBarrasVOLUME", EdCodBarrasVOLUME, {teclado, enviar});
    v->addWidget(LayCodBarrasVOLUME);
    RegistraLeitura(page, EdCodBarrasVOLUME);
    connect(EdCodBarrasVOLUME, &QLineEdit::returnPressed, this,
            [this] { RunGuarded(this, [this] { EdCodBarrasVOLUMEValidate(); }); });
    connect(teclado, &QPushButton::clicked, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), EdCodBarrasVOLUME, ttInteger, QStringLiteral("Código de barras"), 0);
    });
    connect(enviar, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] { ProcessaCodigoBarras(EdCodBarrasVOLUME->text().trimmed(), kOrigemVolume); });
    });

    lvVolume = new TListaExpedicao(nullptr, QStringLiteral("lvVolume"), 70, &DesenhoItemVolume);
    v->addWidget(listaComAviso(page, lvVolume, LbVolumeNaoLocalizado, "LbVolumeNaoLocalizado",
                               QStringLiteral("Nenhum produto conferido")),
                 1);
    connect(lvVolume, &TListaExpedicao::tocado, this, [this](int row) {
        RunGuarded(this, [this, row] {
            if (Ocupada() || !FListaSeparaProdutos_ || !FVOLUMECAIXA_)
                return;
            const Linha& l = lvVolume->modelo().linha(row);
            const ChaveConferencia& k = *FListaSeparaProdutos_;
            AbreItensSeparados(k.CODEMP, k.ORDEMCARGA, Texto(l, "CONTROLE"), Texto(l, "DESCRPROD"), Inteiro(l, "CODPROD"),
                               Inteiro(l, "IDVOLUMECX"), k.SEQUENCIACOL, k.NUNOTA);
        });
    });

    RecVolumeFooter = named(new QWidget(page), "RecVolumeFooter");
    auto* row = new QHBoxLayout(RecVolumeFooter);
    row->setContentsMargins(0, 0, 0, 0);
    auto* menu = botao(RecVolumeFooter, "BtMenuVolume", QStringLiteral("OPÇÕES"));
    BtAbrirVolume = botao(RecVolumeFooter, "BtAbrirVolume", QStringLiteral("ABRIR"));
    BtFecharVolume = botao(RecVolumeFooter, "BtFecharVolume", QStringLiteral("FECHAR"));
    for (QPushButton* b : {menu, BtAbrirVolume, BtFecharVolume}) {
        row->addWidget(BotaoDeRodape(b), 1);
    }
    v->addWidget(RecVolumeFooter);
    connect(menu, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtMenuVolumeClick(); }); });
    connect(BtAbrirVolume, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtAbrirVolumeClick(); }); });
    connect(BtFecharVolume, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtFecharVolumeClick(); }); });
    return page;
}

QWidget* TFrmExpedicao::BuildCompoeLote()
{
    QFrame* caixa = nullptr;
    QVBoxLayout* v = painel(this, "LayCompoeLote", "RecCompoeLote", LayCompoeLote, caixa);

    RecCompoeLoteHeader = named(new QFrame(caixa), "RecCompoeLoteHeader");
    RecCompoeLoteHeader->setAutoFillBackground(true);
    auto* hh = new QHBoxLayout(RecCompoeLoteHeader);
    hh->setContentsMargins(4, 4, 4, 4);
    auto* voltar = botao(RecCompoeLoteHeader, "BtVoltarCompoeLote", QStringLiteral("‹"));
    voltar->setFixedSize(44, 40);
    BtCompoeloteAdvertencia = rotuloComTexto(RecCompoeLoteHeader, "BtCompoeloteAdvertencia", QStringLiteral("⚠"), 20, true);
    LbIdPallet = rotuloComTexto(RecCompoeLoteHeader, "LbIdPallet", QString(), 14, true);
    LbIdPallet->setAlignment(Qt::AlignCenter);
    hh->addWidget(voltar);
    hh->addWidget(LbIdPallet, 1);
    hh->addWidget(BtCompoeloteAdvertencia);
    RecCompoeLoteHeader->setStyleSheet(QStringLiteral("QLabel { color: white; } QPushButton { background: transparent; "
                                                      "font-size: 26px; }"));
    v->addWidget(RecCompoeLoteHeader);
    connect(voltar, &QPushButton::clicked, this, [this] { FechaComposicaoLote(); });

    EdProduto = campo("EdProduto");
    EdParceiro = campo("EdParceiro");
    EdControle = campo("EdControle");
    EdLote = campo("EdLote");
    EdQtde = campo("EdQtde");
    EdUnidade = campo("EdUnidade");
    EdDtVcto = campo("EdDtVcto", QStringLiteral("dd/mm/aaaa"));
    // The lot comes from the proposal or the lot picker, never typed.
    for (QLineEdit* e : {EdProduto, EdParceiro, EdControle, EdLote, EdUnidade})
        e->setReadOnly(true);
    CampoDeQuantidade(EdQtde);
    EdQtde->installEventFilter(this);
    BtBuscaLoteSerie = botao(nullptr, "BtBuscaLoteSerie", QStringLiteral("LOTES"));
    BtBuscaLoteSerie->setFixedSize(70, 38);
    RecPedidoxItem = named(new QWidget, "RecPedidoxItem");
    LbPedidoxItem = rotuloComTexto(RecPedidoxItem, "LbPedidoxItem", QString(), 13, true);
    (new QVBoxLayout(RecPedidoxItem))->addWidget(LbPedidoxItem);
    RecPedidoxItem->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(linhaPainel(caixa, "ListBoxItemProduto1", QStringLiteral("Produto"), {EdProduto}));
    ListBoxItemParceiro = linhaPainel(caixa, "ListBoxItemParceiro", QStringLiteral("Parceiro"), {EdParceiro});
    v->addWidget(ListBoxItemParceiro);
    ListBoxItemControle = linhaPainel(caixa, "ListBoxItemControle", QStringLiteral("Controle"), {EdControle});
    v->addWidget(ListBoxItemControle);
    ListBoxItemLote = linhaPainel(caixa, "ListBoxItemLote", QStringLiteral("Lote / Série"), {EdLote, BtBuscaLoteSerie});
    v->addWidget(ListBoxItemLote);
    v->addWidget(linhaPainel(caixa, "ListBoxItemQtde", QStringLiteral("Qtde. / Unidade"), {RecPedidoxItem, EdQtde, EdUnidade}));
    LayCompoeLoteValidade = linhaPainel(caixa, "LayCompoeLoteValidade", QStringLiteral("Validade"), {EdDtVcto});
    v->addWidget(LayCompoeLoteValidade);
    auto* confirmar = botao(caixa, "BtConfirmarLote", QStringLiteral("CONFIRMAR"));
    confirmar->setMinimumHeight(50);
    v->addWidget(confirmar);
    connect(confirmar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BeforeConfirmarLote(); }); });
    connect(BtBuscaLoteSerie, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtBuscaLoteSerieClick(); }); });
    connect(EdLote, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { EdLoteValidate(); }); });
    connect(EdQtde, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!atualizando_)
            item_.DefineQuantidade(s(texto));
    });
    return LayCompoeLote;
}

QWidget* TFrmExpedicao::BuildCompoeLoteCorte()
{
    QFrame* caixa = nullptr;
    QVBoxLayout* v = painel(this, "LayCompoeLoteCorte", "RecCompoeLoteCorte", LayCompoeLoteCorte, caixa);
    auto* header = named(new QFrame(caixa), "RecCompoeLoteCorteHeader");
    header->setStyleSheet(QStringLiteral("#RecCompoeLoteCorteHeader { background: #FF4500; border-radius: 8px; } "
                                         "QLabel { color: white; } QPushButton { background: transparent; font-size: 26px; }"));
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(4, 4, 4, 4);
    auto* voltar = botao(header, "BtVoltarCompoeLoteCorte", QStringLiteral("‹"));
    voltar->setFixedSize(44, 40);
    hh->addWidget(voltar);
    hh->addWidget(rotuloComTexto(header, "LbTituloCompoeCorte", QStringLiteral("CORTE"), 16, true), 1);
    v->addWidget(header);
    connect(voltar, &QPushButton::clicked, this, [this] {
        LayCompoeLoteCorte->hide();
        CustomSetFocus(EdCodBarrasCorte, false);
    });

    EdDescrProdCorte = campo("EdDescrProdCorte", QStringLiteral("Descrição do produto"));
    EdControleCorte = campo("EdControleCorte", QStringLiteral("Controle"));
    EdQtdeCorte = campo("EdQtdeCorte");
    EdUnidadeCorte = campo("EdUnidadeCorte");
    EdDtVctoCorte = campo("EdDtVctoCorte", QStringLiteral("dd/mm/aaaa"));
    for (QLineEdit* e : {EdDescrProdCorte, EdControleCorte, EdUnidadeCorte})
        e->setReadOnly(true);
    CampoDeQuantidade(EdQtdeCorte);
    EdQtdeCorte->installEventFilter(this);
    v->addWidget(linhaPainel(caixa, "ListBoxItemProdutoCorte", QStringLiteral("Produto"), {EdDescrProdCorte}));
    ListBoxItemControleCorte = linhaPainel(caixa, "ListBoxItemControleCorte", QStringLiteral("Controle"), {EdControleCorte});
    v->addWidget(ListBoxItemControleCorte);
    v->addWidget(linhaPainel(caixa, "ListBoxItemQtdeCorte", QStringLiteral("Qtde. / Unidade"), {EdQtdeCorte, EdUnidadeCorte}));
    LayCompoeLoteValidadeCorte = linhaPainel(caixa, "LayCompoeLoteValidadeCorte", QStringLiteral("Validade"), {EdDtVctoCorte});
    v->addWidget(LayCompoeLoteValidadeCorte);
    auto* confirmar = botao(caixa, "BtConfirmarLoteCorte", QStringLiteral("CONFIRMAR"));
    confirmar->setMinimumHeight(50);
    v->addWidget(confirmar);
    connect(confirmar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ConfirmarLote(false); }); });
    connect(EdQtdeCorte, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!atualizando_)
            item_.DefineQuantidade(s(texto));
    });
    return LayCompoeLoteCorte;
}

QWidget* TFrmExpedicao::BuildPesquisaProdutos()
{
    LayPesquisaProdutos = named(new QWidget(this), "LayPesquisaProdutos");
    LayPesquisaProdutos->setAttribute(Qt::WA_StyledBackground);
    LayPesquisaProdutos->setStyleSheet(QStringLiteral("#LayPesquisaProdutos { background: #3C3C3C; }"));
    auto* v = new QVBoxLayout(LayPesquisaProdutos);
    v->setContentsMargins(6, 6, 6, 6);
    auto* voltar = botao(nullptr, "BtPesquisaProdutosVoltar", QStringLiteral("‹"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloPesquisa", QStringLiteral("PESQUISA DE PRODUTOS"), 17, true);
    v->addWidget(cabecalho(LayPesquisaProdutos, "RecCabecalhoPesquisa", voltar, coluna({titulo}), nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { LayPesquisaProdutos->hide(); });
    EdPesquisaConvenio = campo("EdPesquisaConvenio", QStringLiteral("Nome do produto"));
    EdPesquisaConvenio->installEventFilter(this);
    auto* teclado = botao(nullptr, "BtTecladoPesquisa", QStringLiteral("⌨"));
    auto* buscar = botao(nullptr, "BtPesquisarProdutos", QStringLiteral("BUSCAR"));
    v->addWidget(barra(LayPesquisaProdutos, "RecPesquisa", EdPesquisaConvenio, {teclado, buscar}));
    connect(teclado, &QPushButton::clicked, this, [this] {
        AbrirTeclado(this->teclado, HostTeclado(), EdPesquisaConvenio, ttTexto, QStringLiteral("Nome do produto"), 0);
    });
    connect(buscar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { PesquisaProdutos(); }); });
    connect(EdPesquisaConvenio, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { PesquisaProdutos(); }); });
    LvBuscaProduto = new TListaExpedicao(nullptr, QStringLiteral("LvBuscaProduto"), 75, &DesenhoBuscaProduto);
    v->addWidget(listaComAviso(LayPesquisaProdutos, LvBuscaProduto, LbBuscaProdutoNaoLocalizado,
                               "LbBuscaProdutoNaoLocalizado", QStringLiteral("Nenhum Produto Localizado")),
                 1);
    connect(LvBuscaProduto, &TListaExpedicao::tocado, this, [this](int row) {
        RunGuarded(this, [this, row] {
            EnviarCodBarras({}, kOrigemProduto, false, Inteiro(LvBuscaProduto->modelo().linha(row), "CODPROD"));
        });
    });
    return LayPesquisaProdutos;
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmExpedicao::FormShow()
{
    // The camera button shows only where the addressing mode says so (a failed read counts as off).
    bool camera = false;
    try {
        camera = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLogico;
    } catch (const std::exception&) {
    }
    BtCameraCodBarras->setVisible(camera);
}

void TFrmExpedicao::FormClose()
{
    for (QTimer* t : {TimerCodBarras, TimerCodBarrasVOLUME, TimerCodBarrasCorte, TimerConfirmarLote, TimerListaProdutos,
                      TimerListaVolumeCaixa, TimerVoltarProduto, TimerEnviaArmazenagem})
        t->stop();
    FMenuSheet.reset();
    Contexto().FechaMensagem();
    if (gFrmExpedicao == this)
        gFrmExpedicao = nullptr;
}

bool TFrmExpedicao::eventFilter(QObject* watched, QEvent* event)
{
    // The quantity is typed: a tap on its edit brings the on-screen keyboard, as the device's own would.
    if (event->type() == QEvent::MouseButtonRelease && (watched == EdQtde || watched == EdQtdeCorte)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (edit->isEnabled() && !TecladoVisivel())
            AbrirTeclado(teclado, HostTeclado(), edit, ttInteger, QStringLiteral("Quantidade"), 0);
    }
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

// ---------------------------------------------------------------------------------------------------
// Workers

bool TFrmExpedicao::Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> terminate, std::function<void()> finally)
{
    return IniciaWorker(*this, std::move(corpo), std::move(terminate), std::move(finally));
}

void TFrmExpedicao::NovoMenuSheet()
{
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Principal());
}

void TFrmExpedicao::Pergunta(const QString& titulo, const QString& texto, const QStringList& botoes,
                             std::vector<std::function<void()>> acoes, bool simNao)
{
    std::vector<TMsgProc> procs(acoes.begin(), acoes.end());
    Contexto().NovaMensagem().KelmShowmsg(&Principal(), titulo, texto, {mbCancel, simNao ? mbYes : mbOk}, botoes,
                                  std::move(procs));
}

void TFrmExpedicao::Validacao(const QString& texto, std::function<void()> aoFechar)
{
    Contexto().NovaMensagem().KelmShowmsg(&Principal(), QStringLiteral("VALIDAÇÃO"), texto, {mbOk}, {QStringLiteral("FECHAR")},
                                  {std::move(aoFechar)});
}

// ---------------------------------------------------------------------------------------------------
// Work list and orders

void TFrmExpedicao::CriaListaEXPEDEDisponivel(int AOrdemcargaNunota)
{
    if (Ocupada())
        return;
    TbcExpedicao->setCurrentWidget(TbContagensDisponiveis);
    const int operador = GCodOperador;
    BaixaELista(
        *this, lvOCPedidoDisponivel, [operador](TConnWS& client, TDMConn& db) { GetExpedeOCxNUNOTA(client, db, operador); },
        [operador, AOrdemcargaNunota](TDMConn& db) { return AbreConsultaOCExpedicao(db, operador, AOrdemcargaNunota); },
        [this] { mostraAviso(LbOCPedidoNaoLocalizado, lvOCPedidoDisponivel->modelo().rowCount() == 0); });
}

void TFrmExpedicao::SelecionaCargaPedido(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol,
                                         const std::string& ADoca, int ACodParc, const std::string& ANomeParc)
{
    if (Ocupada())
        return;
    TOcNunotaLocalizacao linha{ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ADoca, false};
    linha.PossuiNunota = PossuiFILHO(DMConn(), GCodOperador, ACodemp, AOrdemCarga, ANunota);
    FOcNunotaLocalizacao = linha;
    LbIdeOC->setText(QStringLiteral("ORDEM CARGA: ") + QString::number(AOrdemCarga));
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
    lvSeparaPed->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Inicia([db, linhas, AOrdemCarga](TTrabalho&) { *linhas = AbreConsultaPedidos(*db, AOrdemCarga); },
           [this, linhas] {
               mostraAviso(LbPedidoNaoLocalizado, linhas->empty());
               lvSeparaPed->modelo().Preenche(std::move(*linhas));
           });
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
    Inicia(
        [db, linhas, chave, operador = GCodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetExpedeITE(*client, *db, operador, chave);
            t.LiberaCliente();
            *linhas = AbreConsultaProdutos(*db, chave);
        },
        [this, linhas] {
            mostraAviso(LbProdutoNaoLocalizado, linhas->empty());
            lvSeparaProdutos->modelo().Preenche(std::move(*linhas));
        },
        [this] {
            if (lvSeparaProdutos->modelo().rowCount() == 0)
                mostraAviso(LbProdutoNaoLocalizado, true);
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
                        [this](QObject*) { RunGuarded(this, [this] { GerarAbrirEtiquetaPedido(); }); }, 0xFF8B008B, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("ETIQUETA DE VOLUME"),
                        [this](QObject*) { RunGuarded(this, [this] { GerarAbrirEtiquetaVolume(); }); }, 0xFFFF00FF, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("+ NOVO VOLUME"),
                        [this](QObject*) { RunGuarded(this, [this] { NovoVolume(); }); }, 0xFF0000FF, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("INFORMAR CORTE"),
                        [this](QObject*) { RunGuarded(this, [this] { AbreCorte(); }); }, 0xFFFF0000, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("COMPARATIVO"), [this](QObject*) {
        RunGuarded(this, [this] {
            FMenuSheet->HideMenu();
            const ChaveConferencia& k = FPedido_->chave;
            ComparativoConferencia(k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL);
        });
    }, 0xFF008080, 17);
    FMenuSheet->ShowMenu();
}

// ---------------------------------------------------------------------------------------------------
// Scanning

void TFrmExpedicao::EdCodBarrasValidate()
{
    if (atualizando_ || EdCodBarras->text().trimmed().isEmpty() || TecladoVisivel())
        return;
    TimerCodBarras->start();
}

void TFrmExpedicao::TimerCodBarrasTimer()
{
    // A scan that comes while the worker runs is dropped: nothing is looked up or recorded twice.
    if (Ocupada())
        return;
    const QString texto = EdCodBarras->text().trimmed();
    atualizando_ = true;
    EdCodBarras->clear();
    atualizando_ = false;
    ProcessaCodigoBarras(texto, kOrigemProduto);
}

void TFrmExpedicao::EdCodBarrasVOLUMEValidate()
{
    if (TecladoVisivel())
        return;
    const bool descarta = atualizando_ || TimerCodBarrasVOLUME->isActive() || EdCodBarrasVOLUME->text().trimmed().isEmpty() ||
                          !EdCodBarrasVOLUME->isEnabled() || TbcExpedicao->currentWidget() != tbVolumeCaixa ||
                          Atualizando() || Ocupada();
    if (descarta) {
        atualizando_ = true;
        EdCodBarrasVOLUME->clear();
        atualizando_ = false;
        return;
    }
    TimerCodBarrasVOLUME->start();
}

void TFrmExpedicao::TimerCodBarrasVOLUMETimer()
{
    if (Ocupada())
        return;
    const QString texto = EdCodBarrasVOLUME->text().trimmed();
    atualizando_ = true;
    EdCodBarrasVOLUME->clear();
    atualizando_ = false;
    ProcessaCodigoBarras(texto, kOrigemVolume);
}

void TFrmExpedicao::ProcessaCodigoBarras(const QString& ACodBarras, const std::string& AOrigem)
{
    if (ACodBarras.trimmed().isEmpty())
        return;
    EnviarCodBarras(s(ACodBarras.trimmed()), AOrigem, false, 0);
}

void TFrmExpedicao::EnviarCodBarras(const std::string& ACodBarras, const std::string& ATipo, bool AOcorrencia,
                                    int ACodprod)
{
    if (Ocupada() || !FListaSeparaProdutos_ || !FPedido_)
        return;
    TDMConn* db = &DMConn();
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    Inicia(
        [db, lista, ACodBarras, ACodprod, operador = GCodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetExpedeCodBarras(*client, *db, operador, ACodBarras, ACodprod, lista.NUNOTA, lista.ORDEMCARGA);
        },
        [this, ATipo, AOcorrencia] {
            TDMConn& db = DMConn();
            if (const auto recusa = RecusaDoScan(db, FPedido_->chave, ATipo)) {
                Validacao(q(*recusa), [this, ATipo] {
                    if (LayCompoeLote->isVisible()) {
                        FocoNoPainel();
                        TimerConfirmarLote->start();
                    } else {
                        FocoNaOrigem(ATipo);
                    }
                });
                return;
            }
            LayPesquisaProdutos->hide();
            CompoeLote(AOcorrencia, ATipo);
        },
        [this, ATipo] {
            if (Contexto().Mensagem())
                return;
            if (LayCompoeLote->isVisible()) {
                FocoNoPainel();
                ConfirmacaoAutomatica();
            } else {
                FocoNaOrigem(ATipo);
            }
        });
}

void TFrmExpedicao::FocoNaOrigem(const std::string& origem)
{
    QLineEdit* edit = origem == kOrigemVolume ? EdCodBarrasVOLUME : EdCodBarras;
    if (edit->isVisible())
        CustomSetFocus(edit, false);
}

void TFrmExpedicao::FocoNoPainel()
{
    for (QLineEdit* e : {EdLote, EdQtde})
        if (e->isVisible() && e->isEnabled() && e->text().isEmpty()) {
            CustomSetFocus(e, false);
            return;
        }
}

void TFrmExpedicao::ConfirmacaoAutomatica()
{
    if (ConfirmaAutomatico(DMConn(), item_.origem, item_.QUANTIDADE))
        TimerConfirmarLote->start();
    else
        TimerConfirmarLote->stop();
}

void TFrmExpedicao::CompoeLote(bool corte, const std::string& origem)
{
    for (QLineEdit* e : {EdProduto, EdParceiro, EdControle, EdLote, EdQtde, EdUnidade, EdDtVcto}) {
        atualizando_ = true;
        e->clear();
        e->setProperty("TagString", QString());
        atualizando_ = false;
    }
    item_ = CompoeItem(DMConn(), *FListaSeparaProdutos_, corte, origem, GCodOperador,
                       "Etiqueta já está Conferida!");
    MostraItemNoPainel();
    LayCompoeLote->show();
    LayCompoeLote->raise();
}

void TFrmExpedicao::MostraItemNoPainel()
{
    const ItemExpedicao& it = item_;
    atualizando_ = true;
    defineTag(EdProduto, it.linha);
    EdProduto->setText(q(it.DESCRPROD));
    const bool parceiro = !TrimBlanks(it.RAZAOSOCIAL).empty();
    defineTag(EdParceiro, parceiro ? it.linha : Linha::object());
    EdParceiro->setText(parceiro ? q(it.RAZAOSOCIAL) : QString());
    ListBoxItemParceiro->setVisible(parceiro);
    RecPedidoxItem->setVisible(it.NUNOTA != 0);
    LbPedidoxItem->setText(it.NUNOTA != 0 ? QString::number(it.NUNOTA) + QStringLiteral(" / ") +
                                                QString::number(it.SEQUENCIAORIG)
                                          : QString());
    const bool controlePorLinha = it.TIPCONTEST == "N" || it.TIPCONTEST == "S";
    if (controlePorLinha) {
        defineTag(EdControle, it.linha);
        EdControle->setText(q(it.CONTROLE));
    }
    if (it.usaLote() || !controlePorLinha) {
        defineTag(EdLote, it.loteProposto ? it.linhaLote : it.linha);
        EdLote->setText(q(it.CONTROLE));
    }
    BtBuscaLoteSerie->setEnabled(it.usaLote() && it.loteProposto);
    defineTag(EdUnidade, it.linhaUnidade);
    EdUnidade->setText(q(it.TextoUnidade()));
    if (it.etiqueta())
        EdQtde->setText(q(Quantidade(it.QTDNEG)));
    LbIdPallet->setText(TemEtiqueta(it.CODBARRA) ? q(it.CODBARRA) : TemEtiqueta(it.IDPALLET) ? q(it.IDPALLET) : LbIdPallet->text());
    atualizando_ = false;

    if (it.usaControle()) {
        EdLote->setEnabled(false);
        ListBoxItemLote->hide();
        EdControle->setEnabled(true);
        ListBoxItemControle->show();
    } else if (it.usaLote()) {
        EdLote->setEnabled(true);
        ListBoxItemLote->show();
        EdControle->setEnabled(false);
        ListBoxItemControle->hide();
    } else if (it.TIPCONTEST == "N" || it.TIPCONTEST == "O" || it.TIPCONTEST == "C") {
        EdLote->setEnabled(false);
        EdControle->setEnabled(false);
        ListBoxItemLote->hide();
        ListBoxItemControle->hide();
    }
    const bool validade = it.USALOTEDTVAL == "S";
    EdDtVcto->setEnabled(validade);
    LayCompoeLoteValidade->setVisible(validade);
    EdQtde->setEnabled(!it.etiqueta());
    EdUnidade->setEnabled(!it.etiqueta());
    const QRgb cor = it.corte ? 0xFFFF4500 : 0xFF14483B;
    RecCompoeLoteHeader->setStyleSheet(QStringLiteral("#RecCompoeLoteHeader { background: %1; border-radius: 8px; } "
                                                      "QLabel { color: white; } QPushButton { background: transparent; "
                                                      "font-size: 26px; color: white; }")
                                           .arg(QColor::fromRgba(cor).name()));
    RecCompoeLoteHeader->setProperty("cor", QString::number(cor, 16).toUpper());
    BtCompoeloteAdvertencia->setVisible(it.corte);
}

void TFrmExpedicao::FechaComposicaoLote()
{
    TimerConfirmarLote->stop();
    LayCompoeLote->hide();
    atualizando_ = true;
    EdCodBarras->clear();
    atualizando_ = false;
    if (EdCodBarras->isVisible())
        CustomSetFocus(EdCodBarras, false);
}

void TFrmExpedicao::BtBuscaLoteSerieClick()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    for (QWidget* w : LayBusca->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->deleteLater();
    TBuscaAmbiente ambiente;
    ambiente.aguarde = &FAguarde;
    TFBuscaLoteDefVenda::ShowListaLoteDefVenda(LayBusca, EdLote, FListaSeparaProdutos_->ORDEMCARGA,
                                               FListaSeparaProdutos_->NUNOTA, q(item_.CODPROD),
                                               QStringLiteral("EXPEDICAO"), ambiente);
}

void TFrmExpedicao::EdLoteValidate()
{
    if (atualizando_ || !FListaSeparaProdutos_)
        return;
    const QString tag = EdLote->property("TagString").toString();
    if (tag.isEmpty()) {
        item_.CONTROLE.clear();
        return;
    }
    const Linha linha = Linha::parse(s(tag), nullptr, false);
    item_.CONTROLE = LoteRequisitado(DMConn(), *FListaSeparaProdutos_, item_.CODPROD,
                                     linha.is_object() ? Texto(linha, "CONTROLE") : std::string());
    atualizando_ = true;
    EdLote->setText(q(item_.CONTROLE));
    atualizando_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Confirmation and recording

void TFrmExpedicao::BeforeConfirmarLote()
{
    if (Ocupada() || !FPedido_ || !LayCompoeLote->isVisible())
        return;
    Divergencia d;
    try {
        d = ValidaQuantidadeSolicitada(DMConn(), FPedido_->chave, item_);
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    if (!d.divergente) {
        ConfirmarLote(false);
        return;
    }
    Pergunta(QStringLiteral("Divergência"), q(d.texto), {QStringLiteral("Cancelar"), QStringLiteral("Armazenar")},
             {[this] {
                  LayCompoeLote->hide();
                  LayCompoeLoteCorte->hide();
                  (FVOLUMECAIXA_ ? TimerListaVolumeCaixa : TimerListaProdutos)->start();
              },
              [this] {
                  item_.corte = true;
                  RunGuarded(this, [this] { ConfirmarLote(true); });
              }},
             false);
}

void TFrmExpedicao::ConfirmarLote(bool AEnviarArmazenagem)
{
    if (Ocupada() || !FPedido_ || !FListaSeparaProdutos_)
        return;
    TimerConfirmarLote->stop();
    TDMConn* db = &DMConn();
    const ChaveConferencia pedido = FPedido_->chave;
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    const int volume = FVOLUMECAIXA_ ? FVOLUMECAIXA_->FNuPallet : 0;
    const ItemExpedicao item = item_;
    Inicia(
        [db, pedido, lista, volume, item, operador = GCodOperador](TTrabalho& t) {
            GravaItemExpedido(*db, pedido, item, volume);
            AtualizaInicioExpedicao(*db, [&t] { return t.NovoCliente(); }, lista, operador);
        },
        [this, AEnviarArmazenagem] {
            LayCompoeLote->hide();
            LayCompoeLoteCorte->hide();
            if (AEnviarArmazenagem) {
                idPalletEnvio_ = item_.IDPALLET;
                TimerEnviaArmazenagem->start();
                return;
            }
            RecarregaAposGravar();
        },
        [this, origem = item.origem] {
            if (origem == kOrigemProduto)
                FVOLUMECAIXA_.reset();
        });
}

void TFrmExpedicao::RecarregaAposGravar()
{
    if (item_.origem == kOrigemProduto)
        FVOLUMECAIXA_.reset();
    (FVOLUMECAIXA_ ? TimerListaVolumeCaixa : TimerListaProdutos)->start();
}

// ---------------------------------------------------------------------------------------------------
// Cuts

void TFrmExpedicao::AbreCorte()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    TabControlExpDisponivel->setCurrentWidget(TbiCorte);
    CustomSetFocus(EdCodBarrasCorte, false);
}

void TFrmExpedicao::TimerCodBarrasCorteTimer()
{
    if (Ocupada())
        return;
    LeCodigoBarrasCorte(EdCodBarrasCorte->text().trimmed());
}

void TFrmExpedicao::LeCodigoBarrasCorte(const QString& ACodBarras)
{
    atualizando_ = true;
    EdCodBarrasCorte->clear();
    atualizando_ = false;
    if (ACodBarras.trimmed().isEmpty() || Ocupada() || !FListaSeparaProdutos_)
        return;
    TDMConn* db = &DMConn();
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    Inicia(
        [db, lista, codigo = s(ACodBarras.trimmed()), operador = GCodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetCodBarrasCorte(*client, *db, operador, codigo, lista);
        },
        [this] {
            LayPesquisaProdutos->hide();
            CompoeLoteCorte();
        },
        [this] {
            if (!LayCompoeLoteCorte->isVisible())
                CustomSetFocus(EdCodBarrasCorte, false);
        });
}

void TFrmExpedicao::CompoeLoteCorte()
{
    for (QLineEdit* e : {EdDescrProdCorte, EdControleCorte, EdQtdeCorte, EdUnidadeCorte, EdDtVctoCorte}) {
        atualizando_ = true;
        e->clear();
        atualizando_ = false;
    }
    // A cut records goods that will not leave: it never falls under the unit-volume rule of a scan.
    item_ = CompoeItem(DMConn(), *FListaSeparaProdutos_, true, std::string(), GCodOperador,
                       "Etiqueta já está separada!");
    const ItemExpedicao& it = item_;
    atualizando_ = true;
    EdDescrProdCorte->setText(q(it.DESCRPROD));
    if (it.TIPCONTEST == "N" || it.TIPCONTEST == "S" || it.usaControle())
        EdControleCorte->setText(q(it.CONTROLE));
    EdUnidadeCorte->setText(q(it.TextoUnidade()));
    if (it.etiqueta())
        EdQtdeCorte->setText(q(Quantidade(it.QTDNEG)));
    atualizando_ = false;
    EdControleCorte->setEnabled(it.usaControle());
    ListBoxItemControleCorte->setVisible(it.usaControle());
    const bool validade = it.USALOTEDTVAL == "S";
    EdDtVctoCorte->setEnabled(validade);
    LayCompoeLoteValidadeCorte->setVisible(validade);
    EdQtdeCorte->setEnabled(!it.etiqueta());
    EdUnidadeCorte->setEnabled(!it.etiqueta());
    LayCompoeLoteCorte->show();
    LayCompoeLoteCorte->raise();
}

// ---------------------------------------------------------------------------------------------------
// Volumes

void TFrmExpedicao::NovoVolume()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (Ocupada() || !FPedido_)
        return;
    FVOLUMECAIXA_.reset();
    FVOLUMECAIXA_ = std::make_shared<TVOLUMECAIXA>(dispatch::NovoVolume(DMConn(), FPedido_->chave, FPedido_->CodParc));
    lvVolume->modelo().Limpa();
    mostraAviso(LbVolumeNaoLocalizado, true);
    TbcExpedicao->setCurrentWidget(tbVolumeCaixa);
    InterageInterface();
    CustomSetFocus(EdCodBarrasVOLUME, false);
}

void TFrmExpedicao::AbreVolume(int ACodemp, int AOrdemCarga, int ANuPallet, int ACodParc, int ASequenciaCol, int ANunota)
{
    if (Ocupada())
        return;
    FVOLUMECAIXA_ = std::make_shared<TVOLUMECAIXA>(ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ACodParc, ANuPallet);
    try {
        FVOLUMECAIXA_->GetPalletAberto(DMConn());
    } catch (const std::exception& e) {
        Contexto().ToastFalha(ExceptionText(std::current_exception()));
        return;
    }
    lvVolume->modelo().Limpa();
    TbcExpedicao->setCurrentWidget(tbVolumeCaixa);
    FVOLUMECAIXA_->CarregaPallet(DMConn());
    InterageInterface();
    CriaListaVOLUMECX();
}

void TFrmExpedicao::InterageInterface()
{
    if (!FVOLUMECAIXA_)
        return;
    const TVOLUMECAIXA& v = *FVOLUMECAIXA_;
    LbVOLUMEIdeParceiro->setText(FPedido_ ? q(FPedido_->NomeParc) : QString());
    LbVOLUMEIdePEDIDOouOC->setText(q(v.Titulo()));
    if (v.FStatus == "A" || v.FStatus == "F") {
        const bool aberto = v.FStatus == "A";
        RecVolumeStatus->setStyleSheet(QStringLiteral("#RecVolumeStatus { background: %1; border-radius: 6px; }")
                                           .arg(aberto ? QStringLiteral("#8A2BE2") : QStringLiteral("#008000")));
        LbVolumeStatus->setText(aberto ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
        BtAbrirVolume->setVisible(!aberto);
        BtFecharVolume->setVisible(aberto);
        LayCodBarrasVOLUME->setVisible(aberto);
    }
    const int aberto = v.GetPalletAberto(DMConn());
    const bool outro = aberto != 0 && aberto != v.FNuPallet;
    BtAbrirVolume->setVisible(BtAbrirVolume->isVisibleTo(RecVolumeFooter) && !outro);
    BtFecharVolume->setVisible(BtFecharVolume->isVisibleTo(RecVolumeFooter) && !outro);
}

void TFrmExpedicao::CriaListaVOLUMECX()
{
    if (Ocupada() || !FVOLUMECAIXA_)
        return;
    TbcExpedicao->setCurrentWidget(tbVolumeCaixa);
    lvVolume->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Inicia([db, linhas, volume = FVOLUMECAIXA_](TTrabalho&) { *linhas = volume->AbreConsultaItensVolume(*db); },
           [this, linhas] {
               mostraAviso(LbVolumeNaoLocalizado, linhas->empty());
               lvVolume->modelo().Preenche(std::move(*linhas));
           },
           [this] {
               if (EdCodBarrasVOLUME->isVisible())
                   CustomSetFocus(EdCodBarrasVOLUME, false);
           });
}

void TFrmExpedicao::BtAbrirVolumeClick()
{
    TDMConn* db = &DMConn();
    Inicia([db, volume = FVOLUMECAIXA_](TTrabalho&) { AbrirVolume(*db, volume.get()); },
           [this] {
               InterageInterface();
               Contexto().ToastSucesso(QStringLiteral("Volume Aberto Com sucesso!"));
           });
}

void TFrmExpedicao::BtFecharVolumeClick()
{
    TDMConn* db = &DMConn();
    Inicia([db, volume = FVOLUMECAIXA_](TTrabalho&) { FecharVolume(*db, volume.get()); }, [this] { TimerListaProdutos->start(); });
}

void TFrmExpedicao::BtMenuVolumeClick()
{
    if (Ocupada())
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(QString(), QStringLiteral("EXCLUIR VOLUME"),
                        [this](QObject*) { RunGuarded(this, [this] { DeletePalletPrepare(); }); }, 0xFF0000FF, 17);
    FMenuSheet->ShowMenu();
}

void TFrmExpedicao::DeletePalletPrepare()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    Pergunta(QStringLiteral("EXCLUSÃO DE VOLUME"), QStringLiteral("Deseja excluir o volume selecionado?"),
             {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
             {{},
              [this] {
                  RunGuarded(this, [this] {
                      TDMConn* db = &DMConn();
                      Inicia([db, volume = FVOLUMECAIXA_](TTrabalho&) { ExcluirVolume(*db, volume.get()); },
                             [this] {
                                 Contexto().ToastSucesso(QStringLiteral("Volume Excluído com sucesso!"));
                                 TimerListaProdutos->start();
                             });
                  });
              }},
             true);
}

// ---------------------------------------------------------------------------------------------------
// Conferred items of a product

void TFrmExpedicao::AbreItensSeparados(int ACodemp, int AOrdemCarga, const std::string& AControle,
                                       const std::string& ADescrProd, int ACodprod, int AIDVOLUMECX, int ASequenciaCol,
                                       int ANunota)
{
    if (Ocupada())
        return;
    FITENSSeparados = TITENSSeparados{{ACodemp, AOrdemCarga, ANunota, ASequenciaCol}, AIDVOLUMECX, ACodprod, AControle};
    LbIdeNunotaOcLocItensBipados->setText(LbIdePEDIDOouOC->text());
    QString produto = QString::number(ACodprod) + QLatin1Char(' ') + q(ADescrProd);
    if (!TrimBlanks(AControle).empty())
        produto += QStringLiteral(" - ") + q(AControle);
    LbIdePRODItensBipados->setText(produto);
    CriaListaItemBipado();
}

void TFrmExpedicao::CriaListaItemBipado()
{
    if (Ocupada() || !FITENSSeparados)
        return;
    TbcExpedicao->setCurrentWidget(TbItensSeparados);
    lvSeparaItensSeparados->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Inicia([db, linhas, sel = *FITENSSeparados](TTrabalho&) {
               *linhas = AbreConsultaITENSSeparados(*db, sel.chave, sel.IDVOLUMECX,
                                                    sel.Codprod, sel.Controle);
           },
           [this, linhas] {
               mostraAviso(LbProdutosSeparadosNaoLocalizado, linhas->empty());
               lvSeparaItensSeparados->modelo().Preenche(std::move(*linhas));
           });
}

void TFrmExpedicao::lvSeparaItensSeparadosItemClickEx(int row)
{
    if (Ocupada())
        return;
    const Linha& linha = lvSeparaItensSeparados->modelo().linha(row);
    if (!ItemExcluivel(DMConn(), Texto(linha, "IDMOBILE")))
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(q(linha.dump()), QStringLiteral("Excluir Conferência(Item)"),
                        [this](QObject*) { RunGuarded(this, [this] { BtExcluiBipagemPREPARE(); }); }, 0xFFFF0000, 17);
    FMenuSheet->ShowMenu();
}

void TFrmExpedicao::BtExcluiBipagemPREPARE()
{
    if (!FMenuSheet)
        return;
    FMenuSheet->HideMenu();
    const Linha linha = Linha::parse(s(FMenuSheet->TagString), nullptr, false);
    if (!linha.is_object())
        return;
    const std::string idmobile = Texto(linha, "IDMOBILE");
    Pergunta(QStringLiteral("EXCLUSÃO DE PRODUTO BIPADO"),
             QStringLiteral("Deseja excluir a bipagem selecionada?\n") + q(DetalheExclusao(linha)),
             {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
             {{},
              [this, idmobile] {
                  RunGuarded(this, [this, idmobile] {
                      if (Ocupada())
                          return;
                      ExcluiBipagemLOCAL(DMConn(), idmobile);
                      CriaListaItemBipado();
                  });
              }},
             true);
}

void TFrmExpedicao::BtItensSeparadosVoltarClick()
{
    if (Ocupada() || !FITENSSeparados)
        return;
    const ChaveConferencia k = FITENSSeparados->chave;
    FITENSSeparados.reset();
    CriaListaProduto(k.CODEMP, FPedido_ ? FPedido_->CodParc : 0, k.SEQUENCIACOL, k.NUNOTA, k.ORDEMCARGA);
}

// ---------------------------------------------------------------------------------------------------
// Product search by name

void TFrmExpedicao::BtPesquisaProdCodBarrasClick()
{
    if (Ocupada())
        return;
    LayPesquisaProdutos->show();
    LayPesquisaProdutos->raise();
    EdPesquisaConvenio->clear();
    LvBuscaProduto->modelo().Limpa();
    LbBuscaProdutoNaoLocalizado->hide();
    CustomSetFocus(EdPesquisaConvenio, false);
}

void TFrmExpedicao::PesquisaProdutos()
{
    if (Ocupada() || !FPedido_)
        return;
    const QString texto = EdPesquisaConvenio->text().trimmed();
    if (static_cast<std::size_t>(texto.size()) < kMinimoPesquisa) {
        Contexto().ToastFalha(QStringLiteral("Nome do produto muito curto"));
        return;
    }
    LvBuscaProduto->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    const ChaveConferencia k = FPedido_->chave;
    Inicia(
        [db, linhas, k, texto = s(texto)](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            *linhas = GetBuscaProdutos(*client, texto, k.ORDEMCARGA, k.NUNOTA);
        },
        [this, linhas] {
            mostraAviso(LbBuscaProdutoNaoLocalizado, linhas->empty());
            LvBuscaProduto->modelo().Preenche(std::move(*linhas));
        });
}

// ---------------------------------------------------------------------------------------------------
// Comparison and finalisation

QWidget* TFrmExpedicao::BuildComparativo()
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(TbcExpedicao, "TbComparativo", page);
    auto* voltar = botao(nullptr, "BtVoltarComparativo", QStringLiteral("‹"));
    LbComparativoIdePEDIDOouOC = rotuloComTexto(nullptr, "LbComparativoIdePEDIDOouOC", QString(), 15, true);
    LbComparativoIdeParceiro = rotuloComTexto(nullptr, "LbComparativoIdeParceiro", QString(), 13);
    v->addWidget(cabecalho(page, "RecCabecalhoComparativo", voltar,
                           coluna({LbComparativoIdePEDIDOouOC, LbComparativoIdeParceiro}), nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] {
        if (!Ocupada())
            TbcExpedicao->setCurrentWidget(TbProduto);
    });
    LvComparativo = new TListaExpedicao(nullptr, QStringLiteral("LvComparativo"), 70, &DesenhoComparativo);
    LvComparativo->AlturasVariaveis();
    v->addWidget(listaComAviso(page, LvComparativo, LbComparativoNaoEncontrado, "LbComparativoNaoEncontrado",
                               QStringLiteral("Não Possui Contagem desse Produto")),
                 1);
    BtFinalizarComparativo = BotaoDeRodape(botao(page, "BtFinalizarComparativo", QStringLiteral("FINALIZAR")));
    v->addWidget(BtFinalizarComparativo);
    connect(BtFinalizarComparativo, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { BtFinalizarComparativoClick(); }); });
    return page;
}

void TFrmExpedicao::Aviso(const QString& titulo, const QString& texto)
{
    Contexto().NovaMensagem().KelmShowmsg(&Principal(), titulo, texto, {mbOk}, {QStringLiteral("OK")}, {});
}

bool TFrmExpedicao::EtiquetaExigida()
{
    return ChaveAtiva(DMConn(), "BTFINALIZAR", "IMPRIME ETIQUETA");
}

EtiquetaDoPedido TFrmExpedicao::SituacaoEtiqueta()
{
    return FPedido_ ? SituacaoEtiquetaPedido(DMConn(), FPedido_->chave) : EtiquetaDoPedido{};
}

void TFrmExpedicao::AtualizaBtFinalizar()
{
    BtFinalizar->setVisible(!EtiquetaExigida() || SituacaoEtiqueta().emDia());
}

void TFrmExpedicao::FinalizarConferenciaPrepare()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    if (!PossuiItensConferidos(DMConn(), *FListaSeparaProdutos_))
        throw AppError("Nenhuma conferencia realizada");
    Pergunta(QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
             {QStringLiteral("Não"), QStringLiteral("Sim")},
             {nullptr, [this] { RunGuarded(this, [this] { FinalizarConferencia(true); }); }}, true);
}

void TFrmExpedicao::FinalizarConferencia(bool AConfirmado)
{
    if (Ocupada() || !FPedido_)
        return;
    TDMConn& db = DMConn();
    const ChaveConferencia& k = FPedido_->chave;
    if (TVOLUMECAIXA::GetPalletAberto(db, k.CODEMP, k.SEQUENCIACOL, k.NUNOTA, k.ORDEMCARGA) != 0) {
        FVOLUMECAIXA_.reset();
        Aviso(QStringLiteral(" VALIDAÇÃO "), q(kPossuiVolumeAberto));
        return;
    }
    // A label that does not cover every item (one conferred after it) is asked for again: the items
    // without its id would leave unlabelled and the printed volume count would be wrong.
    const EtiquetaDoPedido etiqueta = SituacaoEtiqueta();
    if (etiqueta.itemSemEtiqueta && (etiqueta.confirmada || EtiquetaExigida())) {
        AtualizaBtFinalizar();
        Aviso(QStringLiteral(" VALIDAÇÃO "), QStringLiteral("Há itens conferidos depois da etiqueta do pedido. "
                                                            "Gere e confirme a ETIQUETA DO PEDIDO novamente."));
        return;
    }
    if (ChaveAtiva(db, "BTFINALIZAR", "VALIDA COMPARATIVO") && PossuiDiferencas(db, k)) {
        if (AConfirmado) {
            ComparativoConferencia(k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL);
            return;
        }
        Pergunta(QStringLiteral(" VALIDAÇÃO "), QStringLiteral("Deseja Cortar os Produtos não bipados?"),
                 {QStringLiteral("CANCELAR"), QStringLiteral("OK")},
                 {nullptr, [this] { RunGuarded(this, [this] { EnviaConferencia(true, false, {}); }); }}, false);
        return;
    }
    EnviaConferencia(true, false, {});
}

void TFrmExpedicao::ComparativoConferencia(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol)
{
    if (Ocupada())
        return;
    TbcExpedicao->setCurrentWidget(TbComparativo);
    BtFinalizarComparativo->hide();
    LvComparativo->modelo().Limpa();
    auto resultado = std::make_shared<Comparativo>();
    TDMConn* db = &DMConn();
    const ChaveConferencia chave{ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    Inicia([db, resultado, chave](TTrabalho&) { *resultado = dispatch::ComparativoConferencia(*db, chave); },
           [this, resultado, chave] {
               LbComparativoIdePEDIDOouOC->setText(q(TituloComparativo(chave.ORDEMCARGA, chave.NUNOTA)));
               LbComparativoIdeParceiro->clear();
               LbComparativoIdeParceiro->hide();
               std::vector<Linha> linhas;
               if (!resultado->solicitados.empty()) {
                   linhas.push_back({{"SOLICITADOS", "SIM"}});
                   linhas.insert(linhas.end(), resultado->solicitados.begin(), resultado->solicitados.end());
               }
               if (!resultado->naoSolicitados.empty()) {
                   linhas.push_back({{"NAOSOLICITADOS", "NÃO"}});
                   linhas.insert(linhas.end(), resultado->naoSolicitados.begin(), resultado->naoSolicitados.end());
               }
               LvComparativo->modelo().Preenche(std::move(linhas));
           },
           [this] {
               mostraAviso(LbComparativoNaoEncontrado, LvComparativo->modelo().rowCount() == 0);
               const bool etiqueta = !EtiquetaExigida() || SituacaoEtiqueta().emDia();
               BtFinalizarComparativo->setVisible(
                   ChaveAtiva(DMConn(), "BTFINALIZARCOMPARATIVO", "CORTA PRODUTOS NÃO SOLICITADO") && etiqueta);
           });
}

void TFrmExpedicao::BtFinalizarComparativoClick()
{
    if (Ocupada() || !FListaSeparaProdutos_ || !FPedido_)
        return;
    TDMConn& db = DMConn();
    if (!PossuiItensConferidos(db, *FListaSeparaProdutos_)) {
        Aviso(QStringLiteral("ATENÇÃO"), QStringLiteral("Conferência não realizada"));
        return;
    }
    const Balanceamento b = VerificaBalanceamento(db, FPedido_->chave);
    if (!b.balanceado) {
        Aviso(QStringLiteral("BALANCEAMENTO INCORRETO"), q(b.texto));
        return;
    }
    Pergunta(QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
             {QStringLiteral("Não"), QStringLiteral("Sim")},
             {nullptr, [this] { RunGuarded(this, [this] { FinalizarConferencia(false); }); }}, true);
}

void TFrmExpedicao::EnviaConferencia(bool AFinaliza, bool ACompoeLote, const std::string& AIDPallet)
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    TDMConn* db = &DMConn();
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    Inicia(
        [db, lista, AFinaliza, AIDPallet, operador = GCodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            SetServerExpedicao(*client, *db, lista, AIDPallet, operador);
            if (AFinaliza)
                SetServerFinalizaExpedicao(*client, *db, lista, operador);
        },
        [this, ACompoeLote, AFinaliza] {
            // A finish the server accepted ends visibly.
            if (AFinaliza)
                ConfirmaFinalizacao(QStringLiteral("Conferência finalizada"));
            if (ACompoeLote)
                (FVOLUMECAIXA_ ? TimerListaVolumeCaixa : TimerListaProdutos)->start();
            else
                TimerVoltarProduto->start();
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

// ---------------------------------------------------------------------------------------------------
// Labels

void TFrmExpedicao::MostraEtiquetas(bool confirmar)
{
    FrmEtiquetas_->MostraConfirmar(confirmar);
    FrmEtiquetas_->Mostrar();
}

void TFrmExpedicao::GerarAbrirEtiquetaPedido()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    FrmEtiquetas_->LimpaLista();
    Inicia([](TTrabalho&) { QThread::msleep(20); },
           [this] {
               const std::vector<Linha> dados = GetDadosEtiquetaPedido(DMConn(), *FListaSeparaProdutos_);
               TFEtiquetaExpede1 etiqueta;
               FrmEtiquetas_->LimpaLista();
               etiqueta.LimpaItens();
               std::string id;
               etiqueta.GeraImgEtqPEDIDO(id, dados.front(), 0, 0);
               const Linha tag = {{"IDETQ", id}};
               FrmEtiquetas_->GerarEtiquetaVC(q(tag.dump()), etiqueta.RecFundo(3));
               FrmEtiquetas_->EventConfirmarEtiquetas = [this](QObject*) { ConfirmarEtiquetas(); };
               MostraEtiquetas(true);
           });
}

void TFrmExpedicao::ConfirmarEtiquetas()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    std::vector<Linha> etiquetas;
    for (const QString& tag : FrmEtiquetas_->TagStrings())
        etiquetas.push_back(Linha::parse(tag.toStdString()));
    ConfirmaEtiquetas(DMConn(), *FListaSeparaProdutos_, etiquetas);
    Contexto().ToastSucesso(QStringLiteral("Etiquetas confirmadas"));
    TPDFPrint pdf("Expedicao", DMConn().file().parent_path());
    pdf.Abrir(1500, 500);
    bool primeira = true;
    for (const QImage& imagem : FrmEtiquetas_->Imagens()) {
        if (!primeira)
            pdf.NovaPagina();
        primeira = false;
        pdf.ImpImage(imagem, 0, 0);
    }
    pdf.Fechar();
    AbreArquivoEtiquetas(pdf);
}

void TFrmExpedicao::AbreArquivoEtiquetas(TPDFPrint& pdf)
{
    // Each kind of label has one file, rewritten every time; without a viewer the operator learns where it is.
    if (!pdf.VisualizarPDF())
        Aviso(QStringLiteral("ETIQUETAS"),
              QStringLiteral("Não foi possível abrir o visualizador de PDF. As etiquetas foram gravadas em:\n%1")
                  .arg(QString::fromStdString(pdf.Arquivo().string())));
}

void TFrmExpedicao::GerarAbrirEtiquetaVolume()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    Inicia([](TTrabalho&) { QThread::msleep(20); },
           [this] {
               const std::vector<Linha> dados = GetDadosEtiquetaVolume(DMConn(), *FListaSeparaProdutos_);
               TPDFPrint pdf("pedido", DMConn().file().parent_path());
               pdf.Abrir(1500, 500);
               TFEtiquetaExpede1 etiqueta;
               FrmEtiquetas_->LimpaLista();
               FrmEtiquetas_->EventConfirmarEtiquetas = nullptr;
               for (std::size_t i = 0; i < dados.size(); ++i) {
                   if (i > 0)
                       pdf.NovaPagina();
                   etiqueta.LimpaItens();
                   std::string id;
                   etiqueta.GeraImgEtqVOLUME(id, dados[i], 0, 0);
                   const QImage imagem = etiqueta.RecFundo(3);
                   pdf.ImpImage(imagem, 0, 0);
                   FrmEtiquetas_->GerarEtiquetaVC(q(Linha{{"IDETQ", id}}.dump()), imagem);
               }
               MostraEtiquetas(false);
               pdf.Fechar();
               AbreArquivoEtiquetas(pdf);
           });
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasExpedicao()
{
    TMenuScreens::Register(MenuEntry::Expedicao, [](TFPrincipal& principal) {
        if (!gFrmExpedicao)
            gFrmExpedicao = new TFrmExpedicao(principal);
        gFrmExpedicao->LimpaCampos();
        gFrmExpedicao->Abrir();
        gFrmExpedicao->CriaListaEXPEDEDisponivel(0);
    });
}
