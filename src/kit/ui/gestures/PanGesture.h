#pragma once

#include "kit/ui/gestures/Gesture.h"

namespace kit {

// A drag (continuous): Began once the touches moved kMinMovement from the press, Changed on
// every move after that, Ended when they lift, Cancelled when the input is cancelled (or the
// gesture disabled). translation() is the movement of the touches' centre since the press (or
// since the last setTranslation()).
//
//   auto *pan = new kit::PanGesture(view);
//   connect(pan, &kit::Gesture::triggered, this, [pan, this] {
//       if (pan->state() == kit::Gesture::State::Changed) follow(pan->translation().x());
//   });
class PanGesture : public Gesture {
    Q_OBJECT
public:
    static constexpr double kMinMovement = 10;

    explicit PanGesture(QWidget *view);

    QPointF translation() const;
    void setTranslation(const QPointF &translation);

protected:
    void touchesBegan(const QList<Touch> &touches) override;
    void touchesMoved(const QList<Touch> &touches) override;
    void touchesEnded(const QList<Touch> &touches) override;
    void resetGesture() override;
    bool isContinuous() const override { return true; }

private:
    QPointF start_;
    QPointF offset_;
};

} // namespace kit
