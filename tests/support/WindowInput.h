#pragma once

#include "support/ClockWindowSystemTime.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// QtGui's entry for mouse input as the window system hands it over (the one QtTest's clicks on a
// QWindow use).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace kit::test {

// Mouse input as the window system sends it: spontaneous, to the widget's window first (which
// picks the widget under the pointer, gives it the keyboard focus and makes a double click of two
// quick presses at one place), each event stamped with the time of kit's clock in milliseconds,
// so that the time between two clicks is the time the test moved the clock by.
//
//   kit::test::WindowPointer press(button, center); // pressed
//   time.advance(0.1);
//   press.release();
//   kit::test::windowClick(other);                  // a press and its release, at its centre
class WindowPointer {
public:
    // `point` in the coordinates of `widget`, which must be shown. `shiftMs` moves the stamps from
    // the clock's time (negative: the merchant pressed that long before the app got to it).
    WindowPointer(QWidget *widget, const QPointF &point, int shiftMs = 0) : top_(widget->window()), shiftMs_(shiftMs)
    {
        at_ = QPointF(widget->mapTo(top_, QPoint(0, 0))) + point;
        send(QEvent::MouseButtonPress, Qt::LeftButton);
    }
    // Moves by a distance in window coordinates, the button held.
    void moveBy(const QPointF &delta)
    {
        at_ += delta;
        send(QEvent::MouseMove, Qt::LeftButton);
    }
    void release() { send(QEvent::MouseButtonRelease, Qt::NoButton); }

    // The stamp the window system would put on an event now.
    static int stampNow() { return ClockWindowSystemTime::stampNow(); }

private:
    void send(QEvent::Type type, Qt::MouseButtons state)
    {
        if (!top_ || !top_->windowHandle()) return;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(top_->windowHandle(), at_, top_->mapToGlobal(at_), state, button, type, Qt::NoModifier,
                            stampNow() + shiftMs_);
    }
    QPointer<QWidget> top_;
    int shiftMs_;
    QPointF at_;
};

inline void windowClick(QWidget *widget, const QPointF &point, int shiftMs = 0)
{
    WindowPointer p(widget, point, shiftMs);
    p.release();
}

inline void windowClick(QWidget *widget) { windowClick(widget, QRectF(widget->rect()).center()); }

// A key typed as the window system hands it over: its shortcut override, its press and its
// release, stamped as WindowPointer stamps (`shiftMs` before the clock's time: typed that long
// before the app got to it), to the widget with the keyboard focus (else to `window`).
inline void windowKey(QWidget *window, int key, const QString &text = {}, int shiftMs = 0)
{
    const auto stamp = quint64(WindowPointer::stampNow() + shiftMs);
    for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QKeyEvent e(type, key, Qt::NoModifier, text);
        e.setTimestamp(stamp);
        if (type == QEvent::ShortcutOverride) e.ignore();
        QApplication::sendEvent(target, &e);
    }
}

} // namespace kit::test
