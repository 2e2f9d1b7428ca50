#pragma once

#include "kit/ui/gestures/Gesture.h"

namespace kit {

// A quick straight stroke in one of the allowed directions (discrete): at least kMinDistance
// along the direction, within kMaxDuration of the press, with a sideways drift of at most half
// the distance. A stroke that first goes more than kMaxMovement the wrong way fails.
//
//   auto *swipe = new kit::SwipeGesture(view, kit::SwipeGesture::Right);
class SwipeGesture : public Gesture {
    Q_OBJECT
public:
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };
    Q_DECLARE_FLAGS(Directions, Direction)

    static constexpr double kMinDistance = 50;
    static constexpr double kMaxDuration = 0.5;
    static constexpr double kMaxMovement = 10;

    explicit SwipeGesture(QWidget *view, Directions directions = Right);

    Directions directions() const { return directions_; }
    void setDirections(Directions directions) { directions_ = directions; }
    // The direction of the last recognised swipe.
    Direction direction() const { return recognised_; }

protected:
    void touchesBegan(const QList<Touch> &touches) override;
    void touchesMoved(const QList<Touch> &touches) override;
    void touchesEnded(const QList<Touch> &touches) override;

private:
    void evaluate();

    Directions directions_;
    Direction recognised_ = Right;
    QPointF start_;
    double startTime_ = 0;
};

} // namespace kit

Q_DECLARE_OPERATORS_FOR_FLAGS(kit::SwipeGesture::Directions)
