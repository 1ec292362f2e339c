/*
 * Runs the inventory count from the list of counts through the products of one count to the scans
 * of one product. FCTE holds the chosen count and FCteIte the chosen product. Server calls and
 * list queries go through Executa: a body for the worker, a step that shows the result and, in
 * several calls, a last step for focus or menu. Many handlers return at once while that worker
 * runs. A barcode passes through ProcessaCodigoBarras, EnviarCodBarras and CompoeLote, which fills
 * painel_ from entrada_; the panel's signals then change both until ConfirmarLote records the
 * entry.
 */
#include "inventory/TFrmInventario1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "shell/BarraLeitura.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "toolkit/ActionSheet.h"
#include "shell/RotaLeitura.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Tratador.h"
#include "inventory/InventarioEnvio.h"
#include "inventory/InventarioListas.h"
#include "inventory/InventarioProdutos.h"
#include "inventory/PaginaBipagens.h"
#include "inventory/PainelCompoeLote.h"
#include "inventory/PaginaContagens.h"
#include "inventory/PaginaProdutos.h"
#include "inventory/PainelFiltroLocalizacao.h"
#include "inventory/TelaInventarioUi.h"

using namespace inventory;
using namespace inventory::ui;

TFrmInventario1::TFrmInventario1(TContextoTela& contexto)
    : TTelaOperacao(contexto, Vida::Libera, QStringLiteral("FrmInventario1"), FalhaWorker::MensagemSimples)
{
    setWindowTitle(QStringLiteral("INVENTÁRIO"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // Two stacks are nested: tbcInventario switches between counts and products, and camadas_,
    // inside the products page, switches between product list, scans and entry panel.
    tbcInventario = named(new QStackedWidget(this), "tbcInventario");
    v->addWidget(tbcInventario);
    TbContagensDisponiveis = new TPaginaContagens;
    tbcInventario->addWidget(TbContagensDisponiveis);
    tbProdutos = named(new QWidget, "tbProdutos");
    tbcInventario->addWidget(tbProdutos);
    auto* pv = new QVBoxLayout(tbProdutos);
    pv->setContentsMargins(0, 0, 0, 0);
    camadas_ = named(new QStackedWidget(tbProdutos), "CamadasProdutos");
    pv->addWidget(camadas_);
    LayProdutosGERAL = new TPaginaProdutos(*this);
    camadas_->addWidget(LayProdutosGERAL);
    LayBipagens = new TPaginaBipagens;
    camadas_->addWidget(LayBipagens);
    // Lies over the whole screen outside any layout, so resizeEvent has to size it. It is made
    // before the entry panel, which keeps the pointer for its lookups.
    LayBusca = named(new QWidget(this), "LayBusca");
    LayBusca->setAttribute(Qt::WA_StyledBackground);
    LayBusca->hide();
    LayCompoeLote = new TPainelCompoeLote(*this, entrada_, LayBusca);
    // LayCompoeLote only wraps the panel. The stack holds the widget that Painel() returns, so
    // tests for the current layer compare with that address.
    camadas_->addWidget(&LayCompoeLote->Painel());
    // The panel takes the place of the product list and its scan field: a read meanwhile is refused.
    Leitura().Cobre(&LayCompoeLote->Painel());
    // A child of the page but in no layout, so that it can cover the layers below.
    LayProdFiltrarLocalizacao = new TPainelFiltroLocalizacao(tbProdutos);
    LigaContagens();
    LigaProdutos();
    LigaBipagens();
    LigaCompoeLote();
    LigaTeclas();

    // EnviaInventario starts this timer to load the count again after a send. FCTE is tested when
    // it fires because the operator may have left the count in the meantime.
    TimerEnviaCTG = telaui::timerUnico(this, "TimerEnviaCTG", telaui::kAtrasoDaLeitura, [this] {
        if (FCTE)
            SelecionaContagem(*FCTE);
    });
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
}

TFrmInventario1::~TFrmInventario1() = default;

// ---------------------------------------------------------------------------------------------------
// Pages and their wiring

void TFrmInventario1::LigaContagens()
{
    // The refresh button needs no worker test here, since CriaListaCTEDisponivel makes its own.
    TPaginaContagens* p = TbContagensDisponiveis;
    toolkit::LigaGuardado(p->BtContagensDisponiveisVoltar, &QPushButton::clicked, this, [this] { Fechar(); });
    toolkit::LigaGuardado(p->BtAtualizarInventDisponivel, &QPushButton::clicked, this,
                          [this] { CriaListaCTEDisponivel(); });
    toolkit::LigaGuardado(p->lvCTEDisponivel, &TListaInventario::tocado, this, [this](int row) {
        if (!Worker().running())
            SelecionaContagem(ContagemDaLinha(TbContagensDisponiveis->lvCTEDisponivel->modelo().linha(row)));
    });
}

void TFrmInventario1::LigaProdutos()
{
    TPaginaProdutos* p = LayProdutosGERAL;
    toolkit::LigaGuardado(p->BtVoltarProdutos, &QPushButton::clicked, this, [this] { BtVoltarProdutosClick(); });
    toolkit::LigaGuardado(p->SpeedButton2, &QPushButton::clicked, this, [this] { AbrePesquisa(); });
    // The timer belongs to the scan bar; the pointer is kept so that FormClose can stop it.
    TimerCodBarras = p->RecCodBarras->Timer();
    toolkit::LigaGuardado(p->RecCodBarras, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { ProcessaCodigoBarras(s(codigo)); });
    // The scanner's focus key brings the focus back to the barcode field on the products layer.
    FocoNaTeclaDoLeitor(p->EdCodBarras, [this] {
        // MostraLayout enables just the layer it shows, so the enabled test means the product list
        // is in front, not the scans or the entry panel.
        return tbcInventario->currentWidget() == tbProdutos && LayProdutosGERAL->isEnabled() &&
               camadas_->currentWidget() != &LayCompoeLote->Painel();
    });

    toolkit::LigaGuardado(p->BtPesquisarVoltar, &QPushButton::clicked, this, [this] { BtPesquisarVoltarClick(); });
    toolkit::LigaGuardado(p->BtOrdenar, &QPushButton::clicked, this, [this] { BtOrdenarClick(); });
    toolkit::LigaGuardado(p->ClearEdPesquisaProdutos, &QPushButton::clicked, this,
                          [this] { ClearEdPesquisaProdutosClick(); });
    TecladoAoTocar(p->EdPesquisaProdutos, ttTexto, QStringLiteral("Pesquisar"));
    // Enter on a blank field does nothing; the full list comes back through the clear button or
    // the back arrow.
    toolkit::LigaGuardado(p->EdPesquisaProdutos, &QLineEdit::returnPressed, this, [this] {
        FecharTeclado(teclado);
        const std::string t = s(LayProdutosGERAL->EdPesquisaProdutos->text().trimmed());
        if (!t.empty())
            CriaListaCteIteSint(t);
    });

    toolkit::LigaGuardado(p->BtFiltrarLOCALIZACAO, &QPushButton::clicked, this, [this] { AbreFiltroLocalizacao(); });
    toolkit::LigaGuardado(p->BtFiltrarRECONTAR, &QPushButton::clicked, this, [this] { BtFiltrarRECONTARClick(); });
    toolkit::LigaGuardado(p->lvCTEIteSint, &TListaInventario::tocado, this, [this](int row) {
        if (Worker().running())
            return;
        // A product is opened by code and control together, so one product with two controls has
        // two separate lists of scans.
        const Linha& l = LayProdutosGERAL->lvCTEIteSint->modelo().linha(row);
        AbreBipagensProduto(InteiroDaLinha(l, "CODPROD"), TextoDaLinha(l, "DESCRPROD"), TextoDaLinha(l, "CONTROLE"));
    });
    toolkit::LigaGuardado(p->BtMenu, &QPushButton::clicked, this, [this] { BtMenuClick(); });

    toolkit::LigaGuardado(LayProdFiltrarLocalizacao, &TPainelFiltroLocalizacao::escolhida, this,
                          [this](int row) { EscolheLocalizacao(row); });
    // Both ways of closing the filter, a choice or a tap on the background, end in fechado, so the
    // menu button hidden by AbreFiltroLocalizacao comes back in one place.
    toolkit::LigaGuardado(LayProdFiltrarLocalizacao, &TPainelFiltroLocalizacao::fechado, this,
                          [this] { LayProdutosGERAL->layout_menu->show(); });
}

void TFrmInventario1::LigaBipagens()
{
    toolkit::LigaGuardado(LayBipagens->BtVoltarBipagens, &QPushButton::clicked, this,
                          [this] { BtVoltarBipagensClick(); });
    toolkit::LigaGuardado(LayBipagens->lvCteIteAnalitic, &TListaInventario::tocado, this,
                          [this](int row) { lvCteIteAnaliticItemClick(row); });
}

void TFrmInventario1::LigaCompoeLote()
{
    // The panel keeps no entry of its own: each signal changes entrada_, painel_ or both here, and
    // what must be seen is sent back to it.
    TPainelCompoeLote* p = LayCompoeLote;
    toolkit::LigaGuardado(p, &TPainelCompoeLote::voltar, this, [this] { FechaComposicaoLote(); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::produtoEscolhido, this,
                          [this](const std::optional<std::string>& codigo) { EdDescrProdValidate(codigo); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::controleEscolhido, this,
                          [this](const std::optional<std::string>& codigo) { EdControleValidate(codigo); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::unidadeEscolhida, this,
                          [this](const std::optional<std::string>& codigo) { EdUnidadeValidate(codigo); });
    // Each keystroke recalculates the entry, but only the total is shown again. A full Mostra
    // would write the quantity field while the operator is typing in it.
    toolkit::LigaGuardado(p, &TPainelCompoeLote::qtdeDigitada, this, [this](const QString& t) {
        DigitaQuantidade(entrada_, s(t), painel_);
        LayCompoeLote->MostraTotal(painel_);
    });
    // Stored as it arrives: "yyyy-MM-dd", or empty when the validity was cleared.
    toolkit::LigaGuardado(p, &TPainelCompoeLote::validadeAlterada, this,
                          [this](const QString& data) { entrada_.DTVAL = s(data); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::confirmar, this, [this] { ConfirmarLote(); });
}

void TFrmInventario1::BtPesquisarVoltarClick()
{
    if (Worker().running())
        return;
    // Leaving the search also drops an order chosen with BtOrdenar. The preference is written
    // before the list is loaded because the worker reads the preferences from the database.
    FechaPesquisa();
    GravaPreferencia(DMConn(), Contexto().Operador().CodOperador, kObjOrderBy, "SEQBIPAGENS");
    CriaListaCteIteSint({});
}

void TFrmInventario1::BtOrdenarClick()
{
    NovoMenuSheet();
    const std::pair<const char*, const char*> itens[] = {{"Código do Produto", "CODPROD"},
                                                         {"Descrição do Produto", "DESCRPROD"},
                                                         {"Sequência Coletagem", "SEQBIPAGENS"},
                                                         {"Localização", "LOCALIZACAO"}};
    // The capture copies a pointer to a string literal, which stays valid after the local array is
    // gone by the time an option is tapped.
    for (const auto& [texto, ordem] : itens)
        FMenuSheet->AddItem(
            QString::fromUtf8(texto), [this, o = ordem](QObject*) { OrdenaLista(o); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFrmInventario1::ClearEdPesquisaProdutosClick()
{
    // Works in two taps: with "ABC" typed, the first empties the field and keeps the listed
    // results; the second, on the empty field, loads the full list.
    QLineEdit* pesquisa = LayProdutosGERAL->EdPesquisaProdutos;
    if (!pesquisa->text().trimmed().isEmpty()) {
        pesquisa->clear();
        CustomSetFocus(pesquisa, true);
    } else {
        CriaListaCteIteSint({});
    }
}

void TFrmInventario1::BtFiltrarRECONTARClick()
{
    NovoMenuSheet();
    FMenuSheet->AddItem(
        QStringLiteral("Recontar Todos"), [this](QObject*) { FiltraRecontar("TODOS"); }, kCorOpcao, 17);
    FMenuSheet->AddItem(
        QStringLiteral("Recontar Picking"), [this](QObject*) { FiltraRecontar("PICKING"); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

void TFrmInventario1::FormShow()
{
    // Each showing starts at the list of counts, with the search closed and the entry panel put
    // away, and loads that list last.
    MarcaSegundoPlano(false);
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
    LayProdutosGERAL->TabControlHeaderProdutos->setCurrentWidget(LayProdutosGERAL->TabItemPesquisaCodBarras);
    FechaPesquisa();
    FAguarde.Hide();
    IniciaTela();
    OcultarTeclado();
    CriaListaCTEDisponivel();
}

void TFrmInventario1::FormClose()
{
    // The timers are stopped first, so a pending read or a delayed reload doesn't act on a closed
    // screen. The filter closes without its animation.
    TimerCodBarras->stop();
    TimerEnviaCTG->stop();
    LayProdFiltrarLocalizacao->FechaJa();
    FMenuSheet.reset();
}

void TFrmInventario1::resizeEvent(QResizeEvent* event)
{
    TTelaOperacao::resizeEvent(event);
    // Neither overlay is in a layout, so both follow the new size here. The filter covers the
    // products page, LayBusca the whole screen.
    LayBusca->setGeometry(rect());
    if (LayProdFiltrarLocalizacao)
        LayProdFiltrarLocalizacao->Cobre(tbProdutos->rect());
}

void TFrmInventario1::IniciaTela()
{
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
    FechaComposicaoLote();
}

void TFrmInventario1::MostraLayout(QWidget* layer)
{
    // The other layers are disabled, not just hidden, and other code relies on that to know which
    // one is in front. The argument must be one of these three widgets; another one would leave
    // all of them disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{LayBipagens, &LayCompoeLote->Painel(), LayProdutosGERAL})
        w->setEnabled(w == layer);
    camadas_->setCurrentWidget(layer);
}

void TFrmInventario1::FechaComposicaoLote()
{
    // The entry itself is left as it is; the next scan empties it with LimpaBipagem before use.
    MostraLayout(LayProdutosGERAL);
    LayProdutosGERAL->EdCodBarras->clear();
    FocaCodBarras();
}

void TFrmInventario1::FocaCodBarras()
{
    // Nothing is focused while the screen is hidden.
    if (isVisible())
        CustomSetFocus(LayProdutosGERAL->EdCodBarras, false);
}

bool TFrmInventario1::PesquisaAberta() const
{
    // The header page shown is the state itself, so there is no separate flag to keep in step with
    // it.
    return LayProdutosGERAL->TabControlHeaderProdutos->currentWidget() == LayProdutosGERAL->TabItemPesquisaCodBarras;
}

void TFrmInventario1::AbrePesquisa()
{
    // The menu button stays hidden for as long as the search is open; FechaPesquisa shows it
    // again.
    LayProdutosGERAL->layout_menu->hide();
    LayProdutosGERAL->TabControlHeaderProdutos->setCurrentWidget(LayProdutosGERAL->TabItemPesquisaCodBarras);
    CustomSetFocus(LayProdutosGERAL->EdPesquisaProdutos, true);
}

void TFrmInventario1::FechaPesquisa()
{
    // The text is emptied as well as hidden, because OrdenaLista reads this field and would
    // otherwise filter by a search the operator no longer sees.
    LayProdutosGERAL->EdPesquisaProdutos->clear();
    LayProdutosGERAL->TabControlHeaderProdutos->setCurrentWidget(LayProdutosGERAL->TabItemCodBarras);
    LayProdutosGERAL->layout_menu->show();
}

void TFrmInventario1::NovoMenuSheet()
{
    // The old sheet is destroyed before the new one is built, so two never exist together. Its
    // parent is the application window, not this screen.
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
}

void TFrmInventario1::Toast(const QString& texto, int som)
{
    // The sound arrives as an int; callers here pass qSirene, qUnsuccess or qnull.
    TLoading::ToastMessage(&Contexto().Janela(), texto, Qt::AlignVCenter, Contexto().Som(),
                           static_cast<TTipoSireneKelm>(som), 0xFF808080, 0xFF000000, 3, 300);
}

void TFrmInventario1::LigaTeclas()
{
    // Back, on the layer or page shown; nothing while the screen's worker runs.
    const auto volta = [this](void (TFrmInventario1::*passo)()) {
        // The worker is tested when the key is pressed, not when the step is wired, so one wrapper
        // serves all the steps below.
        return [this, passo] {
            if (!Worker().running())
                (this->*passo)();
        };
    };
    NaTeclaVoltar(TbContagensDisponiveis, volta(&TFrmInventario1::Fechar));
    NaTeclaVoltar(&LayCompoeLote->Painel(), volta(&TFrmInventario1::FechaComposicaoLote));
    NaTeclaVoltar(LayBipagens, volta(&TFrmInventario1::BtVoltarBipagensClick));
    // The search header has its own step: back closes the search first and stays in the count,
    // while on the rest of the page it returns to the counts.
    NaTeclaVoltar(LayProdutosGERAL->TabItemPesquisaCodBarras, volta(&TFrmInventario1::BtPesquisarVoltarClick));
    NaTeclaVoltar(tbProdutos, volta(&TFrmInventario1::BtVoltarProdutosClick));
}

// ---------------------------------------------------------------------------------------------------
// Counts

void TFrmInventario1::CriaListaCTEDisponivel()
{
    // A request made while the worker runs is dropped, not queued, and the list on screen stays as
    // it was.
    if (Worker().running())
        return;
    TbContagensDisponiveis->lvCTEDisponivel->modelo().Limpa();
    tbcInventario->setCurrentWidget(TbContagensDisponiveis);
    MostraLayout(LayProdutosGERAL);
    // Shared between the worker's body and the showing step, both of which outlive this call.
    auto linhas = std::make_shared<std::vector<Linha>>();
    Executa(
        [linhas, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            // A failed refresh still lists the counts the device holds.
            BaixaEListaLocal(
                [&] {
                    TConnWS& client = t.Cliente();
                    BaixaContagens(client, db, operador);
                    BaixaRecontagens(client, db, operador);
                },
                [&] { *linhas = AbreConsultaCTEDisponivel(db); });
        },
        {},
        [this, linhas] {
            // The notice is set before the rows are moved out, since afterwards linhas no longer
            // tells whether there were any.
            mostraAviso(TbContagensDisponiveis->LbCTEDisponivelNaoLocalizado, linhas->empty());
            TbContagensDisponiveis->lvCTEDisponivel->modelo().Preenche(std::move(*linhas));
        });
}

void TFrmInventario1::SelecionaContagem(const TCTE& cte)
{
    // FCTE comes first because CriaListaCteIteSint does nothing without it. The timer passes *FCTE
    // itself, so cte may be the very object assigned to.
    FCTE = cte;
    LayProdutosGERAL->LbIDECte->setText(q(TituloContagem(cte)));
    AtualizaFiltroLocalizacao();
    AtualizaFiltroRecontar();
    CriaListaCteIteSint({});
}

void TFrmInventario1::BtVoltarProdutosClick()
{
    if (Worker().running())
        return;
    // Without a count, a reload timer that is still pending finds nothing to select, so it can't
    // pull the operator back into this count.
    FCTE.reset();
    CriaListaCTEDisponivel();
}

// ---------------------------------------------------------------------------------------------------
// Products and scans

void TFrmInventario1::CriaListaCteIteSint(const std::string& busca)
{
    // An empty busca loads the list without a search text. The stored preferences are passed to
    // the query as well, so a new filter or order must be saved before this call.
    if (Worker().running() || !FCTE)
        return;
    tbcInventario->setCurrentWidget(tbProdutos);
    MostraLayout(LayProdutosGERAL);
    LayProdutosGERAL->lvCTEIteSint->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    // The count, the search text and the operator are copied in, so the body doesn't depend on
    // members that later taps may change.
    Executa(
        [db, linhas, cte = *FCTE, busca, operador = Contexto().Operador().CodOperador](TTrabalho&) {
            *linhas = AbreConsultaCteIteSint(*db, cte, operador, busca, LePreferencias(*db, operador));
        },
        [this, linhas] {
            mostraAviso(LayProdutosGERAL->LbCteIteSintNaoLocalizado, linhas->empty());
            LayProdutosGERAL->lvCTEIteSint->modelo().Preenche(std::move(*linhas));
        },
        [this] {
            // The focus goes back to the field in use: the search text if the search is open,
            // otherwise the barcode field, ready for the next read.
            if (PesquisaAberta())
                CustomSetFocus(LayProdutosGERAL->EdPesquisaProdutos, true);
            else
                FocaCodBarras();
        });
}

void TFrmInventario1::AbreBipagensProduto(int codProd, const std::string& descr, const std::string& controle)
{
    // Stored before the list is asked for, as CriaListaCteIteAnalitic returns without it.
    FCteIte = CteIte{codProd, controle};
    LayBipagens->LbIDECteIte->setText(q(TituloProduto(codProd, descr, controle)));
    LayBipagens->LbIDECteCab->setText(LayProdutosGERAL->LbIDECte->text());
    CriaListaCteIteAnalitic();
}

void TFrmInventario1::CriaListaCteIteAnalitic()
{
    // Needs both the count and the product: the first is set by SelecionaContagem, the second by
    // AbreBipagensProduto.
    if (Worker().running() || !FCTE || !FCteIte)
        return;
    MostraLayout(LayBipagens);
    LayBipagens->lvCteIteAnalitic->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    Executa([db, linhas, cte = *FCTE, ite = *FCteIte, operador = Contexto().Operador().CodOperador](
                TTrabalho&) { *linhas = AbreConsultaCteIteAnalitic(*db, cte, operador, ite.CodProd, ite.Controle); },
            [this, linhas] {
                mostraAviso(LayBipagens->LbCteIteAnaliticNaoLocalizado, linhas->empty());
                LayBipagens->lvCteIteAnalitic->modelo().Preenche(std::move(*linhas));
            });
}

void TFrmInventario1::BtVoltarBipagensClick()
{
    if (Worker().running())
        return;
    // If the product was reached through a search, the same text is used again, so the operator
    // returns to the results and not to the full list.
    FCteIte.reset();
    CriaListaCteIteSint(PesquisaAberta() ? s(LayProdutosGERAL->EdPesquisaProdutos->text().trimmed()) : std::string());
}

void TFrmInventario1::lvCteIteAnaliticItemClick(int row)
{
    if (Worker().running())
        return;
    const Linha& l = LayBipagens->lvCteIteAnalitic->modelo().linha(row);
    // The state is read from the database, not from the row, which may be older. An empty answer
    // means the scan is no longer there; "S" ends without a menu, so such a scan can't be deleted
    // from here.
    const std::string enviado = EnviadoDaBipagem(DMConn(), TextoDaLinha(l, "IDMOBILE"));
    if (enviado.empty()) {
        MostraMensagemSimples(this, QStringLiteral("Bipagem não localizada!"));
        return;
    }
    if (enviado == "S")
        return;
    // l refers to a row inside the model, which may change before the operator chooses. The option
    // therefore takes a copy of its text.
    NovoMenuSheet();
    // The option carries the row it deletes (its JSON text, as the list holds it).
    FMenuSheet->AddItem(
        QStringLiteral("Excluir Item"), [this, tag = l.dump()](QObject*) { BtExcluiBipagemClick(tag); },
        kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

void TFrmInventario1::BtExcluiBipagemClick(const std::string& tag)
{
    // The choice comes some time after the menu was opened, so what it depends on is tested again.
    if (!FMenuSheet || !FCTE || !FCteIte)
        return;
    FMenuSheet->HideMenu();
    const Linha l = Linha::parse(tag);
    // When nothing could be deleted, the row stays in the list and the operator is told.
    if (!ExcluiBipagem(DMConn(), *FCTE, FCteIte->CodProd, Contexto().Operador().CodOperador,
                       InteiroDaLinha(l, "SEQUENCIABIPE"), TextoDaLinha(l, "IDMOBILE"))) {
        MostraMensagemSimples(this, QStringLiteral("Bipagem não localizada!"));
        return;
    }
    // Takes out the one row by the same text the option carried, without another query. The notice
    // for an empty list then has to be updated by hand.
    LayBipagens->lvCteIteAnalitic->modelo().Remove(tag);
    mostraAviso(LayBipagens->LbCteIteAnaliticNaoLocalizado, LayBipagens->lvCteIteAnalitic->modelo().rowCount() == 0);
    Toast(QStringLiteral("Item Excluído com suesso"), qnull);
}

void TFrmInventario1::OrdenaLista(const char* ordem)
{
    // The order is saved even if the worker is busy. In that case the list isn't reloaded now, and
    // the new order applies from the next load.
    GravaPreferencia(DMConn(), Contexto().Operador().CodOperador, kObjOrderBy, ordem);
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    CriaListaCteIteSint(s(LayProdutosGERAL->EdPesquisaProdutos->text().trimmed()));
}

void TFrmInventario1::FiltraRecontar(const char* filtro)
{
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // Saved before the two calls below, since the button's label and the list are both built from
    // the stored preference. The list is loaded without the search text.
    GravaPreferencia(DMConn(), Contexto().Operador().CodOperador, kObjFiltraRecontar, filtro);
    AtualizaFiltroRecontar();
    CriaListaCteIteSint({});
}

void TFrmInventario1::AtualizaFiltroLocalizacao()
{
    // A preference of only spaces counts as no filter. With a filter on, the button shows the
    // location itself, so the operator sees why the list is short.
    const std::string p = LePreferencias(DMConn(), Contexto().Operador().CodOperador).filtraLocalizacao;
    const bool ativo = !QString::fromStdString(p).trimmed().isEmpty();
    filtroAtivo(LayProdutosGERAL->BtFiltrarLOCALIZACAO, ativo);
    LayProdutosGERAL->LbFiltrarBtFiltrarLOCALIZACAO->setText(ativo ? q(p) : QStringLiteral("Localização"));
}

void TFrmInventario1::AtualizaFiltroRecontar()
{
    // The label is taken from the stored preference and not from the option tapped, so it is also
    // right when a count is opened with a filter saved earlier.
    const bool picking = FiltraPicking(LePreferencias(DMConn(), Contexto().Operador().CodOperador));
    filtroAtivo(LayProdutosGERAL->BtFiltrarRECONTAR, picking);
    LayProdutosGERAL->LbFiltrarBtFiltrarRECONTAR->setText(picking ? QStringLiteral("Picking")
                                                                  : QStringLiteral("Todos"));
}

void TFrmInventario1::AbreFiltroLocalizacao()
{
    if (Worker().running() || !FCTE)
        return;
    // Hidden after the guard, so a tap that opens nothing doesn't leave the page without its menu
    // button.
    LayProdutosGERAL->layout_menu->hide();
    LayProdFiltrarLocalizacao->Abre(tbProdutos->rect(), FiltraLocalizacao(DMConn(), *FCTE));
}

void TFrmInventario1::EscolheLocalizacao(int row)
{
    // The location is read from the row and saved first. The sheet is then closed at once, without
    // the slide, because the product list is about to be loaded again.
    const std::string loc =
        TextoDaLinha(LayProdFiltrarLocalizacao->LvProdFiltrarLocalizacao->modelo().linha(row), "LOCALIZACAO");
    GravaPreferencia(DMConn(), Contexto().Operador().CodOperador, kObjFiltraLocalizacao, loc);
    LayProdFiltrarLocalizacao->FechaJa();
    AtualizaFiltroLocalizacao();
    CriaListaCteIteSint({});
}

// ---------------------------------------------------------------------------------------------------
// Scanning, the entry panel and recording: a read of the barcode field is classified and looked up on
// the screen's worker, the entry panel shows what the lookup prepared, the operator's choices there
// change the entry, and CONFIRMAR records the line as pending.

void TFrmInventario1::ProcessaCodigoBarras(const std::string& texto)
{
    // A scan that arrives while the screen's worker runs is dropped.
    if (Worker().running() || !FCTE)
        return;
    // The field is emptied for every kind of code, so a refused one doesn't stay in front of the
    // next read. The entry is emptied too, so nothing of the previous product reaches this one.
    LayProdutosGERAL->EdCodBarras->clear();
    entrada_.LimpaBipagem();
    TDMConn& db = DMConn();
    switch (ClassificaCodigo(texto)) {
    case TipoCodigo::Etiqueta: {
        // A new label object is made for each read, so values of the previous label can't remain
        // in fields this one doesn't fill.
        FQrCodeBipado.emplace();
        try {
            LeQrCode(texto, *FQrCodeBipado);
        } catch (const std::exception& e) {
            // An unreadable label ends here with its message, before any lookup on the server.
            MostraMensagemSimples(this, ExceptionText(std::current_exception()));
            return;
        }
        // Load and pallet are copied only if the label has them; otherwise the entry keeps what
        // LimpaBipagem left.
        if (FQrCodeBipado->temOrdemCarga)
            entrada_.ORDEMCARGA = FQrCodeBipado->FORDEMCARGA;
        if (FQrCodeBipado->temPallet)
            entrada_.PALLET = FQrCodeBipado->FPALLET;
        // The repeated pallet is looked for on the device first, so it is refused without a server
        // call. The lookup then uses the barcode inside the label, not the whole text read.
        if (VerificaPalletBipado(db, *FCTE, *FQrCodeBipado))
            EnviarCodBarras(FQrCodeBipado->FCODBARRAS, true);
        else
            Toast(QStringLiteral("Pallet já Bipado"), qSirene);
        return;
    }
    case TipoCodigo::CodigoBarras:
        if (texto.empty())
            return;
        // A plain barcode has no label. Without this reset, CompoeLote would fill the entry from
        // the one read before.
        FQrCodeBipado.reset();
        EnviarCodBarras(texto, false);
        return;
    case TipoCodigo::IdPallet:
        if (texto.empty())
            return;
        // A label holding nothing but the pallet id is made up here, so the same repeat check
        // serves this case. The text is then sent as read, with etiqueta false.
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
    // The lookup returns nothing to this screen: its body is given the database, and CompoeLote
    // then prepares the entry from the database too. etiqueta only passes through to that second
    // step.
    Executa(
        [cte = *FCTE, codigo, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            GetInventarioCodBarras(*client, db, cte, operador, codigo);
        },
        [this, etiqueta] { CompoeLote(etiqueta); },
        [this] {
            // If the panel isn't in front, as after a refusal in CompoeLote, the operator is
            // returned to the barcode field to read again.
            if (camadas_->currentWidget() != &LayCompoeLote->Painel()) {
                FocaCodBarras();
                return;
            }
            // Otherwise the focus goes to the first field to be filled: the quantity, or the
            // address when the quantity is locked.
            if (LayCompoeLote->Painel().EdQtde->isEnabled()) {
                CustomSetFocus(LayCompoeLote->Painel().EdQtde, false);
                return;
            }
            bool enderecamento = false;
            // A parameter that can't be read counts as off, and the focus then stays where it is.
            try {
                enderecamento = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLogico;
            } catch (const AppError&) {
            }
            if (enderecamento)
                CustomSetFocus(LayCompoeLote->Painel().EdEnderecamento, false);
        });
}

void TFrmInventario1::CompoeLote(bool etiqueta)
{
    if (!FCTE)
        return;
    // A null label tells the service that the code came without one. The pointer is into
    // FQrCodeBipado, so it is good only until the next scan.
    const TQrCodeBipado* qr = FQrCodeBipado ? &*FQrCodeBipado : nullptr;
    try {
        // The namespace is needed: inside the class, the plain name would find this method and not
        // the service's function.
        painel_ = inventory::CompoeLote(DMConn(), *FCTE, Contexto().Operador().CodOperador, entrada_, qr, etiqueta);
    } catch (const RecusaToast& r) {
        // A refusal is thrown before painel_ is assigned, so the old values stay, and the layer
        // isn't changed.
        Toast(q(r.texto), r.som == RecusaToast::Sirene ? qSirene : qUnsuccess);
        return;
    }
    // Filled before it is shown, so the operator doesn't see the previous entry in it.
    MostraPainel();
    MostraLayout(&LayCompoeLote->Painel());
}

void TFrmInventario1::MostraPainel()
{
    // The address row appears only for this exact text of the parameter. Any other value, or an
    // AppError, leaves it hidden and disabled.
    bool enderecamento = false;
    try {
        enderecamento =
            LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista == "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";
    } catch (const AppError&) {
    }
    // A count is a decimal number in its unit, so a weighed product is counted as "12,5": with the
    // product's decimals, or three when the lookup names none.
    LayCompoeLote->Mostra(painel_, enderecamento, entrada_.DECQTD > 0 ? entrada_.DECQTD : 3);
}

void TFrmInventario1::EdDescrProdValidate(const std::optional<std::string>& codProd)
{
    if (!FCTE)
        return;
    // A field left without a row clears only the product code; the rest of the entry and the panel
    // stay as they are.
    if (!codProd) {
        entrada_.CODPROD.clear();
        return;
    }
    // The text in the field is copied back first because MostraPainel writes all fields again: a
    // quantity of "12,5" typed before the product was changed would otherwise give way to the
    // older one in painel_.
    painel_.qtde = LayCompoeLote->Qtde();
    EscolheProduto(DMConn(), *FCTE, entrada_, *codProd, painel_);
    MostraPainel();
}

void TFrmInventario1::EdControleValidate(const std::optional<std::string>& controle)
{
    // Works on the entry alone, so no count is needed, unlike the choice of a product.
    if (!controle) {
        entrada_.CONTROLE.clear();
        return;
    }
    painel_.qtde = LayCompoeLote->Qtde();
    EscolheControle(DMConn(), entrada_, *controle, painel_);
    MostraPainel();
}

void TFrmInventario1::EdUnidadeValidate(const std::optional<std::string>& codVol)
{
    // After a unit is chosen the whole panel is shown again, not only the total, so the quantity
    // field also takes the decimals the entry has now.
    if (!codVol) {
        entrada_.CODVOL.clear();
        return;
    }
    painel_.qtde = LayCompoeLote->Qtde();
    EscolheUnidade(DMConn(), entrada_, *codVol, painel_);
    MostraPainel();
}

void TFrmInventario1::ConfirmarLote()
{
    // The quantities are checked before anything is written; if they are not accepted, the panel
    // stays open as it is.
    if (Worker().running() || !FCTE || !QuantidadesAceitas())
        return;
    // What is stored is what the field shows now, read once by the quantity rule.
    DigitaQuantidade(entrada_, LayCompoeLote->Qtde(), painel_);
    // A failed write is announced and the panel stays open with its values, so the operator can
    // correct the entry and confirm again.
    try {
        GravaBipagem(DMConn(), *FCTE, Contexto().Operador().CodOperador, entrada_);
    } catch (const std::exception& e) {
        Toast(ExceptionText(std::current_exception()), qUnsuccess);
        return;
    }
    FecharTeclado(teclado);
    // This also closes the panel, since loading the list brings the product layer to the front.
    CriaListaCteIteSint({});
}

// ---------------------------------------------------------------------------------------------------
// The bottom menu: sending the pending lines of the count and finishing the count.

void TFrmInventario1::BtMenuClick()
{
    // While the worker runs the menu doesn't open, so sending and finishing can't be asked for
    // twice at once.
    if (Worker().running())
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(
        QStringLiteral("Enviar Contagem"), [this](QObject*) { EnviaInventario(); }, kCorOpcao, 17);
    FMenuSheet->AddItem(
        QStringLiteral("Finalizar Contagem"), [this](QObject*) { Finalizar(); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFrmInventario1::EnviaInventario()
{
    if (Worker().running() || !FCTE)
        return;
    tbcInventario->setCurrentWidget(tbProdutos);
    auto resultado = std::make_shared<ResultadoEnvio>();
    auto linhas = std::make_shared<std::vector<Linha>>();
    Executa(
        [resultado, linhas, cte = *FCTE, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            // Sending and listing share one body, so the rows are read after the send and show its
            // effect.
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            *resultado = inventory::EnviaInventario(*client, db, cte);
            *linhas = AbreConsultaCteIteSint(db, cte, operador, {}, LePreferencias(db, operador));
        },
        [this, resultado, linhas] {
            mostraAviso(LayProdutosGERAL->LbCteIteSintNaoLocalizado, linhas->empty());
            LayProdutosGERAL->lvCTEIteSint->modelo().Preenche(std::move(*linhas));
            FocaCodBarras();
            // A send can go through in part: the updated list is shown first, then a message with
            // the refusals, if there are any.
            const std::string recusas = TextoRecusas(*resultado);
            if (!recusas.empty())
                MostraMensagemSimples(this, q(recusas));
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
            // The count is selected again after the delay, which renews title, filter labels and
            // list.
            TimerEnviaCTG->start();
        });
}

void TFrmInventario1::Finalizar()
{
    if (Worker().running() || !FCTE)
        return;
    // Pending lines are looked for on the device, so a count that still has some is refused
    // without calling the server.
    if (PossuiPendentes(DMConn(), *FCTE)) {
        if (FMenuSheet)
            FMenuSheet->HideMenu();
        MostraMensagemSimples(this, QStringLiteral("Não foi possível finalizar a contagem"));
        return;
    }
    auto linhas = std::make_shared<std::vector<Linha>>();
    Executa(
        [linhas, cte = *FCTE, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            // The list is read only after the server call returns; if that call throws, the body
            // ends and the products stay on screen.
            FinalizaContagem(*client, db, cte, operador);
            *linhas = AbreConsultaCTEDisponivel(db);
        },
        [this, linhas] {
            tbcInventario->setCurrentWidget(TbContagensDisponiveis);
            mostraAviso(TbContagensDisponiveis->LbCTEDisponivelNaoLocalizado, linhas->empty());
            TbContagensDisponiveis->lvCTEDisponivel->modelo().Preenche(std::move(*linhas));
            // The first count is selected only if there is one, as an empty model has no valid
            // index at row 0.
            if (TbContagensDisponiveis->lvCTEDisponivel->modelo().rowCount() > 0)
                TbContagensDisponiveis->lvCTEDisponivel->setCurrentIndex(
                    TbContagensDisponiveis->lvCTEDisponivel->modelo().index(0, 0));
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasInventario()
{
    // The menu is given a function that makes the screen, not the screen itself: TelaDaEntrada
    // receives it and supplies the screen that Abrir opens.
    TMenuScreens::Register(MenuEntry::Inventario, [](TContextoTela& contexto) {
        contexto.TelaDaEntrada<TFrmInventario1>(MenuEntry::Inventario, [&] { return new TFrmInventario1(contexto); })
            .Abrir();
    });
}
