#pragma once

#include "grab/outcome/RobOutcomeView.h"

#include <functional>

// The failure view of the grab outcome page: a cross, "哎呀，抢单失败了!", four lines of advice
// and the button "继续抢单" (RobOutcomeView's frame and parts).
//
//   auto *failure = new ZQRobFailureView(page->view());
//   failure->addTargetContinueRobAction(page, [page] { page->continueRob(); });
//
// Main thread only.
class ZQRobFailureView : public RobOutcomeView {
    Q_OBJECT
public:
    explicit ZQRobFailureView(QWidget *parent = nullptr);

    kit::ImageView *indicatorView() const { return indicatorView_; }
    kit::Label *upLabel() const { return upLabel_; }
    kit::Label *downLabel() const { return downLabel_; }
    kit::Button *button() const { return button_; }

    // Touch-up-inside of button runs `action` while `target` lives.
    void addTargetContinueRobAction(QObject *target, std::function<void()> action);

private:
    kit::Button *button_;
};
