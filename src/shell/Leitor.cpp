#include "shell/Leitor.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/AppSettings.h"
#include "shell/ContextoTela.h"
#include "shell/FilaDaJanela.h"
#include "shell/RotaLeitura.h"
#include "shell/TeclasDeLeitura.h"
#include "shell/TelaOperacao.h"
#include "toolkit/CampoQuantidade.h"
#include "toolkit/Caixas.h"
#include "toolkit/FiltrosAplicacao.h"
#include "toolkit/Teclado.h"
#include "toolkit/Tratador.h"

namespace {

using C = TClassificadorLeitura;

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

// A release still to come of a key that reached no widget is awaited this long (ms), and no more than this
// many at once.
constexpr qint64 kEsperaDaSoltura = 5000;
constexpr std::size_t kSoltasGuardadas = 64;
// How long after reading the window system's queue the reader looks once more before it takes a run for
// stopped (ms).
constexpr int kSegundaOlhadaMs = 25;

int intervaloDasDefinicoes()
{
    const auto valor = AppSettings::instance().value(AppSettings::kScannerInterval);
    return valor ? teclas::IntervaloDoValor(QString::fromStdString(*valor)) : C::kIntervaloMs;
}

// The value a field shows (its user property: a line edit's text, a memo's, a date edit's date).
QMetaProperty valorDo(const QWidget* campo) { return campo->metaObject()->userProperty(); }

// The line edit a key for the field edits: the field itself, or the edit inside a spin or date box.
QLineEdit* edicaoDo(QWidget* campo)
{
    if (auto* edit = qobject_cast<QLineEdit*>(campo))
        return edit;
    if (qobject_cast<QAbstractSpinBox*>(campo))
        return campo->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

QTextDocument* documentoDo(QWidget* campo)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(campo))
        return memo->document();
    if (auto* memo = qobject_cast<QTextEdit*>(campo))
        return memo->document();
    return nullptr;
}

QTextCursor cursorDo(QWidget* campo)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(campo))
        return memo->textCursor();
    return static_cast<QTextEdit*>(campo)->textCursor();
}

void defineCursor(QWidget* campo, const QTextCursor& cursor)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(campo))
        memo->setTextCursor(cursor);
    else
        static_cast<QTextEdit*>(campo)->setTextCursor(cursor);
}

// The selection (anchor, cursor) of a line edit; the anchor is the cursor when nothing is selected.
std::pair<int, int> selecaoDa(const QLineEdit* edit)
{
    const int cursor = edit->cursorPosition();
    if (!edit->hasSelectedText())
        return {cursor, cursor};
    const int inicio = edit->selectionStart();
    return {cursor == inicio ? edit->selectionEnd() : inicio, cursor};
}

void defineSelecao(QLineEdit* edit, int ancora, int cursor)
{
    if (ancora == cursor)
        edit->setCursorPosition(cursor);
    else
        edit->setSelection(ancora, cursor - ancora);
}

// The edits a run's keys make to a line edit become an undo step of their own: the edit closes its current
// step when its cursor moves.
void fechaPassoDeDesfazer(QLineEdit* edit)
{
    const int tamanho = static_cast<int>(edit->text().size());
    if (tamanho == 0)
        return;
    const auto [ancora, cursor] = selecaoDa(edit);
    edit->setCursorPosition(cursor == 0 ? tamanho : 0);
    defineSelecao(edit, ancora, cursor);
}

// A line edit back to `texto` the way a hand's edit goes (its textEdited and textChanged tell every handler):
// by undoing the run's own step, else by replacing what it holds.
void devolveTexto(QLineEdit* edit, const QString& texto)
{
    if (edit->text() == texto)
        return;
    if (edit->isUndoAvailable()) {
        edit->undo();
        if (edit->text() == texto)
            return;
    }
    edit->selectAll();
    edit->insert(texto);
    // A validator or a length limit that refuses the text as typed: it is set as it was.
    if (edit->text() != texto)
        edit->setText(texto);
}

// A memo back to `texto` by an edit of the part a run's keys changed, as a hand's edit would make it.
void devolveTexto(QTextDocument* documento, const QString& texto)
{
    const QString atual = documento->toPlainText();
    if (atual == texto)
        return;
    const qsizetype menor = std::min(atual.size(), texto.size());
    qsizetype inicio = 0;
    while (inicio < menor && atual.at(inicio) == texto.at(inicio))
        ++inicio;
    qsizetype fim = 0;
    while (fim < menor - inicio && atual.at(atual.size() - 1 - fim) == texto.at(texto.size() - 1 - fim))
        ++fim;
    QTextCursor cursor(documento);
    cursor.setPosition(static_cast<int>(inicio));
    cursor.setPosition(static_cast<int>(atual.size() - fim), QTextCursor::KeepAnchor);
    cursor.insertText(texto.mid(inicio, texto.size() - fim - inicio));
}

}  // namespace

TLeitor::TLeitor(TContextoTela& contexto, TelaAtiva telaAtiva, CampoDaPagina campoDaPagina, QObject* parent)
    : QObject(parent), contexto_(contexto), telaAtiva_(std::move(telaAtiva)), campoDaPagina_(std::move(campoDaPagina)),
      classificador_(intervaloDasDefinicoes()), leFila_(LeFilaDaJanela)
{
    relogioProprio_.start();
    silencio_.setSingleShot(true);
    // Ahead of any field's own pause that starts with the same key (a scan bar that takes what was typed).
    silencio_.setTimerType(Qt::PreciseTimer);
    toolkit::LigaGuardado(&silencio_, &QTimer::timeout, this, &contexto_.Janela(), [this] { silencio(); });
}

TLeitor::~TLeitor() { Ativa(false); }

const QString& TLeitor::TextoLeituraIncompleta()
{
    static const QString texto =
        QStringLiteral("Leitura não recebida: o código chegou incompleto. Leia o código novamente.");
    return texto;
}

const QString& TLeitor::TextoLeituraEmTab()
{
    static const QString texto = QStringLiteral(
        "Leitura não recebida: o leitor terminou o código com Tab. Configure o leitor para terminar cada código "
        "com Enter.");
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
        silencio_.stop();
        classificador_.Reinicia();
        leitura_.clear();
        guardados_.clear();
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
    // The form's own pages: the page's field that takes a read (the connection text's memo, shown or opened
    // for it), else the field the operator is in (login).
    if (TDestinoLeitura daPagina = campoDaPagina_ ? campoDaPagina_() : TDestinoLeitura{};
        daPagina.campo && (daPagina.campo->isVisible() || daPagina.abre) && TRotaLeitura::CampoDeTexto(daPagina.campo))
        return daPagina;
    if (TRotaLeitura::CampoDeTexto(foco) && foco->isVisible() && !toolkit::TCampoQuantidade::Eh(foco) && daJanela(foco))
        return {foco, {}};
    return {nullptr, TRotaLeitura::TextoLeituraSemCampo()};
}

QWidget* TLeitor::destinoDaTecla(QWidget* alvo) const
{
    if (TRotaLeitura::CampoDeTexto(alvo) || TRotaLeitura::Sumidouro(alvo))
        return alvo;
    TTelaOperacao* tela = telaAtiva_ ? telaAtiva_() : nullptr;
    if (tela && tela->aberta() && tela->isVisible()) {
        QLineEdit* campo = tela->Leitura().CampoParaTeclas(alvo);
        return campo ? campo : alvo;
    }
    // A hand's key never opens a page: only a field that shows takes it.
    const TDestinoLeitura daPagina = campoDaPagina_ ? campoDaPagina_() : TDestinoLeitura{};
    QWidget* campo = daPagina.abre ? nullptr : daPagina.campo;
    if (campo && campo->isVisible() && TRotaLeitura::CampoDeTexto(campo) &&
        !toolkit::CaixaAberta(&contexto_.Janela()) && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget())
        return campo;
    return alvo;
}

bool TLeitor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::InputMethod && passando_ == 0) {
        textoDoMetodo(watched, static_cast<QInputMethodEvent*>(event));
        return false;
    }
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
    // Shift and the like go with the key they modify.
    if (teclas::Modificadora(key))
        return false;
    return tipo == QEvent::KeyRelease ? soltura(key) : pressao(alvo, key);
}

void TLeitor::textoDoMetodo(QObject* watched, const QInputMethodEvent* event)
{
    auto* alvo = qobject_cast<QWidget*>(watched);
    if (!classificador_.Aguardando() || !alvo || !daJanela(alvo) || alvo != QApplication::focusWidget() ||
        event->commitString().isEmpty())
        return;
    // A character composed by the input method in the middle of a read is one of its keys.
    guarda(alvo);
    leitura_.push_back({alvo, 0, Qt::NoModifier, event->commitString(), 0, true, false});
}

bool TLeitor::pressao(QWidget* alvo, const QKeyEvent* key)
{
    const bool enter = teclas::Enter(key);
    const C::Tipo tipo = enter                    ? C::Tipo::Enter
                         : teclas::Tab(key)       ? C::Tipo::Tab
                         : teclas::DeLeitura(key) ? C::Tipo::Caractere
                                                  : C::Tipo::Outra;
    chegada_ = agora();
    ++chegadas_;
    olhouDeNovo_ = false;
    const C::Decisao d = classificador_.Pressao({tipo, key->key(), key->timestamp(), key->isAutoRepeat()});
    termina(d.anterior);
    if (d.abre)
        abre();
    rearma();
    switch (d.acao) {
    case C::Acao::Descarta:
        engoleSoltura(key->key());
        return true;
    case C::Acao::EntregaLeitura:
        engoleSoltura(key->key());
        julga();
        return true;
    case C::Acao::Entrega:
        break;
    }
    if (tipo == C::Tipo::Outra || tipo == C::Tipo::Tab)
        return false;
    // A read's end reaches its field as the Enter key, whatever the scanner sent for it.
    const Tecla tecla{alvo,
                      enter ? int(Qt::Key_Return) : key->key(),
                      key->modifiers(),
                      enter ? QStringLiteral("\r") : key->text(),
                      key->timestamp(),
                      false,
                      key->isAutoRepeat()};
    QWidget* destino = destinoDaTecla(alvo);
    if (classificador_.Aguardando()) {
        leitura_.push_back(tecla);
        // A control that is no field would act on a read's key: the key waits until its run is told.
        if (!TRotaLeitura::CampoDeTexto(destino) && !TRotaLeitura::Sumidouro(destino)) {
            retidas_.push_back(tecla);
            return true;
        }
        guarda(destino);
        if (entregaVigiando(alvo, destino, tecla))
            return true;
    }
    if (destino == alvo)
        return false;
    // No text field has the focus: the page's scan field takes the key.
    destino->setFocus(Qt::OtherFocusReason);
    envia(destino, tecla, false);
    return true;
}

bool TLeitor::soltura(const QKeyEvent* key)
{
    if (!teclas::DeLeitura(key))
        return false;
    for (auto it = retidas_.rbegin(); it != retidas_.rend(); ++it)
        if (it->codigo == key->key() && !it->solta) {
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

void TLeitor::engoleSoltura(int codigo)
{
    soltas_.push_back({codigo, agora()});
    if (soltas_.size() > kSoltasGuardadas)
        soltas_.erase(soltas_.begin(), soltas_.end() - static_cast<std::ptrdiff_t>(kSoltasGuardadas));
}

void TLeitor::termina(C::Fim fim)
{
    switch (fim) {
    case C::Fim::Nenhum:
        return;
    case C::Fim::DaMao:
        soltaRetidas();
        leitura_.clear();
        guardados_.clear();
        return;
    case C::Fim::Recusada:
        recusa(TextoLeituraIncompleta());
        return;
    case C::Fim::EmTab:
        recusa(TextoLeituraEmTab());
        return;
    }
}

void TLeitor::abre()
{
    // Nothing of the run before is still held (it ended before this one opened); a hand's key is never lost.
    soltaRetidas();
    leitura_.clear();
    guardados_.clear();
}

void TLeitor::guarda(QWidget* campo, bool alcancado)
{
    if (!campo)
        return;
    if (auto it =
            std::find_if(guardados_.begin(), guardados_.end(), [campo](const Guardado& g) { return g.campo == campo; });
        it != guardados_.end()) {
        if (alcancado)
            it->vigiado = false;
        return;
    }
    Guardado g;
    g.campo = campo;
    g.vigiado = !alcancado;
    // A line edit's value is its text, put back with it; any other field's is read as the field tells it.
    QLineEdit* edit = edicaoDo(campo);
    g.comValor = edit != campo;
    if (const QMetaProperty valor = g.comValor ? valorDo(campo) : QMetaProperty(); valor.isValid())
        g.valor = valor.read(campo);
    if (edit) {
        g.edicao = edit;
        g.texto = edit->text();
        std::tie(g.ancora, g.cursor) = selecaoDa(edit);
        g.modificado = edit->isModified();
        fechaPassoDeDesfazer(edit);
    } else if (QTextDocument* documento = documentoDo(campo)) {
        g.texto = documento->toPlainText();
        const QTextCursor cursor = cursorDo(campo);
        g.cursor = cursor.position();
        g.ancora = cursor.anchor();
    }
    guardados_.push_back(std::move(g));
}

bool TLeitor::entregaVigiando(QWidget* alvo, QWidget* destino, const Tecla& tecla)
{
    TTelaOperacao* tela = telaAtiva_ ? telaAtiva_() : nullptr;
    if (!tela || !tela->aberta())
        return false;
    // The quantities that show, as they are before the key (a buffer kept from key to key).
    std::vector<Vigiado>& antes = vigiados_;
    antes.clear();
    for (const QPointer<QLineEdit>& campo : tela->CamposDeQuantidade())
        if (campo && campo.data() != destino && campo->isVisible())
            antes.push_back({campo, campo->text()});
    if (antes.empty())
        return false;
    for (const Vigiado& a : antes)
        guarda(a.campo.data(), false);
    if (destino != alvo)
        destino->setFocus(Qt::OtherFocusReason);
    // A handler of the key may start another run's key (a box's own loop): the fields watched are taken
    // out of the buffer first.
    std::vector<Vigiado> vistos;
    vistos.swap(antes);
    envia(destino, tecla, false);
    for (const Vigiado& a : vistos) {
        if (!a.campo || a.campo->text() == a.texto)
            continue;
        for (Guardado& g : guardados_)
            if (g.campo == a.campo.data())
                g.mudou = true;
    }
    vistos.clear();
    if (vigiados_.empty())
        vigiados_.swap(vistos);
    return true;
}

void TLeitor::tomaDeVolta()
{
    std::vector<Guardado> guardados;
    guardados.swap(guardados_);
    // The fields the keys reached first, then the quantities their handlers changed (which putting the
    // fields back may have changed again).
    std::stable_partition(guardados.begin(), guardados.end(), [](const Guardado& g) { return !g.vigiado; });
    const Passando passa(passando_);
    for (const Guardado& g : guardados) {
        QWidget* campo = g.campo.data();
        if (!campo || (g.vigiado && !g.mudou))
            continue;
        if (QLineEdit* edit = g.edicao.data()) {
            devolveTexto(edit, g.texto);
            defineSelecao(edit, g.ancora, g.cursor);
            edit->setModified(g.modificado);
        } else if (QTextDocument* documento = documentoDo(campo)) {
            devolveTexto(documento, g.texto);
            QTextCursor cursor = cursorDo(campo);
            cursor.setPosition(g.ancora);
            cursor.setPosition(g.cursor, QTextCursor::KeepAnchor);
            defineCursor(campo, cursor);
        }
        // What the field's text does not bring back (a spin box that interprets its text only when it is
        // left, any other field) is set as it was.
        if (!g.comValor)
            continue;
        if (const QMetaProperty valor = valorDo(campo); valor.isValid() && valor.read(campo) != g.valor)
            valor.write(campo, g.valor);
    }
}

void TLeitor::soltaRetidas()
{
    std::vector<Tecla> retidas;
    retidas.swap(retidas_);
    for (const Tecla& t : retidas) {
        QWidget* alvo = t.alvo.data();
        if (!alvo)
            alvo = QApplication::focusWidget();
        if (!alvo)
            alvo = &contexto_.Janela();
        QWidget* destino = destinoDaTecla(alvo);
        if (destino != alvo)
            destino->setFocus(Qt::OtherFocusReason);
        envia(destino, t, t.solta);
    }
}

void TLeitor::descartaRetidas()
{
    for (const Tecla& t : retidas_)
        if (!t.solta)
            engoleSoltura(t.codigo);
    retidas_.clear();
}

void TLeitor::recusa(const QString& texto)
{
    tomaDeVolta();
    descartaRetidas();
    leitura_.clear();
    contexto_.ToastRecusa(texto);
}

void TLeitor::julga()
{
    std::vector<Tecla> leitura;
    leitura.swap(leitura_);
    tomaDeVolta();
    descartaRetidas();
    const TDestinoLeitura destino = Destino();
    if (!destino.campo) {
        contexto_.ToastRecusa(destino.recusa);
        return;
    }
    leitura.push_back({nullptr, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 0, false, false});
    QPointer<QWidget> campo(destino.campo);
    if (destino.abre) {
        toolkit::ExecutaTratador(&contexto_.Janela(), destino.abre);
        // What opened it failed (its failure is shown) or took the field away: the read goes nowhere.
        if (!campo || !campo->isVisible() || !TRotaLeitura::CampoDeTexto(campo))
            return;
    }
    entrega(campo, leitura);
    // The next run reuses the buffer, unless one opened meanwhile (a handler of the Enter ran a box's loop).
    leitura.clear();
    if (leitura_.empty())
        leitura_.swap(leitura);
}

void TLeitor::entrega(QWidget* campo, const std::vector<Tecla>& leitura)
{
    QPointer<QWidget> alvo(campo);
    const Passando passa(passando_);
    if (QApplication::focusWidget() != campo)
        campo->setFocus(Qt::OtherFocusReason);
    // A read replaces what a field held (a memo takes it where its cursor is); its keys and its Enter then
    // reach the field at once. A plain line edit takes the read's characters as one edit, the way its keys
    // would have typed them, and then its Enter.
    auto primeira = leitura.begin();
    if (auto* edit = qobject_cast<QLineEdit*>(campo)) {
        edit->clear();
        if (alvo && caracteresDaLeitura(edit, leitura, texto_)) {
            edit->insert(texto_);
            primeira = leitura.end() - 1;
        }
    }
    for (auto it = primeira; it != leitura.end(); ++it) {
        if (!alvo)
            return;
        envia(alvo, *it, true);
    }
}

bool TLeitor::caracteresDaLeitura(const QLineEdit* edit, const std::vector<Tecla>& leitura, QString& texto)
{
    // No validator, mask or completer of its own, and every key a printable character without a command
    // modifier: the edit then inserts each key's text where its cursor is, as one insert does.
    if (leitura.empty() || leitura.back().codigo != Qt::Key_Return || edit->validator() ||
        !edit->inputMask().isEmpty() || edit->completer() || edit->isReadOnly())
        return false;
    texto.clear();
    for (auto it = leitura.begin(); it != leitura.end() - 1; ++it) {
        if ((it->modificadores & ~(Qt::ShiftModifier | Qt::KeypadModifier)) || it->texto.isEmpty() ||
            !std::all_of(it->texto.begin(), it->texto.end(), [](QChar c) { return c.isPrint(); }))
            return false;
        texto += it->texto;
    }
    return true;
}

void TLeitor::envia(QWidget* alvo, const Tecla& tecla, bool comSoltura)
{
    QPointer<QWidget> vivo(alvo);
    const Passando passa(passando_);
    QKeyEvent press(QEvent::KeyPress, tecla.codigo, tecla.modificadores, tecla.texto, tecla.repeticao);
    press.setTimestamp(tecla.instante);
    QCoreApplication::sendEvent(alvo, &press);
    if (comSoltura && vivo) {
        QKeyEvent release(QEvent::KeyRelease, tecla.codigo, tecla.modificadores, tecla.texto, tecla.repeticao);
        release.setTimestamp(tecla.instante);
        QCoreApplication::sendEvent(vivo.data(), &release);
    }
}

void TLeitor::rearma()
{
    // Armed once a run: at its end the pause is counted from the last key's arrival (silencio), so the timer
    // is not set again key by key.
    if (classificador_.Aguardando()) {
        if (!silencio_.isActive())
            silencio_.start(C::kPausaMs);
    } else {
        silencio_.stop();
    }
}

void TLeitor::silencio()
{
    if (!classificador_.Aguardando())
        return;
    // Inside the reading of the queued keys (a read they ended opened a box, whose loop runs): looked at again
    // once that is over.
    if (sincronizando_) {
        silencio_.start(C::kPausaMs);
        return;
    }
    const qint64 passou = agora() - chegada_;
    if (passou < C::kPausaMs) {
        silencio_.start(static_cast<int>(std::clamp<qint64>(C::kPausaMs - passou, 1, C::kPausaMs)));
        return;
    }
    // The program may have been held up while keys came: every key the window system holds for the window
    // is read before the run is taken for stopped. Keys that come meanwhile go their way and count the
    // pause again.
    const int antes = chegadas_;
    sincronizando_ = true;
    leFila_();
    sincronizando_ = false;
    if (chegadas_ != antes || !classificador_.Aguardando())
        return;
    // The window system's own reader may still be handing over what the round trip brought in: one more look
    // a moment later.
    if (!olhouDeNovo_) {
        olhouDeNovo_ = true;
        silencio_.start(kSegundaOlhadaMs);
        return;
    }
    termina(classificador_.Silencio());
}

qint64 TLeitor::agora() const { return relogio_ ? relogio_() : relogioProprio_.elapsed(); }
