/*
 * Keeps selected, highlighted and enabled state as bit flags and turns left-button presses and
 * Space, Return or Enter keys into touch signals. A press sets tracking_ and the highlight; each
 * move while tracking turns the highlight on or off by whether the pointer is within the bounds
 * grown by the slop, and the release ends tracking and sends touchUpInside or touchUpOutside.
 * Disabling the control mid-press ends the gesture with touchCancel. Every state change goes
 * through the virtual stateChanged(), and event() paints the focus ring over whatever the subclass
 * drew.
 */
#include "kit/ui/views/Control.h"

#include "kit/ui/Focus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace kit {

namespace {
// Distance in points beyond the bounds where a tracked pointer still counts as inside; for a
// control 100 wide, x = 115 keeps the highlight and x = 121 drops it.
constexpr double kControlTouchSlop = 20;
}

Control::Control(QWidget *parent) : View(parent)
{
    setFocusPolicy(Qt::TabFocus);
    FocusRings::shared(); // the kind of input is followed from the first control on
}

void Control::setSelected(bool selected)
{
    // The early return keeps stateChanged(), and so the repaint, from running when nothing
    // changed.
    if (selected_ == selected) return;
    selected_ = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateChanged();
}

ControlState Control::state() const
{
    // Flags are ORed, so a disabled control that is also highlighted gives 2 | 1 = 3; the state is
    // Normal (0) only when no flag is set.
    int s = 0;
    if (!isEnabled()) s |= int(ControlState::Disabled);
    if (highlighted_) s |= int(ControlState::Highlighted);
    if (selected_) s |= int(ControlState::Selected);
    return ControlState(s);
}

void Control::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // Move and release events are ignored unless this flag shows the press began here.
    tracking_ = true;
    setHighlighted(true);
    emit touchDown();
}

void Control::mouseMoveEvent(QMouseEvent *event)
{
    if (!tracking_) {
        event->ignore();
        return;
    }
    const QRectF area = bounds().adjusted(-kControlTouchSlop, -kControlTouchSlop, kControlTouchSlop, kControlTouchSlop);
    setHighlighted(area.contains(event->position()));
}

void Control::mouseReleaseEvent(QMouseEvent *event)
{
    if (!tracking_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tracking_ = false;
    const QRectF area = bounds().adjusted(-kControlTouchSlop, -kControlTouchSlop, kControlTouchSlop, kControlTouchSlop);
    const bool inside = area.contains(event->position());
    // The highlight is cleared before either signal, so slots already see the released state.
    setHighlighted(false);
    if (inside)
        emit touchUpInside();
    else
        emit touchUpOutside();
}

void Control::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // highlighted_ is set directly rather than through setHighlighted(), because
        // stateChanged() runs once just below for every enabled change.
        if (!isEnabled() && tracking_) {
            tracking_ = false;
            highlighted_ = false;
            emit touchCancel();
        }
        stateChanged();
    }
    View::changeEvent(event);
}

void Control::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Only a non-repeating press with no modifier other than the keypad's, on an enabled control
    // that is not in a mouse press, activates it; every other key passes on to View.
    if (!press || event->isAutoRepeat() || !isEnabled() || tracking_ ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        View::keyPressEvent(event);
        return;
    }
    event->accept();
    // A touchDown slot may delete or disable the control, so touchUpInside is sent only if it
    // still exists and is enabled.
    QPointer<Control> self(this);
    emit touchDown();
    if (self && isEnabled()) emit touchUpInside();
}

bool Control::event(QEvent *event)
{
    // The ring is painted after the widget's own paint so it lies on top, with a fresh painter
    // opened once paintEvent's has ended.
    const bool handled = View::event(event);
    if (event->type() == QEvent::Paint && showsFocusRing(this)) {
        QPainter painter(this);
        drawFocusRing(painter, focusRingShape());
    }
    return handled;
}

QPainterPath Control::focusRingShape() const { return focusRingPath(rect(), cornerRadius()); }

} // namespace kit
