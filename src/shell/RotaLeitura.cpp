#include "shell/RotaLeitura.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "shell/FormWorker.h"
#include "shell/TFPrincipal.h"
#include "shell/TelaOperacao.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Rajada.h"
#include "toolkit/Widgets.h"

namespace {

// A control the operator types into: an editable field, memo or spin box.
bool campoDeTexto(const QWidget* w)
{
    if (!w || !w->isEnabled())
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return !memo->isReadOnly();
    if (auto* memo = qobject_cast<const QTextEdit*>(w))
        return !memo->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// The field that holds the keys while an overlay (message box, sheet, wait) is up.
bool sumidouro(const QWidget* w)
{
    return w && qobject_cast<const toolkit::FocusSink*>(w) && w->isVisible();
}

bool tecladoNaTela(const QWidget* janela)
{
    for (const QWidget* strip : janela->findChildren<QWidget*>(QStringLiteral("LayFundoH")))
        if (strip->isVisible())
            return true;
    return false;
}

// Nothing is drawn over the field's centre.
bool descoberto(const QWidget* campo)
{
    const QWidget* janela = campo->window();
    const QWidget* hit = janela->childAt(campo->mapTo(janela, campo->rect().center()));
    return hit == campo || (hit && campo->isAncestorOf(hit));
}

}  // namespace

TRotaLeitura::TRotaLeitura(TTelaOperacao& tela) : QObject(&tela), tela_(tela)
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TRotaLeitura::refoca);
    // The delivery of a key to a field is over once control is back in the event loop.
    fimDaEntrega_.setSingleShot(true);
    fimDaEntrega_.setInterval(0);
    connect(&fimDaEntrega_, &QTimer::timeout, this, [this] { deCampo_ = nullptr; });
}

TRotaLeitura::~TRotaLeitura()
{
    Ativa(false);
}

const QString& TRotaLeitura::TextoLeituraCoberta()
{
    static const QString texto =
        QStringLiteral("Leitura não recebida: conclua ou feche o painel aberto e leia o código novamente.");
    return texto;
}

const QString& TRotaLeitura::TextoLeituraEmAndamento()
{
    static const QString texto =
        QStringLiteral("Leitura não recebida: aguarde o fim da leitura anterior e leia o código novamente.");
    return texto;
}

const QString& TRotaLeitura::TextoLeituraNaMensagem()
{
    static const QString texto = QStringLiteral("Leitura não recebida: responda à mensagem e leia o código novamente.");
    return texto;
}

void TRotaLeitura::Registra(QWidget* pagina, QLineEdit* campo)
{
    if (!pagina || !campo)
        return;
    entradas_.push_back({pagina, campo});
    if (ativa_)
        Refoca();
}

void TRotaLeitura::Cobre(QWidget* painel)
{
    if (painel)
        paineis_.emplace_back(painel);
}

void TRotaLeitura::Ativa(bool ativa)
{
    if (ativa == ativa_ || !qApp)
        return;
    ativa_ = ativa;
    if (ativa) {
        qApp->installEventFilter(this);
        Refoca();
    } else {
        qApp->removeEventFilter(this);
        timer_.stop();
    }
}

QLineEdit* TRotaLeitura::CampoDaPagina() const
{
    // A panel with a scan field of its own, shown over a page, takes the reads before the page does.
    QLineEdit* escolhido = nullptr;
    int profundidade = -1;
    for (const Entrada& e : entradas_) {
        if (!e.pagina || !e.campo || !e.pagina->isVisible() || !e.campo->isVisible())
            continue;
        int n = 0;
        for (const QWidget* w = e.pagina; w; w = w->parentWidget())
            ++n;
        if (n > profundidade) {
            profundidade = n;
            escolhido = e.campo.data();
        }
    }
    return escolhido;
}

void TRotaLeitura::FocaNaTeclaDoLeitor(QLineEdit* campo, std::function<bool()> quando)
{
    if (campo)
        focoDoLeitor_.push_back({campo, std::move(quando)});
}

bool TRotaLeitura::TeclaDoLeitor(const QKeyEvent* key)
{
    const QString text = key->text();
    return key->key() == 0 && (text.isEmpty() || text == QString(QChar(0)));
}

void TRotaLeitura::Voltar(QWidget* pagina, std::function<void()> acao, std::function<bool()> quando)
{
    if (pagina)
        voltar_.push_back({pagina, std::move(acao), std::move(quando)});
}

bool TRotaLeitura::teclaDaTela(QObject* watched) const
{
    if (!naJanela(watched) || !tela_.aberta() || !tela_.isVisible())
        return false;
    // The key goes up to the window through the focused control's parents: it is taken once, as delivered.
    QWidget* foco = QApplication::focusWidget();
    if (foco ? watched != foco : watched != tela_.window())
        return false;
    // A control outside the screen (a box or sheet over the window) keeps its keys; the focus may also be
    // on the window or the content column that holds the screen.
    if (foco && foco != &tela_ && !tela_.isAncestorOf(foco) && !foco->isAncestorOf(&tela_))
        return false;
    return !sumidouro(foco) && !tecladoNaTela(tela_.window()) && !QApplication::activePopupWidget() &&
           !QApplication::activeModalWidget();
}

bool TRotaLeitura::teclaVoltar(QObject* watched, const QKeyEvent* key)
{
    if (voltar_.empty() || key->key() != Qt::Key_Back || !teclaDaTela(watched))
        return false;
    for (const Volta& v : voltar_) {
        if (!v.pagina || !v.pagina->isVisible() || (v.quando && !v.quando()))
            continue;
        // A copy: the action may close the screen or give the key more pages.
        if (const std::function<void()> acao = v.acao)
            RunGuarded(&tela_, acao);
        return true;
    }
    return false;
}

void TRotaLeitura::teclaDoLeitor(QObject* watched, const QKeyEvent* key)
{
    if (focoDoLeitor_.empty() || !TeclaDoLeitor(key) || !teclaDaTela(watched))
        return;
    QWidget* foco = QApplication::focusWidget();
    for (const FocoDoLeitor& f : focoDoLeitor_) {
        QLineEdit* campo = f.campo.data();
        if (!campo || !campo->isVisible() || !campo->isEnabled() || !descoberto(campo) || (f.quando && !f.quando()))
            continue;
        if (foco != campo)
            CustomSetFocus(campo, false);
        return;
    }
}

void TRotaLeitura::Refoca()
{
    if (ativa_)
        timer_.start();
}

bool TRotaLeitura::naJanela(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    return w && w->window() == tela_.window();
}

bool TRotaLeitura::podeReceber(QLineEdit* campo) const
{
    if (!campo->isEnabled())
        return false;
    // While the screen's worker runs the field's own rule drops what arrives.
    return tela_.Worker().running() || descoberto(campo);
}

void TRotaLeitura::refoca()
{
    if (!ativa_ || !tela_.aberta() || !tela_.isVisible())
        return;
    QLineEdit* campo = CampoDaPagina();
    if (!campo || !campo->isEnabled() || !descoberto(campo))
        return;
    QWidget* foco = QApplication::focusWidget();
    if (foco == campo)
        return;
    if ((foco && foco->isVisible() && campoDeTexto(foco)) || sumidouro(foco) || tecladoNaTela(tela_.window()))
        return;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    campo->setFocus(Qt::OtherFocusReason);
}

bool TRotaLeitura::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A finger on the screen: whatever was left of a refused read without its Enter is over.
        if (naJanela(watched))
            recusada_.Reinicia();
        return false;
    case QEvent::Hide:
    case QEvent::Show:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::WindowActivate:
        if (naJanela(watched))
            Refoca();
        return false;
    case QEvent::KeyPress:
        break;
    case QEvent::KeyRelease:
        if (teclaVoltar(watched, static_cast<QKeyEvent*>(event)))
            return true;
        teclaDoLeitor(watched, static_cast<QKeyEvent*>(event));
        return false;
    default:
        return false;
    }
    // The key given to the field goes up to its parents when the field leaves it (Enter does): it is routed once.
    if (reenviando_ || !tela_.aberta() || !tela_.isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!toolkit::TeclaDeLeitura(key))
        return false;
    QWidget* janela = tela_.window();
    QWidget* caixa = toolkit::CaixaAberta(janela);
    auto* alvo = qobject_cast<QWidget*>(watched);
    const bool naCaixa = caixa && alvo && (alvo == caixa || caixa->isAncestorOf(alvo));
    if (!naJanela(watched) && !naCaixa)
        return false;
    const bool enter = toolkit::TeclaEnter(key);
    const quint64 instante = key->timestamp();
    // Keys given to a field, or to the field that has the focus, are that field's. Only a key as the
    // application delivers it (to the focused control, or to the window when none has the focus) is
    // routed: one that a control left and that goes on up to its parents is not.
    QWidget* foco = QApplication::focusWidget();
    const bool entregue = foco ? watched == foco : (watched == janela || watched == caixa);
    if (entregue && recusada_.EmLeitura()) {
        // The rest of a read already refused goes nowhere, up to its Enter, wherever the focus went meanwhile.
        if (recusada_.Pausa(instante)) {
            recusada_.Reinicia();
        } else if (enter) {
            recusada_.Reinicia();
            tela_.Contexto().ToastFalha(recusa_);
            return true;
        } else {
            recusada_.Tecla(instante);
            return true;
        }
    }
    if (entregue && caixa && !(naCaixa && campoDeTexto(foco))) {
        // A message box holds the keys: a read typed meanwhile is refused whole, and its Enter does not
        // answer the box; a person's Enter alone does.
        if (!enter)
            recusa(instante, TextoLeituraNaMensagem());
        return !enter;
    }
    if (campoDeTexto(alvo)) {
        if (entregue)
            novaLeitura(qobject_cast<QLineEdit*>(alvo), key);
        // The field may leave the key (a line edit leaves its Enter): it then goes on to the field's
        // parents, up to the window, within this same delivery.
        deCampo_ = event;
        teclaDeCampo_ = key->key();
        fimDaEntrega_.start();
        return false;
    }
    if (sumidouro(foco)) {
        // The wait holds the keys: the read goes nowhere, and the operator hears and reads so.
        if (watched == foco) {
            if (enter)
                tela_.Contexto().ToastFalha(TextoLeituraNaMensagem());
            else
                recusa(instante, TextoLeituraNaMensagem());
        }
        return false;
    }
    if (campoDeTexto(foco) || (event == deCampo_ && key->key() == teclaDeCampo_))
        return false;
    if (!entregue)
        return false;
    QLineEdit* campo = CampoDaPagina();
    if (!campo) {
        const bool coberta = std::any_of(paineis_.begin(), paineis_.end(),
                                         [](const QPointer<QWidget>& p) { return p && p->isVisible(); });
        if (!coberta)
            return false;
        // A panel holds the page: the read is refused, never lost.
        if (enter)
            tela_.Contexto().ToastFalha(TextoLeituraCoberta());
        else
            recusa(instante, TextoLeituraCoberta());
        return true;
    }
    if (watched == campo || campo->isReadOnly())
        return false;
    if (podeReceber(campo)) {
        campo->setFocus(Qt::OtherFocusReason);
        QKeyEvent copia(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
        copia.setTimestamp(key->timestamp());
        novaLeitura(campo, key);
        reenviando_ = true;
        QCoreApplication::sendEvent(campo, &copia);
        reenviando_ = false;
        return true;
    }
    if (enter)
        tela_.Contexto().ToastFalha(TextoLeituraCoberta());
    else
        recusa(instante, TextoLeituraCoberta());
    return true;
}

void TRotaLeitura::novaLeitura(QLineEdit* campo, const QKeyEvent* key)
{
    // The scan bar keeps its reads apart itself.
    if (!campo || campo->property("leituraPropria").toBool())
        return;
    const bool registrado = std::any_of(entradas_.begin(), entradas_.end(),
                                        [campo](const Entrada& e) { return e.campo == campo; });
    if (!registrado)
        return;
    if (toolkit::TeclaEnter(key)) {
        aposEnter_ = campo;
        return;
    }
    // The first key of the read after a scan field's Enter: what the field still holds of the last read
    // goes, so that two reads are never joined (typing on the on-screen keyboard edits as it shows).
    if (aposEnter_ == campo && !tecladoNaTela(tela_.window()) && !campo->text().isEmpty())
        campo->clear();
    aposEnter_ = nullptr;
}

void TRotaLeitura::recusa(quint64 instante, const QString& texto)
{
    recusada_.Tecla(instante);
    recusa_ = texto;
}
