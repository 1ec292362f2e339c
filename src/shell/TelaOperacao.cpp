#include "shell/TelaOperacao.h"

#include "shell/TFPrincipal.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"

TTelaOperacao::TTelaOperacao(TFPrincipal& principal, Vida vida, const QString& nome, FalhaWorker falha)
    : principal_(principal), vida_(vida)
{
    setObjectName(nome);
    setAttribute(Qt::WA_StyledBackground);
    worker_ = new FormWorker(this);
    worker_->setOverlay([this](const QString& text) { FAguarde.Show(window(), text); }, [this] { FAguarde.Hide(); });
    worker_->setFailureDisplay(falha, principal.MediaPlayer1);
}

TTelaOperacao::~TTelaOperacao()
{
    // The worker ends before the controls it reports to.
    delete worker_;
    worker_ = nullptr;
    FecharTeclado(teclado);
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
