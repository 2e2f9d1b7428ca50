#pragma once

#include "grab/outcome/RobOutcomeView.h"

#include <functional>

// What the grab outcome page shows while a grab's answer never came (RobOutcomeView's frame
// and parts, a clock as its image). Confirming: the result is being confirmed, no buttons; the
// page waits for the grab-result push of its bid. Not known: none came in time; the buttons
// "查看订单" (my orders, where a grab that took shows up) and "继续抢单", as on the success view.
//
//   auto *pending = new RobUnconfirmedView(RobUnconfirmedView::Stage::NotKnown);
//   pending->addTargetCheckOrderAction(page, [page] { page->checkOrder(); });
//   pending->addTargetContinueRobAction(page, [page] { page->continueRob(); });
//
// Main thread only.
class RobUnconfirmedView : public RobOutcomeView {
    Q_OBJECT
public:
    enum class Stage { Confirming, NotKnown };

    explicit RobUnconfirmedView(Stage stage, QWidget *parent = nullptr);

    Stage stage() const { return stage_; }
    kit::Label *upLabel() const { return upLabel_; }
    kit::Label *downLabel() const { return downLabel_; }
    // Null while confirming.
    kit::Button *checkButton() const { return checkButton_; }
    kit::Button *continueButton() const { return continueButton_; }

    // Touch-up-inside of checkButton / continueButton runs `action` while `target` lives;
    // nothing while confirming.
    void addTargetCheckOrderAction(QObject *target, std::function<void()> action);
    void addTargetContinueRobAction(QObject *target, std::function<void()> action);

private:
    const Stage stage_;
    kit::Button *checkButton_ = nullptr;
    kit::Button *continueButton_ = nullptr;
};
