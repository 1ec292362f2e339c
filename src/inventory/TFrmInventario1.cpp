#include "inventory/TFrmInventario1.h"

#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <tuple>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "core/session/LoginValues.h"
#include "platform/AppError.h"
#include "shell/MenuScreens.h"
#include "shell/TFPrincipal.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "inventory/InventarioEnvio.h"
#include "inventory/InventarioListas.h"
#include "inventory/InventarioProdutos.h"

using namespace inventario;

namespace {

QPointer<TFrmInventario1> gFrmInventario1;

const QString kAguarde = QStringLiteral("Aguarde...");

QString q(const std::string& t)
{
    return QString::fromStdString(t);
}

std::string s(const QString& t)
{
    return t.toStdString();
}

const char* const kStyle = R"(
#FrmInventario1 { background: #3C3C3C; }
#FrmInventario1 QFrame[header="true"] { background: #14483B; border-radius: 10px; }
#FrmInventario1 QFrame[header="true"] QLabel { color: white; background: transparent; }
#FrmInventario1 QFrame[header="true"] QPushButton { background: transparent; border: none; color: white;
              font-size: 26px; font-weight: bold; padding: 0; }
#FrmInventario1 QPushButton#SpeedButton2, #FrmInventario1 QPushButton#BtOrdenar { font-size: 11px; }
#FrmInventario1 QFrame[header="true"] QPushButton:pressed { background: #0E3029; }
#FrmInventario1 QFrame#RecCodBarras, #FrmInventario1 QFrame#RecPesquisa { background: white; border-radius: 10px; }
#FrmInventario1 QFrame#RecCodBarras QLineEdit, #FrmInventario1 QFrame#RecPesquisa QLineEdit { border: none;
              background: transparent; font-size: 16px; }
#FrmInventario1 QPushButton[acao="true"] { background: #14483B; color: white; border-radius: 8px; font-size: 13px;
              font-weight: bold; padding: 0 8px; }
#FrmInventario1 QPushButton[filtro="true"] { background: white; border-radius: 8px; }
#FrmInventario1 QPushButton[filtro="true"][ativo="true"] { background: #66CDAA; }
#FrmInventario1 QPushButton[filtro="true"] QLabel { color: #14483B; font-size: 14px; font-weight: bold; background: transparent; }
#FrmInventario1 QPushButton#BtMenu { background: #4682B4; color: white; border-radius: 28px; font-size: 14px;
              font-weight: bold; }
#FrmInventario1 QPushButton#BtConfirmarLote { background: #14483B; color: white; border-radius: 10px; font-size: 18px;
              font-weight: bold; }
#FrmInventario1 QWidget#PainelCompoeLote { background: white; }
#FrmInventario1 QWidget#PainelCompoeLote QLabel { color: #14483B; font-size: 13px; }
#FrmInventario1 QWidget#PainelCompoeLote QLineEdit, #FrmInventario1 QWidget#PainelCompoeLote QDateEdit {
              border: 1px solid #B0B8C4; border-radius: 6px; padding: 4px; font-size: 16px; min-height: 30px; }
#FrmInventario1 QWidget#PainelCompoeLote QLineEdit:disabled, #FrmInventario1 QWidget#PainelCompoeLote QDateEdit:disabled {
              background: #EEF0F3; color: #555; }
#FrmInventario1 QLabel#QtdTotal { font-size: 16px; font-weight: bold; }
#FrmInventario1 QLabel[naolocalizado="true"] { color: #708090; font-size: 13px; background: transparent; }
#FrmInventario1 QWidget#LayProdFiltrarLocalizacao { background: rgba(0,0,0,110); }
#FrmInventario1 QWidget#LayBusca { background: #3C3C3C; }
)";

using telaui::listaComAviso;
using telaui::mostraAviso;
using telaui::named;
using telaui::rotuloComTexto;

// The screen's buttons keep the default cursor.
QPushButton* botao(QWidget* parent, const char* name, const QString& text)
{
    return telaui::botao(parent, name, text, telaui::Cursor::Padrao);
}

// The screen's header bands are a little lower than the default and keep the style's spacing.
QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QWidget* textos, QPushButton* direita)
{
    return telaui::cabecalho(parent, name, voltar, textos, direita, telaui::Banda{60, -1});
}

void filtroAtivo(QPushButton* b, bool ativo)
{
    b->setProperty("ativo", ativo);
    b->style()->unpolish(b);
    b->style()->polish(b);
}

}  // namespace

TFrmInventario1::TFrmInventario1(TFPrincipal& principal)
    : TTelaOperacao(principal, Vida::Libera, QStringLiteral("FrmInventario1"), FalhaWorker::MensagemSimples)
{
    setWindowTitle(QStringLiteral("INVENTÁRIO"));
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    tbcInventario = named(new QStackedWidget(this), "tbcInventario");
    v->addWidget(tbcInventario);
    TbContagensDisponiveis = BuildContagens();
    tbProdutos = BuildProdutos();

    LayBusca = named(new QWidget(this), "LayBusca");
    LayBusca->setAttribute(Qt::WA_StyledBackground);
    LayBusca->hide();

    auto timer = [this](const char* name, std::function<void()> fn) {
        auto* t = named(new QTimer(this), name);
        t->setSingleShot(true);
        t->setInterval(450);
        connect(t, &QTimer::timeout, this, [this, fn] { RunGuarded(this, fn); });
        return t;
    };
    TimerCodBarras = timer("TimerCodBarras", [this] {
        TimerCodBarras->stop();
        ProcessaCodigoBarras(s(EdCodBarras->text().trimmed()));
    });
    TimerEnviaCTG = timer("TimerEnviaCTG", [this] {
        TimerEnviaCTG->stop();
        if (FCTE)
            SelecionaContagem(*FCTE);
    });
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
}

TFrmInventario1::~TFrmInventario1()
{
    if (gFrmInventario1 == this)
        gFrmInventario1 = nullptr;
}

TFrmInventario1* TFrmInventario1::Atual()
{
    return gFrmInventario1;
}

// ---------------------------------------------------------------------------------------------------
// Pages

QWidget* TFrmInventario1::BuildContagens()
{
    auto* page = named(new QWidget, "TbContagensDisponiveis");
    tbcInventario->addWidget(page);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    auto* voltar = botao(nullptr, "BtContagensDisponiveisVoltar", QStringLiteral("‹"));
    auto* atualizar = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloInventario", QStringLiteral("INVENTÁRIO"), 20, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(cabecalho(page, "RecCabecalhoContagens", voltar, titulo, atualizar));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Fechar(); }); });
    connect(atualizar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { CriaListaCTEDisponivel(); }); });
    lvCTEDisponivel = new TListaInventario(nullptr, QStringLiteral("lvCTEDisponivel"), TipoLinha::Contagem);
    v->addWidget(listaComAviso(page, lvCTEDisponivel, LbCTEDisponivelNaoLocalizado, "LbCTEDisponivelNaoLocalizado",
                               QStringLiteral("Nenhuma contagem disponível")),
                 1);
    connect(lvCTEDisponivel, &TListaInventario::tocado, this, [this](int row) {
        RunGuarded(this, [this, row] {
            if (!Worker().running())
                SelecionaContagem(ContagemDaLinha(lvCTEDisponivel->modelo().linha(row)));
        });
    });
    return page;
}

QWidget* TFrmInventario1::BuildProdutos()
{
    auto* page = named(new QWidget, "tbProdutos");
    tbcInventario->addWidget(page);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    camadas_ = named(new QStackedWidget(page), "CamadasProdutos");
    v->addWidget(camadas_);
    LayProdutosGERAL = BuildProdutosGeral();
    LayBipagens = BuildBipagens();
    LayCompoeLote = BuildCompoeLote();
    BuildFiltroLocalizacao(page);
    return page;
}

QWidget* TFrmInventario1::BuildProdutosGeral()
{
    auto* lay = named(new QWidget, "LayProdutosGERAL");
    camadas_->addWidget(lay);
    auto* v = new QVBoxLayout(lay);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    TabControlHeaderProdutos = named(new QStackedWidget(lay), "TabControlHeaderProdutos");
    // Scan header.
    TabItemCodBarras = named(new QWidget, "TabItemCodBarras");
    {
        auto* hv = new QVBoxLayout(TabItemCodBarras);
        hv->setContentsMargins(0, 0, 0, 0);
        auto* voltar = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
        auto* pesquisa = botao(nullptr, "SpeedButton2", QStringLiteral("BUSCAR"));
        LbIDECte = rotuloComTexto(nullptr, "LbIDECte", {}, 14, true);
        LbIDECte->setAlignment(Qt::AlignCenter);
        hv->addWidget(cabecalho(TabItemCodBarras, "RecCabecalhoProdutos", voltar, LbIDECte, pesquisa));
        auto* rec = named(new QFrame(TabItemCodBarras), "RecCodBarras");
        rec->setFixedHeight(46);
        auto* row = new QHBoxLayout(rec);
        row->setContentsMargins(5, 4, 5, 4);
        auto* btTeclado = botao(rec, "BtTecladoCodBarras", QStringLiteral("⌨"));
        btTeclado->setProperty("acao", true);
        btTeclado->setFixedSize(40, 36);
        row->addWidget(btTeclado);
        EdCodBarras = named(new QLineEdit(rec), "EdCodBarras");
        EdCodBarras->setPlaceholderText(QStringLiteral(" Código de barras"));
        row->addWidget(EdCodBarras, 1);
        auto* enviar = botao(rec, "BtEnviarCodBarras", QStringLiteral("OK"));
        enviar->setProperty("acao", true);
        enviar->setFixedSize(56, 36);
        row->addWidget(enviar);
        hv->addWidget(rec);
        connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtVoltarProdutosClick(); }); });
        connect(pesquisa, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { AbrePesquisa(); }); });
        connect(btTeclado, &QPushButton::clicked, this, [this] {
            AbrirTeclado(teclado, HostTeclado(), EdCodBarras, ttInteger, QStringLiteral("Código de barras"), 0);
        });
        connect(enviar, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                FecharTeclado(teclado);
                ProcessaCodigoBarras(s(EdCodBarras->text().trimmed()));
            });
        });
        connect(EdCodBarras, &QLineEdit::returnPressed, this, [this] {
            FecharTeclado(teclado);
            if (!EdCodBarras->text().trimmed().isEmpty())
                TimerCodBarras->start();
        });
    }
    TabControlHeaderProdutos->addWidget(TabItemCodBarras);
    RegistraLeitura(TabItemCodBarras, EdCodBarras);
    // The scanner's focus key brings the focus back to the barcode field on the products layer.
    FocoNaTeclaDoLeitor(EdCodBarras, [this] {
        return tbcInventario->currentWidget() == tbProdutos && LayProdutosGERAL->isEnabled() &&
               camadas_->currentWidget() != LayCompoeLote;
    });
    // Search header.
    TabItemPesquisaCodBarras = named(new QWidget, "TabItemPesquisaCodBarras");
    {
        auto* hv = new QVBoxLayout(TabItemPesquisaCodBarras);
        hv->setContentsMargins(0, 0, 0, 0);
        auto* voltar = botao(nullptr, "BtPesquisarVoltar", QStringLiteral("‹"));
        auto* ordenar = botao(nullptr, "BtOrdenar", QStringLiteral("ORDEM"));
        auto* titulo = rotuloComTexto(nullptr, "LbTituloPesquisa", QStringLiteral("PESQUISA DE PRODUTOS"), 16, true);
        titulo->setAlignment(Qt::AlignCenter);
        hv->addWidget(cabecalho(TabItemPesquisaCodBarras, "RecCabecalhoPesquisa", voltar, titulo, ordenar));
        auto* rec = named(new QFrame(TabItemPesquisaCodBarras), "RecPesquisa");
        rec->setFixedHeight(46);
        auto* row = new QHBoxLayout(rec);
        row->setContentsMargins(8, 4, 5, 4);
        EdPesquisaProdutos = named(new QLineEdit(rec), "EdPesquisaProdutos");
        EdPesquisaProdutos->setPlaceholderText(QStringLiteral("Pesquisar"));
        row->addWidget(EdPesquisaProdutos, 1);
        auto* limpar = botao(rec, "ClearEdPesquisaProdutos", QStringLiteral("✕"));
        limpar->setProperty("acao", true);
        limpar->setFixedSize(40, 36);
        row->addWidget(limpar);
        hv->addWidget(rec);
        connect(voltar, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                if (Worker().running())
                    return;
                FechaPesquisa();
                GravaPreferencia(DMConn(), GCodOperador, kObjOrderBy, "SEQBIPAGENS");
                CriaListaCteIteSint({});
            });
        });
        connect(ordenar, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                NovoMenuSheet();
                const std::pair<const char*, const char*> itens[] = {{"Código do Produto", "CODPROD"},
                                                                     {"Descrição do Produto", "DESCRPROD"},
                                                                     {"Sequência Coletagem", "SEQBIPAGENS"},
                                                                     {"Localização", "LOCALIZACAO"}};
                for (const auto& [texto, ordem] : itens)
                    FMenuSheet->AddItem(QString(), QString::fromUtf8(texto),
                                        [this, o = ordem](QObject*) { RunGuarded(this, [this, o] { OrdenaLista(o); }); },
                                        0xFF4682B4, 17);
                FMenuSheet->ShowMenu();
            });
        });
        connect(limpar, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                if (!EdPesquisaProdutos->text().trimmed().isEmpty()) {
                    EdPesquisaProdutos->clear();
                    CustomSetFocus(EdPesquisaProdutos, true);
                } else {
                    CriaListaCteIteSint({});
                }
            });
        });
        connect(EdPesquisaProdutos, &QLineEdit::returnPressed, this, [this] {
            RunGuarded(this, [this] {
                FecharTeclado(teclado);
                const std::string t = s(EdPesquisaProdutos->text().trimmed());
                if (!t.empty())
                    CriaListaCteIteSint(t);
            });
        });
    }
    TabControlHeaderProdutos->addWidget(TabItemPesquisaCodBarras);
    TabControlHeaderProdutos->setFixedHeight(118);
    v->addWidget(TabControlHeaderProdutos);

    // Filters.
    auto* filtros = new QWidget(lay);
    auto* fr = new QHBoxLayout(filtros);
    fr->setContentsMargins(0, 0, 0, 0);
    auto filtro = [&](const char* name, const char* labelName, QLabel*& label, const QString& titulo) {
        auto* b = botao(filtros, name, QString());
        b->setProperty("filtro", true);
        b->setFixedHeight(40);
        auto* bl = new QHBoxLayout(b);
        bl->setContentsMargins(8, 0, 8, 0);
        auto* t = new QLabel(titulo, b);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        bl->addWidget(t);
        label = named(new QLabel(b), labelName);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bl->addWidget(label, 1);
        fr->addWidget(b, 1);
        return b;
    };
    BtFiltrarLOCALIZACAO = filtro("BtFiltrarLOCALIZACAO", "LbFiltrarBtFiltrarLOCALIZACAO", LbFiltrarBtFiltrarLOCALIZACAO,
                                  QStringLiteral("Local:"));
    BtFiltrarRECONTAR = filtro("BtFiltrarRECONTAR", "LbFiltrarBtFiltrarRECONTAR", LbFiltrarBtFiltrarRECONTAR,
                               QStringLiteral("Recontar:"));
    v->addWidget(filtros);
    connect(BtFiltrarLOCALIZACAO, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { AbreFiltroLocalizacao(); }); });
    connect(BtFiltrarRECONTAR, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            NovoMenuSheet();
            FMenuSheet->AddItem(QString(), QStringLiteral("Recontar Todos"),
                                [this](QObject*) { RunGuarded(this, [this] { FiltraRecontar("TODOS"); }); }, 0xFF4682B4, 17);
            FMenuSheet->AddItem(QString(), QStringLiteral("Recontar Picking"),
                                [this](QObject*) { RunGuarded(this, [this] { FiltraRecontar("PICKING"); }); }, 0xFF008080, 17);
            FMenuSheet->ShowMenu();
        });
    });

    lvCTEIteSint = new TListaInventario(nullptr, QStringLiteral("lvCTEIteSint"), TipoLinha::Produto);
    v->addWidget(listaComAviso(lay, lvCTEIteSint, LbCteIteSintNaoLocalizado, "LbCteIteSintNaoLocalizado",
                               QStringLiteral("Nenhuma Produto Contado")),
                 1);
    connect(lvCTEIteSint, &TListaInventario::tocado, this, [this](int row) {
        RunGuarded(this, [this, row] {
            if (Worker().running())
                return;
            const Linha& l = lvCTEIteSint->modelo().linha(row);
            AbreBipagensProduto(InteiroDe(l, "CODPROD"), TextoDe(l, "DESCRPROD"), TextoDe(l, "CONTROLE"));
        });
    });

    layout_menu = named(new QWidget(lay), "layout_menu");
    auto* mr = new QHBoxLayout(layout_menu);
    mr->setContentsMargins(0, 0, 4, 0);
    mr->addStretch(1);
    auto* menu = botao(layout_menu, "BtMenu", QStringLiteral("MENU"));
    menu->setFixedSize(120, 56);
    mr->addWidget(menu);
    v->addWidget(layout_menu);
    connect(menu, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtMenuClick(); }); });
    return lay;
}

void TFrmInventario1::BuildFiltroLocalizacao(QWidget* parent)
{
    // The dark layer over the products page is the panel's background; the panel rests at its bottom and
    // slides in and out by its bottom margin.
    LayProdFiltrarLocalizacao = named(new QWidget(parent), "LayProdFiltrarLocalizacao");
    LayProdFiltrarLocalizacao->setAttribute(Qt::WA_StyledBackground);
    LayProdFiltrarLocalizacao->installEventFilter(this);
    RecProdFiltrarLocalizacao = named(new QFrame(LayProdFiltrarLocalizacao), "RecProdFiltrarLocalizacao");
    RecProdFiltrarLocalizacao->setStyleSheet(
        QStringLiteral("#RecProdFiltrarLocalizacao { background: white; border-radius: 12px; }"));
    auto* rv = new QVBoxLayout(RecProdFiltrarLocalizacao);
    auto* titulo = rotuloComTexto(RecProdFiltrarLocalizacao, "LbFiltrarLocalizacao",
                                  QStringLiteral("Filtrar por localização"), 16, true);
    titulo->setStyleSheet(QStringLiteral("color: #14483B;"));
    rv->addWidget(titulo);
    LvProdFiltrarLocalizacao = new TListaInventario(RecProdFiltrarLocalizacao, QStringLiteral("LvProdFiltrarLocalizacao"),
                                                    TipoLinha::Localizacao);
    LvProdFiltrarLocalizacao->setFixedHeight(300);
    rv->addWidget(LvProdFiltrarLocalizacao);
    LayProdFiltrarLocalizacao->hide();
    connect(LvProdFiltrarLocalizacao, &TListaInventario::tocado, this,
            [this](int row) { RunGuarded(this, [this, row] { EscolheLocalizacao(row); }); });

    AnimeRecFiltrarLocalizacao = named(new QVariantAnimation(this), "AnimeRecFiltrarLocalizacao");
    AnimeRecFiltrarLocalizacao->setDuration(200);
    AnimeRecFiltrarLocalizacao->setEasingCurve(QEasingCurve::InOutElastic);
    connect(AnimeRecFiltrarLocalizacao, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        margemFiltro_ = v.toInt();
        PosicionaFiltroLocalizacao();
    });
    connect(AnimeRecFiltrarLocalizacao, &QAbstractAnimation::finished, this, [this] {
        if (tagFiltro_ == 1)
            fundoFechaFiltro_ = true;
        else
            FechaFiltroLocalizacaoJa();
    });
}

void TFrmInventario1::PosicionaFiltroLocalizacao()
{
    const QRect fundo = LayProdFiltrarLocalizacao->rect();
    const int altura = RecProdFiltrarLocalizacao->sizeHint().height();
    RecProdFiltrarLocalizacao->setGeometry(10, fundo.height() - 10 - margemFiltro_ - altura, fundo.width() - 20, altura);
}

QWidget* TFrmInventario1::BuildBipagens()
{
    auto* lay = named(new QWidget, "LayBipagens");
    camadas_->addWidget(lay);
    auto* v = new QVBoxLayout(lay);
    v->setContentsMargins(6, 6, 6, 6);
    auto* voltar = botao(nullptr, "BtVoltarBipagens", QStringLiteral("‹"));
    auto* textos = new QWidget;
    auto* tv = new QVBoxLayout(textos);
    tv->setContentsMargins(0, 0, 0, 0);
    LbIDECteCab = rotuloComTexto(textos, "LbIDECteCab", {}, 13);
    LbIDECteIte = rotuloComTexto(textos, "LbIDECteIte", {}, 15, true);
    for (QLabel* l : {LbIDECteCab, LbIDECteIte}) {
        l->setAlignment(Qt::AlignCenter);
        tv->addWidget(l);
    }
    v->addWidget(cabecalho(lay, "RecCabecalhoBipagens", voltar, textos, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtVoltarBipagensClick(); }); });
    lvCteIteAnalitic = new TListaInventario(nullptr, QStringLiteral("lvCteIteAnalitic"), TipoLinha::Bipagem);
    v->addWidget(listaComAviso(lay, lvCteIteAnalitic, LbCteIteAnaliticNaoLocalizado, "LbCteIteAnaliticNaoLocalizado",
                               QStringLiteral("Não Possui Contagem desse Produto")),
                 1);
    connect(lvCteIteAnalitic, &TListaInventario::tocado, this,
            [this](int row) { RunGuarded(this, [this, row] { lvCteIteAnaliticItemClick(row); }); });
    return lay;
}

QWidget* TFrmInventario1::BuildCompoeLote()
{
    auto* lay = named(new QWidget, "LayCompoeLote");
    camadas_->addWidget(lay);
    auto* v = new QVBoxLayout(lay);
    v->setContentsMargins(6, 6, 6, 6);
    auto* voltar = botao(nullptr, "BtCompoeLoteVoltar", QStringLiteral("‹"));
    auto* textos = new QWidget;
    auto* tv = new QVBoxLayout(textos);
    tv->setContentsMargins(0, 0, 0, 0);
    auto* titulo = rotuloComTexto(textos, "LbInformacoes", QStringLiteral("INFORMAÇÕES"), 16, true);
    LbIdPalletCodBarra = rotuloComTexto(textos, "LbIdPalletCodBarra", {}, 14);
    for (QLabel* l : {titulo, LbIdPalletCodBarra}) {
        l->setAlignment(Qt::AlignCenter);
        tv->addWidget(l);
    }
    v->addWidget(cabecalho(lay, "RecCabecalhoCompoeLote", voltar, textos, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { FechaComposicaoLote(); }); });

    auto* area = named(new QScrollArea(lay), "ListBoxCompoeLote");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* painel = named(new QWidget, "PainelCompoeLote");
    painel->setAttribute(Qt::WA_StyledBackground);
    auto* pv = new QVBoxLayout(painel);
    pv->setContentsMargins(10, 10, 10, 10);
    pv->setSpacing(6);
    auto linha = [&](const char* name) {
        auto* w = named(new QWidget(painel), name);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        pv->addWidget(w);
        return l;
    };
    auto edit = [&](QWidget* parent, const char* name, const QString& prompt) {
        auto* e = named(new QLineEdit(parent), name);
        e->setPlaceholderText(prompt);
        return e;
    };
    {
        auto* l = linha("ListBoxItemProduto1");
        l->addWidget(new QLabel(QStringLiteral("Produto"), painel));
        EdDescrProd = edit(painel, "EdDescrProd", QStringLiteral("Descrição do produto"));
        EdDescrProd->setReadOnly(true);
        l->addWidget(EdDescrProd);
    }
    {
        auto* l = linha("ListBoxItemControle");
        ListBoxItemControle = l->parentWidget();
        l->addWidget(new QLabel(QStringLiteral("Controle"), painel));
        EdControle = edit(painel, "EdControle", QStringLiteral("Controle"));
        EdControle->setReadOnly(true);
        l->addWidget(EdControle);
    }
    {
        auto* l = linha("ListBoxItemLote");
        ListBoxItemLote = l->parentWidget();
        l->addWidget(new QLabel(QStringLiteral("Lote"), painel));
        auto* row = new QHBoxLayout;
        EdLote = edit(painel, "EdLote", QStringLiteral("Informe o lote"));
        EdLote->setReadOnly(true);
        row->addWidget(EdLote, 1);
        BtBuscaLoteSerie = botao(painel, "BtBuscaLoteSerie", QStringLiteral("LOTE"));
        BtBuscaLoteSerie->setProperty("acao", true);
        BtBuscaLoteSerie->setFixedHeight(36);
        row->addWidget(BtBuscaLoteSerie);
        l->addLayout(row);
    }
    {
        auto* l = linha("ListBoxItemQtde");
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(QStringLiteral("Qtde."), painel), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Unidade"), painel), 0, 1);
        EdQtde = edit(painel, "EdQtde", QString());
        CampoDeQuantidade(EdQtde);
        EdUnidade = edit(painel, "EdUnidade", QString());
        EdUnidade->setReadOnly(true);
        grid->addWidget(EdQtde, 1, 0);
        grid->addWidget(EdUnidade, 1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 2);
        l->addLayout(grid);
    }
    {
        auto* l = linha("ListBoxItem5");
        auto* row = new QHBoxLayout;
        LayCompoeLoteValidade = named(new QWidget(painel), "LayCompoeLoteValidade");
        auto* vl = new QVBoxLayout(LayCompoeLoteValidade);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->addWidget(new QLabel(QStringLiteral("Validade"), LayCompoeLoteValidade));
        EdDtVcto = named(new toolkit::TCampoData(LayCompoeLoteValidade), "EdDtVcto");
        TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
        EdDtVcto->setMinimumDate(QDate(2000, 1, 1));
        EdDtVcto->setSpecialValueText(QStringLiteral(" "));
        EdDtVcto->setButtonSymbols(QAbstractSpinBox::NoButtons);
        vl->addWidget(EdDtVcto);
        row->addWidget(LayCompoeLoteValidade, 1);
        QtdTotal = named(new QLabel(painel), "QtdTotal");
        QtdTotal->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        row->addWidget(QtdTotal, 1);
        l->addLayout(row);
    }
    {
        auto* l = linha("ListBoxItemEnderecamento");
        ListBoxItemEnderecamento = l->parentWidget();
        EdEnderecamento = edit(painel, "EdEnderecamento", QStringLiteral("INFORME O ENDEREÇO DA MERCADORIA"));
        // Addresses hold letters ("A01-R05-N01").
        TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
        EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);
        l->addWidget(EdEnderecamento);
    }
    {
        auto* l = linha("ListBoxItemIDPALLET");
        ListBoxItemIDPALLET = l->parentWidget();
        LbIdPallet = named(new QLabel(painel), "LbIdPallet");
        l->addWidget(LbIdPallet);
        // The load and the pallet of the label, each under its caption.
        auto* grid = new QGridLayout;
        EdOrdemCarga = edit(painel, "EdOrdemCarga", QStringLiteral("Carga"));
        EdPallet = edit(painel, "EdPallet", QStringLiteral("Pallet"));
        int coluna = 0;
        for (auto [campo, nome, legenda] : {std::tuple{EdOrdemCarga, "LbOrdemCarga", "Carga"},
                                            std::tuple{EdPallet, "LbPallet", "Pallet"}}) {
            auto* rotulo = named(new QLabel(QString::fromUtf8(legenda), painel), nome);
            rotulo->setBuddy(campo);
            campo->setEnabled(false);
            grid->addWidget(rotulo, 0, coluna);
            grid->addWidget(campo, 1, coluna);
            grid->setColumnStretch(coluna++, 1);
        }
        l->addLayout(grid);
    }
    {
        auto* l = linha("ListBoxItem2");
        BtConfirmarLote = botao(painel, "BtConfirmarLote", QStringLiteral("CONFIRMAR"));
        BtConfirmarLote->setFixedHeight(52);
        l->addWidget(BtConfirmarLote);
    }
    pv->addStretch(1);
    area->setWidget(painel);
    v->addWidget(area, 1);

    for (QLineEdit* e : {EdDescrProd, EdControle, EdUnidade, EdQtde})
        e->installEventFilter(this);
    connect(EdDescrProd, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { EdDescrProdValidate(); }); });
    connect(EdControle, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { EdControleValidate(); }); });
    connect(EdUnidade, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { EdUnidadeValidate(); }); });
    connect(EdQtde, &QLineEdit::textEdited, this, [this](const QString& t) {
        RunGuarded(this, [this, t] {
            DigitaQuantidade(entrada_, s(t), painel_);
            QtdTotal->setText(q(painel_.qtdTotal));
        });
    });
    connect(EdDtVcto, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        entrada_.DTVAL = d == EdDtVcto->minimumDate() ? std::string() : s(d.toString(QStringLiteral("yyyy-MM-dd")));
    });
    connect(BtConfirmarLote, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ConfirmarLote(); }); });
    return lay;
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmInventario1::FormShow()
{
    MarcaSegundoPlano(false);
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
    TabControlHeaderProdutos->setCurrentWidget(TabItemPesquisaCodBarras);
    FechaPesquisa();
    FAguarde.Hide();
    IniciaTela();
    OcultarTeclado();
    CriaListaCTEDisponivel();
}

void TFrmInventario1::FormClose()
{
    TimerCodBarras->stop();
    TimerEnviaCTG->stop();
    AnimeRecFiltrarLocalizacao->stop();
    FMenuSheet.reset();
    if (gFrmInventario1 == this)
        gFrmInventario1 = nullptr;
}

void TFrmInventario1::resizeEvent(QResizeEvent* event)
{
    TTelaOperacao::resizeEvent(event);
    LayBusca->setGeometry(rect());
    if (LayProdFiltrarLocalizacao) {
        LayProdFiltrarLocalizacao->setGeometry(tbProdutos->rect());
        PosicionaFiltroLocalizacao();
    }
}

void TFrmInventario1::IniciaTela()
{
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
    FechaComposicaoLote();
}

void TFrmInventario1::MostraLayout(QWidget* layer)
{
    for (QWidget* w : {LayBipagens, LayCompoeLote, LayProdutosGERAL})
        w->setEnabled(w == layer);
    camadas_->setCurrentWidget(layer);
}

void TFrmInventario1::FechaComposicaoLote()
{
    MostraLayout(LayProdutosGERAL);
    EdCodBarras->clear();
    FocaCodBarras();
}

void TFrmInventario1::FocaCodBarras()
{
    if (isVisible())
        CustomSetFocus(EdCodBarras, false);
}

bool TFrmInventario1::PesquisaAberta() const
{
    return TabControlHeaderProdutos->currentWidget() == TabItemPesquisaCodBarras;
}

void TFrmInventario1::AbrePesquisa()
{
    layout_menu->hide();
    TabControlHeaderProdutos->setCurrentWidget(TabItemPesquisaCodBarras);
    CustomSetFocus(EdPesquisaProdutos, true);
}

void TFrmInventario1::FechaPesquisa()
{
    EdPesquisaProdutos->clear();
    TabControlHeaderProdutos->setCurrentWidget(TabItemCodBarras);
    layout_menu->show();
}

void TFrmInventario1::NovoMenuSheet()
{
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Principal());
}

void TFrmInventario1::Toast(const QString& texto, int som)
{
    TLoading::ToastMessage(&Principal(), texto, Qt::AlignVCenter, Contexto().Som(),
                           static_cast<TTipoSireneKelm>(som), 0xFF808080, 0xFF000000, 3);
}

bool TFrmInventario1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LayProdFiltrarLocalizacao) {
            if (fundoFechaFiltro_)
                FechaFiltroLocalizacao();
            return true;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isEnabled() && !Worker().running()) {
            const TBuscaAmbiente ambiente{&DMConn(), [this] { return Contexto().NovoCliente(); },
                                          &FAguarde, Contexto().Som()};
            RunGuarded(this, [&] {
                if (watched == EdDescrProd)
                    TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, ambiente);
                else if (watched == EdControle)
                    TFBuscaControle::ShowListaControle(LayBusca, EdControle, q(entrada_.CODPROD), ambiente);
                else if (watched == EdUnidade)
                    TFBuscaUnid::ShowListaUnid(LayBusca, EdUnidade, q(entrada_.CONTROLE), q(entrada_.CODPROD), ambiente);
                else if (watched == EdQtde)
                    AbrirTeclado(teclado, HostTeclado(), EdQtde, ttInteger, QStringLiteral("Qtde."), 0);
            });
        }
    }
    return TTelaOperacao::eventFilter(watched, event);
}

void TFrmInventario1::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Back) {
        TTelaOperacao::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (Worker().running())
        return;
    RunGuarded(this, [this] {
        if (tbcInventario->currentWidget() == TbContagensDisponiveis)
            Fechar();
        else if (camadas_->currentWidget() == LayCompoeLote)
            FechaComposicaoLote();
        else if (camadas_->currentWidget() == LayBipagens)
            BtVoltarBipagensClick();
        else if (PesquisaAberta()) {
            FechaPesquisa();
            GravaPreferencia(DMConn(), GCodOperador, kObjOrderBy, "SEQBIPAGENS");
            CriaListaCteIteSint({});
        } else
            BtVoltarProdutosClick();
    });
}

// ---------------------------------------------------------------------------------------------------
// Workers

bool TFrmInventario1::Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> terminate,
                             std::function<void()> finally)
{
    return Executa(std::move(corpo), std::move(terminate), std::move(finally), false, kAguarde);
}

// ---------------------------------------------------------------------------------------------------
// Counts

void TFrmInventario1::CriaListaCTEDisponivel()
{
    if (Worker().running())
        return;
    lvCTEDisponivel->modelo().Limpa();
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
    MostraLayout(LayProdutosGERAL);
    auto linhas = std::make_shared<std::vector<Linha>>();
    Inicia(
        [linhas, operador = GCodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            BaixaContagens(*client, db, operador);
            BaixaRecontagens(*client, db, operador);
            *linhas = AbreConsultaCTEDisponivel(db);
        },
        [this, linhas] {
            mostraAviso(LbCTEDisponivelNaoLocalizado, linhas->empty());
            lvCTEDisponivel->modelo().Preenche(std::move(*linhas));
        });
}

void TFrmInventario1::SelecionaContagem(const TCTE& cte)
{
    FCTE = cte;
    LbIDECte->setText(q(TituloContagem(cte)));
    AtualizaFiltroLocalizacao();
    AtualizaFiltroRecontar();
    CriaListaCteIteSint({});
}

void TFrmInventario1::BtVoltarProdutosClick()
{
    if (Worker().running())
        return;
    FCTE.reset();
    CriaListaCTEDisponivel();
}

// ---------------------------------------------------------------------------------------------------
// Products and scans

void TFrmInventario1::CriaListaCteIteSint(const std::string& busca)
{
    if (Worker().running() || !FCTE)
        return;
    tbcInventario->setCurrentWidget(tbProdutos);
    MostraLayout(LayProdutosGERAL);
    lvCTEIteSint->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Inicia(
        [db, linhas, cte = *FCTE, busca, operador = GCodOperador](TTrabalho&) {
            *linhas = AbreConsultaCteIteSint(*db, cte, operador, busca, LePreferencias(*db, operador));
        },
        [this, linhas] {
            mostraAviso(LbCteIteSintNaoLocalizado, linhas->empty());
            lvCTEIteSint->modelo().Preenche(std::move(*linhas));
        },
        [this] {
            if (PesquisaAberta())
                CustomSetFocus(EdPesquisaProdutos, true);
            else
                FocaCodBarras();
        });
}

void TFrmInventario1::AbreBipagensProduto(int codProd, const std::string& descr, const std::string& controle)
{
    FCteIte = CteIte{codProd, controle};
    LbIDECteIte->setText(q(TituloProduto(codProd, descr, controle)));
    LbIDECteCab->setText(LbIDECte->text());
    CriaListaCteIteAnalitic();
}

void TFrmInventario1::CriaListaCteIteAnalitic()
{
    if (Worker().running() || !FCTE || !FCteIte)
        return;
    MostraLayout(LayBipagens);
    lvCteIteAnalitic->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Inicia(
        [db, linhas, cte = *FCTE, ite = *FCteIte, operador = GCodOperador](TTrabalho&) {
            *linhas = AbreConsultaCteIteAnalitic(*db, cte, operador, ite.CodProd, ite.Controle);
        },
        [this, linhas] {
            mostraAviso(LbCteIteAnaliticNaoLocalizado, linhas->empty());
            lvCteIteAnalitic->modelo().Preenche(std::move(*linhas));
        });
}

void TFrmInventario1::BtVoltarBipagensClick()
{
    if (Worker().running())
        return;
    FCteIte.reset();
    CriaListaCteIteSint(PesquisaAberta() ? s(EdPesquisaProdutos->text().trimmed()) : std::string());
}

void TFrmInventario1::lvCteIteAnaliticItemClick(int row)
{
    if (Worker().running())
        return;
    const Linha& l = lvCteIteAnalitic->modelo().linha(row);
    const std::string enviado = EnviadoDaBipagem(DMConn(), TextoDe(l, "IDMOBILE"));
    if (enviado.empty()) {
        ShowPlainMessage(this, QStringLiteral("Bipagem não localizada!"));
        return;
    }
    if (enviado == "S")
        return;
    NovoMenuSheet();
    // The option's code is the row it deletes: the sheet keeps it as its tag.
    FMenuSheet->AddItem(q(l.dump()), QStringLiteral("Excluir Item"),
                        [this](QObject*) { RunGuarded(this, [this] { BtExcluiBipagemClick(); }); }, 0xFFFF4646, 17);
    FMenuSheet->ShowMenu();
}

void TFrmInventario1::BtExcluiBipagemClick()
{
    if (!FMenuSheet || !FCTE || !FCteIte)
        return;
    const std::string tag = s(FMenuSheet->TagString);
    FMenuSheet->HideMenu();
    const Linha l = Linha::parse(tag);
    if (!ExcluiBipagem(DMConn(), *FCTE, FCteIte->CodProd, GCodOperador, InteiroDe(l, "SEQUENCIABIPE"),
                       TextoDe(l, "IDMOBILE"))) {
        ShowPlainMessage(this, QStringLiteral("Bipagem não localizada!"));
        return;
    }
    lvCteIteAnalitic->modelo().Remove(tag);
    mostraAviso(LbCteIteAnaliticNaoLocalizado, lvCteIteAnalitic->modelo().rowCount() == 0);
    Toast(QStringLiteral("Item Excluído com suesso"), qnull);
}

void TFrmInventario1::OrdenaLista(const char* ordem)
{
    GravaPreferencia(DMConn(), GCodOperador, kObjOrderBy, ordem);
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    CriaListaCteIteSint(s(EdPesquisaProdutos->text().trimmed()));
}

void TFrmInventario1::FiltraRecontar(const char* filtro)
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    GravaPreferencia(DMConn(), GCodOperador, kObjFiltraRecontar, filtro);
    AtualizaFiltroRecontar();
    CriaListaCteIteSint({});
}

void TFrmInventario1::AtualizaFiltroLocalizacao()
{
    const std::string p = LePreferencias(DMConn(), GCodOperador).filtraLocalizacao;
    const bool ativo = !QString::fromStdString(p).trimmed().isEmpty();
    filtroAtivo(BtFiltrarLOCALIZACAO, ativo);
    LbFiltrarBtFiltrarLOCALIZACAO->setText(ativo ? q(p) : QStringLiteral("Localização"));
}

void TFrmInventario1::AtualizaFiltroRecontar()
{
    const bool picking = FiltraPicking(LePreferencias(DMConn(), GCodOperador));
    filtroAtivo(BtFiltrarRECONTAR, picking);
    LbFiltrarBtFiltrarRECONTAR->setText(picking ? QStringLiteral("Picking") : QStringLiteral("Todos"));
}

void TFrmInventario1::AbreFiltroLocalizacao()
{
    if (Worker().running() || !FCTE)
        return;
    LayProdFiltrarLocalizacao->setGeometry(tbProdutos->rect());
    LayProdFiltrarLocalizacao->show();
    LayProdFiltrarLocalizacao->raise();
    layout_menu->hide();
    LvProdFiltrarLocalizacao->modelo().Preenche(FiltraLocalizacao(DMConn(), *FCTE));
    // The panel comes up from below the page; the background takes taps once it has arrived.
    fundoFechaFiltro_ = false;
    tagFiltro_ = 1;
    AnimeRecFiltrarLocalizacao->stop();
    AnimeRecFiltrarLocalizacao->setStartValue(-(RecProdFiltrarLocalizacao->sizeHint().height() + 10));
    AnimeRecFiltrarLocalizacao->setEndValue(0);
    margemFiltro_ = AnimeRecFiltrarLocalizacao->startValue().toInt();
    PosicionaFiltroLocalizacao();
    AnimeRecFiltrarLocalizacao->start();
}

void TFrmInventario1::FechaFiltroLocalizacao()
{
    // The panel goes down out of the page, then the layer hides.
    fundoFechaFiltro_ = false;
    tagFiltro_ = 0;
    AnimeRecFiltrarLocalizacao->stop();
    AnimeRecFiltrarLocalizacao->setStartValue(0);
    AnimeRecFiltrarLocalizacao->setEndValue(-(LayProdFiltrarLocalizacao->height() + 10));
    AnimeRecFiltrarLocalizacao->start();
}

void TFrmInventario1::FechaFiltroLocalizacaoJa()
{
    AnimeRecFiltrarLocalizacao->stop();
    fundoFechaFiltro_ = false;
    tagFiltro_ = 0;
    LayProdFiltrarLocalizacao->hide();
    layout_menu->show();
}

void TFrmInventario1::EscolheLocalizacao(int row)
{
    const std::string loc = TextoDe(LvProdFiltrarLocalizacao->modelo().linha(row), "LOCALIZACAO");
    GravaPreferencia(DMConn(), GCodOperador, kObjFiltraLocalizacao, loc);
    FechaFiltroLocalizacaoJa();
    AtualizaFiltroLocalizacao();
    CriaListaCteIteSint({});
}

// ---------------------------------------------------------------------------------------------------
// Sending and finishing

void TFrmInventario1::BtMenuClick()
{
    if (Worker().running())
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(QString(), QStringLiteral("Enviar Contagem"),
                        [this](QObject*) { RunGuarded(this, [this] { EnviaInventario(); }); }, 0xFF4682B4, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("Finalizar Contagem"),
                        [this](QObject*) { RunGuarded(this, [this] { Finalizar(); }); }, 0xFF008080, 17);
    FMenuSheet->ShowMenu();
}

void TFrmInventario1::EnviaInventario()
{
    if (Worker().running() || !FCTE)
        return;
    tbcInventario->setCurrentWidget(tbProdutos);
    auto resultado = std::make_shared<ResultadoEnvio>();
    auto linhas = std::make_shared<std::vector<Linha>>();
    Inicia(
        [resultado, linhas, cte = *FCTE, operador = GCodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            *resultado = inventario::EnviaInventario(*client, db, cte);
            *linhas = AbreConsultaCteIteSint(db, cte, operador, {}, LePreferencias(db, operador));
        },
        [this, resultado, linhas] {
            mostraAviso(LbCteIteSintNaoLocalizado, linhas->empty());
            lvCTEIteSint->modelo().Preenche(std::move(*linhas));
            FocaCodBarras();
            const std::string recusas = TextoRecusas(*resultado);
            if (!recusas.empty())
                ShowPlainMessage(this, q(recusas));
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
            TimerEnviaCTG->start();
        });
}

void TFrmInventario1::Finalizar()
{
    if (Worker().running() || !FCTE)
        return;
    if (PossuiPendentes(DMConn(), *FCTE)) {
        if (FMenuSheet)
            FMenuSheet->HideMenu();
        ShowPlainMessage(this, QStringLiteral("Não foi possível finalizar a contagem"));
        return;
    }
    auto linhas = std::make_shared<std::vector<Linha>>();
    Inicia(
        [linhas, cte = *FCTE, operador = GCodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            FinalizaContagem(*client, db, cte, operador);
            *linhas = AbreConsultaCTEDisponivel(db);
        },
        [this, linhas] {
            tbcInventario->setCurrentWidget(TbContagensDisponiveis);
            mostraAviso(LbCTEDisponivelNaoLocalizado, linhas->empty());
            lvCTEDisponivel->modelo().Preenche(std::move(*linhas));
            if (lvCTEDisponivel->modelo().rowCount() > 0)
                lvCTEDisponivel->setCurrentIndex(lvCTEDisponivel->modelo().index(0, 0));
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

// ---------------------------------------------------------------------------------------------------
// Scan, entry and recording

void TFrmInventario1::ProcessaCodigoBarras(const std::string& texto)
{
    // A scan that arrives while the screen's worker runs is dropped.
    if (Worker().running() || !FCTE)
        return;
    EdCodBarras->clear();
    entrada_.LimpaBipagem();
    TDMConn& db = DMConn();
    switch (ClassificaCodigo(texto)) {
    case TipoCodigo::Etiqueta: {
        FQrCodeBipado.emplace();
        try {
            LeQrCode(texto, *FQrCodeBipado);
        } catch (const std::exception& e) {
            ShowPlainMessage(this, ExceptionText(std::current_exception()));
            return;
        }
        if (FQrCodeBipado->temOrdemCarga)
            entrada_.ORDEMCARGA = FQrCodeBipado->FORDEMCARGA;
        if (FQrCodeBipado->temPallet)
            entrada_.PALLET = FQrCodeBipado->FPALLET;
        if (VerificaPalletBipado(db, *FCTE, *FQrCodeBipado))
            EnviarCodBarras(FQrCodeBipado->FCODBARRAS, true);
        else
            Toast(QStringLiteral("Pallet já Bipado"), qSirene);
        return;
    }
    case TipoCodigo::CodigoBarras:
        if (texto.empty())
            return;
        FQrCodeBipado.reset();
        EnviarCodBarras(texto, false);
        return;
    case TipoCodigo::IdPallet:
        if (texto.empty())
            return;
        FQrCodeBipado.emplace();
        FQrCodeBipado->FIDPALLET = texto;
        if (VerificaPalletBipado(db, *FCTE, *FQrCodeBipado))
            EnviarCodBarras(texto, false);
        else
            Toast(QStringLiteral("Pallet já Bipado"), qSirene);
        return;
    }
}

void TFrmInventario1::EnviarCodBarras(const std::string& codigo, bool etiqueta)
{
    Inicia(
        [cte = *FCTE, codigo, operador = GCodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            GetInventarioCodBarras(*client, db, cte, operador, codigo);
        },
        [this, etiqueta] { CompoeLote(etiqueta); },
        [this] {
            if (camadas_->currentWidget() != LayCompoeLote) {
                FocaCodBarras();
                return;
            }
            if (EdQtde->isEnabled()) {
                CustomSetFocus(EdQtde, false);
                return;
            }
            bool enderecamento = false;
            try {
                enderecamento = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLogico;
            } catch (const AppError&) {
            }
            if (enderecamento)
                CustomSetFocus(EdEnderecamento, false);
        });
}

void TFrmInventario1::CompoeLote(bool etiqueta)
{
    if (!FCTE)
        return;
    const TQrCodeBipado* qr = FQrCodeBipado ? &*FQrCodeBipado : nullptr;
    try {
        painel_ = inventario::CompoeLote(DMConn(), *FCTE, GCodOperador, entrada_, qr, etiqueta);
    } catch (const RecusaToast& r) {
        Toast(q(r.texto), r.som == RecusaToast::Sirene ? qSirene : qUnsuccess);
        return;
    }
    MostraPainel();
    MostraLayout(LayCompoeLote);
}

void TFrmInventario1::MostraPainel()
{
    const QSignalBlocker b1(EdDtVcto);
    atualizando_ = true;
    const TPainel& p = painel_;
    EdDescrProd->setProperty("TagString", q(p.produtoTag));
    EdDescrProd->setText(q(p.produtoTexto));
    EdControle->setProperty("TagString", q(p.controleTag));
    EdControle->setText(q(p.controleTexto));
    EdLote->setProperty("TagString", q(p.loteTag));
    EdLote->setText(q(p.loteTexto));
    EdUnidade->setProperty("TagString", q(p.unidadeTag));
    EdUnidade->setText(q(p.unidadeTexto));
    EdQtde->setText(q(p.qtde));
    QtdTotal->setText(q(p.qtdTotal));
    LbIdPalletCodBarra->setText(q(p.idPalletCodBarra));
    LbIdPallet->setText(q(p.idPallet));
    LbIdPallet->setVisible(!p.idPallet.empty());
    EdOrdemCarga->setText(q(p.ordemCarga));
    EdPallet->setText(q(p.pallet));
    EdEnderecamento->clear();
    const QDate d = QDate::fromString(q(p.validade), QStringLiteral("dd/MM/yyyy"));
    EdDtVcto->setDate(d.isValid() ? d : EdDtVcto->minimumDate());
    atualizando_ = false;

    ListBoxItemControle->setVisible(p.linhaControle);
    ListBoxItemLote->setVisible(p.linhaLote);
    LayCompoeLoteValidade->setVisible(p.linhaValidade);
    ListBoxItemIDPALLET->setVisible(p.linhaIdPallet);
    bool enderecamento = false;
    try {
        enderecamento = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista ==
                        "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";
    } catch (const AppError&) {
    }
    ListBoxItemEnderecamento->setVisible(enderecamento);
    EdEnderecamento->setEnabled(enderecamento);
    const bool livre = !p.travado;
    for (QWidget* w : std::initializer_list<QWidget*>{EdDescrProd, EdControle, EdLote, BtBuscaLoteSerie, EdDtVcto})
        w->setEnabled(livre);
    EdQtde->setEnabled(livre && p.qtdeHabilitada);
    EdUnidade->setEnabled(livre && p.qtdeHabilitada);
    // A count is a decimal number in its unit, so a weighed product is counted as "12,5": with the
    // product's decimals, or three when the lookup names none.
    CampoDeQuantidade(EdQtde, entrada_.DECQTD > 0 ? entrada_.DECQTD : 3);
}

void TFrmInventario1::EdDescrProdValidate()
{
    if (atualizando_ || !FCTE)
        return;
    const QString tag = EdDescrProd->property("TagString").toString();
    if (tag.isEmpty()) {
        entrada_.CODPROD.clear();
        return;
    }
    painel_.qtde = s(EdQtde->text());
    EscolheProduto(DMConn(), *FCTE, entrada_, TextoDe(Linha::parse(s(tag)), "CODPROD"), painel_);
    MostraPainel();
}

void TFrmInventario1::EdControleValidate()
{
    if (atualizando_)
        return;
    const QString tag = EdControle->property("TagString").toString();
    if (tag.isEmpty()) {
        entrada_.CONTROLE.clear();
        return;
    }
    painel_.qtde = s(EdQtde->text());
    EscolheControle(DMConn(), entrada_, TextoDe(Linha::parse(s(tag)), "CONTROLE"), painel_);
    MostraPainel();
}

void TFrmInventario1::EdUnidadeValidate()
{
    if (atualizando_)
        return;
    const QString tag = EdUnidade->property("TagString").toString();
    if (tag.isEmpty()) {
        entrada_.CODVOL.clear();
        return;
    }
    painel_.qtde = s(EdQtde->text());
    EscolheUnidade(DMConn(), entrada_, TextoDe(Linha::parse(s(tag)), "CODVOL"), painel_);
    MostraPainel();
}

void TFrmInventario1::ConfirmarLote()
{
    if (Worker().running() || !FCTE)
        return;
    try {
        GravaBipagem(DMConn(), *FCTE, GCodOperador, entrada_);
    } catch (const std::exception& e) {
        Toast(ExceptionText(std::current_exception()), qUnsuccess);
        return;
    }
    FecharTeclado(teclado);
    CriaListaCteIteSint({});
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasInventario()
{
    TMenuScreens::Register(MenuEntry::Inventario, [](TFPrincipal& principal) {
        if (!gFrmInventario1)
            gFrmInventario1 = new TFrmInventario1(principal);
        gFrmInventario1->Abrir();
    });
}
