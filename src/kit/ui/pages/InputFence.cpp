#include "kit/ui/pages/InputFence.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kit {

namespace {

// Far outside every widget and screen: a release there ends its press without acting.
constexpr double kAway = -1e6;

bool isSecondClick(const QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent *>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
}

} // namespace

InputFence *InputFence::shared()
{
    static InputFence *fence = new InputFence; // lives for the process
    return fence;
}

InputFence::InputFence() = default;

void InputFence::pageChanging(QWidget *leaving, QWidget *arriving)
{
    // (Again) the application's first filter: what it drops, no other filter (a gesture
    // recogniser) sees either.
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
    raised_ = true;
    heldAcross_ = buttons_ != Qt::NoButton && !dropRelease_;
    leaving_.removeAll(nullptr);
    if (arriving)
        leaving_.removeIf([arriving](const QPointer<QWidget> &w) { return w == arriving || arriving->isAncestorOf(w); });
    if (leaving && leaving != arriving && !leaving_.contains(leaving)) leaving_.append(leaving);
}

bool InputFence::isLeaving(const QWidget *widget)
{
    // A view whose slide ended is hidden (or gone), and takes no input anyway.
    leaving_.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    for (const QPointer<QWidget> &w : std::as_const(leaving_))
        if (w == widget || w->isAncestorOf(widget)) return true;
    return false;
}

void InputFence::releaseAway(QWidget *watched, const QMouseEvent *release)
{
    const QPointF away(kAway, kAway);
    QMouseEvent e(QEvent::MouseButtonRelease, away, away, away, release->button(), release->buttons(), release->modifiers());
    sending_ = true;
    QCoreApplication::sendEvent(watched, &e);
    sending_ = false;
}

bool InputFence::eventFilter(QObject *watched, QEvent *event)
{
    if (sending_) return false;
    // The application's filter sees every object's events, objects still being made and the web
    // engine's inner ones included: it looks at the object only for input, which goes to widgets
    // and windows.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *me = static_cast<const QMouseEvent *>(event);
        const bool second = isSecondClick(event);
        if (!second) {
            // A press of its own: a new gesture.
            raised_ = false;
            heldAcross_ = false;
            dropRelease_ = false;
        }
        if ((second && (raised_ || dropRelease_)) || isLeaving(widget)) {
            dropRelease_ = true;
            buttons_ = Qt::NoButton; // what follows of this press is dropped with it
            return true;
        }
        buttons_ = me->buttons();
        return false;
    }
    case QEvent::MouseMove: {
        const auto *me = static_cast<const QMouseEvent *>(event);
        if (me->buttons() != Qt::NoButton && (dropRelease_ || heldAcross_)) return true;
        return isLeaving(widget);
    }
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<const QMouseEvent *>(event);
        if (dropRelease_) {
            if (me->buttons() == Qt::NoButton) dropRelease_ = false;
            return true;
        }
        buttons_ = me->buttons();
        if (heldAcross_) {
            if (me->buttons() == Qt::NoButton) heldAcross_ = false;
            releaseAway(widget, me);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        const auto *ke = static_cast<const QKeyEvent *>(event);
        if (ke->isAutoRepeat()) {
            if (raised_) return true; // a key held down since before the page changed
        } else if (event->type() == QEvent::KeyPress) {
            raised_ = false;
        }
        return isLeaving(widget);
    }
    case QEvent::Wheel:
        return isLeaving(widget);
    default:
        return false;
    }
}

} // namespace kit
