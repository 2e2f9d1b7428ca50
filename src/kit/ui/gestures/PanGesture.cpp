/*
 * Turns touch callbacks into a continuous drag: start_ holds the centroid at the press and offset_
 * absorbs setTranslation() calls and added fingers, so translation() is centroid minus start_
 * minus offset_.
 */
#include "kit/ui/gestures/PanGesture.h"

#include <QLineF>

namespace kit {

PanGesture::PanGesture(QWidget *view) : Gesture(view) {}

QPointF PanGesture::translation() const { return centroid() - start_ - offset_; }

// Solves translation() for offset_, so translation() returns the given value at once; e.g.
// centroid (30,0), start (0,0), setTranslation(0,0) gives offset (30,0).
void PanGesture::setTranslation(const QPointF &translation) { offset_ = centroid() - start_ - translation; }

void PanGesture::touchesBegan(const QList<Touch> &)
{
    // A further finger moves the centre; keep the translation where it was.
    if (activeTouches().size() > 1) {
        const QPointF before = translation();
        // The centroid already includes the new finger; solving translation() for start_ keeps it
        // equal to before.
        start_ = centroid() - before - offset_;
        return;
    }
    start_ = centroid();
    offset_ = QPointF();
}

void PanGesture::touchesMoved(const QList<Touch> &)
{
    if (state() == State::Possible) {
        // Stays Possible until the centroid has moved kMinMovement (10 px) from start_.
        if (QLineF(start_, centroid()).length() >= kMinMovement) setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

void PanGesture::touchesEnded(const QList<Touch> &)
{
    if (!activeTouches().isEmpty()) return;
    if (state() == State::Began || state() == State::Changed) setState(State::Ended);
    else setState(State::Failed);
}

void PanGesture::resetGesture()
{
    start_ = QPointF();
    offset_ = QPointF();
}

} // namespace kit
