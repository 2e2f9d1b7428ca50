/*
 * Recognises a discrete swipe: touchesBegan records the press point and the shared Clock's time,
 * and evaluate(), run on each move and lift, checks duration, main axis and sideways drift, then
 * either sets recognised_ and ends or fails. A second touch fails it.
 */
#include "kit/ui/gestures/SwipeGesture.h"

#include "kit/core/Clock.h"

#include <cmath>

namespace kit {

SwipeGesture::SwipeGesture(QWidget *view, Directions directions) : Gesture(view), directions_(directions) {}

void SwipeGesture::touchesBegan(const QList<Touch> &)
{
    if (activeTouches().size() > 1) {
        setState(State::Failed);
        return;
    }
    start_ = centroid();
    startTime_ = Clock::shared()->monotonicSeconds();
}

void SwipeGesture::touchesMoved(const QList<Touch> &) { evaluate(); }

void SwipeGesture::touchesEnded(const QList<Touch> &)
{
    evaluate();
    // A lift that never met the thresholds fails, unless the gesture is waiting for failure.
    if (state() == State::Possible && !isWaitingForFailure()) setState(State::Failed);
}

void SwipeGesture::evaluate()
{
    if (state() != State::Possible || isWaitingForFailure()) return;
    if (Clock::shared()->monotonicSeconds() - startTime_ > kMaxDuration) {
        setState(State::Failed);
        return;
    }
    const QPointF d = centroid() - start_;
    const double ax = std::abs(d.x()), ay = std::abs(d.y());
    // The larger axis picks the direction and a tie counts as horizontal; e.g. d (20,-20) gives
    // Right.
    const bool horizontal = ax >= ay;
    const Direction dir = horizontal ? (d.x() >= 0 ? Right : Left) : (d.y() >= 0 ? Down : Up);
    const double along = horizontal ? ax : ay, across = horizontal ? ay : ax;
    if (!(directions_ & dir)) {
        // A stroke in a direction not allowed is left Possible until it goes past kMaxMovement (10
        // px), so small jitter does not fail it.
        if (along > kMaxMovement) setState(State::Failed);
        return;
    }
    // E.g. d (60,25): along 60 is at least 50 and across 25 is at most 30, so Right is recognised.
    if (along >= kMinDistance && across <= along / 2) {
        recognised_ = dir;
        setState(State::Ended);
    }
}

} // namespace kit
