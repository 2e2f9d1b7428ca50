#pragma once

#include "kit/ui/views/View.h"

// A circular progress view: a ring that fills clockwise from the top.
//
//   ring->setProgress(received / double(total));   // clamped to 0…1
//
// Main thread only.
namespace kit {

class ProgressRing : public View {
    Q_OBJECT
public:
    explicit ProgressRing(QWidget *parent = nullptr);

    double progress() const { return progress_; }
    // Values outside 0…1 show as an empty or a full ring; not-a-number as empty.
    void setProgress(double progress);
    // The ring's thickness as a share of its radius (default 0.1).
    double thicknessRatio() const { return thickness_; }
    void setThicknessRatio(double ratio);
    bool roundedEnds() const { return rounded_; }
    void setRoundedEnds(bool rounded);
    void setTrackColor(const QColor &color);
    void setProgressColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double progress_ = 0;
    double thickness_ = 0.1;
    bool rounded_ = false;
    QColor track_ = QColor(255, 255, 255, 77);
    QColor fill_ = Qt::white;
};

} // namespace kit
