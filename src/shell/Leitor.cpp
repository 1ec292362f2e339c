#include "shell/Leitor.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "shell/ContextoTela.h"
#include "shell/RotaLeitura.h"
#include "shell/TelaOperacao.h"
#include "toolkit/CampoQuantidade.h"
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

// Releases of judged reads still to come are few; a release that never came is forgotten in time.
constexpr std::size_t kSoltasGuardadas = 64;

}  // namespace

TLeitor::TLeitor(TContextoTela& contexto, TelaAtiva telaAtiva, QObject* parent)
    : QObject(parent), contexto_(contexto), telaAtiva_(std::move(telaAtiva))
{
    relogioProprio_.start();
    prova_.setSingleShot(true);
    connect(&prova_, &QTimer::timeout, this, &TLeitor::prova);
}

TLeitor::~TLeitor()
{
    Ativa(false);
}

void TLeitor::Ativa(bool ativo)
{
    if (ativo == ativo_ || !qApp)
        return;
    ativo_ = ativo;
    if (ativo) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        prova_.stop();
        retidas_.clear();
        soltas_.clear();
    }
}

bool TLeitor::daJanela(const QWidget* w) const
{
    const QWidget* janela = &contexto_.Janela();
    const QWidget* dela = w->window();
    // The window itself, or a box in a window of its own over it.
    return dela == janela || (dela->parentWidget() && dela->parentWidget()->window() == janela);
}

int TLeitor::caracteres() const
{
    return static_cast<int>(std::count_if(retidas_.begin(), retidas_.end(), [](const Tecla& t) {
        return t.codigo != Qt::Key_Return && t.codigo != Qt::Key_Enter;
    }));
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
    if (TRotaLeitura::CampoDeTexto(foco) && foco->isVisible() && !toolkit::CampoQuantidade::Eh(foco) && daJanela(foco))
        return {foco, {}};
    return {nullptr, TRotaLeitura::TextoLeituraSemCampo()};
}

bool TLeitor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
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
    // Shift and the like come inside a read of capitals: they go with it.
    if (toolkit::TeclaModificadora(key))
        return !retidas_.empty();
    if (tipo == QEvent::KeyRelease) {
        if (!toolkit::TeclaDeLeitura(key))
            return false;
        for (auto it = retidas_.rbegin(); it != retidas_.rend(); ++it)
            if (it->original == key->key() && !it->solta) {
                it->solta = true;
                return true;
            }
        if (auto it = std::find(soltas_.begin(), soltas_.end(), key->key()); it != soltas_.end()) {
            soltas_.erase(it);
            return true;
        }
        return false;
    }
    const unsigned long long instante = key->timestamp();
    if (!toolkit::TeclaDeLeitura(key) || instante == 0 || key->isAutoRepeat()) {
        // A hand's key: what was held goes first, in order.
        devolve();
        if (!toolkit::TeclaDeLeitura(key))
            return false;
        TTelaOperacao* tela = telaAtiva_ ? telaAtiva_() : nullptr;
        QLineEdit* campo = tela ? tela->Leitura().CampoParaTeclas(alvo) : nullptr;
        if (!campo)
            return false;
        // No text field has the focus: the page's scan field takes the key.
        campo->setFocus(Qt::OtherFocusReason);
        envia(campo, {alvo, key->key(), key->modifiers(), key->text(), instante, false, key->key()}, false);
        return true;
    }
    // A scanner's run of keys ends with its Enter, which may come a little later than the keys did.
    const bool fimDaRajada = toolkit::TeclaEnter(key) && caracteres() >= rajada::kTeclasDaLeitura &&
                             instante >= retidas_.back().instante &&
                             instante - retidas_.back().instante < rajada::kPausaMs;
    if (!retidas_.empty() && !fimDaRajada && !rajada::Seguida(retidas_.back().instante, instante))
        devolve();
    retem(alvo, key);
    if (toolkit::TeclaEnter(key)) {
        if (caracteres() >= rajada::kTeclasDaLeitura)
            julga();
        else
            devolve();
        return true;
    }
    chegada_ = agora();
    adiada_ = false;
    prova_.start(static_cast<int>(caracteres() >= rajada::kTeclasDaLeitura ? rajada::kPausaMs : rajada::kIntervaloMs));
    return true;
}

void TLeitor::retem(QWidget* alvo, const QKeyEvent* key)
{
    // A read's end reaches its field as the Enter key, whatever the scanner sent for it.
    if (toolkit::TeclaEnter(key))
        retidas_.push_back({alvo, Qt::Key_Return, key->modifiers(), QStringLiteral("\r"), key->timestamp(), false, key->key()});
    else
        retidas_.push_back({alvo, key->key(), key->modifiers(), key->text(), key->timestamp(), false, key->key()});
}

void TLeitor::prova()
{
    if (retidas_.empty())
        return;
    // A scanner never stops inside a read; a run already long enough to be one waits longer for its Enter.
    const auto intervalo =
        static_cast<qint64>(caracteres() >= rajada::kTeclasDaLeitura ? rajada::kPausaMs : rajada::kIntervaloMs);
    const qint64 passou = agora() - chegada_;
    if (passou < intervalo) {
        prova_.start(static_cast<int>(intervalo - passou));
        return;
    }
    // The event loop was held up: keys that came meanwhile may wait behind this timer. They are read first.
    if (!adiada_ && passou > 2 * intervalo) {
        adiada_ = true;
        prova_.start(0);
        return;
    }
    devolve();
}

qint64 TLeitor::agora() const
{
    return relogio_ ? relogio_() : relogioProprio_.elapsed();
}

void TLeitor::devolve()
{
    prova_.stop();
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

void TLeitor::julga()
{
    prova_.stop();
    std::vector<Tecla> leitura;
    leitura.swap(retidas_);
    for (const Tecla& t : leitura)
        if (!t.solta)
            soltas_.push_back(t.original);
    if (soltas_.size() > kSoltasGuardadas)
        soltas_.erase(soltas_.begin(), soltas_.end() - static_cast<std::ptrdiff_t>(kSoltasGuardadas));
    const TDestinoLeitura destino = Destino();
    if (!destino.campo) {
        contexto_.ToastFalha(destino.recusa);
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
