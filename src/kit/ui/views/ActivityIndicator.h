#pragma once

#include "kit/core/Timer.h"
#include "kit/ui/views/View.h"

// A spinning activity indicator, turned by the main-thread scheduler (so tests drive it with
// the manual clock).
//
//   auto *spinner = new kit::ActivityIndicator(kit::ActivityIndicatorStyle::Gray, view);
//   spinner->startAnimating();
//
// It turns only while animating and visible; with hidesWhenStopped (the default) it hides when
// stopped and shows when started. Main thread only.
namespace kit {

enum class ActivityIndicatorStyle { Gray, White, WhiteLarge };

class ActivityIndicator : public View {
    Q_OBJECT
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::Gray, QWidget *parent = nullptr);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    QColor color() const { return color_; }
    void setColor(const QColor &color);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    // Which of the twelve spokes leads now; moves 12 times a second while turning.
    int phase() const { return phase_; }

    QSizeF intrinsicContentSize() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();

    ActivityIndicatorStyle style_;
    QColor color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int phase_ = 0;
    Timer timer_;
};

} // namespace kit
