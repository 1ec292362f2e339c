#include "transfers/TFrmTransfere.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/MasterData.h"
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
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "transfers/PaginaDocumentos.h"
#include "transfers/PaginaEnderecos.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereListas.h"

using namespace transfers;

namespace {

QPointer<TFrmTransfere> gTela;

const QString kAguarde = QStringLiteral("Aguarde...");

using telaui::botao;
using telaui::listaComAviso;
using telaui::mostraAviso;
using telaui::named;
using telaui::rotulo;
using ui::cabecalho;
using ui::q;
using ui::s;

}  // namespace

// ---------------------------------------------------------------------------------------------------

TFrmTransfere::TFrmTransfere(TFPrincipal& principal, const TransfereVariante& variante)
    : TTelaOperacao(principal, Vida::Libera, QString::fromLatin1(variante.nomeTela + 1), FalhaWorker::MensagemSimples),
      v_(variante)
{
    setWindowTitle(QStringLiteral("Transfere Empresas"));
    setStyleSheet(QString::fromLatin1(ui::Estilo()));
    auto* grid = telaui::abasDaTela(this, "tbcEntradas", tbcEntradas);
    TbCargaNota = new TPaginaDocumentos(nullptr, v_);
    connect(TbCargaNota, &TPaginaDocumentos::voltar, this, [this] { RunGuarded(this, [this] { Fechar(); }); });
    connect(TbCargaNota, &TPaginaDocumentos::atualizar, this, [this] { RunGuarded(this, [this] { CriaListaCargaNota(); }); });
    connect(TbCargaNota, &TPaginaDocumentos::novo, this, [this] { RunGuarded(this, [this] { NovaTransferencia(); }); });
    connect(TbCargaNota, &TPaginaDocumentos::documentoTocado, this,
            [this](int row) { RunGuarded(this, [this, row] { AbreTransferencia(row); }); });
    tbProdutos = BuildProdutos();
    TbEnderecamentoXProduto = new TPaginaEnderecos(nullptr, *this, [this] { return q(item_.DESCRPROD); });
    connect(TbEnderecamentoXProduto, &TPaginaEnderecos::voltar, this,
            [this] { RunGuarded(this, [this] { tbcEntradas->setCurrentWidget(tbProdutos); }); });
    connect(TbEnderecamentoXProduto, &TPaginaEnderecos::listada, this,
            [this] { tbcEntradas->setCurrentWidget(TbEnderecamentoXProduto); });
    connect(TbEnderecamentoXProduto, &TPaginaEnderecos::enderecoEscolhido, this,
            [this](const QString& codigo) { RunGuarded(this, [this, codigo] { SelecionaEndereco(codigo); }); });
    tbcEntradas->addWidget(TbCargaNota);
    tbcEntradas->addWidget(tbProdutos);
    tbcEntradas->addWidget(TbEnderecamentoXProduto);

    // The lookup frames open here, over the whole screen.
    LayBusca = named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();

    auto timer = [this](const char* name, void (TFrmTransfere::*acao)()) {
        auto* t = named(new QTimer(this), name);
        t->setSingleShot(true);
        t->setInterval(450);
        if (acao)
            connect(t, &QTimer::timeout, this, [this, t, acao] {
                t->stop();
                RunGuarded(this, [this, acao] { (this->*acao)(); });
            });
        return t;
    };
    TimerCodBarras = timer("TimerCodBarras", nullptr);
    connect(TimerCodBarras, &QTimer::timeout, this,
            [this] { RunGuarded(this, [this] { ProcessaCodigoBarras(EdCodBarras->text().trimmed()); }); });
    TimerFinalizar = timer("TimerFinalizar", nullptr);
    connect(TimerFinalizar, &QTimer::timeout, this, [this] { RunGuarded(this, [this] { CriaListaCargaNota(); }); });
    TimerEndereco = timer("TimerEndereco", nullptr);
    connect(TimerEndereco, &QTimer::timeout, this, [this] {
        RunGuarded(this, [this] {
            const QString codigo = EdEnderecamento->text().trimmed();
            if (!codigo.isEmpty())
                Atribui(codigo);
            else
                LbEnderecamentoDescrResumida->clear();
        });
    });
    TimerCliente = timer("TimerCliente", nullptr);
    tbcEntradas->setCurrentWidget(TbCargaNota);
}

TFrmTransfere::~TFrmTransfere()
{
    if (gTela == this)
        gTela = nullptr;
}

TFrmTransfere* TFrmTransfere::Atual()
{
    return gTela;
}

TFrmTransfereEmpresas::TFrmTransfereEmpresas(TFPrincipal& principal) : TFrmTransfere(principal, VarianteEmpresas()) {}
TFrmTransfereLocais1::TFrmTransfereLocais1(TFPrincipal& principal) : TFrmTransfere(principal, VarianteLocais()) {}

// ---------------------------------------------------------------------------------------------------
// Pages

QWidget* TFrmTransfere::BuildProdutos()
{
    auto* page = named(new QWidget, "tbProdutos");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* coluna = new QWidget(page);
    grid->addWidget(coluna, 0, 0);
    auto* v = new QVBoxLayout(coluna);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    auto* voltar = botao(nullptr, "Rectangle8", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbTipoMovimentacao", 18, true);
    titulo->setText(QString::fromUtf8(v_.titulo));
    v->addWidget(cabecalho(coluna, "RecCabecalhoProdutos", voltar, titulo, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Rectangle8Click(); }); });

    // Header block: the rows, and the tab that collapses and expands it.
    LayCab = named(new QWidget(coluna), "LayCab");
    auto* cabV = new QVBoxLayout(LayCab);
    cabV->setContentsMargins(0, 0, 0, 0);
    cabV->setSpacing(2);
    LayCabHeader = new TBlocoCabecalho(LayCab, QStringLiteral("LayCabHeader"));
    connect(LayCabHeader, &TBlocoCabecalho::fimDaAnimacao, this,
            [this] { RunGuarded(this, [this] { LayCabHeaderAnimeFinish(); }); });
    // A tap on the block outside its rows toggles it.
    LayCab->installEventFilter(this);
    LayCabHeader->installEventFilter(this);
    auto* rows = new QVBoxLayout(LayCabHeader);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    auto linha = [this, rows](const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit) {
        auto* f = named(new QFrame(LayCabHeader), nome);
        f->setProperty("linha", true);
        f->setFixedHeight(48);
        f->setCursor(Qt::PointingHandCursor);
        auto* lv = new QVBoxLayout(f);
        lv->setContentsMargins(8, 2, 8, 2);
        lv->setSpacing(0);
        auto* l = new QLabel(prompt, f);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setStyleSheet(ui::RotuloDoPainel());
        lv->addWidget(l);
        edit = named(new QLineEdit(f), nomeEdit);
        edit->setStyleSheet(ui::DentroDoPainel() + QStringLiteral("font-size: 16px;"));
        edit->setReadOnly(true);
        edit->setPlaceholderText(prompt);
        // The row takes the tap: it opens the row's lookup.
        edit->setAttribute(Qt::WA_TransparentForMouseEvents);
        edit->setFocusPolicy(Qt::NoFocus);
        lv->addWidget(edit);
        f->installEventFilter(this);
        QLineEdit* e = edit;
        connect(edit, &QLineEdit::textChanged, this, [this, e] { RunGuarded(this, [this, e] { ValidaCabecalho(e); }); });
        rows->addWidget(f);
        return f;
    };
    LbiEmpresaOrig = linha("LbiEmpresaOrig", "EdEmpresaOrig", QStringLiteral("Empresa Origem"), EdEmpresaOrig);
    if (v_.empresaDestino)
        LbiEmpresaDest = linha("LbiEmpresaDest", "EdEmpresaDest", QStringLiteral("Empresa Destino"), EdEmpresaDest);
    LbiTipoOperacao = linha("LbiTipoOperacao", "EdTipOper", QStringLiteral("Tipo de Operação"), EdTipOper);
    LbiLocalOrigem = linha("LbiLocalOrigem", "EdLocalOrigem", QStringLiteral("Local de Origem"), EdLocalOrigem);
    LbiLocalDestino = linha("LbiLocalDestino", "EdLocalDestino", QStringLiteral("Local de Destino"), EdLocalDestino);
    rows->addStretch(1);
    cabV->addWidget(LayCabHeader);
    img_borda = botao(LayCab, "img_borda", QStringLiteral("▲"));
    img_borda->setFixedHeight(30);
    cabV->addWidget(img_borda);
    connect(img_borda, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { AlternaCabecalho(); }); });
    v->addWidget(LayCab);

    // Barcode row.
    LayCodBarras = named(new QWidget(coluna), "LayCodBarras");
    auto* lay = new QHBoxLayout(LayCodBarras);
    lay->setContentsMargins(0, 0, 0, 0);
    RecCodBarras = named(new QFrame(LayCodBarras), "RecCodBarras");
    RecCodBarras->setFixedHeight(46);
    auto* recRow = new QHBoxLayout(RecCodBarras);
    recRow->setContentsMargins(10, 2, 3, 2);
    EdCodBarras = named(new QLineEdit(RecCodBarras), "EdCodBarras");
    EdCodBarras->setPlaceholderText(QStringLiteral(" Código de barras"));
    EdCodBarras->setStyleSheet(ui::DentroDoPainel() + QStringLiteral("font-size: 15px;"));
    recRow->addWidget(EdCodBarras, 1);
    auto* enviar = botao(RecCodBarras, "BtEnviarCodBarras", QStringLiteral("➤"));
    enviar->setFixedSize(40, 40);
    recRow->addWidget(enviar);
    lay->addWidget(RecCodBarras);
    v->addWidget(LayCodBarras);
    connect(EdCodBarras, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { EdCodBarrasValidate(); }); });
    RegistraLeitura(coluna, EdCodBarras);
    connect(enviar, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { ProcessaCodigoBarras(EdCodBarras->text().trimmed()); }); });

    lvProdutosAnalitico = new TListaTransfere(nullptr, QStringLiteral("lvProdutosAnalitico"), TListaTransfere::Tipo::Itens);
    v->addWidget(listaComAviso(coluna, lvProdutosAnalitico, LbProdutosAnaliticoNaoLocalizado,
                               "LbProdutosAnaliticoNaoLocalizado", QStringLiteral("Nenhum produto conferido")),
                 1);
    connect(lvProdutosAnalitico, &TListaTransfere::tocado, this, [this](int row, QPoint ponto) {
        RunGuarded(this, [this, row, ponto] { lvProdutosAnaliticoItemClickEx(row, ponto); });
    });

    RecFooter = named(new QWidget(coluna), "RecFooter");
    auto* rodape = new QHBoxLayout(RecFooter);
    rodape->setContentsMargins(0, 0, 0, 0);
    rodape->addStretch(1);
    BtFinalizar = botao(RecFooter, "BtFinalizar", QStringLiteral("FINALIZAR"));
    BtFinalizar->setMinimumSize(150, 50);
    rodape->addWidget(BtFinalizar);
    v->addWidget(RecFooter);
    connect(BtFinalizar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtFinalizarClick(); }); });

    grid->addWidget(BuildCompoeLote(page), 0, 0);
    LayCompoeLote->hide();
    return page;
}

QWidget* TFrmTransfere::BuildCompoeLote(QWidget* page)
{
    LayCompoeLote = named(new QScrollArea(page), "LayCompoeLote");
    LayCompoeLote->setWidgetResizable(true);
    LayCompoeLote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = named(new QWidget, "LayCompoeLoteConteudo");
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    auto* voltar = botao(nullptr, "BtVoltarCompoeLote", QStringLiteral("‹"));
    LbIdPalletCodBarra = rotulo(nullptr, "LbIdPalletCodBarra", 18, true);
    v->addWidget(cabecalho(conteudo, "RecCabecalhoCompoeLote", voltar, LbIdPalletCodBarra, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { FechaComposicaoLote(); }); });

    auto linha = [this, conteudo, v](const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit,
                                     bool lookup) {
        auto* f = named(new QFrame(conteudo), nome);
        f->setProperty("linha", true);
        f->setFixedHeight(48);
        auto* lv = new QVBoxLayout(f);
        lv->setContentsMargins(8, 2, 8, 2);
        lv->setSpacing(0);
        auto* l = new QLabel(prompt, f);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setStyleSheet(ui::RotuloDoPainel());
        lv->addWidget(l);
        edit = named(new QLineEdit(f), nomeEdit);
        edit->setStyleSheet(ui::DentroDoPainel() + QStringLiteral("font-size: 16px;"));
        edit->setPlaceholderText(prompt);
        lv->addWidget(edit);
        if (lookup) {
            edit->setReadOnly(true);
            edit->setAttribute(Qt::WA_TransparentForMouseEvents);
            edit->setFocusPolicy(Qt::NoFocus);
            f->setCursor(Qt::PointingHandCursor);
            f->installEventFilter(this);
            QLineEdit* e = edit;
            connect(edit, &QLineEdit::textChanged, this, [this, e] { RunGuarded(this, [this, e] { ValidaPainel(e); }); });
        }
        v->addWidget(f);
        return f;
    };
    ListBoxItemProduto = linha("ListBoxItemProduto", "EdDescrProd", QStringLiteral("Descrição do produto"), EdDescrProd, true);
    ListBoxItemControle = linha("ListBoxItemControle", "EdControle", QStringLiteral("Controle"), EdControle, true);
    ListBoxItemLote = linha("ListBoxItemLote", "EdLote", QStringLiteral("Informe o lote"), EdLote, false);

    auto* unidadeQtde = new QWidget(conteudo);
    auto* uq = new QHBoxLayout(unidadeQtde);
    uq->setContentsMargins(0, 0, 0, 0);
    uq->setSpacing(6);
    ListBoxItemUnidade = linha("ListBoxItemUnidade", "EdUnidade", QStringLiteral("Unidade"), EdUnidade, true);
    ListBoxItemUnidade->setParent(unidadeQtde);
    uq->addWidget(ListBoxItemUnidade, 3);
    LayQtde = named(new QFrame(unidadeQtde), "LayQtde");
    LayQtde->setProperty("linha", true);
    LayQtde->setFixedHeight(48);
    auto* ql = new QVBoxLayout(LayQtde);
    ql->setContentsMargins(8, 2, 8, 2);
    ql->setSpacing(0);
    auto* lbQtde = new QLabel(QStringLiteral("Qtde."), LayQtde);
    lbQtde->setStyleSheet(ui::RotuloDoPainel());
    ql->addWidget(lbQtde);
    EdQtde = named(new QLineEdit(LayQtde), "EdQtde");
    EdQtde->setStyleSheet(ui::DentroDoPainel() + QStringLiteral("font-size: 18px; font-weight: bold;"));
    EdQtde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CampoDeQuantidade(EdQtde);
    EdQtde->installEventFilter(this);
    ql->addWidget(EdQtde);
    uq->addWidget(LayQtde, 2);
    v->addWidget(unidadeQtde);
    connect(EdQtde, &QLineEdit::textChanged, this, [this] {
        if (!EmUpdate(EdQtde))
            RunGuarded(this, [this] { AtualizaQtdTotal(); });
    });
    connect(EdQtde, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { ConfirmarLote(); }); });

    LayCompoeLoteValidade = named(new QFrame(conteudo), "LayCompoeLoteValidade");
    auto* val = new QHBoxLayout(LayCompoeLoteValidade);
    val->setContentsMargins(0, 0, 0, 0);
    auto* lbVal = new QLabel(QStringLiteral("Validade"), LayCompoeLoteValidade);
    lbVal->setStyleSheet(ui::RotuloDoPainel());
    val->addWidget(lbVal);
    EdDtVcto = named(new toolkit::TCampoData(LayCompoeLoteValidade), "EdDtVcto");
    TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
    EdDtVcto->setStyleSheet(QStringLiteral("border: 1px solid #B0B0B0; background: white; color: #14483B; font-size: 16px;"));
    val->addWidget(EdDtVcto, 1);
    v->addWidget(LayCompoeLoteValidade);
    QtdTotal = rotulo(conteudo, "QtdTotal", 18, true);
    QtdTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(QtdTotal);

    ListBoxItemEnderecamento = named(new QFrame(conteudo), "ListBoxItemEnderecamento");
    ListBoxItemEnderecamento->setProperty("linha", true);
    auto* en = new QGridLayout(ListBoxItemEnderecamento);
    en->setContentsMargins(8, 2, 4, 2);
    EdEnderecamento = named(new QLineEdit(ListBoxItemEnderecamento), "EdEnderecamento");
    EdEnderecamento->setPlaceholderText(QStringLiteral("Endereço de armazenagem"));
    EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);
    EdEnderecamento->installEventFilter(this);
    en->addWidget(EdEnderecamento, 0, 0);
    LbEnderecamentoDescrResumida = named(new QLabel(QStringLiteral("DESCRIÇÃO DO ENDEREÇO"), ListBoxItemEnderecamento),
                                         "LbEnderecamentoDescrResumida");
    LbEnderecamentoDescrResumida->setWordWrap(true);
    LbEnderecamentoDescrResumida->setStyleSheet(ui::RotuloDoPainel());
    EdEnderecamento->setStyleSheet(ui::DentroDoPainel() + QStringLiteral("font-size: 16px;"));
    en->addWidget(LbEnderecamentoDescrResumida, 1, 0);
    auto* buscar = botao(ListBoxItemEnderecamento, "BtBuscarEndereços", QStringLiteral("Buscar"));
    buscar->setFixedSize(90, 44);
    buscar->setStyleSheet(QStringLiteral("background: #14483B; color: white; border: none; border-radius: 8px; "
                                         "font-size: 14px; font-weight: bold;"));
    en->addWidget(buscar, 0, 1, 2, 1);
    v->addWidget(ListBoxItemEnderecamento);
    connect(EdEnderecamento, &QLineEdit::returnPressed, this,
            [this] { RunGuarded(this, [this] { EdEnderecamentoValidate(); }); });
    // With the panel open the storage address is read into it.
    RegistraLeitura(ListBoxItemEnderecamento, EdEnderecamento);
    connect(buscar, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { TbEnderecamentoXProduto->ListaEnderecos(0, 0, item_.IDPALLET, {}); }); });

    auto* confirmar = botao(conteudo, "BtConfirmarLote", QStringLiteral("CONFIRMAR"));
    confirmar->setMinimumHeight(52);
    v->addWidget(confirmar);
    connect(confirmar, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ConfirmarLote(); }); });
    v->addStretch(1);
    LayCompoeLote->setWidget(conteudo);
    return LayCompoeLote;
}

// ---------------------------------------------------------------------------------------------------
// Helpers

bool TFrmTransfere::Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> terminate,
                           std::function<void()> finally)
{
    // After every end the busy mark the address lookups set is clear again (the runtime clears it).
    return Executa(std::move(corpo), std::move(terminate), std::move(finally), false, kAguarde);
}

void TFrmTransfere::Preenche(QLineEdit* edit, const std::string& tag, const QString& texto)
{
    emUpdate_.insert(edit);
    edit->setProperty("TagString", q(tag));
    edit->setText(texto);
    emUpdate_.erase(edit);
}

Linha TFrmTransfere::Tag(QWidget* w) const
{
    const std::string tag = s(w->property("TagString").toString());
    if (tag.empty())
        return Linha::object();
    Linha row = Linha::parse(tag, nullptr, false);
    return row.is_object() ? row : Linha::object();
}

void TFrmTransfere::Toast(const QString& texto)
{
    TLoading::ToastMessage(&Principal(), texto, Qt::AlignVCenter, nullptr, qnull, 0xFF696969, 0xFFFFFFFF, 3);
}

bool TFrmTransfere::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isEnabled()) {
            if (w == LbiEmpresaOrig || w == LbiEmpresaDest || w == LbiTipoOperacao || w == LbiLocalOrigem ||
                w == LbiLocalDestino) {
                RunGuarded(this, [this, w] { LinhaCabecalhoClick(w); });
                return true;
            }
            if (w == LayCab || w == LayCabHeader) {
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                RunGuarded(this, [this, global] { LayCabClick(global); });
                return true;
            }
            if (w == ListBoxItemProduto || w == ListBoxItemControle || w == ListBoxItemUnidade) {
                RunGuarded(this, [this, w] { LinhaPainelClick(w); });
                return true;
            }
            // Addresses hold letters ("A01-R05-N01"): the letter keyboard for them, the pad for the quantity.
            if (w == EdQtde)
                AbrirTeclado(teclado, HostTeclado(), EdQtde, ttInteger, QStringLiteral("Qtde."), 0);
            else if (w == EdEnderecamento)
                AbrirTeclado(teclado, HostTeclado(), EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"),
                             0);
        }
    }
    return TTelaOperacao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Showing, closing, the document list

void TFrmTransfere::FormShow()
{
    RecFooter->show();
    FAguarde.Hide();
    AplicaEstiloForm(this, QStringLiteral("PanelBlue"));
    IniciaTela();
    CriaListaCargaNota();
}

void TFrmTransfere::FormClose()
{
    TimerCodBarras->stop();
    TimerFinalizar->stop();
    TimerEndereco->stop();
    TimerCliente->stop();
    FMenuSheet.reset();
    Contexto().FechaMensagem();
    if (gTela == this)
        gTela = nullptr;
}

void TFrmTransfere::IniciaTela()
{
    tbcEntradas->setCurrentWidget(TbCargaNota);
    LayCompoeLote->hide();
    TbCargaNota->LayNovoPedido->show();
    BtFinalizar->show();
    const bool locais = LocaisEmUso(DMConn());
    LbiLocalOrigem->setVisible(locais);
    if (v_.empresaDestino)
        LbiLocalDestino->setVisible(locais);
}

void TFrmTransfere::CriaListaCargaNota(const std::string&)
{
    if (Ocupada())
        return;
    TbCargaNota->Limpa();
    tbcEntradas->setCurrentWidget(TbCargaNota);
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    const TransfereVariante* v = &v_;
    Inicia(
        [db, v, linhas](TTrabalho& t) {
            // The list is local; the connection test runs first all the same.
            t.Cliente();
            *linhas = ListaDocumentos(*db, *v);
        },
        [this, linhas] { TbCargaNota->Mostra(std::move(*linhas)); });
}

// ---------------------------------------------------------------------------------------------------
// Header

void TFrmTransfere::HabilitaEdicao(const std::string& enviado)
{
    const bool habilita = enviado != "S";
    BtFinalizar->setEnabled(habilita);
    LayCodBarras->setEnabled(habilita);
    for (QFrame* f : {LbiEmpresaOrig, LbiEmpresaDest, LbiTipoOperacao, LbiLocalOrigem, LbiLocalDestino})
        if (f)
            f->setEnabled(habilita);
}

void TFrmTransfere::NovaTransferencia()
{
    if (Ocupada())
        return;
    TDMConn& db = DMConn();
    lvProdutosAnalitico->modelo().Limpa();
    TCabecalho cab = NovoCabecalho(GCodOperador);
    FCabecalho = cab;
    try {
        HabilitaEdicao("N");
        FCabecalho->FEmpresaOrig = CarregaEmpresa(db, GCodEmpPreferencial, 0);
        Preenche(EdEmpresaOrig, FCabecalho->FEmpresaOrig->TAGSTRING, q(FCabecalho->FEmpresaOrig->FNOMEFANTASIA));
        if (v_.empresaDestino) {
            FCabecalho->FEmpresaDest = CarregaEmpresa(db, 0, FCabecalho->FEmpresaOrig->FCODEMP);
            Preenche(EdEmpresaDest, FCabecalho->FEmpresaDest->TAGSTRING, q(FCabecalho->FEmpresaDest->FNOMEFANTASIA));
        }
        FCabecalho->FTIPO = CarregaTipoOperacao(db, v_, {});
        Preenche(EdTipOper, FCabecalho->FTIPO->TAGSTRING, q(FCabecalho->FTIPO->FDescricao));
        FCabecalho->FLocalOrig.reset();
        FCabecalho->FLocalDestino.reset();
        Preenche(EdLocalOrigem, {}, {});
        Preenche(EdLocalDestino, {}, {});
    } catch (...) {
        FCabecalho.reset();
        throw;
    }
    LayCompoeLote->hide();
    tbcEntradas->setCurrentWidget(tbProdutos);
    LayCabHeader->Expande();
    img_borda->setText(QStringLiteral("▲"));
    LbiEmpresaOrig->show();
    if (LbiEmpresaDest)
        LbiEmpresaDest->show();
    LbiTipoOperacao->show();
    lvProdutosAnalitico->setOpcoes(true);
    mostraAviso(LbProdutosAnaliticoNaoLocalizado, true);
    CustomSetFocus(EdCodBarras, false);
}

void TFrmTransfere::AbreTransferencia(int row)
{
    TListaTransfere* lista = TbCargaNota->lvCargaNota;
    if (Ocupada() || row < 0 || row >= lista->modelo().rowCount())
        return;
    const Linha linha = lista->modelo().linha(row);
    TDMConn& db = DMConn();
    FCabecalho.reset();
    TCabecalho cab = AbreCabecalho(db, v_, linha);
    FCabecalho = cab;
    Preenche(EdEmpresaOrig, cab.FEmpresaOrig->TAGSTRING, q(cab.FEmpresaOrig->FNOMEFANTASIA));
    if (v_.empresaDestino)
        Preenche(EdEmpresaDest, cab.FEmpresaDest->TAGSTRING, q(cab.FEmpresaDest->FNOMEFANTASIA));
    Preenche(EdTipOper, cab.FTIPO->TAGSTRING, q(cab.FTIPO->FDescricao));
    Preenche(EdLocalOrigem, cab.FLocalOrig->TAGSTRING, q(cab.FLocalOrig->DESCRLOCAL));
    Preenche(EdLocalDestino, cab.FLocalDestino->TAGSTRING, q(cab.FLocalDestino->DESCRLOCAL));
    HabilitaEdicao(cab.Fenviado);
    LayCompoeLote->hide();
    lvProdutosAnalitico->setOpcoes(!cab.enviado());
    CriaListaProdutos();
}

void TFrmTransfere::AlternaCabecalho()
{
    img_borda->setText(LayCabHeader->Expandido() ? QStringLiteral("▼") : QStringLiteral("▲"));
    LayCabHeader->Alterna();
}

void TFrmTransfere::LayCabClick(QPoint global)
{
    // A row takes its own taps (a disabled one takes none).
    for (QFrame* linha : {LbiEmpresaOrig, LbiEmpresaDest, LbiTipoOperacao, LbiLocalOrigem, LbiLocalDestino})
        if (linha && linha->isVisible() && linha->rect().contains(linha->mapFromGlobal(global)))
            return;
    if (layCabTocavel_)
        AlternaCabecalho();
}

void TFrmTransfere::LayCabHeaderAnimeFinish()
{
    const bool locais = LocaisEmUso(DMConn());
    const bool expandido = LayCabHeader->Expandido();
    // On location transfers the block takes taps only while it is expanded.
    if (!v_.empresaDestino)
        layCabTocavel_ = expandido;
    if (expandido) {
        LbiEmpresaOrig->show();
        if (LbiEmpresaDest)
            LbiEmpresaDest->show();
        LbiTipoOperacao->show();
        LbiLocalOrigem->setVisible(locais);
        LbiLocalDestino->setVisible(locais);
        LayCodBarras->hide();
        return;
    }
    LbiEmpresaOrig->hide();
    if (LbiEmpresaDest)
        LbiEmpresaDest->hide();
    LbiLocalOrigem->hide();
    LbiLocalDestino->hide();
    LbiTipoOperacao->show();
    const auto tem = [](QWidget* e) { return !e->property("TagString").toString().isEmpty(); };
    const bool pronto = tem(EdEmpresaOrig) && tem(EdTipOper) && (!locais || (tem(EdLocalOrigem) && tem(EdLocalDestino)));
    LayCodBarras->setVisible(pronto);
    if (pronto)
        CustomSetFocus(EdCodBarras, false);
}

void TFrmTransfere::LinhaCabecalhoClick(QWidget* linha)
{
    if (Ocupada() || !FCabecalho)
        return;
    TBuscaAmbiente amb;
    amb.aguarde = &FAguarde;
    amb.player = Contexto().Som();
    if (linha == LbiEmpresaOrig)
        TFBuscaEmpresa1::ShowListaEmpresa(LayBusca, EdEmpresaOrig, GCodEmpPreferencial, 0, amb);
    else if (linha == LbiEmpresaDest)
        TFBuscaEmpresa1::ShowListaEmpresa(LayBusca, EdEmpresaDest, 0, GCodEmpPreferencial, amb);
    else if (linha == LbiTipoOperacao) {
        if (v_.empresaDestino)
            TFBuscaTopTransfEmpresas::ShowListaMaster(LayBusca, EdTipOper, amb);
        else
            TFBuscaTopTransfLocal::ShowListaMaster(LayBusca, EdTipOper, amb);
    } else if (linha == LbiLocalOrigem)
        TFBuscaLocal::ShowListaMaster(LayBusca, EdLocalOrigem, amb);
    else if (linha == LbiLocalDestino)
        TFBuscaLocal::ShowListaMaster(LayBusca, EdLocalDestino, amb);
}

void TFrmTransfere::ValidaCabecalho(QLineEdit* edit)
{
    if (EmUpdate(edit) || !FCabecalho)
        return;
    TDMConn& db = DMConn();
    TCabecalho& cab = *FCabecalho;
    const Linha tag = Tag(edit);
    const bool vazio = tag.empty();
    if (edit == EdEmpresaOrig) {
        cab.FEmpresaOrig.reset();
        if (!vazio) {
            cab.FEmpresaOrig = CarregaEmpresa(db, Inteiro(tag, "CODEMP"), 0);
            Preenche(edit, cab.FEmpresaOrig->TAGSTRING, q(cab.FEmpresaOrig->FNOMEFANTASIA));
        }
    } else if (edit == EdEmpresaDest) {
        cab.FEmpresaDest.reset();
        if (!vazio) {
            cab.FEmpresaDest =
                CarregaEmpresa(db, Inteiro(tag, "CODEMP"), cab.FEmpresaOrig ? cab.FEmpresaOrig->FCODEMP : 0);
            Preenche(edit, cab.FEmpresaDest->TAGSTRING, q(cab.FEmpresaDest->FNOMEFANTASIA));
        }
    } else if (edit == EdTipOper) {
        cab.FTIPO.reset();
        if (!vazio) {
            cab.FTIPO = CarregaTipoOperacao(db, v_, Texto(tag, "CODTIPOPER"));
            Preenche(edit, cab.FTIPO->TAGSTRING, q(cab.FTIPO->FDescricao));
        }
    } else {
        std::optional<TLocal>& local = edit == EdLocalOrigem ? cab.FLocalOrig : cab.FLocalDestino;
        local.reset();
        if (!vazio) {
            local = CarregaLocal(db, Texto(tag, "CODLOCAL"));
            Preenche(edit, local->TAGSTRING, q(local->DESCRLOCAL));
        }
    }
    if (cab.FState == Tstate::ftAlterando)
        AtualizaCabecalho(db, v_, cab);
}

void TFrmTransfere::Rectangle8Click()
{
    if (Ocupada())
        return;
    FCabecalho.reset();
    LayCompoeLote->hide();
    CriaListaCargaNota();
}

// ---------------------------------------------------------------------------------------------------
// Scan

void TFrmTransfere::EdCodBarrasValidate()
{
    if (EdCodBarras->text().trimmed().isEmpty() || TecladoVisivel())
        return;
    TimerCodBarras->stop();
    TimerCodBarras->start();
}

void TFrmTransfere::ProcessaCodigoBarras(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return;
    EnviarCodBarras(codigo);
}

void TFrmTransfere::EnviarCodBarras(const QString& codigo)
{
    // A scan that comes while the screen's worker runs is dropped.
    if (Ocupada() || !FCabecalho || FCabecalho->enviado())
        return;
    TDMConn* db = &DMConn();
    const TransfereVariante* v = &v_;
    const std::int64_t local = LocalOrigemDoCabecalho(*FCabecalho);
    Inicia(
        [db, v, local, operador = GCodOperador, codigo = s(codigo)](TTrabalho& t) {
            // The worker's own client: the main form's shared one is never touched here.
            TConnWS* client = &t.Cliente();
            GetTransfereLocalCodBarras(*client, *db, *v, operador, local, codigo);
        },
        [this] { CompoeLote(); }, [this] { ResetaCodBarras(); });
}

void TFrmTransfere::ResetaCodBarras()
{
    Preenche(EdCodBarras, {}, {});
    EdCodBarras->setProperty("Tag", 0);
    FocoAposLeitura();
}

void TFrmTransfere::FocoAposLeitura()
{
    if (!LayCompoeLote->isVisible())
        CustomSetFocus(EdCodBarras, false);
    else if (ListBoxItemLote->isVisible() && EdLote->isEnabled() && EdLote->text().trimmed().isEmpty())
        CustomSetFocus(EdLote, false);
    else if (LayQtde->isVisible() && EdQtde->isEnabled())
        CustomSetFocus(EdQtde, false);
}

// ---------------------------------------------------------------------------------------------------
// Compose-lot panel

void TFrmTransfere::LimpaComposicaoLote()
{
    for (QLineEdit* e : {EdDescrProd, EdControle, EdLote, EdQtde, EdUnidade, EdEnderecamento})
        Preenche(e, {}, {});
    emUpdate_.insert(EdDtVcto);
    EdDtVcto->setProperty("TagString", QString());
    EdDtVcto->setDate(QDate::currentDate());
    emUpdate_.erase(EdDtVcto);
    QtdTotal->clear();
    QtdTotal->setProperty("TagString", QString());
    LbEnderecamentoDescrResumida->clear();
    LbIdPalletCodBarra->clear();
}

void TFrmTransfere::MostraProduto(const Linha& row)
{
    Preenche(EdDescrProd, row.empty() ? std::string() : row.dump(), q(item_.CODPROD + " - " + item_.DESCRPROD));
    LbIdPalletCodBarra->setText(q(EhPallet(item_.IDPALLET) ? item_.IDPALLET : item_.FCodbarra));
}

void TFrmTransfere::MostraControle(const Linha& row)
{
    const std::string& t = item_.TIPCONTEST;
    if (t == "N" || t == "S") {
        Preenche(EdControle, row.empty() ? std::string() : row.dump(), q(item_.FControle));
        Preenche(EdLote, {}, {});
    } else if (t == "L") {
        Preenche(EdControle, {}, {});
        EdControle->setReadOnly(true);
        Preenche(EdLote, row.empty() ? std::string() : row.dump(), q(item_.FControle));
        EdLote->setReadOnly(true);
    }
}

void TFrmTransfere::MostraUnidade(const Linha& row)
{
    Preenche(EdUnidade, row.empty() ? std::string() : row.dump(), q(TextoUnidadeItem(row)));
}

void TFrmTransfere::AtualizaQtdTotal()
{
    QtdTotal->setText(q(transfers::AtualizaQtdTotal(item_, s(EdQtde->text()))));
}

void TFrmTransfere::AplicaConfiguracao(const ConfiguracaoPainel& c)
{
    if (c.controle) {
        EdControle->setEnabled(*c.controle);
        ListBoxItemControle->setVisible(*c.controle);
    }
    if (c.lote) {
        EdLote->setEnabled(*c.lote);
        ListBoxItemLote->setVisible(*c.lote);
    }
    EdDtVcto->setEnabled(c.validade);
    LayCompoeLoteValidade->setVisible(c.validade);
    EdQtde->setEnabled(c.qtdeUnidade);
    EdUnidade->setEnabled(c.qtdeUnidade);
    ListBoxItemUnidade->setEnabled(c.qtdeUnidade);
    EdEnderecamento->setEnabled(c.endereco);
    ListBoxItemEnderecamento->setVisible(c.endereco);
}

void TFrmTransfere::CompoeLote()
{
    TDMConn& db = DMConn();
    item_ = TProdutoContado{};
    LimpaComposicaoLote();
    EdLote->setReadOnly(false);
    EdControle->setReadOnly(true);
    MostraProduto(CarregaProdutoBipado(db, item_, {}, {}));
    MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
    MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
    CarregaEnderecoProduto(db, item_, item_.CODPROD, item_.FControle);
    const bool pallet = EhPallet(item_.IDPALLET);
    if (pallet) {
        switch (ChecaEtiqueta(db, v_, item_, *FCabecalho, GCodEmpPreferencial)) {
        case FimComposicao::EmpresaOperador:
            Toast(QStringLiteral("Etiqueta não consta na empresa do operador!"));
            return;
        case FimComposicao::SemLocalAtrelado:
            Contexto().NovaMensagem().KelmShowmsg(&Principal(), QStringLiteral("VALIDAÇÃO"),
                                          QStringLiteral("Produto sem Local atrelado"), {mbOk}, {QStringLiteral("OK")},
                                          {TMsgProc{}});
            return;
        case FimComposicao::Abre:
            break;
        }
        item_.FQtdContadaTela = item_.QTDVOA;
        item_.FQtdContada = item_.QTDVOA * item_.QUANTIDADE;
        Preenche(EdQtde, {}, q(FormataQtd(item_.QTDVOA)));
        QtdTotal->setText(q(FormataQtd(item_.FQtdContada) + " " + item_.DESCRVOLPADRAO));
    } else {
        AtualizaQtdTotal();
    }
    AplicaConfiguracao(
        ConfiguraComposicaoLote(item_.TIPCONTEST, item_.USALOTEDTVAL, pallet, LerModoEnderecamento(db)));
    LayCompoeLote->show();
    LayCompoeLote->raise();
}

void TFrmTransfere::LinhaPainelClick(QWidget* linha)
{
    if (Ocupada() || !LayCompoeLote->isVisible())
        return;
    TBuscaAmbiente amb;
    amb.aguarde = &FAguarde;
    amb.player = Contexto().Som();
    if (linha == ListBoxItemProduto)
        TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, amb);
    else if (linha == ListBoxItemControle && EdControle->isEnabled())
        TFBuscaControle::ShowListaControle(LayBusca, EdControle, q(item_.CODPROD), amb);
    else if (linha == ListBoxItemUnidade && EdUnidade->isEnabled())
        TFBuscaUnid::ShowListaUnid(LayBusca, EdUnidade, q(item_.CODPROD), q(item_.FControle), amb);
}

void TFrmTransfere::ValidaPainel(QLineEdit* edit)
{
    if (EmUpdate(edit))
        return;
    TDMConn& db = DMConn();
    const Linha tag = Tag(edit);
    if (edit == EdDescrProd) {
        if (tag.empty()) {
            item_.CODPROD.clear();
            item_.temProduto = false;
            return;
        }
        MostraProduto(CarregaProdutoBipado(db, item_, Texto(tag, "CODPROD"), {}));
        MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == EdControle) {
        if (tag.empty()) {
            item_.FControle.clear();
            return;
        }
        MostraControle(CarregaControle(db, item_, item_.CODPROD, Texto(tag, "CONTROLE")));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == EdUnidade) {
        if (tag.empty()) {
            item_.CODVOL.clear();
            item_.temUnidade = false;
            return;
        }
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, Texto(tag, "CODVOL")));
        AtualizaQtdTotal();
    }
}

void TFrmTransfere::ConfirmarLote()
{
    if (Ocupada() || !FCabecalho || !LayCompoeLote->isVisible())
        return;
    if (EdQtde->isEnabled())
        AtualizaQtdTotal();
    item_.FDtValidade = EdDtVcto->isEnabled() ? s(EdDtVcto->date().toString(QStringLiteral("yyyy-MM-dd"))) : std::string();
    // A refused item keeps the panel open with its values; the text reaches a plain message.
    Gravar(DMConn(), v_, *FCabecalho, item_);
    FecharTeclado(teclado);
    LayCompoeLote->hide();
    CriaListaProdutos();
}

void TFrmTransfere::FechaComposicaoLote()
{
    FecharTeclado(teclado);
    LayCompoeLote->hide();
    Preenche(EdCodBarras, {}, {});
    CustomSetFocus(EdCodBarras, false);
}

// ---------------------------------------------------------------------------------------------------
// Items

void TFrmTransfere::CriaListaProdutos(const std::string&)
{
    if (Ocupada() || !FCabecalho)
        return;
    tbcEntradas->setCurrentWidget(tbProdutos);
    lvProdutosAnalitico->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    const TransfereVariante* v = &v_;
    Inicia([db, v, linhas, id = FCabecalho->FIDKELM](TTrabalho&) { *linhas = ListaItens(*db, *v, id); },
           [this, linhas] {
               mostraAviso(LbProdutosAnaliticoNaoLocalizado, linhas->empty());
               lvProdutosAnalitico->setOpcoes(FCabecalho && !FCabecalho->enviado());
               lvProdutosAnalitico->modelo().Preenche(std::move(*linhas));
           },
           [this] {
               if (RecCodBarras->isVisible())
                   CustomSetFocus(EdCodBarras, false);
           });
}

void TFrmTransfere::lvProdutosAnaliticoItemClickEx(int row, QPoint ponto)
{
    if (Ocupada() || !lvProdutosAnalitico->opcoes())
        return;
    const QRect icone = TListaTransfere::RetanguloOpcoes(lvProdutosAnalitico->viewport()->width(), 100);
    if (!icone.contains(ponto))
        return;
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Principal());
    FMenuSheet->AddItem(
        q(lvProdutosAnalitico->modelo().linha(row).dump()), QStringLiteral("Excluir Produto"),
        [this](QObject*) { RunGuarded(this, [this] { BtExcluirProdutosClick(); }); }, 0xFFFF4646, 17);
    FMenuSheet->ShowMenu();
}

void TFrmTransfere::BtExcluirProdutosClick()
{
    if (!FMenuSheet)
        return;
    FMenuSheet->HideMenu();
    if (Ocupada() || !FCabecalho || FCabecalho->enviado())
        return;
    const Linha row = Linha::parse(s(FMenuSheet->TagString), nullptr, false);
    if (!row.is_object())
        return;
    Excluir(DMConn(), v_, Texto(row, "IDKELM"), Inteiro(row, "SEQUENCIA"));
    Toast(QStringLiteral("Produto excluído"));
    CriaListaProdutos();
}

void TFrmTransfere::BtFinalizarClick()
{
    if (Ocupada() || !FCabecalho)
        return;
    TDMConn* db = &DMConn();
    const TransfereVariante* v = &v_;
    auto resultado = std::make_shared<ResultadoEnvio>();
    Inicia(
        [db, v, resultado, id = FCabecalho->FIDKELM](TTrabalho& t) {
            // The send runs the connection test itself.
            *resultado = EnviaTransferencia(t.ClienteSemTeste(), *db, *v, id);
        },
        [this, resultado] {
            if (resultado->aceito) {
                TimerFinalizar->start();
                return;
            }
            // Refused: the server's reason is shown and the document stays open to be corrected and sent again.
            ShowPlainMessage(this, resultado->status.empty() ? QStringLiteral("Documento não aceito pelo servidor.")
                                                             : q(resultado->status));
        });
}

// ---------------------------------------------------------------------------------------------------
// Storage addresses

void TFrmTransfere::EdEnderecamentoValidate()
{
    if (Atualizando() || TimerCodBarras->isActive() || TimerEndereco->isActive())
        return;
    EdEnderecamento->clearFocus();
    FecharTeclado(teclado);
    if (!EmUpdate(EdEnderecamento) && EdEnderecamento->isEnabled())
        TimerEndereco->start();
}

void TFrmTransfere::Atribui(const QString& codigo)
{
    if (Ocupada())
        return;
    TDMConn* db = &DMConn();
    const std::string code = s(codigo);
    Inicia(
        [db, code, operador = GCodOperador](TTrabalho& t) {
            t.MarcaAtualizando();
            TConnWS* client = &t.Cliente();
            TEnderecoArmazem::GetArmazem(*db, *client, operador, code);
        },
        [this, code] {
            const auto descricao = AplicaEndereco(DMConn(), item_, code);
            if (!descricao) {
                LbEnderecamentoDescrResumida->clear();
                Preenche(EdEnderecamento, {}, {});
                return;
            }
            LbEnderecamentoDescrResumida->setText(q(*descricao));
        },
        [this] {
            if (Contexto().Mensagem())
                return;
            if (EdEnderecamento->text().isEmpty()) {
                CustomSetFocus(EdEnderecamento, false);
                Toast(QStringLiteral("Endereço não localizado!"));
            }
        });
}

void TFrmTransfere::SelecionaEndereco(const QString& codigo)
{
    Preenche(EdEnderecamento, {}, codigo);
    tbcEntradas->setCurrentWidget(tbProdutos);
    Atribui(codigo);
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasTransferencia()
{
    TMenuScreens::Register(MenuEntry::TransfereEmpresas, [](TFPrincipal& principal) {
        if (!gTela) {
            gTela = new TFrmTransfereEmpresas(principal);
            gTela->Abrir();
        }
    });
    TMenuScreens::Register(MenuEntry::TransfereLocal, [](TFPrincipal& principal) {
        if (!gTela) {
            gTela = new TFrmTransfereLocais1(principal);
            gTela->Abrir();
        }
    });
}
