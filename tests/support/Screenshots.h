#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QListWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace testsupport {

// The folder a screenshot program writes to: its first argument, made when missing.
inline QString screenshotFolder(int argc, char** argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);
    return folder;
}

// Lets the screen run for that long (animations, timers, pending painting).
inline void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QTest::qWait(20);
}

// The toast showing over the window held at the middle of its time on screen, whole.
inline void holdToast(QWidget* window)
{
    if (auto* animation = window->findChild<QVariantAnimation*>(QStringLiteral("ToastAnimation"))) {
        animation->pause();
        animation->setCurrentTime(animation->duration() / 2);
    }
    settle(50);
}

// Whether the control shows in the widget's picture: what the widget draws at the control's centre is the
// control itself (or a part of it), not a layer over it (a dimming, a box, a sheet, a page).
inline bool shownIn(const QWidget* widget, const QWidget* control)
{
    if (!control->isVisible())
        return false;
    const QPoint centre = control->mapTo(widget, control->rect().center());
    const QWidget* top = widget->childAt(centre);
    return top && (top == control || control->isAncestorOf(top));
}

// The text a control shows on its face, as drawn (in capitals where its font draws them so): a button's
// text, or the captions of a clickable rectangle (a box's button, a sheet's option, a key); empty for none.
inline QString captionOf(const QWidget* control)
{
    const auto drawn = [](const QWidget* w, const QString& text) {
        return w->font().capitalization() == QFont::AllUppercase ? text.toUpper() : text;
    };
    if (const auto* b = qobject_cast<const QAbstractButton*>(control))
        return drawn(b, b->text());
    if (!control->inherits("toolkit::RoundRect") || !control->property("clicavel").toBool())
        return {};
    QStringList parts;
    for (const QLabel* l : control->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->isVisible() && !l->text().isEmpty())
            parts << drawn(l, l->text());
    return parts.join(QLatin1Char(' '));
}

// The captions of the controls the widget shows, as they are drawn, from the topmost layer down (a box,
// a sheet or a page laid over the window first), in the order of the widget tree within a layer. A
// control under a layer does not show and is not named.
inline QStringList captionsShown(const QWidget* widget)
{
    std::vector<std::pair<int, QString>> shown;  // the layer's place among the widget's children, the caption
    const QObjectList layers = widget->children();
    for (const QWidget* w : widget->findChildren<QWidget*>()) {
        const QString caption = captionOf(w);
        if (caption.isEmpty() || !shownIn(widget, w))
            continue;
        const QObject* layer = w;
        while (layer->parent() != widget)
            layer = layer->parent();
        shown.emplace_back(static_cast<int>(layers.indexOf(layer)), caption);
    }
    // The entries of a list of choices (a drawer's, a lookup's) that show.
    for (const QListWidget* list : widget->findChildren<QListWidget*>()) {
        if (!list->isVisible())
            continue;
        const QObject* layer = list;
        while (layer->parent() != widget)
            layer = layer->parent();
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const QRect r = list->visualItemRect(item);
            if (item->text().isEmpty() || item->isHidden() || !list->viewport()->rect().contains(r.center()))
                continue;
            const QWidget* top = widget->childAt(list->viewport()->mapTo(widget, r.center()));
            if (top == list->viewport() || list->viewport()->isAncestorOf(top))
                shown.emplace_back(static_cast<int>(layers.indexOf(layer)), item->text());
        }
    }
    // The rows of a list of choices drawn by the program (a sheet's), as each row reads.
    for (const QAbstractItemView* view : widget->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<const QListWidget*>(view) || !view->property("listaDeEscolhas").toBool() ||
            !view->isVisible() || !view->model())
            continue;
        const QObject* layer = view;
        while (layer->parent() != widget)
            layer = layer->parent();
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, 0);
            const QRect rect = view->visualRect(index);
            const QString text = index.data(Qt::AccessibleTextRole).toString().trimmed();
            if (text.isEmpty() || !view->viewport()->rect().contains(rect.center()))
                continue;
            const QWidget* top = widget->childAt(view->viewport()->mapTo(widget, rect.center()));
            if (top == view->viewport() || view->viewport()->isAncestorOf(top))
                shown.emplace_back(static_cast<int>(layers.indexOf(layer)), text);
        }
    }
    // A picture that reads as text (a label's card drawn as an image) is named by the lines it shows.
    for (const QLabel* l : widget->findChildren<QLabel*>()) {
        if (!l->text().isEmpty() || l->pixmap().isNull() || l->accessibleName().isEmpty() || !shownIn(widget, l))
            continue;
        const QObject* layer = l;
        while (layer->parent() != widget)
            layer = layer->parent();
        shown.emplace_back(static_cast<int>(layers.indexOf(layer)), l->accessibleName().simplified());
    }
    // A layer over the window without a control of its own (the wait overlay) is named by the texts it shows.
    for (const QObject* child : layers) {
        const auto* layer = qobject_cast<const QWidget*>(child);
        if (!layer || !layer->isVisible() || layer->findChild<QAbstractButton*>() || !shownIn(widget, layer) ||
            layer->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        bool hasControl = false;
        for (const QWidget* w : layer->findChildren<QWidget*>())
            hasControl = hasControl || !captionOf(w).isEmpty();
        if (hasControl)
            continue;
        for (const QLabel* l : layer->findChildren<QLabel*>())
            if (!l->text().isEmpty() && shownIn(widget, l))
                shown.emplace_back(static_cast<int>(layers.indexOf(child)), l->text());
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList captions;
    for (const auto& s : shown)
        captions << s.second;
    return captions;
}

// The file of a screenshot folder that names, a line for each picture, the captions it shows: the
// picture's name, then each caption, parted by tabs.
inline QString captionsFile(const QString& folder) { return QDir(folder).filePath(QStringLiteral("legendas.txt")); }

// One line of that file.
inline QByteArray captionsLine(const QString& name, const QWidget* widget)
{
    return (QStringList{name} + captionsShown(widget)).join(QLatin1Char('\t')).toUtf8() + '\n';
}

// Adds the line of a picture made otherwise (a label page rendered from its file): its captions given.
inline void addCaptionsLine(const QString& folder, const QString& name, const QStringList& captions = {})
{
    QFile file(captionsFile(folder));
    if (file.open(QIODevice::Append))
        file.write((QStringList{name} + captions).join(QLatin1Char('\t')).toUtf8() + '\n');
}

// Renders the widget into <folder>/<name>.png after letting pending painting settle, prints the path and
// adds the captions it shows to the folder's captions file.
inline void saveScreenshot(QWidget* widget, const QString& folder, const char* name)
{
    QTest::qWait(50);
    const QString file = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    widget->grab().save(file);
    QFile captions(captionsFile(folder));
    if (captions.open(QIODevice::Append))
        captions.write(captionsLine(QString::fromLatin1(name), widget));
    std::printf("%s\n", qPrintable(file));
}

}  // namespace testsupport
