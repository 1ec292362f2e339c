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
#include "dispatch/TFEtiquetaExpede1.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TelaComum.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "dispatch/TPDFPrint.h"
#include "shell/MenuScreens.h"
#include "dispatch/PainelCompoeLote.h"
#include "shell/TagLinha.h"
#include "shell/BarraLeitura.h"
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

// ---------------------------------------------------------------------------------------------------
// Pages

QWidget* TFrmExpedicao::BuildProdutos()
{
    // The page is two layers: a stack that switches between the scan and the cut sub-page, and
    // below it the product list and the footer, which stay in view whichever sub-page is on top.
    // novaPagina hands back the layout and sets `page` through its last argument, so `page` is
    // null until that call.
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
    // The button has no text of its own; the count is a label laid over it, which lets other code
    // change the number through LbQtdItensVolume without touching the button.
    auto* volumes = botao(nullptr, "BtVolumeProdutos", QString());
    auto* vl = new QVBoxLayout(volumes);
    vl->setContentsMargins(0, 0, 0, 0);
    LbQtdItensVolume = rotuloComTexto(volumes, "LbQtdItensVolume", QStringLiteral("0"), 16, true);
    LbQtdItensVolume->setAlignment(Qt::AlignCenter);
    // Without this the label, which covers the middle of the button, would take the taps meant for
    // it.
    LbQtdItensVolume->setAttribute(Qt::WA_TransparentForMouseEvents);
    vl->addWidget(LbQtdItensVolume);
    pv->addWidget(cabecalho(TbiProduto, "RecCabecalhoProdutos", voltar, coluna({LbIdePEDIDOouOC, LbIdeParceiro}), volumes));
    toolkit::LigaGuardado(voltar, &QPushButton::clicked, this, [this] { VoltarDeProdutos(); });

    TBarraLeitura::Opcoes opcoes;
    opcoes.nome = "LayCodBarras";
    opcoes.teclado = "BtTecladoCodBarras";
    opcoes.enviar = "BtEnviarCodBarras";
    opcoes.camera = "BtCameraCodBarras";
    opcoes.parametroCamera = "UTILIZAENDERECAMENTO";
    opcoes.pesquisa = "BtPesquisaProdCodBarras";
    auto* leitura = new TBarraLeitura(*this, TbiProduto, TbiProduto, opcoes);
    LayCodBarras = leitura;
    EdCodBarras = leitura->Campo();
    // The form's eventFilter sees this field's key and focus events before the field does. The cut
    // field and the quantity field are hooked the same way, so that filter has to tell them apart
    // by the object it receives.
    EdCodBarras->installEventFilter(this);
    TimerCodBarras = leitura->Timer();
    pv->addWidget(LayCodBarras);
    // The send button looks the field's code up at once and leaves the field to the lookup's end.
    leitura->AoEnviar = [this] {
        ProcessaCodigoBarras(EdCodBarras->text().trimmed(), kOrigemProduto);
        return false;
    };
    // A code delivered by the bar takes the same path as one sent with the button, with the same
    // origin, so a change in ProcessaCodigoBarras reaches both.
    leitura->Lido = [this](const QString& codigo) { ProcessaCodigoBarras(codigo, kOrigemProduto); };
    leitura->Pesquisa = [this] { BtPesquisaProdCodBarrasClick(); };

    // Cut sub-page: the pallet label of the goods that will not leave.
    TbiCorte = named(new QWidget, "TbiCorte");
    TabControlExpDisponivel->addWidget(TbiCorte);
    auto* cv = new QVBoxLayout(TbiCorte);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(6);
    auto* voltarCorte = botao(nullptr, "BtVoltarCorte", QStringLiteral("‹"));
    auto* tituloCorte = rotuloComTexto(nullptr, "LbTituloCorte", QStringLiteral("CORTE DE PRODUTOS"), 18, true);
    cv->addWidget(cabecalho(TbiCorte, "RecCabecalhoCorte", voltarCorte, coluna({tituloCorte}), nullptr));
    // Going back just switches the stack; the text in the cut field and the list below are left as
    // they are.
    connect(voltarCorte, &QPushButton::clicked, this, [this] { TabControlExpDisponivel->setCurrentWidget(TbiProduto); });
    TBarraLeitura::Opcoes opcoesCorte;
    opcoesCorte.nome = "LayCodBarrasCorte";
    opcoesCorte.campo = "EdCodBarrasCorte";
    opcoesCorte.dica = QStringLiteral("Etiqueta Palete");
    opcoesCorte.teclado = "BtTecladoCodBarrasCorte";
    opcoesCorte.tituloTeclado = QStringLiteral("Etiqueta Palete");
    opcoesCorte.timer = "TimerCodBarrasCorte";
    // The label is read from the field as it is: the read empties it.
    opcoesCorte.limpaAoEntregar = false;
    auto* leituraCorte = new TBarraLeitura(*this, TbiCorte, TbiCorte, opcoesCorte);
    EdCodBarrasCorte = leituraCorte->Campo();
    EdCodBarrasCorte->installEventFilter(this);
    TimerCodBarrasCorte = leituraCorte->Timer();
    cv->addWidget(leituraCorte);
    leituraCorte->Lido = [this](const QString& codigo) { LeCodigoBarrasCorte(codigo); };
    // A stack asks for the height of its tallest page. Fixing it to the scan sub-page keeps the
    // space for the list the same in both. The hint is taken here because the header and the scan
    // row are already in place; a control added to TbiProduto after this line would not be
    // counted.
    TabControlExpDisponivel->setFixedHeight(TbiProduto->sizeHint().height());

    lvSeparaProdutos = new TListaExpedicao(nullptr, QStringLiteral("lvSeparaProdutos"), 110, &DesenhoProduto);
    v->addWidget(listaComAviso(page, lvSeparaProdutos, LbProdutoNaoLocalizado, "LbProdutoNaoLocalizado",
                               QStringLiteral("Nenhuma Produto Conferido")),
                 1);
    connect(lvSeparaProdutos, &TListaExpedicao::tocado, this, [this](int row) {
        // FListaSeparaProdutos_ holds the key the list was built for. The rows lack parts of that
        // key in this use, so a tap without it could not say which conference to open.
        if (Ocupada() || !FListaSeparaProdutos_)
            return;
        const Linha& l = lvSeparaProdutos->modelo().linha(row);
        const ChaveConferencia& k = *FListaSeparaProdutos_;
        // The list mixes two kinds of row, told apart by IDVOLUMECX. A row with 7 opens volume 7;
        // a row with 0 and CODPROD 120 opens the conferred items of product 120, passing 0 as the
        // volume. The company, load, collection sequence and note come from the list's key in both
        // cases.
        if (InteiroDaLinha(l, "IDVOLUMECX") != 0)
            AbreVolume(k.CODEMP, k.ORDEMCARGA, InteiroDaLinha(l, "IDVOLUMECX"), FCodParcProdutos, k.SEQUENCIACOL, k.NUNOTA);
        else
            AbreItensSeparados(k.CODEMP, k.ORDEMCARGA, TextoDaLinha(l, "CONTROLE"), TextoDaLinha(l, "DESCRPROD"),
                               InteiroDaLinha(l, "CODPROD"), 0, k.SEQUENCIACOL, k.NUNOTA);
    });
    auto* menu = botao(nullptr, "BtMenuProdutos", QStringLiteral("OPÇÕES"));
    BtFinalizar = botao(nullptr, "BtFinalizar", QStringLiteral("FINALIZAR"));
    QFrame* rodapeProdutos = telaui::rodape(page, BtFinalizar, menu);
    rodapeProdutos->setObjectName(QStringLiteral("RecFooterProdutos"));
    v->addWidget(rodapeProdutos);
    toolkit::LigaGuardado(BtFinalizar, &QPushButton::clicked, this, [this] { FinalizarConferenciaPrepare(); });
    toolkit::LigaGuardado(menu, &QPushButton::clicked, this, [this] { BtMenuProdutosClick(); });
    return page;
}

QWidget* TFrmExpedicao::BuildCompoeLoteCorte()
{
    // The object built here is not kept in a member: the form works through its panel, whose
    // address is stored, and through the field pointers copied below.
    TPainelLote* painel = &(new dispatch::TPainelCompoeLoteCorte(this))->Painel();
    LayCompoeLoteCorte = painel;
    // Focus goes back to the label field so that the next reading lands there and not in a field
    // of the hidden panel.
    connect(painel, &TPainelLote::voltar, this, [this] {
        LayCompoeLoteCorte->hide();
        CustomSetFocus(EdCodBarrasCorte, false);
    });
    // These are second pointers to the panel's own fields, not new widgets. They let the rest of
    // the form fill and read the panel, and they are valid for as long as the panel lives.
    EdDescrProdCorte = painel->EdProduto;
    EdControleCorte = painel->EdControle;
    EdQtdeCorte = painel->EdQtde;
    EdUnidadeCorte = painel->EdUnidade;
    EdDtVctoCorte = painel->EdDtVctoTexto;
    ListBoxItemControleCorte = painel->LinhaControle;
    LayCompoeLoteValidadeCorte = painel->LinhaValidade;
    CampoDeQuantidade(EdQtdeCorte);
    EdQtdeCorte->installEventFilter(this);
    TecladoAoTocar(EdQtdeCorte, ttInteger, QStringLiteral("Quantidade"));
    QPushButton* confirmar = painel->BtConfirmar;
    toolkit::LigaGuardado(confirmar, &QPushButton::clicked, this, [this] { ConfirmarLote(false); });
    // Qt sends textEdited for the user's edits and not for setText, so filling the field from code
    // does not come through here. The flag covers the edits that arrive while the form itself is
    // updating: item_ then keeps the quantity it has.
    toolkit::LigaGuardado(EdQtdeCorte, &QLineEdit::textEdited, this, [this](QString texto) {
        if (!atualizando_)
            item_.DefineQuantidade(s(texto));
    });
    return LayCompoeLoteCorte;
}
