#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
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

// Renders the widget into <folder>/<name>.png after letting pending painting settle, and prints the path.
inline void saveScreenshot(QWidget* widget, const QString& folder, const char* name)
{
    QTest::qWait(50);
    const QString file = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    widget->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

}  // namespace testsupport
