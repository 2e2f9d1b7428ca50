#pragma once

#include "kit/ui/Geometry.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <memory>

// Input for widget tests: presses, drags and wheel turns delivered the way the window would
// (to the deepest widget under the pointer, moves and release to the widget that got the
// press, each passed up to parents that ignore it).
namespace kit::test {

inline QWidget *topOf(QWidget *w)
{
    while (w && w->parentWidget()) w = w->parentWidget();
    return w;
}

class Pointer {
public:
    // `point` in the coordinates of `widget`. `press` is MouseButtonDblClick for the second
    // press of a double click.
    Pointer(QWidget *widget, const QPointF &point, QEvent::Type press = QEvent::MouseButtonPress) : window_(topOf(widget))
    {
        const QPointF at = widget->mapTo(window_, point.toPoint()) + (point - point.toPoint());
        target_ = window_->childAt(at.toPoint());
        if (!target_) target_ = window_;
        send(press, at, Qt::LeftButton, Qt::LeftButton);
        last_ = at;
    }
    // Moves by a distance in window coordinates.
    void moveBy(const QPointF &delta)
    {
        last_ += delta;
        send(QEvent::MouseMove, last_, Qt::NoButton, Qt::LeftButton);
    }
    void release() { send(QEvent::MouseButtonRelease, last_, Qt::LeftButton, Qt::NoButton); }

private:
    void send(QEvent::Type type, const QPointF &inWindow, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        if (!target_) return;
        const QPointF local = inWindow - QPointF(target_->mapTo(window_, QPoint(0, 0)));
        QMouseEvent e(type, local, inWindow, window_->mapToGlobal(inWindow.toPoint()), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target_, &e);
    }
    QWidget *window_;
    QPointer<QWidget> target_;
    QPointF last_;
};

inline void tap(QWidget *widget, const QPointF &point)
{
    Pointer p(widget, point);
    p.release();
}

inline void tapCenter(QWidget *widget) { tap(widget, QRectF(widget->rect()).center()); }

// The second click of a double click at the centre of `widget`, as the window delivers it: a
// double-click press, then the release.
inline void secondClickCenter(QWidget *widget)
{
    Pointer p(widget, QRectF(widget->rect()).center(), QEvent::MouseButtonDblClick);
    p.release();
}

// A drag in `steps` moves; `between` runs before each move (to move the manual clock).
inline void drag(QWidget *widget, const QPointF &from, const QPointF &delta, int steps,
                 const std::function<void()> &between = {})
{
    Pointer p(widget, from);
    for (int i = 0; i < steps; ++i) {
        if (between) between();
        p.moveBy(delta / steps);
    }
    if (between) between();
    p.release();
}

inline void wheel(QWidget *widget, const QPointF &point, const QPoint &angleDelta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *window = topOf(widget);
    const QPointF at = widget->mapTo(window, point.toPoint());
    QWidget *target = window->childAt(at.toPoint());
    if (!target) target = window;
    // Qt passes only spontaneous wheel events up to parents; do it here.
    for (QWidget *w = target; w; w = w->parentWidget()) {
        const QPointF local = at - QPointF(w->mapTo(window, QPoint(0, 0)));
        QWheelEvent e(local, window->mapToGlobal(at.toPoint()), QPoint(), angleDelta, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        e.setAccepted(false);
        QApplication::sendEvent(w, &e);
        if (e.isAccepted()) return;
    }
}

// Whether the keyboard's focus ring shows at a point of `widget` (its own coordinates; the
// ring runs 1 point inside the edges of what it marks), as drawn on screen.
inline bool ringShowsAt(QWidget *widget, const QPointF &point)
{
    const QImage shot = widget->grab().toImage();
    const double scale = shot.devicePixelRatio();
    return shot.pixelColor((point * scale).toPoint()) == QColor(0, 95, 204);
}
inline bool ringShows(QWidget *widget) { return ringShowsAt(widget, {1, widget->height() / 2.0}); }

// Counts a signal's emissions: auto taps = kit::test::countSignal(button, &kit::Control::touchUpInside);
template <class Object, class Signal>
std::shared_ptr<int> countSignal(Object *object, Signal signal)
{
    auto count = std::make_shared<int>(0);
    QObject::connect(object, signal, [count] { ++*count; });
    return count;
}

// A key pressed as the window delivers it: to the focused widget, passed up to parents that
// ignore it (Tab moves the focus the way the widgets decide).
inline void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

} // namespace kit::test
