/*
 * Base recogniser. The dispatcher engages it for a touch sequence and feeds it touch lists through
 * the deliver methods. These update the positions by id, then call the subclass hooks, which
 * answer with setState(). setState() checks requireFailureOf() gestures: a start may wait
 * (pending_) or fail. apply() records the state, makes the dispatcher fail rival gestures, emits
 * triggered() and reports final states. resolvePending() and resetInternal() are driven by the
 * dispatcher.
 */
#include "kit/ui/gestures/Gesture.h"

#include "kit/ui/gestures/GestureDispatcher.h"

#include <QWidget>

namespace kit {

Gesture::Gesture(QWidget *view) : QObject(view)
{
    // Without this attribute, QTouchEvents never reach the view.
    if (view) view->setAttribute(Qt::WA_AcceptTouchEvents);
    GestureDispatcher::shared().add(this);
}

Gesture::~Gesture()
{
    GestureDispatcher::shared().remove(this);
    // Once this gesture is no longer engaged, settled() lets gestures that waited on it re-check
    // their requirements.
    GestureDispatcher::shared().settled(); // gestures waiting for this one decide
}

QWidget *Gesture::view() const { return qobject_cast<QWidget *>(parent()); }

void Gesture::setEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Enabling a gesture, or disabling one outside the current input, only flips the flag.
    if (enabled || !GestureDispatcher::shared().isEngaged(this)) return;
    if (state_ == State::Began || state_ == State::Changed) setState(State::Cancelled);
    else if (state_ == State::Possible) setState(State::Failed);
    // disengage() drops the gesture from the sequence and resets it to Possible.
    GestureDispatcher::shared().disengage(this);
}

void Gesture::requireFailureOf(Gesture *other)
{
    // Null, the gesture itself and duplicates are ignored.
    if (other && other != this && !required_.contains(other)) required_.append(other);
}

QPointF Gesture::centroid() const
{
    // With every touch lifted, the last centre is kept, so location() stays at the lift point.
    if (touches_.isEmpty()) return lastGlobal_;
    QPointF sum;
    for (const QPointF &p : touches_) sum += p;
    // Example: touches at (0,0) and (10,20) give (5,10).
    return sum / qreal(touches_.size());
}

QPointF Gesture::location() const
{
    QWidget *v = view();
    return v ? v->mapFromGlobal(centroid()) : centroid();
}

void Gesture::touchesCancelled()
{
    if (state_ == State::Began || state_ == State::Changed) setState(State::Cancelled);
    else setState(State::Failed);
}

void Gesture::deliverBegan(const QList<Touch> &touches)
{
    for (const Touch &t : touches) touches_.insert(t.id, t.global);
    lastGlobal_ = centroid();
    if (!isFinal()) touchesBegan(touches);
}

void Gesture::deliverMoved(const QList<Touch> &touches)
{
    bool any = false;
    for (const Touch &t : touches) {
        // Touches this gesture never saw begin are skipped.
        if (!touches_.contains(t.id)) continue;
        touches_.insert(t.id, t.global);
        any = true;
    }
    if (!any) return;
    lastGlobal_ = centroid();
    if (!isFinal()) touchesMoved(touches);
}

void Gesture::deliverEnded(const QList<Touch> &touches)
{
    QList<Touch> mine;
    for (const Touch &t : touches) {
        if (!touches_.contains(t.id)) continue;
        // Positions are stored before removal, so lastGlobal_ includes the release points.
        touches_.insert(t.id, t.global);
        mine.append(t);
    }
    if (mine.isEmpty()) return;
    lastGlobal_ = centroid();
    for (const Touch &t : mine) touches_.remove(t.id);
    // A final gesture still tracks its touches but gets no callbacks.
    if (!isFinal()) touchesEnded(mine);
}

void Gesture::deliverCancelled()
{
    touches_.clear();
    if (!isFinal()) touchesCancelled();
}

bool Gesture::isFinal() const
{
    return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
}

int Gesture::requirementVerdict() const
{
    const auto &dispatcher = GestureDispatcher::shared();
    int verdict = 1;
    for (const auto &r : required_) {
        if (!r || r->state_ == State::Failed || r->state_ == State::Cancelled) continue;
        // A required gesture that has begun or ended makes this one fail.
        if (r->state_ == State::Began || r->state_ == State::Changed || r->state_ == State::Ended) return -1;
        // A required gesture that is still possible and engaged means wait. One that is not
        // engaged counts as failed.
        if (dispatcher.isEngaged(r)) verdict = 0;
    }
    return verdict;
}

void Gesture::setState(State state)
{
    // Further changes are ignored until resetInternal().
    if (isFinal()) return; // decided for this sequence
    if (state == State::Failed) {
        pending_ = false;
        state_ = State::Failed;
        GestureDispatcher::shared().settled();
        return;
    }
    if (pending_) {
        // Waiting for other gestures to fail: a continuous gesture whose touches end (or are
        // cancelled) before it could begin fails; a discrete one keeps waiting.
        if (state == State::Cancelled || (isContinuous() && state == State::Ended)) setState(State::Failed);
        return;
    }
    // Only the first move out of Possible is checked against the requirements.
    const bool starts = state_ == State::Possible && (state == State::Began || state == State::Ended);
    if (starts) {
        const int verdict = requirementVerdict();
        if (verdict < 0) {
            setState(State::Failed);
            return;
        }
        if (verdict == 0) {
            pending_ = true;
            // resolvePending() applies this remembered state once the requirements allow it.
            wanted_ = state;
            return;
        }
    }
    apply(state);
}

void Gesture::apply(State state)
{
    const bool starts = state_ == State::Possible;
    state_ = state;
    pending_ = false;
    // claim() fails other gestures, and their handlers may delete this one; the QPointer shows
    // whether it still exists.
    QPointer<Gesture> self(this);
    if (starts) GestureDispatcher::shared().claim(this);
    if (!self) return;
    emit triggered();
    if (self && isFinal()) GestureDispatcher::shared().settled();
}

bool Gesture::resolvePending()
{
    if (!pending_) return false;
    const int verdict = requirementVerdict();
    if (verdict == 0) return false;
    pending_ = false;
    // Called from settled()'s loop, which makes another pass after each decision.
    if (verdict < 0) state_ = State::Failed;
    else apply(wanted_);
    return true;
}

void Gesture::resetInternal()
{
    state_ = State::Possible;
    wanted_ = State::Possible;
    pending_ = false;
    touches_.clear();
    resetGesture();
}

} // namespace kit
