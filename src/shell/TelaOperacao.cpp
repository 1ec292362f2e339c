#include "shell/TelaOperacao.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>

#include "shell/RotaLeitura.h"
#include "shell/TFPrincipal.h"
#include "toolkit/CampoQuantidade.h"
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
    leitura_ = new TRotaLeitura(*this);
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

void TTelaOperacao::RegistraLeitura(QWidget* pagina, QLineEdit* campo)
{
    leitura_->Registra(pagina, campo);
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
    toolkit::CampoQuantidade::Instala(campo, casasDecimais, [this](const QString& texto) { principal_.ToastFalha(texto); });
}

QWidget* TTelaOperacao::HostTeclado() const
{
    return &principal_;
}

void TTelaOperacao::Abrir()
{
    principal_.MostrarTela(this);
    aberta_ = true;
    leitura_->Ativa(true);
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
    leitura_->Ativa(false);
    FormClose();
    FecharTeclado(teclado);
    FAguarde.Hide();
    principal_.FecharTela(this);
    emit fechada();
}
