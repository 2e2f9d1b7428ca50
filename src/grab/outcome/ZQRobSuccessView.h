#pragma once

#include "grab/outcome/RobOutcomeView.h"

#include <functional>

// The success view of the grab outcome page: a tick, "恭喜您，抢单成功!", a hint, and the buttons
// "查看订单" and "继续抢单" side by side (RobOutcomeView's frame and parts).
//
//   auto *success = new ZQRobSuccessView(page->view());
//   success->addTargetCheckOrderAction(page, [page] { page->checkOrder(); });
//   success->addTargetContinueRobAction(page, [page] { page->continueRob(); });
//
// Main thread only.
class ZQRobSuccessView : public RobOutcomeView {
    Q_OBJECT
public:
    explicit ZQRobSuccessView(QWidget *parent = nullptr);

    kit::ImageView *indicatorView() const { return indicatorView_; }
    kit::Label *upLabel() const { return upLabel_; }
    kit::Label *downLabel() const { return downLabel_; }
    kit::Button *checkButton() const { return checkButton_; }
    kit::Button *backBUtton() const { return backBUtton_; }

    // Touch-up-inside of checkButton / backBUtton runs `action` while `target` lives.
    void addTargetCheckOrderAction(QObject *target, std::function<void()> action);
    void addTargetContinueRobAction(QObject *target, std::function<void()> action);

private:
    kit::Button *checkButton_;
    kit::Button *backBUtton_;
};
