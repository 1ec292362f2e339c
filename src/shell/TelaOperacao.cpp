#include "shell/TelaOperacao.h"
#include "toolkit/ActionSheet.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <string>

#include "core/server/TConnWS.h"
#include "shell/PainelLote.h"
#include "shell/RotaLeitura.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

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

TDMConn& TTrabalho::DMConn() const { return contexto_.DMConn(); }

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

std::unique_ptr<TConnWS> TTrabalho::NovoCliente() const { return contexto_.NovoCliente(); }

void BaixaEListaLocal(const std::function<void()>& baixa, const std::function<void()>& lista)
{
    std::exception_ptr falha;
    try {
        baixa();
    } catch (...) {
        falha = std::current_exception();
    }
    // A download broken off by the close (the worker's run was cancelled): no list will show, the close
    // does not wait for one.
    if (falha)
        if (std::shared_ptr<ClientCancel> cancel = CancelamentoDoWorker(); cancel && cancel->cancelled())
            std::rethrow_exception(falha);
    lista();
    if (falha)
        std::rethrow_exception(falha);
}

TTelaOperacao::TTelaOperacao(TContextoTela& contexto, Vida vida, const QString& nome, FalhaWorker falha)
    : TTelaDaRota(contexto.ColunaDasTelas()), contexto_(contexto), vida_(vida)
{
    setObjectName(nome);
    setAttribute(Qt::WA_StyledBackground);
    worker_ = new FormWorker(this);
    worker_->setOverlay([this](const QString& text) { FAguarde.Show(window(), text); }, [this] { FAguarde.Hide(); });
    worker_->setFailureDisplay(falha, contexto_.Som());
    leitura_ = new TRotaLeitura(*this);
    // The end of the screen's last worker clears its busy marks; a worker a continuation started runs on
    // with its own.
    toolkit::LigaGuardado(worker_, &FormWorker::ended, this, [this] {
        if (worker_->running())
            return;
        atualizando_ = false;
        segundoPlano_ = false;
    });
}

TTelaOperacao::~TTelaOperacao()
{
    delete leitura_;
    leitura_ = nullptr;
    // The worker ends before the controls it reports to.
    delete worker_;
    worker_ = nullptr;
    FecharTeclado(teclado);
}

void TTelaOperacao::RegistraLeitura(QWidget* pagina, QLineEdit* campo, std::function<bool()> pendente)
{
    leitura_->Registra(pagina, campo, std::move(pendente));
}

TDestinoLeitura TTelaOperacao::DestinoDaLeitura() const { return leitura_->Destino(); }

void TTelaOperacao::FocoNaTeclaDoLeitor(QLineEdit* campo, std::function<bool()> quando)
{
    leitura_->FocaNaTeclaDoLeitor(campo, std::move(quando));
}

void TTelaOperacao::NaTeclaVoltar(QWidget* pagina, std::function<void()> acao, std::function<bool()> quando)
{
    leitura_->Voltar(pagina, std::move(acao), std::move(quando));
}

namespace {

// Opens the keyboard when its field is tapped.
class AbreAoTocar : public QObject {
public:
    AbreAoTocar(QWidget* tocado, std::function<void()> abre) : QObject(tocado), abre_(std::move(abre))
    {
        tocado->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* tocado = static_cast<QWidget*>(watched);
        auto* edit = qobject_cast<QLineEdit*>(tocado);
        if (event->type() == QEvent::MouseButtonRelease && tocado->isEnabled() && !(edit && edit->isReadOnly()))
            abre_();
        return false;
    }

private:
    std::function<void()> abre_;
};

}  // namespace

void TTelaOperacao::TecladoAoTocar(QWidget* campo, TTecTypeFormat formato, const QString& descricao)
{
    QPointer<QWidget> alvo(campo);
    TecladoDoCampo(campo, formato, descricao);
    // A date field is tapped on its text; its arrow opens the calendar.
    QWidget* tocado = campo;
    if (auto* caixa = qobject_cast<QAbstractSpinBox*>(campo))
        if (auto* texto = caixa->findChild<QLineEdit*>())
            tocado = texto;
    new AbreAoTocar(tocado, [this, alvo, formato, descricao] {
        if (alvo && !(TecladoVisivel() && teclado->LayoutKeyBoard()->Owner()->Alvo == alvo))
            AbrirTeclado(teclado, HostTeclado(), alvo.data(), formato, descricao, 0);
    });
}

void TTelaOperacao::CampoDeQuantidade(QLineEdit* campo, int casasDecimais)
{
    if (!toolkit::TCampoQuantidade::Instala(campo, casasDecimais))
        return;
    quantidades_.erase(std::remove_if(quantidades_.begin(), quantidades_.end(),
                                      [campo](const QPointer<QLineEdit>& q) { return !q || q == campo; }),
                       quantidades_.end());
    quantidades_.emplace_back(campo);
}

bool TTelaOperacao::QuantidadesAceitas() const
{
    for (const QPointer<QLineEdit>& campo : quantidades_) {
        // A field hidden or disabled is not the operator's to type: it is taken as it stands.
        if (!campo || !campo->isVisible() || !campo->isEnabled())
            continue;
        if (const std::optional<std::string> recusa = painellote::RecusaDoCampo(campo)) {
            contexto_.ToastRecusa(QString::fromStdString(*recusa));
            return false;
        }
    }
    return true;
}

bool TTelaOperacao::Executa(std::function<void(TTrabalho&)> corpo, std::function<void()> depois,
                            std::function<void()> sempre, bool marca, const QString& texto,
                            std::function<void()> excecao)
{
    // A second worker never starts, nor one while the screen's own busy condition holds.
    if (worker_->running() || (ocupadaTambem_ && ocupadaTambem_()))
        return false;
    // No worker runs: marks still set are those of the run whose continuation starts this one. The new
    // run has its own.
    const bool antes = atualizando_.exchange(marca);
    const bool antesSegundoPlano = segundoPlano_.exchange(false);
    const TContextoTela* contexto = &contexto_;
    if (worker_->start(
            texto,
            [contexto, atualizando = &atualizando_, corpo = std::move(corpo)] {
                TTrabalho trabalho(*contexto, atualizando);
                corpo(trabalho);
            },
            std::move(depois), std::move(sempre), std::move(excecao)))
        return true;
    atualizando_ = antes;
    segundoPlano_ = antesSegundoPlano;
    return false;
}

bool TTelaOperacao::FechaFolhaLivre(TActionSheet* folha)
{
    if (folha)
        folha->HideMenu();
    return !Ocupada();
}

void TTelaOperacao::ConfirmaFinalizacao(const QString& texto) { contexto_.ToastSucesso(texto); }

QWidget* TTelaOperacao::HostTeclado() const { return &contexto_.Janela(); }

void TTelaOperacao::Abrir()
{
    // The screen's own start (which begins its first work on its worker) runs before the screen is shown,
    // so that the worker's downloads run while the main thread lays the screen out.
    aberta_ = true;
    leitura_->Ativa(true);
    FormShow();
    contexto_.MostraTela(this);
}

void TTelaOperacao::Fechar()
{
    if (!aberta_)
        return;
    if (worker_->running()) {
        // Closed while its worker runs (the overlay normally prevents it): it goes once the worker has ended.
        toolkit::LigaGuardado(
            worker_, &FormWorker::ended, this, [this] { Fechar(); }, Qt::SingleShotConnection);
        return;
    }
    aberta_ = false;
    leitura_->Ativa(false);
    FormClose();
    FecharTeclado(teclado);
    FAguarde.Hide();
    if (vida_ == Vida::Libera)
        contexto_.EsqueceTela(this);
    contexto_.FechaTela(this);
    emit fechada();
}
