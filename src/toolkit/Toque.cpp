#include "toolkit/Toque.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>

#include <functional>
#include <utility>

#include "toolkit/FiltrosAplicacao.h"
#include <vector>

namespace toolkit {

namespace {

// The application-wide filter behind InstalaToque.
class GuardaToque : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto* area = qobject_cast<QAbstractScrollArea*>(watched))
                RolagemPorToque(area);
            return false;
        case QEvent::MouseButtonRelease:
            return soltura(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return pressao(static_cast<QMouseEvent*>(event));
        case QEvent::Hide:
            fechou(watched);
            return false;
        default:
            return false;
        }
    }

private:
    struct Fechado {
        QRect area;  // global coordinates
        quint64 instante;
    };

    bool soltura(QObject* watched, QMouseEvent* event)
    {
        // The release of a press that went nowhere goes nowhere either, taken where it is first seen, as its
        // press was: at the window, where the window system hands both (the window never gives a widget the
        // release of a press it did not give one), or at the widget a press was sent to.
        if (engolirSoltura_) {
            engolirSoltura_ = false;
            return true;
        }
        if (!watched->isWidgetType())
            return false;
        ultimoToque_ = event->globalPosition().toPoint();
        instanteToque_ = event->timestamp();
        temToque_ = true;
        return false;
    }

    void fechou(QObject* watched)
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->isWindow() || !temToque_)
            return;
        // The hidden control held the point just tapped: that place takes no press for a moment.
        const QRect area(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!area.contains(ultimoToque_))
            return;
        fechados_.push_back({area, instanteToque_});
    }

    bool pressao(QMouseEvent* event)
    {
        if (fechados_.empty())
            return false;
        const quint64 agora = event->timestamp();
        const QPoint p = event->globalPosition().toPoint();
        bool engole = false;
        std::vector<Fechado> vivos;
        for (const Fechado& f : fechados_) {
            if (agora < f.instante || agora - f.instante >= static_cast<quint64>(kToqueFantasmaMs))
                continue;
            vivos.push_back(f);
            engole = engole || f.area.contains(p);
        }
        fechados_ = std::move(vivos);
        if (engole)
            engolirSoltura_ = true;
        return engole;
    }

    std::vector<Fechado> fechados_;
    QPoint ultimoToque_;
    quint64 instanteToque_ = 0;
    bool temToque_ = false;
    bool engolirSoltura_ = false;
};

QPointer<GuardaToque> guarda;

// Runs its action once a watched widget has been resized and laid out anew.
class AoRedimensionar : public QObject {
public:
    AoRedimensionar(QObject* dono, std::function<void()> acao) : QObject(dono), acao_(std::move(acao)) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, acao_, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> acao_;
};

}  // namespace

namespace {

// The drag gesture of every scroll area: one recognizer for the program. Grabbing it through QScroller for
// each area registers a recognizer of its own each time, and Qt never frees one again, even when the grab
// is undone: every message box and list shown would leave one behind. The gesture reads the scroller of
// the widget it is delivered to, so one recognizer serves them all; its owner lives as long as the program.
Qt::GestureType gestoDeArrasto()
{
    static QObject* dono = nullptr;
    if (!dono) {
        dono = new QObject;
        dono->setObjectName(QStringLiteral("GestoDeArrasto"));
        QScroller::grabGesture(dono, QScroller::LeftMouseButtonGesture);
    }
    return QScroller::grabbedGesture(dono);
}

}  // namespace

void RolagemPorToque(QAbstractScrollArea* area)
{
    if (!area || area->property("rolagemPorToque").toBool())
        return;
    area->setProperty("rolagemPorToque", true);
    if (auto* view = qobject_cast<QAbstractItemView*>(area)) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    // The scroller first: the gesture takes the scroller its widget has when the gesture is made.
    QScroller* scroller = QScroller::scroller(area->viewport());
    area->viewport()->grabGesture(gestoDeArrasto());
    QScrollerProperties props = scroller->scrollerProperties();
    // No rubber band past the ends: a list of rows stops at its first and last row.
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    // The press reaches the row at once (a tap is answered without delay); a drag then takes over.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    scroller->setScrollerProperties(props);
}

void MantemFocoVisivel(QScrollArea* area)
{
    if (!area)
        return;
    auto mostra = [area] {
        // The window's own focus child: it is kept while the window is not the active one.
        QWidget* foco = area->window()->focusWidget();
        if (!foco || !area->widget() || !area->widget()->isAncestorOf(foco))
            return;
        // The whole field, not only its cursor, with a little room around it.
        const QRect r(foco->mapTo(area->widget(), QPoint(0, 0)), foco->size());
        area->ensureVisible(r.center().x(), r.center().y(), 0, r.height() / 2 + 8);
    };
    area->viewport()->installEventFilter(new AoRedimensionar(area, mostra));
    QObject::connect(qApp, &QApplication::focusChanged, area, mostra);
}

void InstalaToque()
{
    if (guarda || !qApp)
        return;
    guarda = new GuardaToque(qApp);
    InstalaFiltro(guarda.data(), LugarDoFiltro::Toque);
    for (QWidget* w : QApplication::allWidgets())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            RolagemPorToque(area);
}

}  // namespace toolkit
