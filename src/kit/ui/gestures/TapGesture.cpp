/*
 * Counts taps for a discrete tap gesture: pressedAt_ keeps each touch's press point to bound its
 * movement, maxTouches_ the most fingers down during the current tap, taps_ the finished taps, and
 * interval_ fails the gesture when the next tap is late. resetGesture() clears all of it.
 */
#include "kit/ui/gestures/TapGesture.h"

#include <QLineF>

namespace kit {

TapGesture::TapGesture(QWidget *view, int tapsRequired) : Gesture(view), tapsRequired_(std::max(1, tapsRequired)) {}

void TapGesture::touchesBegan(const QList<Touch> &touches)
{
    if (isWaitingForFailure()) return; // tapped already; waiting for others to fail
    // A press within the interval stops the pending failure.
    interval_.stop();
    for (const Touch &t : touches) pressedAt_.insert(t.id, t.global);
    maxTouches_ = std::max(maxTouches_, int(activeTouches().size()));
    if (maxTouches_ > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    // The first tap's centre is taken only when every active touch arrived in this call; later
    // taps must land within kMaxSpread (40 px) of it.
    if (taps_ == 0 && activeTouches().size() == touches.size()) {
        firstPress_ = centroid();
    } else if (taps_ > 0 && QLineF(firstPress_, centroid()).length() > kMaxSpread) {
        setState(State::Failed);
    }
}

void TapGesture::touchesMoved(const QList<Touch> &touches)
{
    if (isWaitingForFailure()) return;
    for (const Touch &t : touches) {
        const auto start = pressedAt_.constFind(t.id);
        if (start != pressedAt_.constEnd() && QLineF(*start, t.global).length() > kMaxMovement) {
            setState(State::Failed);
            return;
        }
    }
}

void TapGesture::touchesEnded(const QList<Touch> &touches)
{
    if (isWaitingForFailure()) return;
    for (const Touch &t : touches) {
        const auto start = pressedAt_.constFind(t.id);
        if (start != pressedAt_.constEnd() && QLineF(*start, t.global).length() > kMaxMovement) {
            setState(State::Failed);
            return;
        }
    }
    if (!activeTouches().isEmpty()) return;
    // A tap made with a different finger count fails, e.g. one finger when touchesRequired is 2.
    if (maxTouches_ != touchesRequired_) {
        setState(State::Failed);
        return;
    }
    ++taps_;
    maxTouches_ = 0;
    pressedAt_.clear();
    if (taps_ >= tapsRequired_) {
        setState(State::Ended);
        return;
    }
    // For a multi-tap, the next press must come within kTapInterval (0.35 s), otherwise the timer
    // fails the gesture.
    interval_.start(kTapInterval, [this] { setState(State::Failed); });
}

void TapGesture::resetGesture()
{
    taps_ = 0;
    maxTouches_ = 0;
    pressedAt_.clear();
    interval_.stop();
}

} // namespace kit
