#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <cstdio>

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

// The captions of the buttons the widget shows, as they are drawn (in capitals where a button's font
// draws them so), in the order of the widget tree.
inline QStringList captionsShown(const QWidget* widget)
{
    QStringList captions;
    for (const QAbstractButton* b : widget->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty())
            captions << (b->font().capitalization() == QFont::AllUppercase ? b->text().toUpper() : b->text());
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
