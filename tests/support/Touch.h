#pragma once

// Taps as a finger gives them: at a point of the window, on whatever is drawn there.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <functional>

#include "support/Wait.h"

namespace testsupport {

// The centre of the widget, in the coordinates of its window.
inline QPoint centreInWindow(const QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

// Whether a finger on the widget's centre reaches the widget (or a child of it), nothing covering it.
inline bool reachable(const QWidget* w)
{
    if (!w->isVisible())
        return false;
    QWidget* window = w->window();
    const QPoint p = centreInWindow(w);
    if (!window->rect().contains(p))
        return false;
    QWidget* hit = window->childAt(p);
    return hit == w || (hit && w->isAncestorOf(hit));
}

// Taps the point at the widget's centre: the press and release go to whatever is drawn there. False when
// something else covers the widget (nothing is tapped then).
inline bool tap(QWidget* w)
{
    if (!reachable(w))
        return false;
    QWidget* window = w->window();
    const QPoint p = centreInWindow(w);
    QWidget* hit = window->childAt(p);
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, p));
    QApplication::processEvents();
    return true;
}

// Taps a point of the window.
inline void tapAt(QWidget* window, QPoint p)
{
    QWidget* hit = window->childAt(p);
    if (!hit)
        hit = window;
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, p));
    QApplication::processEvents();
}

// A press or release at a point of the window with the time the hardware stamps on it (ms), handed to the
// window as the window system hands it: the application's filters see it at the window first, then the
// window gives it to what is drawn there, as a finger's would. Two taps close together on one control are
// a double tap (the application makes the double click of them itself).
inline void toqueNoInstante(QWidget* window, QPoint p, QEvent::Type tipo, quint64 instante)
{
    QWidget* topo = window->window();
    const QPoint local = window->mapTo(topo, p);
    const Qt::MouseButtons botoes = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(topo->windowHandle(), local, topo->mapToGlobal(local), botoes, Qt::LeftButton, tipo,
                        Qt::NoModifier, static_cast<int>(instante));
    QApplication::processEvents();
}

// A tap (press, release 80 ms later) at the widget's centre, at `instante` on the hardware's clock, through
// the window; false when something else covers the widget (nothing is tapped then).
inline bool toqueNaJanela(QWidget* w, quint64 instante)
{
    if (!reachable(w))
        return false;
    const QPoint p = centreInWindow(w);
    toqueNoInstante(w->window(), p, QEvent::MouseButtonPress, instante);
    toqueNoInstante(w->window(), p, QEvent::MouseButtonRelease, instante + 80);
    return true;
}

// Types into the field as an operator does on a keyboard: what it held is selected and deleted, then the
// text is typed key by key (the field's validator and edit signals act on every key).
inline void digita(QWidget* campo, const QString& texto)
{
    // Shift+Home from the end selects the line (a test's Ctrl+A would also carry the text "a").
    QTest::keyClick(campo, Qt::Key_End);
    QTest::keyClick(campo, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
    QApplication::processEvents();
}

// A read as the scanner gives it, typed into the field: what it held is replaced, then Enter.
inline void leNoCampo(QWidget* campo, const QString& codigo)
{
    digita(campo, codigo);
    QTest::keyClick(campo, Qt::Key_Return);
    QApplication::processEvents();
}

// The clock the hardware stamps the keys with (ms), and the scanner's reader's own in the tests that
// start the main form: the helpers below step it as they type, so nothing a test waits for between two
// keys is taken for a pause of the scanner or of a hand.
inline quint64& relogioDasTeclas()
{
    static quint64 agora = 1000000;
    return agora;
}

// Whether the scanner's reader still holds keys (set by the fixture that starts the main form).
inline std::function<bool()>& leitorRetendo()
{
    static std::function<bool()> retendo;
    return retendo;
}

// A key press and release at `instante` as the window system delivers them: to whatever has the focus at
// that moment, the window when nothing has.
inline void teclaDeHardware(QWidget* janela, int codigo, const QString& texto, quint64 instante)
{
    relogioDasTeclas() = instante;
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QWidget* foco = QApplication::focusWidget();
        QKeyEvent e(tipo, codigo, Qt::NoModifier, texto);
        e.setTimestamp(instante);
        QApplication::sendEvent(foco ? foco : janela, &e);
    }
}

inline int codigoDaTecla(QChar c) { return c.isLetter() ? c.toUpper().unicode() : c.unicode(); }

// Keys as the scanner types them, `entreTeclas` ms apart from `instante` on, without the Enter (a read
// the test goes on with later). Gives the time of the next key.
inline quint64 teclasComoLeitor(QWidget* janela, const QString& texto, quint64 instante, quint64 entreTeclas = 5)
{
    for (QChar c : texto) {
        teclaDeHardware(janela, codigoDaTecla(c), QString(c), instante);
        instante += entreTeclas;
    }
    return instante;
}

// A read as the scanner types it at the window: its keys 5 ms apart on the clock the key events carry
// (from `instante` on), then Enter, each key to whatever has the focus at that moment. The test chooses
// no field. Gives the time after the Enter.
inline quint64 leComoLeitor(QWidget* janela, const QString& codigo, quint64 instante, quint64 entreTeclas = 5)
{
    instante = teclasComoLeitor(janela, codigo, instante, entreTeclas);
    teclaDeHardware(janela, Qt::Key_Return, QStringLiteral("\r"), instante);
    QApplication::processEvents();
    return instante + entreTeclas;
}

// Well past the pause that parts two reads: the time of a read that comes on its own.
inline quint64 proximaLeitura() { return relogioDasTeclas() += 2000; }

// A read that comes on its own, typed at the window as the scanner types it.
inline void leNaJanela(QWidget* janela, const QString& codigo) { leComoLeitor(janela, codigo, proximaLeitura()); }

// Types as a hand does on the hardware keys: 150 ms between keys by their clock, each key to whatever has
// the focus; every key has reached its target before the next (the reader tells it is a hand's).
inline bool digitaComoMao(QWidget* janela, const QString& texto, bool enter = false)
{
    auto tecla = [&](int codigo, const QString& t) {
        const quint64 instante = relogioDasTeclas() + 150;
        teclaDeHardware(janela, codigo, t, instante);
        // The time a hand takes to its next key goes by: no key followed this one. The reader may hold the
        // first key after a quiet moment a while longer (the start of a read with a pause inside): that
        // time goes by too.
        relogioDasTeclas() = instante + 150;
        return waitUntil([] {
            if (!leitorRetendo() || !leitorRetendo()())
                return true;
            relogioDasTeclas() += 25;
            return false;
        });
    };
    for (QChar c : texto)
        if (!tecla(codigoDaTecla(c), QString(c)))
            return false;
    return !enter || tecla(Qt::Key_Return, QStringLiteral("\r"));
}

// The key of the on-screen keyboard open on the window ("cBtn3", "cBtnVir", "bOk", "cBtnFechar"), null when
// no keyboard shows it where a finger reaches it.
inline QWidget* teclaNaTela(QWidget* janela, const QString& nome)
{
    for (QWidget* k : janela->findChildren<QWidget*>(nome))
        if (reachable(k))
            return k;
    return nullptr;
}

// The name of the on-screen key that types the character.
inline QString nomeDaTecla(QChar c)
{
    if (c == u',')
        return QStringLiteral("cBtnVir");
    if (c == u'.')
        return QStringLiteral("cBtnPonto");
    if (c == u'-')
        return QStringLiteral("cBtnHifen");
    if (c == u'/')
        return QStringLiteral("cBtnBarra");
    if (c == u' ')
        return QStringLiteral("cBtnEspaco");
    return QStringLiteral("cBtn") + c.toUpper();
}

// Taps the keys of the open on-screen keyboard, one per character. False (and nothing more tapped) at the
// first key that is not on screen.
inline bool tocaTeclas(QWidget* janela, const QString& texto)
{
    for (QChar c : texto) {
        QWidget* k = teclaNaTela(janela, nomeDaTecla(c));
        if (!k || !tap(k))
            return false;
    }
    return true;
}

// Types on the on-screen keys as the operator does: a tap on the field opens its keyboard, the delete key
// clears what the field held, then the keys of the text. The keyboard stays open. False when the field or
// a key cannot be tapped.
inline bool digitaNaTela(QLineEdit* campo, const QString& texto)
{
    QWidget* janela = campo->window();
    if (!tap(campo))
        return false;
    QWidget* apaga = nullptr;
    if (!waitUntil([&] { return (apaga = teclaNaTela(janela, QStringLiteral("cBtnDel"))) != nullptr; }))
        return false;
    campo->end(false);
    for (int i = campo->text().size(); i > 0; --i)
        if (!tap(apaga))
            return false;
    return tocaTeclas(janela, texto);
}

// Taps the keyboard's OK key (it closes the keyboard and gives the field an Enter).
inline bool tocaOk(QWidget* janela)
{
    QWidget* ok = teclaNaTela(janela, QStringLiteral("bOk"));
    return ok && tap(ok);
}

// Taps the keyboard's close chevron (it only closes the keyboard).
inline bool fechaTeclado(QWidget* janela)
{
    QWidget* fecha = teclaNaTela(janela, QStringLiteral("cBtnFechar"));
    return fecha && tap(fecha);
}

// Taps the widget once nothing covers it any more (a sheet or panel sliding away, say); false when it
// stays covered.
inline bool tocaQuandoLivre(QWidget* w)
{
    return w && waitUntil([w] { return reachable(w); }) && tap(w);
}

// Taps a row of a list at a point of the row (its centre by default), scrolled into sight, once nothing
// covers that point; false when something stays over it.
inline bool tocaLinhaDaLista(QWidget* janela, QAbstractItemView* lista, int row, QPoint ponto = {-1, -1})
{
    if (!lista || row < 0 || row >= lista->model()->rowCount())
        return false;
    const QModelIndex index = lista->model()->index(row, 0);
    lista->scrollTo(index);
    const QRect r = lista->visualRect(index);
    const QPoint p = lista->viewport()->mapTo(janela, ponto.x() < 0 ? r.center() : r.topLeft() + ponto);
    if (!waitUntil([&] { return janela->childAt(p) == lista->viewport(); }))
        return false;
    tapAt(janela, p);
    return true;
}

// The visible option of the action sheet with that caption, once the sheet has slid in; null when the
// sheet has no such option (or no sheet comes).
inline QWidget* opcaoDaFolha(QWidget* janela, const QString& texto)
{
    const auto opcoes = [janela] {
        QList<QLabel*> out;
        for (auto* l : janela->findChildren<QLabel*>(QStringLiteral("lblItemTexto")))
            if (l->isVisible() && reachable(l->parentWidget()))
                out << l;
        return out;
    };
    // Slid in: an option where a finger reaches it and the sheet's card moving no more.
    waitUntil([&] {
        const auto vistas = opcoes();
        if (vistas.isEmpty())
            return false;
        QWidget* folha = vistas.first();
        while (folha->parentWidget() && folha->objectName() != QLatin1String("lyt"))
            folha = folha->parentWidget();
        return noAnimationRuns(folha);
    });
    for (QLabel* l : opcoes())
        if (l->text() == texto)
            return l->parentWidget();
    return nullptr;
}

}  // namespace testsupport
