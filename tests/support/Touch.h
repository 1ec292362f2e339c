#pragma once

// Taps as a finger gives them: at a point of the window, on whatever is drawn there.
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The centre of the widget, in the coordinates of its window.
inline QPoint centreInWindow(const QWidget* w)
{
    return w->mapTo(w->window(), w->rect().center());
}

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

// Types into the field as an operator does on a keyboard: what it held is selected and deleted, then the
// text is typed key by key (the field's validator and edit signals act on every key).
inline void digita(QWidget* campo, const QString& texto)
{
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
    QApplication::processEvents();
}

}  // namespace testsupport
