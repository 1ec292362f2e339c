// The picking and requisition screens: the picked items of a product and their deletion, the
// finalisation (checks, dock panel), sending and closing the pick, and invoicing a requisition.
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "picking/ConfirmaSeparacao.h"
#include "picking/EnvioSeparacao.h"
#include "picking/FaturaRequisicao.h"
#include "picking/FinalizaSeparacao.h"
#include "picking/InicioSeparacao.h"
#include "picking/TFrmSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "shell/EnderecoResolvido.h"
#include "shell/PaginaLista.h"
#include "picking/VerificaFinalizacao.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "shell/Estilo.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

using namespace picking;
using namespace picking::ui;
using ::InteiroDaLinha;
using ::TextoDaLinha;

namespace {

// Keeps a panel over the whole of another widget.
class Cobre : public QObject {
public:
    // Being a child of the covered panel, this object is destroyed with it, so callers need not
    // keep the pointer.
    Cobre(QWidget* alvo, QWidget* sobre) : QObject(alvo), alvo_(alvo)
    {
        sobre->installEventFilter(this);
        // The filter acts only from the next resize on, so the present size is applied at once.
        // The rectangle starts at 0,0, which fits a panel that is a direct child of the other
        // widget.
        alvo_->setGeometry(sobre->rect());
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            alvo_->setGeometry(static_cast<QWidget*>(o)->rect());
        // Returning false lets the resized widget handle the event as usual.
        return false;
    }

private:
    QWidget* alvo_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Pages and panels

void TFrmSeparacaoComum::BuildFinaliza()
{
    TbItensSeparados = BuildItensSeparados();

    // The menu of the product list, at its foot.
    BtMenu = botao(TbProduto, "BtMenu", QStringLiteral("OPÇÕES"));
    // The cast is unchecked: the product page must already exist and have a vertical box layout
    // when BuildFinaliza runs.
    static_cast<QVBoxLayout*>(TbProduto->layout())->addWidget(telaui::rodape(TbProduto, {BtMenu}, {}));
    toolkit::LigaGuardado(BtMenu, &QPushButton::clicked, this, [this] { BtMenuClick(); });

    LayEndProd = BuildDocas(TbProduto);
}

// Builds the page CriaListaItemBipado fills. TPaginaLista lays out the band, the notice and the
// list, and reports the back button and row taps as signals; the notice label is kept because the
// listing shows or hides it.
QWidget* TFrmSeparacaoComum::BuildItensSeparados()
{
    QWidget* page = TPaginaLista::NovaPagina(TbcSeparacao, "TbItensSeparados");
    auto* voltar = botao(nullptr, "BtVoltarItensSeparados", QStringLiteral("‹"));
    LbIdeNunotaOcLocItensBipados = rotulo(nullptr, "LbIdeNunotaOcLocItensBipados", 15, true);
    LbIdePRODItensBipados = rotulo(nullptr, "LbIdePRODItensBipados", 14, false);
    modeloItensSeparados_ = new TModeloItensSeparados;
    lvSeparaItensSeparados = novaLista(nullptr, "lvSeparaItensSeparados", TDesenhoItemSeparado::kAltura,
                                       modeloItensSeparados_, new TDesenhoItemSeparado(nullptr));
    auto* pagina = new TPaginaLista(page,
                                    {"", "LbProdutosSeparadosNaoLocalizado",
                                     QStringLiteral("Não Possui Contagem desse Produto")},
                                    {voltar, textosDaBanda({LbIdeNunotaOcLocItensBipados, LbIdePRODItensBipados}),
                                     nullptr, kBanda},
                                    lvSeparaItensSeparados);
    LbProdutosSeparadosNaoLocalizado = pagina->Aviso();
    toolkit::LigaGuardado(pagina, &TPaginaLista::voltar, this, [this] { BtVoltarItensSeparadosClick(); });
    connect(pagina, &TPaginaLista::tocado, this, [this](int r) { lvSeparaItensSeparadosItemClickEx(r); });
    return page;
}

// Builds the dock panel as a child laid over the given page. The operator types or scans a dock,
// or taps one in the list; each way ends in docaFinaliza_, whose code the finish button uses.
QWidget* TFrmSeparacaoComum::BuildDocas(QWidget* sobre)
{
    auto* painel = named(new QFrame(sobre), "LayEndProd");
    new Cobre(painel, sobre);
    auto* fora = new QVBoxLayout(painel);
    fora->setContentsMargins(12, 70, 12, 12);
    auto* caixa = named(new QFrame(painel), "LayEndProdCaixa");
    fora->addWidget(caixa);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);

    // The band of every screen and lookup: the back arrow closes the panel.
    auto* titulo = rotulo(nullptr, "LbEndFinalizaTitulo", 16, true);
    titulo->setText(QStringLiteral("INFORME O ENDEREÇO DE SEPARAÇÃO"));
    titulo->setAlignment(Qt::AlignCenter);
    auto* fechar = botao(nullptr, "BtFechar", QStringLiteral("‹"));
    v->addWidget(telaui::cabecalho(caixa, "RecCabecalhoDocas", fechar, titulo, nullptr));
    // Closing only hides the panel and leaves the pick open; field, resolved dock and list are
    // emptied the next time EnderecaNaFinalizacao opens it.
    connect(fechar, &QPushButton::clicked, this, [this] { LayEndProd->hide(); });

    auto* pesquisa = new QHBoxLayout;
    EdEndFinaliza = named(new QLineEdit(caixa), "EdEndFinaliza");
    EdEndFinaliza->setPlaceholderText(QStringLiteral("Pesquisa de Doca/Box"));
    pesquisa->addWidget(EdEndFinaliza, 1);
    // Dock codes hold letters ("DOC-05"): the letter keyboard, whose OK is the field's Enter.
    auto* circle1 = botao(caixa, "Circle1", QStringLiteral("⌨"));
    circle1->setFixedSize(48, 48);
    pesquisa->addWidget(circle1);
    v->addLayout(pesquisa);
    toolkit::LigaGuardado(EdEndFinaliza, &QLineEdit::returnPressed, this, [this] { EdEndFinalizaValidate(); });
    toolkit::LigaGuardado(circle1, &QPushButton::clicked, this, [this] { AbrirTeclado(teclado, HostTeclado(), EdEndFinaliza, ttTexto, QStringLiteral("Pesquisa de Docas/Box"), 0); });
    RegistraLeitura(painel, EdEndFinaliza);
    LbDesrendFinalizar = rotulo(caixa, "LbDesrendFinalizar", 15, false);
    // Ties the field to the label of its description and holds the resolved code and description
    // apart from the typed text.
    docaFinaliza_ = new TEnderecoResolvido(EdEndFinaliza, LbDesrendFinalizar);
    v->addWidget(LbDesrendFinalizar);

    modeloDocas_ = new TModeloDocas;
    LvBuscaDocas = lista(v, caixa, "LvBuscaDocas", TDesenhoDoca::kAltura, modeloDocas_, new TDesenhoDoca(nullptr),
                         &LbPesquisaDocaNaoLocalizado, "LbPesquisaDocaNaoLocalizado",
                         QStringLiteral("Nenhum Endereço Localizado"));
    connect(LvBuscaDocas, &TListaLinhas::tocado, this,
            [this](int r, QPoint) { LvBuscaDocasItemClick(r); });

    auto* finalizar = botao(caixa, "BtFinalizarSeparacaoEnd", QStringLiteral("FINALIZAR SEPARAÇÃO"));
    v->addWidget(finalizar);
    toolkit::LigaGuardado(finalizar, &QPushButton::clicked, this, [this] { BtFinalizarSeparacaoEndClick(); });
    // Stays hidden until EnderecaNaFinalizacao shows it.
    painel->hide();
    return painel;
}

// ---------------------------------------------------------------------------------------------------
// Picked items of a product

void TFrmSeparacaoComum::AbreItensSeparados(const std::string& AOcorrencia, const Linha& produto)
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    const TPedido& pick = *FListaSeparaProdutos;
    // A filled FITENSSeparados means the picked items of a product are being listed: the
    // deletions, the list refreshes and the back button do nothing without it.
    if (!FITENSSeparados)
        FITENSSeparados.emplace();
    TITENSSeparados& p = *FITENSSeparados;
    p.OrdemCarga = pick.OrdemCarga;
    p.Nunota = pick.Nunota;
    p.SequenciaCol = pick.Sequenciacol;
    p.CodEmp = pick.Codemp;
    p.Localizacao = pick.Localizacao;
    p.TipoPedido = pick.TipoPedido;
    // The fields above come from the open pick, these from the tapped product row; together they
    // are the key of the query and let the back button reopen the same pick.
    p.NunotaOrig = InteiroDaLinha(produto, "NUNOTAORIG");
    p.Codprod = InteiroDaLinha(produto, "CODPROD");
    p.Controle = TextoDaLinha(produto, "CONTROLE");
    p.Ocorrencia = AOcorrencia;

    LbIdeNunotaOcLocItensBipados->setText(LbIdePEDIDOouOC->text());
    std::string prod = TextoDaLinha(produto, "CODPROD") + " " + TextoDaLinha(produto, "DESCRPROD");
    // The control is added only when it is not blank: product 10, "PARAFUSO" and control "A1" give
    // "10 PARAFUSO - A1", while a blank control gives "10 PARAFUSO".
    if (!Aparado(produto, "CONTROLE").empty())
        prod += " - " + p.Controle;
    LbIdePRODItensBipados->setText(q(prod));
    CriaListaItemBipado(p);
}

// Reads the items on the worker and fills the model afterwards. It gives up silently when the
// screen is busy, so the refreshes after a deletion are deferred until the deleting worker has
// ended.
void TFrmSeparacaoComum::CriaListaItemBipado(const TITENSSeparados& produto)
{
    if (Ocupada())
        return;
    TbcSeparacao->setCurrentWidget(TbItensSeparados);
    // Cleared before the query, so the rows of the previous product are not shown, or tapped,
    // under the new title.
    modeloItensSeparados_->Limpa();
    auto itens = std::make_shared<std::vector<TModeloItensSeparados::Item>>();
    TDMConn* db = &DMConn();
    Executa(
        [def = &def_, db, itens, produto, sep = separadoresDoDispositivo()](TTrabalho&) {
            for (Linha& l : AbreConsultaITENSSeparados(*def, *db, produto)) {
                // The texts must be built before the row is moved into the item.
                TextosItemSeparado t = TextosDoItemSeparado(l, sep);
                itens->push_back({std::move(l), std::move(t)});
            }
        },
        [this, itens] {
            // The notice is decided first, because the next line moves the items away.
            telaui::mostraAviso(LbProdutosSeparadosNaoLocalizado, itens->empty());
            modeloItensSeparados_->Preenche(std::move(*itens));
        },
        {}, true);
}

void TFrmSeparacaoComum::lvSeparaItensSeparadosItemClickEx(int row)
{
    if (Worker().running())
        return;
    const Linha item = modeloItensSeparados_->item(row).linha;
    // The item's two identifiers decide what may be done with it: nothing, deleting the occurrence
    // or deleting the pick. With nothing allowed, no menu opens.
    const AcaoItemSeparado acao = AcaoDoItemSeparado(def_, DMConn(), TextoDaLinha(item, "IDMOBILE"),
                                                     TextoDaLinha(item, "IDPALLET"));
    if (acao == AcaoItemSeparado::Nada)
        return;
    // The former menu is destroyed before its successor is created, so two never exist together.
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
    const bool corte = acao == AcaoItemSeparado::ExcluiOcorrencia;
    // The row travels as JSON text in the option's tag and is parsed again when the option is
    // tapped, so the choice does not depend on the row's position in the model at that time.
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

// Deletes the pick from the local database, then updates the server; if the local deletion throws,
// the server is not contacted. On success a timer refreshes the list, and the menu is closed when
// the work ends.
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

// Deletes a cut. There is no success step: the list is read again from the end step, whether or
// not the deletion succeeded, so it shows what the database holds.
void TFrmSeparacaoComum::ExcluiOcorrenciaBEFORE(const Linha& item)
{
    if (!FITENSSeparados)
        return;
    Executa(
        [def = &def_, idmobile = TextoDaLinha(item, "IDMOBILE")](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            std::optional<ClienteDoWorker> c;
            // The server connection is created only if ExcluiOcorrencia asks for it, so a deletion
            // that needs no server opens none. The optional outside the call keeps the connection
            // alive while it is used.
            ExcluiOcorrencia(*def, db, idmobile, [&]() -> TConnWS& { return *c.emplace(t).client; });
        },
        {},
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
            // The cuts again, once this worker's end is handled.
            QTimer::singleShot(0, this, [this] {
                // The state is tested again inside, since the back button may have emptied it
                // before this queued call runs.
                toolkit::ExecutaTratador(this, [this] {
                    if (FITENSSeparados) {
                        // "S" selects the cuts, where the timer after a deleted pick uses "N".
                        FITENSSeparados->Ocorrencia = "S";
                        CriaListaItemBipado(*FITENSSeparados);
                    }
                });
            });
        });
}

// Second half of ExcluiBipagem: lists the picks again once the deletion is over. If the operator
// has left the list meanwhile, nothing is done.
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
    // A real copy, since the reset on the next line destroys the original while its values are
    // still needed to reopen the product list.
    const TITENSSeparados p = *FITENSSeparados;
    FITENSSeparados.reset();
    modeloItensSeparados_->Limpa();
    // The partner code is passed as 0 because it is not among the fields AbreItensSeparados fills.
    CriaListaProduto(p.OrdemCarga, 0, p.TipoPedido, p.CodEmp, p.SequenciaCol, p.Nunota);
}

// ---------------------------------------------------------------------------------------------------
// Finalisation

void TFrmSeparacaoComum::BtMenuClick()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
    // The option carries an empty tag: the finalisation works on the open pick and needs no row.
    FMenuSheet->AddItem(
        QString(), def_.separacao ? QStringLiteral("Finalizar Separação") : QStringLiteral("Finalizar"),
        [this](QObject*) { CrudEnviarFinalizarBEFORE(); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

// First step of the finalisation. A balanced pick goes straight on; otherwise the operator sees
// the differences and decides. The checks continue in CrudEnviarFinalizar and the addressing in
// EnderecaNaFinalizacao.
void TFrmSeparacaoComum::CrudEnviarFinalizarBEFORE()
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    if (!FListaSeparaProdutos || Worker().running())
        return;
    const Balanceamento b =
        VerificaBalanceamento(def_, DMConn(), *FListaSeparaProdutos, separadoresDoDispositivo());
    if (b.balanceado) {
        CrudEnviarFinalizar();
        return;
    }
    // Buttons, captions and actions match by position: "Não" has an empty action and leaves the
    // pick as it is, "Sim" goes on. Carriage returns in the text become line feeds so that each
    // difference gets its own line.
    Contexto().NovaMensagem().KelmShowmsg(this, QStringLiteral(" CONTINUAR COM BALANCEAMENTO INCORRETO?"),
                                            q(b.texto).replace(QLatin1Char('\r'), QLatin1Char('\n')), {mbNo, mbYes},
                                            {QStringLiteral("Não"), QStringLiteral("Sim")},
                                            {{}, [this] { CrudEnviarFinalizar(); }});
}

// Also reached from the answer to the question, some time after the first test, so the open pick
// and the worker are tested again. Any quantity still to be picked stops the finalisation here,
// even after "Sim".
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

// The parameter chooses the way: no addressing, or addressing grouped by customer, sends at once;
// "UTILIZA" asks for a dock first. Any other value ends without sending.
void TFrmSeparacaoComum::EnderecaNaFinalizacao()
{
    const std::string modo = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista;
    if (modo == "NÃO UTILIZA" || modo == kAgrupadoPorCliente) {
        EnviaSeparacao();
        return;
    }
    if (modo != "UTILIZA")
        return;
    modeloDocas_->Limpa();
    auto resposta = std::make_shared<Linha>();
    Executa(
        [resposta](TTrabalho& t) {
            ClienteDoWorker c(t);
            *resposta = TBuscaDocas::GetBuscaDocas(*c.client, "");
        },
        [this, resposta] {
            std::vector<TModeloDocas::Item> docas;
            try {
                // The reply is read here, not on the worker, so that a reply without docks can
                // show the notice before the error is passed on.
                for (Linha& l : TBuscaDocas::ListaBuscaDocas(*resposta)) {
                    TextosDoca t{TextoDaLinha(l, "DESCRENDRESUMIDA")};
                    docas.push_back({std::move(l), std::move(t)});
                }
            } catch (const std::exception&) {
                telaui::mostraAviso(LbPesquisaDocaNaoLocalizado, true);
                throw;
            }
            telaui::mostraAviso(LbPesquisaDocaNaoLocalizado, false);
            modeloDocas_->Preenche(std::move(docas));
        },
        [this] {
            // This step also runs after a failed request; the panel then opens with an empty list
            // and a dock can still be typed or scanned.
            LayEndProd->show();
            LayEndProd->setEnabled(true);
            // Brings the panel above the other children of the product page.
            LayEndProd->raise();
            EdEndFinaliza->clear();
            // Drops the dock resolved for an earlier finalisation, which would otherwise be
            // applied to this pick.
            docaFinaliza_->Limpa();
            CustomSetFocus(EdEndFinaliza, false);
        });
}

void TFrmSeparacaoComum::LvBuscaDocasItemClick(int row)
{
    // A dock of the server's list needs no lookup: it is the one finished on, without a description.
    const std::string codigo = TextoDaLinha(modeloDocas_->item(row).linha, "CODBARRAS");
    EdEndFinaliza->setText(q(codigo));
    // The field shows the code as the server sent it, the resolver keeps it trimmed: "DOC-05 " is
    // stored as "DOC-05".
    docaFinaliza_->Resolve(std::string(TrimBlanks(codigo)), std::string());
}

// A typed or scanned dock goes through AtribuiEndereco, which resolves docaFinaliza_ and, as this
// is not the panel's field, leaves the composed item alone. An empty field just clears the dock.
void TFrmSeparacaoComum::EdEndFinalizaValidate()
{
    const std::string codigo = EdEndFinaliza->text().trimmed().toStdString();
    if (codigo.empty())
        docaFinaliza_->Limpa();
    else
        AtribuiEndereco(EdEndFinaliza, LbDesrendFinalizar, codigo);
}

void TFrmSeparacaoComum::BtFinalizarSeparacaoEndClick()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    // The dock its lookup resolved (or tapped in the list), never the field's text: an unresolved one is
    // not informed.
    AtribuiEnderecosNaFinalizacao(def_, DMConn(), *FListaSeparaProdutos, docaFinaliza_->Codigo(),
                                  std::string(TrimBlanks(docaFinaliza_->Descricao())));
    // Only after the dock has been assigned to the pick, because the worker started here sends and
    // closes it.
    EnviaSeparacao();
}

// ---------------------------------------------------------------------------------------------------
// Sending and closing

void TFrmSeparacaoComum::EnviaSeparacao()
{
    if (!FListaSeparaProdutos)
        return;
    // The two flags are shared because the worker sets them and the success step reads them after
    // the work function has returned.
    auto aceito = std::make_shared<bool>(false);
    auto jaFaturada = std::make_shared<bool>(false);
    // The ERP's session goes on from the last invoicing to this one; its login gives the next.
    auto sessaoERP = std::make_shared<std::string>(Contexto().Sessao().SessaoERP);
    // The last function stores the session text back in the context when the work ends, also after
    // a failure, so a session renewed during an invoicing that then failed is not lost.
    Executa(
        [def = &def_, aceito, jaFaturada, sessaoERP, pick = *FListaSeparaProdutos,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            // Declared outside the block, because the invoicing needs the result after the first
            // connection has been released.
            Fechamento f;
            {
                ClienteDoWorker c(t);
                // The pending items go before the close: if sending throws, the pick is not closed
                // and nothing is invoiced.
                EnviaItensSeparados(*def, db, *c.client, pick, operador);
                f = FinalizaSeparacao(*def, db, *c.client, operador, pick);
            }
            *aceito = f.aceito;
            // Only a requisition whose close was accepted is invoiced, on a connection of its own.
            // FaturaRequisicao returning false is what marks it as already invoiced.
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
                                    : *jaFaturada ? QString::fromUtf8(kRequisicaoJaFaturada)
                                                  : QStringLiteral("Requisição finalizada"));
            // Runs whenever the work did not throw, even if the server did not accept the close;
            // in that case the screen goes back without a confirmation.
            TimerVoltarProduto->start();
        },
        [this, sessaoERP] { Contexto().DefineSessaoERP(*sessaoERP); });
}

void TFrmSeparacaoComum::TimerVoltarProdutoTimer()
{
    TimerVoltarProduto->stop();
    // Hidden before leaving, so the panel does not cover the next pick's product page; when the
    // pick was sent without a dock it was hidden already.
    LayEndProd->hide();
    VoltarDeProdutos();
}
