#pragma once

#include "kit/ui/gestures/Gesture.h"

namespace kit {

// Two touches moving apart or together (continuous): Began once their distance changed by
// kMinChange, Changed after that, Ended when one lifts. scale() is the distance now over the
// distance when the second touch went down.
class PinchGesture : public Gesture {
    Q_OBJECT
public:
    static constexpr double kMinChange = 4;

    explicit PinchGesture(QWidget *view);

    double scale() const { return scale_; }

protected:
    void touchesBegan(const QList<Touch> &touches) override;
    void touchesMoved(const QList<Touch> &touches) override;
    void touchesEnded(const QList<Touch> &touches) override;
    void resetGesture() override;
    bool isContinuous() const override { return true; }

private:
    double spread() const;
    double initial_ = 0;
    double scale_ = 1;
};

} // namespace kit
