#include "shell/TelaOperacao.h"

#include "core/server/TConnWS.h"
#include "shell/TFPrincipal.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"

TTrabalho::TTrabalho(const TContextoTela& contexto, std::atomic<bool>* atualizando)
    : contexto_(contexto), atualizando_(atualizando)
{
}

void TTrabalho::MarcaAtualizando() const
{
    if (atualizando_)
        *atualizando_ = true;
}

TTrabalho::~TTrabalho() = default;

TDMConn& TTrabalho::DMConn() const
{
    return contexto_.DMConn();
}

TConnWS& TTrabalho::ClienteSemTeste()
{
    if (!cliente_) {
        cliente_ = contexto_.NovoCliente();
        conectado_ = false;
    }
    return *cliente_;
}

TConnWS& TTrabalho::Cliente()
{
    TConnWS& client = ClienteSemTeste();
    if (!conectado_) {
        ConectaServidor(client, contexto_.DMConn());
        conectado_ = true;
    }
    return client;
}

void TTrabalho::LiberaCliente()
{
    cliente_.reset();
    conectado_ = false;
}

std::unique_ptr<TConnWS> TTrabalho::NovoCliente() const
{
    return contexto_.NovoCliente();
}

void BaixaEListaLocal(const std::function<void()>& baixa, const std::function<void()>& lista)
{
    std::exception_ptr falha;
    try {
        baixa();
    } catch (...) {
        falha = std::current_exception();
    }
    lista();
    if (falha)
        std::rethrow_exception(falha);
}

TTelaOperacao::TTelaOperacao(TFPrincipal& principal, Vida vida, const QString& nome, FalhaWorker falha)
    : principal_(principal), contexto_(principal.Contexto()), vida_(vida)
{
    setObjectName(nome);
    setAttribute(Qt::WA_StyledBackground);
    worker_ = new FormWorker(this);
    worker_->setOverlay([this](const QString& text) { FAguarde.Show(window(), text); }, [this] { FAguarde.Hide(); });
    worker_->setFailureDisplay(falha, contexto_.Som());
    // The end of every worker of the screen clears its busy marks.
    connect(worker_, &FormWorker::ended, this, [this] {
        atualizando_ = false;
        segundoPlano_ = false;
    });
}

TTelaOperacao::~TTelaOperacao()
{
    // The worker ends before the controls it reports to.
    delete worker_;
    worker_ = nullptr;
    FecharTeclado(teclado);
}

bool TTelaOperacao::Executa(std::function<void(TTrabalho&)> corpo, std::function<void()> depois,
                            std::function<void()> sempre, bool marca, const QString& texto)
{
    // A step that marked the screen busy may start its worker; a second worker never starts.
    if (worker_->running())
        return false;
    worker_->ProcTerminate = std::move(depois);
    worker_->ProcFinally = std::move(sempre);
    worker_->ProcExcept = nullptr;
    if (marca)
        atualizando_ = true;
    const TContextoTela* contexto = &contexto_;
    if (worker_->start(texto, [contexto, atualizando = &atualizando_, corpo = std::move(corpo)] {
            TTrabalho trabalho(*contexto, atualizando);
            corpo(trabalho);
        }))
        return true;
    worker_->ProcTerminate = nullptr;
    worker_->ProcFinally = nullptr;
    if (marca)
        atualizando_ = false;
    return false;
}

void TTelaOperacao::ConfirmaFinalizacao(const QString& texto)
{
    contexto_.ToastSucesso(texto);
}

QWidget* TTelaOperacao::HostTeclado() const
{
    return &principal_;
}

void TTelaOperacao::Abrir()
{
    principal_.MostrarTela(this);
    aberta_ = true;
    FormShow();
}

void TTelaOperacao::Fechar()
{
    if (!aberta_)
        return;
    if (worker_->running()) {
        // Closed while its worker runs (the overlay normally prevents it): it goes once the worker has ended.
        connect(worker_, &FormWorker::ended, this, [this] { Fechar(); }, Qt::SingleShotConnection);
        return;
    }
    aberta_ = false;
    FormClose();
    FecharTeclado(teclado);
    FAguarde.Hide();
    principal_.FecharTela(this);
    emit fechada();
}
