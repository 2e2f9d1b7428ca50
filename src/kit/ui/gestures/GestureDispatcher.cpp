/*
 * Routes input to gestures. One shared instance filters all application events and turns
 * left-button mouse input (as touch -1) and QTouchEvent points into touch lists. The first press
 * starts a sequence: startSequence() engages the gestures of the receiver and its ancestors up to
 * the window. Later lists go to every engaged gesture. After each delivery, settled() re-checks
 * waiting gestures until nothing changes. settle() then resets finished gestures once no touch is
 * down. delivering_ holds off that reset while a delivery is running.
 */
#include "kit/ui/gestures/GestureDispatcher.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>

namespace kit {

namespace {

// Widgets that take a press themselves: kit's own controls (a banner's close button) as much
// as Qt's.
bool isControl(const QWidget *w)
{
    // inherits() matches by class name, so subclasses count too.
    return w->inherits("kit::Control") || w->inherits("QAbstractButton") || w->inherits("QAbstractSlider") ||
           w->inherits("QLineEdit") || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit") ||
           w->inherits("QComboBox") || w->inherits("QAbstractSpinBox");
}

// A disabled control takes no press: the gesture behind it does.
bool controlBetween(QWidget *receiver, QWidget *view)
{
    // The walk stops at the view, so controls outside the gesture's view never block it.
    for (QWidget *w = receiver; w && w != view; w = w->parentWidget())
        if (isControl(w) && w->isEnabled()) return true;
    return false;
}

} // namespace

GestureDispatcher &GestureDispatcher::shared()
{
    static GestureDispatcher *dispatcher = new GestureDispatcher; // lives for the process
    return *dispatcher;
}

GestureDispatcher::GestureDispatcher()
{
    // Without an application object no filter is installed, and gestures receive no input.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

void GestureDispatcher::add(Gesture *gesture) { all_.append(gesture); }

void GestureDispatcher::remove(Gesture *gesture)
{
    all_.removeAll(gesture);
    active_.removeAll(gesture);
    // Pointers cleared by deleted gestures are also dropped.
    all_.removeAll(nullptr);
    active_.removeAll(nullptr);
}

bool GestureDispatcher::isEngaged(const Gesture *gesture) const
{
    for (const auto &g : active_)
        if (g == gesture) return true;
    return false;
}

QList<QPointer<Gesture>> GestureDispatcher::engaged() const
{
    QList<QPointer<Gesture>> result;
    for (const auto &g : active_)
        if (g) result.append(g);
    return result;
}

void GestureDispatcher::disengage(Gesture *gesture)
{
    active_.removeAll(gesture);
    gesture->resetInternal();
    settled();
}

void GestureDispatcher::claim(Gesture *winner)
{
    // engaged() is a copy, because setState() can change active_ during the loop.
    for (const QPointer<Gesture> &g : engaged())
        if (g && g != winner && g->state_ == Gesture::State::Possible) g->setState(Gesture::State::Failed);
}

void GestureDispatcher::settled()
{
    // A nested call, from a state change inside the loop, only asks the running loop for another
    // pass.
    if (settling_) {
        again_ = true;
        return;
    }
    settling_ = true;
    // The loop repeats until a pass decides nothing, since one decision can unblock another: A
    // waits on B, and B waits on C.
    do {
        again_ = false;
        for (const QPointer<Gesture> &g : engaged())
            if (g && g->resolvePending()) again_ = true;
    } while (again_);
    settling_ = false;
    if (delivering_ == 0) settle();
}

void GestureDispatcher::settle()
{
    // While a touch is still down, finished gestures stay final, so later touches of the sequence
    // cannot restart them.
    if (!down_.isEmpty()) return;
    const auto list = active_;
    for (const QPointer<Gesture> &g : list) {
        if (!g) {
            active_.removeAll(g);
        } else if (g->isFinal() && !g->pending_) {
            active_.removeAll(g);
            g->resetInternal();
        }
    }
}

void GestureDispatcher::startSequence(QWidget *receiver)
{
    QList<Gesture *> candidates;
    // The walk goes from the receiver up through its parents, stopping at the top-level window;
    // the innermost views' gestures come first.
    for (QWidget *w = receiver; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        for (const auto &g : all_) {
            if (!g || g->view() != w || !g->isEnabled() || !w->isVisible() || !w->isEnabled()) continue;
            // Gestures that yield to controls skip presses landing on an enabled control inside
            // their view.
            if (g->yieldsToControls() && controlBetween(receiver, w)) continue;
            candidates.append(g);
        }
    }
    // Gestures left from the last sequence: one still waiting for more input (a double tap
    // after its first tap) fails when the new input is not its own; one waiting for other
    // gestures to fail keeps waiting.
    for (const QPointer<Gesture> &g : engaged())
        if (g && !candidates.contains(g.data()) && !g->pending_ && g->state_ == Gesture::State::Possible)
            g->setState(Gesture::State::Failed);
    // Gestures still engaged from the last sequence, such as a waiting double tap, are not added
    // twice.
    for (Gesture *g : candidates)
        if (!active_.contains(g)) active_.append(g);
}

void GestureDispatcher::began(QWidget *receiver, const QList<Touch> &touches)
{
    ++delivering_;
    // Only the first press chooses the candidates; a second finger joins the current set.
    if (down_.isEmpty()) startSequence(receiver);
    for (const Touch &t : touches) down_.insert(t.id);
    for (const QPointer<Gesture> &g : engaged())
        if (g) g->deliverBegan(touches);
    --delivering_;
    settled();
}

void GestureDispatcher::moved(const QList<Touch> &touches)
{
    ++delivering_;
    for (const QPointer<Gesture> &g : engaged())
        if (g) g->deliverMoved(touches);
    --delivering_;
    settled();
}

void GestureDispatcher::ended(const QList<Touch> &touches)
{
    ++delivering_;
    for (const Touch &t : touches) down_.remove(t.id);
    for (const QPointer<Gesture> &g : engaged())
        if (g) g->deliverEnded(touches);
    --delivering_;
    settled();
}

void GestureDispatcher::cancelled()
{
    ++delivering_;
    down_.clear();
    for (const QPointer<Gesture> &g : engaged())
        if (g) g->deliverCancelled();
    --delivering_;
    settled();
}

bool GestureDispatcher::isHop(QObject *receiver, QEvent *event, const QPointF &global, quint64 timestamp)
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    // Qt resends an unaccepted mouse or touch event to the parent with the same type, timestamp
    // and position. That copy is skipped so one press counts once.
    if (event->type() == lastType_ && timestamp == lastTimestamp_ && global == lastGlobal_ && lastReceiver_ &&
        widget && lastReceiver_->parentWidget() == widget) {
        // Following the receiver up lets a further hop to the grandparent be recognised too.
        lastReceiver_ = widget;
        return true;
    }
    lastType_ = event->type();
    lastTimestamp_ = timestamp;
    lastGlobal_ = global;
    lastReceiver_ = widget;
    return false;
}

bool GestureDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (!watched->isWidgetType() || all_.isEmpty()) return false;
        auto *me = static_cast<QMouseEvent *>(event);
        const QPointingDevice *device = me->pointingDevice();
        // Mouse events synthesised from touch are skipped, since the touch was already handled.
        if (device && device->type() == QInputDevice::DeviceType::TouchScreen) return false; // made from touch
        if (isHop(watched, event, me->globalPosition(), me->timestamp())) return false;
        const Touch touch{-1, me->globalPosition()};
        if (type == QEvent::MouseMove) {
            if (down_.contains(-1)) moved({touch});
        } else if (me->button() == Qt::LeftButton) {
            if (type == QEvent::MouseButtonRelease) {
                if (down_.contains(-1)) ended({touch});
            } else if (!down_.contains(-1)) {
                began(static_cast<QWidget *>(watched), {touch});
            }
        }
        return false;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        if (!watched->isWidgetType() || all_.isEmpty()) return false;
        auto *te = static_cast<QTouchEvent *>(event);
        if (type == QEvent::TouchCancel) {
            // mine is read before cancelled() clears the state; the cancel is swallowed only when
            // gestures were engaged.
            const bool mine = !active_.isEmpty();
            cancelled();
            return mine;
        }
        if (te->points().isEmpty()) return false;
        // The first point's position identifies a resent copy of the event.
        if (isHop(watched, event, te->points().first().globalPosition(), te->timestamp())) return false;
        QList<Touch> pressed, changed, released;
        for (const QEventPoint &p : te->points()) {
            const Touch t{p.id(), p.globalPosition()};
            switch (p.state()) {
            case QEventPoint::State::Pressed: pressed.append(t); break;
            case QEventPoint::State::Updated: changed.append(t); break;
            case QEventPoint::State::Released: released.append(t); break;
            default: break;
            }
        }
        // Presses go first so new touches are known before the moves and releases of the same
        // event.
        if (!pressed.isEmpty()) began(static_cast<QWidget *>(watched), pressed);
        if (!changed.isEmpty()) moved(changed);
        if (!released.isEmpty()) ended(released);
        // While gestures are engaged, and for any release, the touch event is kept from the
        // widgets.
        return !active_.isEmpty() || !released.isEmpty();
    }
    default:
        return false;
    }
}

} // namespace kit
