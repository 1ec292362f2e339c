#pragma once

// Offscreen helpers of the toolkit's widget tests.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace testscreens {

// A screen form laid out top to bottom with one edit, shown and active; it counts the key presses and
// releases that reach its own handlers.
class HostForm : public QWidget {
public:
    explicit HostForm(int width = 480, int height = 800)
    {
        setObjectName("HostForm");
        resize(width, height);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(this);
        edit->setObjectName("EdCampo");
        box->addWidget(edit);
        box->addStretch(1);
        show();
        QApplication::setActiveWindow(this);
        edit->setFocus();
        QCoreApplication::processEvents();
    }

    QLineEdit* edit = nullptr;
    int keyPresses = 0;
    int keyReleases = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keyPresses;
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        ++keyReleases;
        event->accept();
    }
};

// Runs what is queued, deferred deletions included.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A tap in the middle of the named widget under the root.
template <class T = QWidget> T* child(QObject* root, const QString& name) { return root->findChild<T*>(name); }

inline bool tap(QObject* root, const QString& name)
{
    QWidget* w = root->findChild<QWidget*>(name);
    if (!w)
        return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    return true;
}

}  // namespace testscreens
