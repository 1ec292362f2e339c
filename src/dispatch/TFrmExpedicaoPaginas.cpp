// The product page and the compose-cut panel of the dispatch conference screen: their
// controls and what each control starts.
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
#include "dispatch/TelaExpedicaoUi.h"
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
using namespace expedicaoui;

// ---------------------------------------------------------------------------------------------------
// Pages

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

QWidget* TFrmExpedicao::BuildCompoeLoteCorte()
{
    QFrame* caixa = nullptr;
    QVBoxLayout* v = painel(this, "LayCompoeLoteCorte", "RecCompoeLoteCorte", LayCompoeLoteCorte, caixa);
    auto* header = named(new QFrame(caixa), "RecCompoeLoteCorteHeader");
    header->setStyleSheet(QStringLiteral("#RecCompoeLoteCorteHeader { background: #FF4500; border-radius: 8px; } "
                                         "QLabel { color: white; font-size: 20px; font-weight: bold; } QPushButton { background: transparent; font-size: 26px; color: white; }"));
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(4, 4, 4, 4);
    auto* voltar = botao(header, "BtVoltarCompoeLoteCorte", QStringLiteral("‹"));
    voltar->setFixedSize(48, 48);
    hh->addWidget(voltar);
    // A large title: white reads on the cut's orange only at that size.
    hh->addWidget(rotuloComTexto(header, "LbTituloCompoeCorte", QStringLiteral("CORTE"), 20, true), 1);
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
