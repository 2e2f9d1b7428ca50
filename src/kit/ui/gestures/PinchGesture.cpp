/*
 * Measures the distance between two touches and turns its change into a continuous pinch: initial_
 * is the spread when the second touch lands, and scale_ is the current spread over it. A third
 * touch fails the gesture.
 */
#include "kit/ui/gestures/PinchGesture.h"

#include <QLineF>

#include <cmath>

namespace kit {

PinchGesture::PinchGesture(QWidget *view) : Gesture(view) {}

double PinchGesture::spread() const
{
    if (activeTouches().size() < 2) return 0;
    // Only the first two touches in activeTouches() order are measured.
    auto it = activeTouches().constBegin();
    const QPointF a = *it++;
    return QLineF(a, *it).length();
}

void PinchGesture::touchesBegan(const QList<Touch> &)
{
    if (activeTouches().size() > 2) {
        setState(State::Failed);
        return;
    }
    if (activeTouches().size() == 2) initial_ = spread();
}

void PinchGesture::touchesMoved(const QList<Touch> &)
{
    // Two touches pressed on one spot give initial_ 0, which is skipped here rather than divided
    // by.
    if (activeTouches().size() != 2 || initial_ <= 0) return;
    const double now = spread();
    scale_ = now / initial_;
    if (state() == State::Possible) {
        // E.g. a spread going from 100 to 96 px reaches kMinChange and begins with scale 0.96.
        if (std::abs(now - initial_) >= kMinChange) setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

void PinchGesture::touchesEnded(const QList<Touch> &)
{
    // Lifting one of two touches ends a begun pinch; one that never began fails only once every
    // touch is up.
    if (state() == State::Began || state() == State::Changed) setState(State::Ended);
    else if (activeTouches().isEmpty()) setState(State::Failed);
}

void PinchGesture::resetGesture()
{
    initial_ = 0;
    scale_ = 1;
}

} // namespace kit
