#include "shell/Leitor.h"

#include <algorithm>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/AppSettings.h"
#include "shell/ContextoTela.h"
#include "shell/RotaLeitura.h"
#include "shell/TelaOperacao.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/FiltrosAplicacao.h"
#include "toolkit/Caixas.h"
#include "toolkit/Rajada.h"
#include "toolkit/Teclado.h"

namespace {

namespace rajada = toolkit::rajada;

// Keys this reader gives on pass through it, and through it only, for the length of the delivery.
class Passando {
public:
    explicit Passando(int& n) : n_(n) { ++n_; }
    ~Passando() { --n_; }
    Passando(const Passando&) = delete;
    Passando& operator=(const Passando&) = delete;

private:
    int& n_;
};

// A release still to come of a read's key is awaited this long (ms), and no more than this many at once.
constexpr qint64 kEsperaDaSoltura = 5000;
constexpr std::size_t kSoltasGuardadas = 64;

int intervaloDasDefinicoes()
{
    const auto valor = AppSettings::instance().value(AppSettings::kScannerInterval);
    return valor ? rajada::IntervaloDoValor(QString::fromStdString(*valor)) : rajada::kIntervaloMs;
}

}  // namespace

TLeitor::TLeitor(TContextoTela& contexto, TelaAtiva telaAtiva, QObject* parent)
    : QObject(parent), contexto_(contexto), telaAtiva_(std::move(telaAtiva)), intervalo_(intervaloDasDefinicoes())
{
    relogioProprio_.start();
    prova_.setSingleShot(true);
    connect(&prova_, &QTimer::timeout, this, &TLeitor::prova);
}

TLeitor::~TLeitor() { Ativa(false); }

const QString& TLeitor::TextoLeituraIncompleta()
{
    static const QString texto =
        QStringLiteral("Leitura não recebida: o código chegou incompleto. Leia o código novamente.");
    return texto;
}

void TLeitor::Ativa(bool ativo)
{
    if (ativo == ativo_ || !qApp)
        return;
    ativo_ = ativo;
    if (ativo) {
        toolkit::InstalaFiltro(this, toolkit::LugarDoFiltro::Leitor);
    } else {
        toolkit::RemoveFiltro(this);
        prova_.stop();
        retidas_.clear();
        soltas_.clear();
        rajada_ = false;
    }
}

bool TLeitor::daJanela(const QWidget* w) const
{
    const QWidget* janela = &contexto_.Janela();
    const QWidget* dela = w->window();
    // The window itself, or a box in a window of its own over it.
    return dela == janela || (dela->parentWidget() && dela->parentWidget()->window() == janela);
}

TDestinoLeitura TLeitor::Destino() const
{
    if (toolkit::CaixaAberta(&contexto_.Janela()) || QApplication::activeModalWidget())
        return {nullptr, TRotaLeitura::TextoLeituraNaMensagem()};
    QWidget* foco = QApplication::focusWidget();
    // The wait holds the keys.
    if (TRotaLeitura::Sumidouro(foco))
        return {nullptr, TRotaLeitura::TextoLeituraEmAndamento()};
    TTelaOperacao* tela = telaAtiva_ ? telaAtiva_() : nullptr;
    if (tela && tela->aberta() && tela->isVisible())
        return tela->DestinoDaLeitura();
    // The form's own pages (login, the connection text of the configuration): the field the operator is in.
    if (TRotaLeitura::CampoDeTexto(foco) && foco->isVisible() && !toolkit::TCampoQuantidade::Eh(foco) && daJanela(foco))
        return {foco, {}};
    return {nullptr, TRotaLeitura::TextoLeituraSemCampo()};
}

bool TLeitor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::InputMethod && !retidas_.empty() && passando_ == 0)
        return textoDoMetodo(watched, static_cast<QInputMethodEvent*>(event));
    if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || passando_ > 0 || TeclaDaTela())
        return false;
    auto* alvo = qobject_cast<QWidget*>(watched);
    if (!alvo || !daJanela(alvo))
        return false;
    // Taken once, as the application delivers it: to the focused control, or to the window when nothing
    // has the focus; not again on its way up to the control's parents.
    QWidget* foco = QApplication::focusWidget();
    if (foco ? alvo != foco : alvo != alvo->window())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift and the like come inside a read of capitals: they go with it. So does a key the window system
    // could not name (no code, no text), which it sends for a character it composes inside a read.
    if (toolkit::TeclaModificadora(key) || (key->key() == 0 && key->text().isEmpty()))
        return !retidas_.empty();
    return tipo == QEvent::KeyRelease ? soltura(key) : pressao(alvo, key);
}

bool TLeitor::textoDoMetodo(QObject* watched, const QInputMethodEvent* event)
{
    auto* alvo = qobject_cast<QWidget*>(watched);
    if (!alvo || !daJanela(alvo) || alvo != QApplication::focusWidget() || event->commitString().isEmpty())
        return false;
    // A character composed by the input method in the middle of a read is one of its keys.
    retidas_.push_back({alvo, 0, Qt::NoModifier, event->commitString(), retidas_.back().instante, true, 0});
    aguarda();
    return true;
}

bool TLeitor::soltura(const QKeyEvent* key)
{
    if (!toolkit::TeclaDeLeitura(key))
        return false;
    for (auto it = retidas_.rbegin(); it != retidas_.rend(); ++it)
        if (it->original == key->key() && !it->solta) {
            it->solta = true;
            return true;
        }
    const qint64 agora = this->agora();
    soltas_.erase(std::remove_if(soltas_.begin(), soltas_.end(),
                                 [agora](const Soltura& s) { return agora - s.quando > kEsperaDaSoltura; }),
                  soltas_.end());
    if (auto it =
            std::find_if(soltas_.begin(), soltas_.end(), [key](const Soltura& s) { return s.codigo == key->key(); });
        it != soltas_.end()) {
        soltas_.erase(it);
        return true;
    }
    return false;
}

bool TLeitor::pressao(QWidget* alvo, const QKeyEvent* key)
{
    const unsigned long long instante = key->timestamp();
    if (!toolkit::TeclaDeLeitura(key) || instante == 0 || key->isAutoRepeat()) {
        // A hand's key, or one without a character: what was held goes first.
        interrompe();
        if (!toolkit::TeclaDeLeitura(key))
            return false;
        if (instante != 0)
            ultima_ = instante;
        TTelaOperacao* tela = telaAtiva_ ? telaAtiva_() : nullptr;
        QLineEdit* campo = tela ? tela->Leitura().CampoParaTeclas(alvo) : nullptr;
        if (!campo)
            return false;
        // No text field has the focus: the page's scan field takes the key.
        campo->setFocus(Qt::OtherFocusReason);
        envia(campo, {alvo, key->key(), key->modifiers(), key->text(), instante, false, key->key()}, false);
        return true;
    }
    const bool enter = toolkit::TeclaEnter(key);
    const unsigned long long anterior = ultima_;
    ultima_ = instante;
    if (!retidas_.empty()) {
        const unsigned long long ultimaRetida = retidas_.back().instante;
        const unsigned long long passou = instante > ultimaRetida ? instante - ultimaRetida : 0;
        if (rajada_) {
            // A read under way goes on across a pause, up to its Enter.
            if (passou < static_cast<unsigned long long>(rajada::kPausaMs)) {
                retem(alvo, key);
                if (enter)
                    julga();
                else
                    aguarda();
                return true;
            }
            recusaIncompleta();
        } else if (passou < static_cast<unsigned long long>(intervalo_)) {
            retem(alvo, key);
            if (++naSequencia_ >= rajada::kTeclasDaRajada)
                rajada_ = true;
            if (enter) {
                // Two keys and an Enter at the pace are a read; a key and its Enter rolled are a hand's.
                if (rajada_)
                    julga();
                else
                    devolve();
            } else {
                aguarda();
            }
            return true;
        } else if (sequencias_ == 1 && aposSilencio_ && naSequencia_ < rajada::kTeclasDaRajada && !enter &&
                   passou < static_cast<unsigned long long>(rajada::kPausaMs)) {
            // After a pause right at the start: the rest of a read, if the keys from here keep the pace;
            // otherwise a hand's next key.
            retem(alvo, key);
            naSequencia_ = 1;
            sequencias_ = 2;
            aguarda();
            return true;
        } else {
            devolve();
        }
    }
    aposSilencio_ = anterior == 0 || instante < anterior ||
                    instante - anterior >= static_cast<unsigned long long>(rajada::kPausaMs);
    retem(alvo, key);
    naSequencia_ = 1;
    sequencias_ = 1;
    rajada_ = false;
    if (enter)
        devolve();
    else
        aguarda();
    return true;
}

void TLeitor::interrompe()
{
    // A scanner's read cut by another key is refused, never typed.
    if (rajada_)
        recusaIncompleta();
    else
        devolve();
}

void TLeitor::retem(QWidget* alvo, const QKeyEvent* key)
{
    // A read's end reaches its field as the Enter key, whatever the scanner sent for it.
    if (toolkit::TeclaEnter(key))
        retidas_.push_back(
            {alvo, Qt::Key_Return, key->modifiers(), QStringLiteral("\r"), key->timestamp(), false, key->key()});
    else
        retidas_.push_back({alvo, key->key(), key->modifiers(), key->text(), key->timestamp(), false, key->key()});
}

int TLeitor::espera() const
{
    if (rajada_)
        return rajada::kPausaMs;
    const qint64 passou = agora() - chegada_;
    // The run may still go on; once it has stopped, the keys that start a read after a quiet moment wait a
    // pause for the rest of it.
    if (passou < intervalo_)
        return intervalo_;
    return sequencias_ == 1 && aposSilencio_ ? rajada::kPausaMs : intervalo_;
}

void TLeitor::aguarda()
{
    chegada_ = agora();
    adiada_ = false;
    prova_.start(rajada_ ? rajada::kPausaMs : intervalo_);
}

void TLeitor::prova()
{
    if (retidas_.empty())
        return;
    const qint64 limite = espera();
    const qint64 passou = agora() - chegada_;
    if (passou < limite) {
        prova_.start(static_cast<int>(limite - passou));
        return;
    }
    // The event loop was held up: keys that came meanwhile may wait behind this timer. They are read first.
    if (!adiada_ && passou > 2 * limite) {
        adiada_ = true;
        prova_.start(0);
        return;
    }
    if (rajada_)
        recusaIncompleta();
    else
        devolve();
}

qint64 TLeitor::agora() const { return relogio_ ? relogio_() : relogioProprio_.elapsed(); }

void TLeitor::devolve()
{
    prova_.stop();
    rajada_ = false;
    if (retidas_.empty())
        return;
    std::vector<Tecla> mao;
    mao.swap(retidas_);
    for (const Tecla& t : mao) {
        QWidget* alvo = t.alvo.data();
        if (!alvo) {
            alvo = QApplication::focusWidget();
            if (!alvo)
                alvo = &contexto_.Janela();
        }
        daMao(alvo, t);
    }
}

void TLeitor::daMao(QWidget* alvo, const Tecla& tecla)
{
    TTelaOperacao* tela = telaAtiva_ ? telaAtiva_() : nullptr;
    if (QLineEdit* campo = tela ? tela->Leitura().CampoParaTeclas(alvo) : nullptr) {
        campo->setFocus(Qt::OtherFocusReason);
        alvo = campo;
    }
    envia(alvo, tecla, tecla.solta);
}

void TLeitor::envia(QWidget* alvo, const Tecla& tecla, bool comSoltura)
{
    QPointer<QWidget> vivo(alvo);
    const Passando passa(passando_);
    QKeyEvent press(QEvent::KeyPress, tecla.codigo, tecla.modificadores, tecla.texto);
    press.setTimestamp(tecla.instante);
    QCoreApplication::sendEvent(alvo, &press);
    if (comSoltura && vivo) {
        QKeyEvent release(QEvent::KeyRelease, tecla.codigo, tecla.modificadores, tecla.texto);
        release.setTimestamp(tecla.instante);
        QCoreApplication::sendEvent(vivo.data(), &release);
    }
}

void TLeitor::guardaSolturas(const std::vector<Tecla>& leitura)
{
    const qint64 agora = this->agora();
    for (const Tecla& t : leitura)
        if (!t.solta)
            soltas_.push_back({t.original, agora});
    if (soltas_.size() > kSoltasGuardadas)
        soltas_.erase(soltas_.begin(), soltas_.end() - static_cast<std::ptrdiff_t>(kSoltasGuardadas));
}

std::vector<TLeitor::Tecla> TLeitor::tomaLeitura()
{
    prova_.stop();
    rajada_ = false;
    std::vector<Tecla> leitura;
    leitura.swap(retidas_);
    guardaSolturas(leitura);
    return leitura;
}

void TLeitor::recusaIncompleta()
{
    tomaLeitura();
    contexto_.ToastRecusa(TextoLeituraIncompleta());
}

void TLeitor::julga()
{
    const std::vector<Tecla> leitura = tomaLeitura();
    const TDestinoLeitura destino = Destino();
    if (!destino.campo) {
        contexto_.ToastRecusa(destino.recusa);
        return;
    }
    entrega(destino.campo, leitura);
}

void TLeitor::entrega(QWidget* campo, const std::vector<Tecla>& leitura)
{
    QPointer<QWidget> alvo(campo);
    const Passando passa(passando_);
    if (QApplication::focusWidget() != campo)
        campo->setFocus(Qt::OtherFocusReason);
    // A read replaces what a field held (a memo takes it where its cursor is); its keys and its Enter then
    // reach the field at once.
    if (auto* edit = qobject_cast<QLineEdit*>(campo))
        edit->clear();
    for (const Tecla& t : leitura) {
        if (!alvo)
            return;
        envia(alvo, t, true);
    }
}
