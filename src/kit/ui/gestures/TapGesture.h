#pragma once

#include "kit/core/Timer.h"
#include "kit/ui/gestures/Gesture.h"

namespace kit {

// One or more taps in a row (discrete). Each press must lift within kMaxMovement of where it
// went down; the next tap of a multi-tap must come within kTapInterval of the previous lift
// and near the first tap. Taps on buttons and other controls inside the view are theirs.
//
//   auto *doubleTap = new kit::TapGesture(photo, 2);
//   connect(doubleTap, &kit::Gesture::triggered, this, [this] { zoom(); });
class TapGesture : public Gesture {
    Q_OBJECT
public:
    static constexpr double kTapInterval = 0.35; // seconds between a lift and the next press
    static constexpr double kMaxMovement = 10;   // px a press may move
    static constexpr double kMaxSpread = 40;     // px between the taps of a multi-tap

    explicit TapGesture(QWidget *view, int tapsRequired = 1);

    int tapsRequired() const { return tapsRequired_; }
    void setTapsRequired(int taps) { tapsRequired_ = std::max(1, taps); }
    int touchesRequired() const { return touchesRequired_; }
    void setTouchesRequired(int touches) { touchesRequired_ = std::max(1, touches); }

protected:
    void touchesBegan(const QList<Touch> &touches) override;
    void touchesMoved(const QList<Touch> &touches) override;
    void touchesEnded(const QList<Touch> &touches) override;
    void resetGesture() override;
    bool yieldsToControls() const override { return true; }

private:
    int tapsRequired_;
    int touchesRequired_ = 1;
    int taps_ = 0;
    int maxTouches_ = 0;
    QPointF firstPress_;
    QHash<int, QPointF> pressedAt_;
    Timer interval_;
};

} // namespace kit
