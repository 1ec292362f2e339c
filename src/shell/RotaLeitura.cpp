/*
 * Decides which field gets a scanned read, a stray key or the focus, judging afresh each time from
 * what the screen shows. Pages, panels and key handlers are registered through guarded pointers,
 * so a destroyed widget simply drops out of the checks. While Ativa(true) holds, an event filter
 * watches the window: shows, hides and focus changes start a timer that ends in refoca(), and key
 * releases go to the Back and scanner-key handlers. Destino() and CampoParaTeclas() only answer,
 * moving no focus, and both rest on CampoDaPagina() and coberto().
 */
#include "shell/RotaLeitura.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "toolkit/CampoQuantidade.h"
#include "toolkit/FiltrosAplicacao.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"
#include "toolkit/Tratador.h"
#include "toolkit/Widgets.h"

namespace {

// The on-screen keyboard is recognised by the object name LayFundoH alone, so renaming that widget
// would silently turn this test off.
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
    // childAt() returns the deepest visible child at the point, which may be a part of the field
    // itself. It returns null when the centre lies outside the window, and the field then counts
    // as covered.
    return hit == campo || (hit && campo->isAncestorOf(hit));
}

TDestinoLeitura recusa(const QString& texto) { return {nullptr, texto}; }

}  // namespace

// Null and disabled widgets are no text field, so callers can pass the focus widget without
// testing it first.
bool TRotaLeitura::CampoDeTexto(const QWidget* w)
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

bool TRotaLeitura::Sumidouro(const QWidget* w)
{
    return w && qobject_cast<const toolkit::FocusSink*>(w) && w->isVisible();
}

TRotaLeitura::TRotaLeitura(TTelaDaRota& tela) : QObject(&tela), tela_(tela)
{
    // With a zero interval the timer fires once the queued events have been handled. Starting it
    // again while it runs merges a burst of show, hide and focus events into one refoca().
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    toolkit::LigaGuardado(&timer_, &QTimer::timeout, this, [this] { refoca(); });
}

// Takes the filter out while the members it reads still exist; does nothing when the routing is
// already off.
TRotaLeitura::~TRotaLeitura() { Ativa(false); }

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

const QString& TRotaLeitura::TextoLeituraSemCampo()
{
    static const QString texto =
        QStringLiteral("Leitura não recebida: esta página não tem campo de leitura. Abra a página de leitura e leia "
                       "o código novamente.");
    return texto;
}

void TRotaLeitura::Registra(QWidget* pagina, QLineEdit* campo, std::function<bool()> pendente)
{
    if (!pagina || !campo)
        return;
    entradas_.push_back({pagina, campo, std::move(pendente)});
    // The page may already be showing, with no further event to bring the focus to its field.
    if (ativa_)
        Refoca();
}

void TRotaLeitura::Cobre(QWidget* painel)
{
    if (painel)
        paineis_.emplace_back(painel);
}

void TRotaLeitura::PaginaSemLeitura(QWidget* pagina)
{
    if (pagina)
        semLeitura_.emplace_back(pagina);
}

void TRotaLeitura::Ativa(bool ativa)
{
    // Repeating the current state is ignored, so the filter is installed once per activation.
    if (ativa == ativa_ || !qApp)
        return;
    // Set before Refoca() is called below, which does nothing while this is false.
    ativa_ = ativa;
    if (ativa) {
        toolkit::InstalaFiltro(this, toolkit::LugarDoFiltro::Rota);
        Refoca();
    } else {
        toolkit::RemoveFiltro(this);
        timer_.stop();
    }
}

// Among the registered fields that are visible together with their page, the one whose page is
// nested deepest wins.
QLineEdit* TRotaLeitura::CampoDaPagina() const
{
    // A panel with a scan field of its own, shown over a page, takes the reads before the page does.
    QLineEdit* escolhido = nullptr;
    int profundidade = -1;
    for (const Entrada& e : entradas_) {
        if (!e.pagina || !e.campo || !e.pagina->isVisible() || !e.campo->isVisible())
            continue;
        // Counts the page and its ancestors: a page directly under the window gives 2 and a panel
        // inside that page 3, so the panel's field is chosen. At equal depth the first one
        // registered stays, because the comparison is strict.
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

// The pointer returned leads into entradas_ and holds only until the next Registra(), which may
// move the entries.
const TRotaLeitura::Entrada* TRotaLeitura::registrado(const QWidget* w) const
{
    if (!w)
        return nullptr;
    for (const Entrada& e : entradas_)
        if (e.campo == w && e.pagina && e.pagina->isVisible() && w->isVisible())
            return &e;
    return nullptr;
}

bool TRotaLeitura::coberto(const QLineEdit* campo) const
{
    // The hit test finds what is drawn over the field; the panels given to Cobre() are asked as
    // well because they may stand beside it and still block the read.
    if (!descoberto(campo))
        return true;
    // A panel in place of the page, the field not on it.
    return std::any_of(paineis_.begin(), paineis_.end(),
                       [campo](const QPointer<QWidget>& p) { return p && p->isVisible() && !p->isAncestorOf(campo); });
}

// The first test that matches decides the text the operator sees, so their order matters: what
// holds up the whole screen comes first, and the state of the single field last.
TDestinoLeitura TRotaLeitura::Destino() const
{
    if (tela_.AguardeVisivel())
        return recusa(TextoLeituraEmAndamento());
    // A pop-up over the page (the calendar) is a panel the operator has to close.
    if (QApplication::activePopupWidget())
        return recusa(TextoLeituraCoberta());
    if (std::any_of(semLeitura_.begin(), semLeitura_.end(),
                    [](const QPointer<QWidget>& p) { return p && p->isVisible(); }))
        return recusa(TextoLeituraSemCampo());
    QWidget* foco = QApplication::focusWidget();
    // Comes before the scan fields are looked up, so a read is refused while a quantity field has
    // the focus even if the page has a scan field.
    if (foco && foco->isVisible() && toolkit::TCampoQuantidade::Eh(foco))
        return recusa(toolkit::TCampoQuantidade::TextoRecusa());
    // The registered field the operator is in, else the one of the page shown.
    const Entrada* entrada = registrado(foco);
    QLineEdit* campo = entrada ? entrada->campo.data() : CampoDaPagina();
    if (campo && !entrada)
        entrada = registrado(campo);
    if (!campo) {
        // With no scan field showing, a visible panel is the likelier cause, and the operator is
        // told to close it rather than that the page has no field.
        const bool coberta = std::any_of(paineis_.begin(), paineis_.end(),
                                         [](const QPointer<QWidget>& p) { return p && p->isVisible(); });
        if (coberta)
            return recusa(TextoLeituraCoberta());
        // A page without a scan field: the field the operator is in, when there is one.
        if (CampoDeTexto(foco) && foco->isVisible() && tela_.isAncestorOf(foco))
            return {foco, {}};
        return recusa(TextoLeituraSemCampo());
    }
    if (coberto(campo))
        return recusa(TextoLeituraCoberta());
    // A field that cannot be written to is put down to the running work when the screen is busy,
    // and otherwise treated as no field at all.
    if (!campo->isEnabled() || campo->isReadOnly())
        return recusa(tela_.Ocupada() ? TextoLeituraEmAndamento() : TextoLeituraSemCampo());
    // A read still waiting for its pause or its lookup, on any of the screen's fields.
    if (LeituraPendente())
        return recusa(TextoLeituraEmAndamento());
    // Work in the background (not the operator's) lets a scan bar take the read: it waits for the work's end.
    const bool aoFundo = tela_.SegundoPlano() && !tela_.Atualizando();
    const bool barra = campo->property(kCampoDaBarra).toBool();
    // A busy screen takes the read in one case only: SegundoPlano() true, Atualizando() false and
    // the field marked with kCampoDaBarra. If Atualizando() is true, or the property was never set
    // and so reads as false, the read is refused.
    if (tela_.Ocupada() && !(aoFundo && barra))
        return recusa(TextoLeituraEmAndamento());
    return {campo, {}};
}

// Asks the fields of hidden pages too. The field pointer is tested first, so the callback of a
// destroyed field is not run.
bool TRotaLeitura::LeituraPendente() const
{
    return std::any_of(entradas_.begin(), entradas_.end(),
                       [](const Entrada& e) { return e.campo && e.pendente && e.pendente(); });
}

QLineEdit* TRotaLeitura::CampoParaTeclas(const QWidget* alvo) const
{
    // A null target fails the window test, so it yields no field. The cast only fits the parameter
    // type of naJanela(), which changes nothing.
    if (!ativa_ || !tela_.aberta() || !tela_.isVisible() || !naJanela(const_cast<QWidget*>(alvo)))
        return nullptr;
    if (CampoDeTexto(alvo) || Sumidouro(alvo) || tecladoNaTela(tela_.window()) || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return nullptr;
    QLineEdit* campo = CampoDaPagina();
    // The same cover test as in Destino(), so a key does not land in a field that a panel hides.
    if (!campo || campo == alvo || !campo->isEnabled() || campo->isReadOnly() || coberto(campo))
        return nullptr;
    return campo;
}

void TRotaLeitura::FocaNaTeclaDoLeitor(QLineEdit* campo, std::function<bool()> quando)
{
    if (campo)
        focoDoLeitor_.push_back({campo, std::move(quando)});
}

bool TRotaLeitura::TeclaDoLeitor(const QKeyEvent* key)
{
    const QString text = key->text();
    // The text may be empty or hold a single NUL character. Qt::Key_unknown is not 0, so a key Qt
    // merely fails to name does not match.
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
    // With a focused control only the delivery to that control counts, and with none only the
    // delivery to the window; otherwise one key press would run its action once for each parent it
    // passes.
    if (foco ? watched != foco : watched != tela_.window())
        return false;
    // A control outside the screen (a box or sheet over the window) keeps its keys; the focus may also be
    // on the window or the content column that holds the screen.
    if (foco && foco != &tela_ && !tela_.isAncestorOf(foco) && !foco->isAncestorOf(&tela_))
        return false;
    return !Sumidouro(foco) && !tecladoNaTela(tela_.window()) && !QApplication::activePopupWidget() &&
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
            toolkit::ExecutaTratador(&tela_, acao);
        // Leaves the loop at once: an action that calls Voltar() can reallocate voltar_, and going
        // on would use invalid iterators.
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
        // Asks descoberto() and not coberto(), so a panel given to Cobre() stops this key only
        // when it is drawn over the field's centre.
        if (!campo || !campo->isVisible() || !campo->isEnabled() || !descoberto(campo) || (f.quando && !f.quando()))
            continue;
        if (foco != campo)
            CustomSetFocus(campo, false);
        // The first field that qualifies ends the search, even when it already had the focus, so
        // the order of registration sets the priority.
        return;
    }
}

// Only schedules; the work is done by refoca(), the same name in lower case, when the timer fires.
void TRotaLeitura::Refoca()
{
    if (ativa_)
        timer_.start();
}

bool TRotaLeitura::naJanela(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Dialogs and pop-ups are windows of their own, so events inside them do not count as this
    // window's.
    return w && w->window() == tela_.window();
}

void TRotaLeitura::refoca()
{
    // Everything is checked again here because the screen may have closed or changed between the
    // start of the timer and its firing.
    if (!ativa_ || !tela_.aberta() || !tela_.isVisible())
        return;
    QLineEdit* campo = CampoDaPagina();
    if (!campo || !campo->isEnabled() || !descoberto(campo))
        return;
    QWidget* foco = QApplication::focusWidget();
    // This also ends the cycle: the setFocus() below makes the old control lose the focus, and
    // that FocusOut starts the timer once more.
    if (foco == campo)
        return;
    // Focus on a button, a list or a read-only field is taken back; an editable field in use keeps
    // it.
    if ((foco && foco->isVisible() && CampoDeTexto(foco)) || Sumidouro(foco) || tecladoNaTela(tela_.window()))
        return;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    campo->setFocus(Qt::OtherFocusReason);
}

bool TRotaLeitura::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Show:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::WindowActivate:
        // These events can leave the scan field without the focus. They are only noted here and go
        // on to their receiver.
        if (naJanela(watched))
            Refoca();
        return false;
    case QEvent::KeyRelease:
        // The Back key is tried first and is the only event withheld. Once it is handled nothing
        // of this object is used again, since the action may have closed the screen.
        if (teclaVoltar(watched, static_cast<QKeyEvent*>(event)))
            return true;
        teclaDoLeitor(watched, static_cast<QKeyEvent*>(event));
        return false;
    default:
        return false;
    }
}
