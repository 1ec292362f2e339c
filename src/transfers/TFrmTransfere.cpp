/*
 * Runs the transfer screen as one flow over three stacked pages: the document list, the open
 * document and the address picker. The constructor connects the pages' signals to handlers here,
 * and database or server work that may be slow goes to Executa as a lambda, followed by a callback
 * that puts the result on the page. FCabecalho is the state the handlers share: it is empty while
 * no document is open, and handlers that change a document test it together with Ocupada(). A scan
 * opens the compose-lot panel, and confirming the panel or deleting an item reloads the item list.
 */
#include "transfers/TFrmTransfere.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "shell/NavegadorEnderecos.h"
#include "shell/BarraLeitura.h"
#include "shell/TelaUi.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"
#include "transfers/CabecalhoDocumento.h"
#include "transfers/PaginaDocumento.h"
#include "transfers/PaginaDocumentos.h"
#include "transfers/PainelCompoeLote.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereListas.h"

using namespace transfers;

namespace {


using ui::q;
using ui::s;

}  // namespace

// ---------------------------------------------------------------------------------------------------

TFrmTransfere::TFrmTransfere(TContextoTela& contexto, const TransfereVariante& variante)
    : TTelaOperacao(contexto, Vida::Libera, QString::fromLatin1(variante.nomeTela + 1), FalhaWorker::MensagemSimples),
      v_(variante)
{
    // The variant is kept by reference and its address is handed to worker lambdas, so the object
    // passed in must outlive the screen.
    setWindowTitle(QStringLiteral("Transfere Empresas"));
    setProperty("transfere", true);
    auto* grid = telaui::abasDaTela(this, "tbcEntradas", tbcEntradas);
    // The lookup frames open here, over the whole screen.
    LayBusca = telaui::named(new QWidget(this), "LayBusca");
    grid->addWidget(LayBusca, 0, 0);
    LayBusca->hide();

    // Started by BtFinalizarClick once the server accepts a document. The list therefore loads
    // from a later timer event and not from inside the worker's callback; if the screen is busy at
    // that moment, CriaListaCargaNota does nothing.
    TimerFinalizar =
        telaui::timerUnico(this, "TimerFinalizar", telaui::kAtrasoDaLeitura, [this] { CriaListaCargaNota(); });
    TimerCliente = telaui::timerUnico(this, "TimerCliente", telaui::kAtrasoDaLeitura, [] {});

    TbCargaNota = new TPaginaDocumentos(nullptr, v_);
    tbProdutos = new TPaginaDocumento(nullptr, *this, v_, LayBusca);
    // Borrowed from the scan bar, which supplies it; it is kept here so that FormClose can stop it
    // with the others.
    TimerCodBarras = tbProdutos->RecCodBarras->Timer();
    toolkit::LigaGuardado(tbProdutos->RecCodBarras, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { ProcessaCodigoBarras(codigo); });
    // The description comes through a callback, so the picker gets that of the item in the panel
    // when it asks, not the one present at construction.
    TbEnderecamentoXProduto = new TNavegadorEnderecos(*this, {[this] { return q(ItemAtual().DESCRPROD); }});
    tbcEntradas->addWidget(TbCargaNota);
    tbcEntradas->addWidget(tbProdutos);
    tbcEntradas->addWidget(TbEnderecamentoXProduto);

    // The document list.
    toolkit::LigaGuardado(TbCargaNota, &TPaginaDocumentos::voltar, this, [this] { Fechar(); });
    toolkit::LigaGuardado(TbCargaNota, &TPaginaDocumentos::atualizar, this, [this] { CriaListaCargaNota(); });
    toolkit::LigaGuardado(TbCargaNota, &TPaginaDocumentos::novo, this, [this] { NovaTransferencia(); });
    toolkit::LigaGuardado(TbCargaNota, &TPaginaDocumentos::documentoTocado, this,
                          [this](int row) { AbreTransferencia(row); });
    // The document.
    TCabecalhoDocumento* cab = tbProdutos->LayCab;
    toolkit::LigaGuardado(tbProdutos, &TPaginaDocumento::voltar, this, [this] { VoltaParaDocumentos(); });
    toolkit::LigaGuardado(cab, &TCabecalhoDocumento::linhaTocada, this, [this, cab](QWidget* linha) {
        if (!Ocupada() && FCabecalho)
            cab->AbreBusca(linha);
    });
    toolkit::LigaGuardado(cab, &TCabecalhoDocumento::escolhido, this, [this, cab](QLineEdit* edit) {
        if (FCabecalho)
            cab->Valida(edit, *FCabecalho);
    });
    toolkit::LigaGuardado(cab, &TCabecalhoDocumento::alternado, this,
                          [this](bool expandido) { CabecalhoAlternado(expandido); });
    toolkit::LigaGuardado(tbProdutos, &TPaginaDocumento::itemTocado, this,
                          [this](int row, QPoint ponto) { lvProdutosAnaliticoItemClickEx(row, ponto); });
    toolkit::LigaGuardado(tbProdutos, &TPaginaDocumento::finalizar, this, [this] { BtFinalizarClick(); });
    // The compose-lot panel.
    TPainelCompoeLote* painel = tbProdutos->LayCompoeLote;
    toolkit::LigaGuardado(&painel->Painel(), &TPainelLote::confirmar, this, [this] { ConfirmarLote(); });
    toolkit::LigaGuardado(painel, &TPainelCompoeLote::fechado, this, [this] { FechaComposicaoLote(); });
    toolkit::LigaGuardado(painel, &TPainelCompoeLote::buscarEnderecos, this,
                          [this] { TbEnderecamentoXProduto->ListaEnderecos(0, 0, ItemAtual().IDPALLET, {}); });
    // The address picker; its back button returns to the document, the item and its panel as they were.
    toolkit::LigaGuardado(TbEnderecamentoXProduto, &TNavegadorEnderecos::voltar, this,
                          [this] { tbcEntradas->setCurrentWidget(tbProdutos); });
    // Asking for addresses does not change the page. The picker comes to the front only when it
    // signals listada, so the operator stays on the document until then.
    toolkit::LigaGuardado(TbEnderecamentoXProduto, &TNavegadorEnderecos::listada, this,
                          [this] { tbcEntradas->setCurrentWidget(TbEnderecamentoXProduto); });
    toolkit::LigaGuardado(TbEnderecamentoXProduto, &TNavegadorEnderecos::enderecoEscolhido, this,
                          [this](const QString& codigo) { SelecionaEndereco(codigo); });
    tbcEntradas->setCurrentWidget(TbCargaNota);
}

// Defined here because FMenuSheet is a unique_ptr to a type the header only forward-declares;
// destroying it needs the full TActionSheet.
TFrmTransfere::~TFrmTransfere() = default;

// The current item lives in the compose-lot panel, not in this class. The result is a reference
// into it, so copy what must survive a change of item.
const TProdutoContado& TFrmTransfere::ItemAtual() const { return tbProdutos->LayCompoeLote->Item(); }

TFrmTransfereEmpresas::TFrmTransfereEmpresas(TContextoTela& contexto) : TFrmTransfere(contexto, VarianteEmpresas()) {}
TFrmTransfereLocais1::TFrmTransfereLocais1(TContextoTela& contexto) : TFrmTransfere(contexto, VarianteLocais()) {}

// ---------------------------------------------------------------------------------------------------
// Showing, closing, the document list

void TFrmTransfere::FormShow()
{
    tbProdutos->RecFooter->show();
    FAguarde.Hide();
    AplicaEstiloForm(this, QStringLiteral("PanelBlue"));
    // Resets the pages before the list is requested: CriaListaCargaNota returns early when the
    // screen is busy, so the starting state must not depend on it.
    IniciaTela();
    CriaListaCargaNota();
}

void TFrmTransfere::FormClose()
{
    // Stopped first, so that no delayed callback starts new work or moves focus on a screen that
    // is closing.
    TimerCodBarras->stop();
    TimerFinalizar->stop();
    TimerCliente->stop();
    tbProdutos->LayCompoeLote->StopTimers();
    // The sheet is created over the context's window, not over this screen, so it is dropped
    // explicitly on closing.
    FMenuSheet.reset();
    Contexto().FechaMensagem();
}

void TFrmTransfere::IniciaTela()
{
    tbcEntradas->setCurrentWidget(TbCargaNota);
    tbProdutos->LayCompoeLote->Painel().hide();
    TbCargaNota->LayNovoPedido->show();
    tbProdutos->BtFinalizar->show();
    tbProdutos->LayCab->IniciaLocais(LocaisEmUso(DMConn()));
}

void TFrmTransfere::CriaListaCargaNota(const std::string&)
{
    if (Ocupada())
        return;
    // Emptied before the worker starts, so rows of the previous load are not on show while the new
    // ones are read.
    TbCargaNota->Limpa();
    tbcEntradas->setCurrentWidget(TbCargaNota);
    // Both lambdas share ownership of this vector: the worker fills it, then the result callback
    // moves the rows into the page. The worker lambda captures plain pointers instead of this,
    // which keeps it away from the widgets and from FCabecalho.
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    const TransfereVariante* v = &v_;
    Executa(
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
    // Only the exact text "S" locks the document; "N", or an empty value, leaves the finish
    // button, scan row and header editable.
    const bool habilita = enviado != "S";
    tbProdutos->BtFinalizar->setEnabled(habilita);
    tbProdutos->LayCodBarras->setEnabled(habilita);
    tbProdutos->LayCab->Habilita(habilita);
}

void TFrmTransfere::NovaTransferencia()
{
    if (Ocupada())
        return;
    tbProdutos->LimpaItens();
    // The header must exist before LayCab->Novo, which works on it. If preparing the page throws,
    // the header is emptied again, so the other handlers do not take a half-prepared document for
    // an open one.
    FCabecalho = NovoCabecalho(Contexto().Operador().CodOperador);
    try {
        HabilitaEdicao("N");
        tbProdutos->LayCab->Novo(*FCabecalho);
    } catch (...) {
        FCabecalho.reset();
        throw;
    }
    tbProdutos->LayCompoeLote->Painel().hide();
    tbcEntradas->setCurrentWidget(tbProdutos);
    // A new document has no items yet, so an empty list is shown directly, without a query; true
    // marks it as editable, as CriaListaProdutos does for unsent documents.
    tbProdutos->MostraItens({}, true);
    CustomSetFocus(tbProdutos->EdCodBarras, false);
}

void TFrmTransfere::AbreTransferencia(int row)
{
    TListaTransfere* lista = TbCargaNota->lvCargaNota;
    // With three rows, 0 to 2 are accepted, while -1 and 3 are ignored.
    if (Ocupada() || row < 0 || row >= lista->modelo().rowCount())
        return;
    const Linha linha = lista->modelo().linha(row);
    // Emptied before the read, so that if AbreCabecalho throws no document counts as open, instead
    // of the previous one.
    FCabecalho.reset();
    TCabecalho cab = AbreCabecalho(DMConn(), v_, linha);
    FCabecalho = cab;
    tbProdutos->LayCab->Mostra(cab);
    HabilitaEdicao(cab.Fenviado);
    tbProdutos->LayCompoeLote->Painel().hide();
    // Set before the items load: a sent document gets no row options, and
    // lvProdutosAnaliticoItemClickEx relies on this flag to ignore taps there.
    tbProdutos->lvProdutosAnalitico->setOpcoes(!cab.enviado());
    CriaListaProdutos();
}

void TFrmTransfere::CabecalhoAlternado(bool expandido)
{
    // The scan row shows only under a collapsed header with what the items need chosen.
    const bool pronto = !expandido && tbProdutos->LayCab->Completo();
    tbProdutos->LayCodBarras->setVisible(pronto);
    if (pronto)
        CustomSetFocus(tbProdutos->EdCodBarras, false);
}

void TFrmTransfere::VoltaParaDocumentos()
{
    if (Ocupada())
        return;
    FCabecalho.reset();
    tbProdutos->LayCompoeLote->Painel().hide();
    // Also brings the list page to the front, so the page is not switched here.
    CriaListaCargaNota();
}

// ---------------------------------------------------------------------------------------------------
// Scan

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
    // Worked out before the worker starts and passed by value, like the operator and the code, so
    // the worker never reads FCabecalho.
    const std::int64_t local = LocalOrigemDoCabecalho(*FCabecalho);
    Executa(
        [db, v, local, operador = Contexto().Operador().CodOperador, codigo = s(codigo)](TTrabalho& t) {
            // The worker's own client: the main form's shared one is never touched here.
            TConnWS* client = &t.Cliente();
            GetTransfereLocalCodBarras(*client, *db, *v, operador, local, codigo);
        },
        [this] {
            if (FCabecalho)
                tbProdutos->LayCompoeLote->CompoeLote(*FCabecalho);
        },
        [this] { ResetaCodBarras(); });
}

void TFrmTransfere::ResetaCodBarras()
{
    QLineEdit* ed = tbProdutos->EdCodBarras;
    // The program's own write: no Enter, so the scan timer stays still.
    ed->setProperty("TagString", QString());
    // Clearing the text makes the edit signal a change; TagString is already empty by then.
    ed->clear();
    ed->setProperty("Tag", 0);
    FocoAposLeitura();
}

// Moves focus to the next input still needed. With the panel closed that is the scan edit; with
// the lot list visible and an enabled, blank lot, the lot edit; otherwise the quantity, if visible
// and enabled. A lot already filled with "A1" thus leads straight to the quantity. When no case
// fits, focus stays where it is.
void TFrmTransfere::FocoAposLeitura()
{
    const TPainelCompoeLote* p = tbProdutos->LayCompoeLote;
    if (!p->Painel().isVisible())
        CustomSetFocus(tbProdutos->EdCodBarras, false);
    else if (p->ListBoxItemLote->isVisible() && p->Painel().EdLote->isEnabled() &&
             p->Painel().EdLote->text().trimmed().isEmpty())
        CustomSetFocus(p->Painel().EdLote, false);
    else if (p->LayQtde->isVisible() && p->Painel().EdQtde->isEnabled())
        CustomSetFocus(p->Painel().EdQtde, false);
}

void TFrmTransfere::ConfirmarLote()
{
    // QuantidadesAceitas comes last in the chain, so it is evaluated only for an idle screen with
    // an open document and a visible panel.
    if (Ocupada() || !FCabecalho || !tbProdutos->LayCompoeLote->Painel().isVisible() || !QuantidadesAceitas())
        return;
    // An address typed without its Enter is looked up first, as its Enter would; the panel asks again once
    // it is accepted.
    if (tbProdutos->LayCompoeLote->ResolveDigitado())
        return;
    // Must finish before the reload, which reads the items back from the database instead of
    // patching the list. If it throws, the list stays as it was.
    tbProdutos->LayCompoeLote->Grava(*FCabecalho);
    CriaListaProdutos();
}

void TFrmTransfere::FechaComposicaoLote()
{
    // Nothing is stored on this path. Focus goes to the scan edit without the checks of
    // FocoAposLeitura, ready for the next label.
    tbProdutos->EdCodBarras->setProperty("TagString", QString());
    tbProdutos->EdCodBarras->clear();
    CustomSetFocus(tbProdutos->EdCodBarras, false);
}

void TFrmTransfere::SelecionaEndereco(const QString& codigo)
{
    // The page is switched first because the panel sits on it, and Qt reports widgets on a hidden
    // stack page as not visible.
    tbcEntradas->setCurrentWidget(tbProdutos);
    tbProdutos->LayCompoeLote->SelecionaEndereco(codigo);
}

// ---------------------------------------------------------------------------------------------------
// Items

void TFrmTransfere::CriaListaProdutos(const std::string&)
{
    if (Ocupada() || !FCabecalho)
        return;
    tbcEntradas->setCurrentWidget(tbProdutos);
    tbProdutos->LimpaItens();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    const TransfereVariante* v = &v_;
    // The document's id is copied into the worker. The result callback tests FCabecalho again and
    // shows the rows as not editable if no document is open by then.
    Executa([db, v, linhas, id = FCabecalho->FIDKELM](TTrabalho&) { *linhas = ListaItens(*db, *v, id); },
            [this, linhas] { tbProdutos->MostraItens(std::move(*linhas), FCabecalho && !FCabecalho->enviado()); },
            [this] {
                if (tbProdutos->RecCodBarras->isVisible())
                    CustomSetFocus(tbProdutos->EdCodBarras, false);
            });
}

void TFrmTransfere::lvProdutosAnaliticoItemClickEx(int row, QPoint ponto)
{
    TListaTransfere* lista = tbProdutos->lvProdutosAnalitico;
    if (Ocupada() || !lista->opcoes())
        return;
    // The rectangle is built from a width and a height alone, so ponto has to be relative to the
    // row: in a row starting at y 120, a tap at viewport y 130 must arrive as 10.
    const QRect icone = TListaTransfere::RetanguloOpcoes(lista->viewport()->width(),
                                                         lista->visualRect(lista->model()->index(row, 0)).height());
    if (!icone.contains(ponto))
        return;
    // Destroys the earlier sheet before the new one is built, so two never exist together.
    FMenuSheet.reset();
    FMenuSheet = std::make_unique<TActionSheet>(&Contexto().Janela());
    // The action keeps its own copy of the row, not its number, so it still names the tapped item
    // if the list changes while the menu is open.
    FMenuSheet->AddItem(
        QStringLiteral("Excluir Produto"),
        [this, linha = lista->modelo().linha(row)](QObject*) { BtExcluirProdutosClick(linha); }, kCorOpcaoDestrutiva,
        17);
    FMenuSheet->ShowMenu();
}

void TFrmTransfere::BtExcluirProdutosClick(const Linha& row)
{
    if (!FMenuSheet)
        return;
    // The sheet is hidden, not reset: row refers to the copy held by the sheet's action, which is
    // still running.
    FMenuSheet->HideMenu();
    // Tested again because the state may have changed between opening the menu and choosing from
    // it.
    if (Ocupada() || !FCabecalho || FCabecalho->enviado())
        return;
    if (!row.is_object())
        return;
    // The item is identified by its IDKELM and SEQUENCIA together. If the deletion throws, neither
    // the toast nor the reload happens.
    Excluir(DMConn(), v_, TextoDaLinha(row, "IDKELM"), Inteiro64DaLinha(row, "SEQUENCIA"));
    ui::Toast(*this, QStringLiteral("Produto excluído"));
    CriaListaProdutos();
}

void TFrmTransfere::BtFinalizarClick()
{
    if (Ocupada() || !FCabecalho)
        return;
    TDMConn* db = &DMConn();
    const TransfereVariante* v = &v_;
    auto resultado = std::make_shared<ResultadoEnvio>();
    Executa(
        [db, v, resultado, id = FCabecalho->FIDKELM](TTrabalho& t) {
            // The send runs the connection test itself.
            *resultado = EnviaTransferencia(t.ClienteSemTeste(), *db, *v, id);
        },
        [this, resultado] {
            if (resultado->aceito) {
                // FCabecalho is left as it is here; the delayed timer only brings back the list.
                TimerFinalizar->start();
                return;
            }
            // Refused: the server's reason is shown and the document stays open to be corrected and sent again.
            MostraMensagemSimples(this, resultado->status.empty()
                                            ? QStringLiteral("Documento não aceito pelo servidor.")
                                            : q(resultado->status));
        });
}

// ---------------------------------------------------------------------------------------------------

void RegistraTelasTransferencia()
{
    // One transfer screen at a time, of either kind: while one is open, neither entry opens another.
    const auto abre = [](TContextoTela& contexto, MenuEntry entrada, auto nova) {
        // Both entries are checked whichever one was chosen, so an open company transfer also
        // blocks a location transfer.
        if (contexto.TelaDaEntrada(MenuEntry::TransfereEmpresas) || contexto.TelaDaEntrada(MenuEntry::TransfereLocal))
            return;
        contexto.TelaDaEntrada<TFrmTransfere>(entrada, nova).Abrir();
    };
    // The lambda takes its own copy of abre, because the registered opener runs after this
    // function has returned and its locals are gone.
    TMenuScreens::Register(MenuEntry::TransfereEmpresas, [abre](TContextoTela& contexto) {
        abre(contexto, MenuEntry::TransfereEmpresas, [&] { return new TFrmTransfereEmpresas(contexto); });
    });
    TMenuScreens::Register(MenuEntry::TransfereLocal, [abre](TContextoTela& contexto) {
        abre(contexto, MenuEntry::TransfereLocal, [&] { return new TFrmTransfereLocais1(contexto); });
    });
}
