/*
 * Runs the loading flow on two pages of a tab stack: pick a shipment, scan its labels, finish it.
 * The pick is kept in FEmbarque, and listing products, scanning and finishing do nothing without
 * it. Downloads and posts go through BaixaELista and Executa, whose closures hold copies of the
 * shipment and the operator code, so a later pick cannot change a job already started. The methods
 * that start a job return at once while Ocupada(). After a scan or a finish, a timer starts the
 * matching list again.
 */
#include "dispatch/TFrmEmbarque.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/PaginaEmbarques.h"
#include "dispatch/TelaComum.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace dispatch;
using toolkit::q;

TFrmEmbarque::TFrmEmbarque(TContextoTela& contexto)
    : TTelaOperacao(contexto, Vida::Libera, QStringLiteral("FrmEmbarque"), FalhaWorker::ToastVermelho)
{
    setWindowTitle(QStringLiteral("EMBARQUE"));
    telaui::abasDaTela(this, "TbcEmbarque", TbcEmbarque);
    embarques_ = new TPaginaEmbarques(TbcEmbarque, *this);
    // The busy test is repeated in CriaListaEMBARQUEDisponivel, because a job may start between
    // this signal and the timer's firing.
    toolkit::LigaGuardado(embarques_, &TPaginaEmbarques::atualizar, this, [this] {
        if (!Ocupada())
            TimerListaEmbarque->start();
    });
    toolkit::LigaGuardado(embarques_, &TPaginaEmbarques::voltar, this, [this] { Fechar(); });
    toolkit::LigaGuardado(embarques_, &TPaginaEmbarques::tocado, this, [this](int row) {
        const Linha& l = embarques_->Lista()->modelo().linha(row);
        SelecionaEmbarque(InteiroDaLinha(l, "CODEMP"), InteiroDaLinha(l, "ORDEMCARGA"), InteiroDaLinha(l, "NUNOTA"));
    });
    embarcados_ = new TPaginaEmbarcados(TbcEmbarque, *this);
    toolkit::LigaGuardado(embarcados_, &TPaginaEmbarcados::lido, this, [this](const QString& codigo) {
        ProcessaCodigoBarras(codigo, embarcados_->Campo()->objectName());
    });
    toolkit::LigaGuardado(embarcados_, &TPaginaEmbarcados::voltar, this, [this] { BtVoltarProdutoClick(); });
    toolkit::LigaGuardado(embarcados_, &TPaginaEmbarcados::finalizar, this, [this] { BtFinalizarComparativoClick(); });

    // Listing from a timer makes it run from the event loop, after the handler that asked for it
    // has returned.
    auto timer = [this](const char* nome, std::function<void()> acao) {
        return telaui::timerUnico(this, nome, 50, std::move(acao));
    };
    // The search number is read when the timer fires, so the listing uses what the page holds
    // then, not what it held when the timer was started.
    TimerListaEmbarque =
        timer("TimerListaEmbarque", [this] { CriaListaEMBARQUEDisponivel(embarques_->NumeroBusca()); });
    TimerListaProdutos = timer("TimerListaProdutos", [this] { ListarProdutos(); });
    TbcEmbarque->setCurrentWidget(embarques_->Pagina());
}

TFrmEmbarque::~TFrmEmbarque() = default;

void TFrmEmbarque::FormShow() { AplicaEstiloForm(this, QStringLiteral("PanelBlue")); }

// A timer still pending here would start a listing for a screen that is already closed.
void TFrmEmbarque::FormClose()
{
    for (QTimer* t : {TimerListaEmbarque, TimerListaProdutos})
        t->stop();
    embarcados_->Para();
}

void TFrmEmbarque::BtVoltarProdutoClick()
{
    if (Ocupada())
        return;
    // Without this stop a pending timer would call ListarProdutos, which puts the products page in
    // front again just after the user left it.
    TimerListaProdutos->stop();
    embarcados_->Para();
    TbcEmbarque->setCurrentWidget(embarques_->Pagina());
}

// The number narrows the local query alone; the download asks by operator and is the same for
// every number. The shipment page comes to the front first, which is also how the screen returns
// here after a finish.
void TFrmEmbarque::CriaListaEMBARQUEDisponivel(int AOrdemcargaNunota)
{
    if (Ocupada())
        return;
    TbcEmbarque->setCurrentWidget(embarques_->Pagina());
    BaixaELista(
        *this, embarques_->Lista(),
        [operador = Contexto().Operador().CodOperador](TConnWS& client, TDMConn& db) {
            GetEmbarqueCab(client, db, operador);
        },
        [AOrdemcargaNunota](TDMConn& db) { return ConsultaEmbarques(db, AOrdemcargaNunota); },
        [this] { embarques_->MostraAviso(); });
}

void TFrmEmbarque::SelecionaEmbarque(int ACodemp, int AOrdemCarga, int ANunota)
{
    if (Ocupada())
        return;
    FEmbarque.emplace(ACodemp, AOrdemCarga, ANunota);
    // The product listing, and with it the page change, happens only if AbreProdutos returns true;
    // otherwise the shipment list stays in front.
    if (AbreProdutos(DMConn(), *FEmbarque))
        ListarProdutos();
}

void TFrmEmbarque::ListarProdutos()
{
    if (Ocupada() || !FEmbarque)
        return;
    TbcEmbarque->setCurrentWidget(embarcados_->Pagina());
    embarcados_->Titulo(q(TituloProdutos(*FEmbarque)));
    // Repeats the shipment download before reading the items, so the list follows fresh data. When
    // it is done the focus goes back to the reading edit for the next scan.
    BaixaELista(
        *this, embarcados_->Lista(),
        [operador = Contexto().Operador().CodOperador](TConnWS& client, TDMConn& db) {
            GetEmbarqueCab(client, db, operador);
        },
        [embarque = *FEmbarque](TDMConn& db) { return ConsultaItensEmbarcados(db, embarque); },
        [this] {
            embarcados_->MostraAviso();
            embarcados_->FocoNaLeitura();
        });
}

// Trims the code and drops a blank read, so " 123 " is sent as "123" and an empty Enter sends
// nothing. The name of the edit plays no part.
void TFrmEmbarque::ProcessaCodigoBarras(const QString& ACodBarras, const QString&)
{
    if (!ACodBarras.trimmed().isEmpty())
        EnviarCodBarras(ACodBarras.trimmed().toStdString());
}

void TFrmEmbarque::EnviarCodBarras(const std::string& ACodBarras)
{
    // A scan that comes while the worker runs is dropped.
    if (Ocupada() || !FEmbarque)
        return;
    TDMConn* db = &DMConn();
    Executa(
        [db, embarque = *FEmbarque, operador = Contexto().Operador().CodOperador, ACodBarras](TTrabalho& t) {
            // The check comes before the client is used. It returns nothing, so throwing is its
            // one way to stop a label, and then nothing is sent for it.
            VerificaEtiquetaBipada(*db, embarque, ACodBarras);
            TConnWS* client = &t.Cliente();
            EnviarCodBarrasEmbarque(*client, *db, operador, embarque, ACodBarras);
        },
        [this] { TimerListaProdutos->start(); }, [this] { embarcados_->ProntaParaLer(); });
}

// The body is built from the local database inside the job and then posted. The confirmation and
// the new shipment list belong to the completion step, so a post that throws does not announce a
// finished shipment.
void TFrmEmbarque::BtFinalizarComparativoClick()
{
    if (Ocupada() || !FEmbarque)
        return;
    TDMConn* db = &DMConn();
    Executa(
        [db, embarque = *FEmbarque, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            PostEmbarqueFinaliza(*client, CorpoFinalizaEmbarque(*db, embarque, operador));
        },
        [this] {
            // A finish the server accepted ends visibly.
            ConfirmaFinalizacao(QStringLiteral("Embarque finalizado"));
            // The listing this starts also switches back to the shipment page.
            TimerListaEmbarque->start();
        });
}

void RegistraTelasEmbarque()
{
    TMenuScreens::Register(MenuEntry::Embarque, [](TContextoTela& contexto) {
        // A factory is passed instead of a ready screen, which leaves the moment of creation to
        // TelaDaEntrada.
        auto& tela =
            contexto.TelaDaEntrada<TFrmEmbarque>(MenuEntry::Embarque, [&] { return new TFrmEmbarque(contexto); });
        tela.Abrir();
        tela.CriaListaEMBARQUEDisponivel(0);
    });
}
