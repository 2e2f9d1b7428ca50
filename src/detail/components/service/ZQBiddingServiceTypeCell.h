#pragma once

#include "detail/framework/ZQDetailBaseComponent.h"

#include "kit/ui/constraints/Constraint.h"

namespace kit {
class Button;
}

// The order page's first row: the order's state ("待服务", "服务中", "已结束：已服务",
// "已结束：未服务"), the time left (its row hidden when there is none, which moves the
// customer's rows up), the customer's name and phone number, and the phone button.
//
// The phone button asks the merchant to confirm the call to the number as shown ("拨打电话",
// 取消 / 呼叫). Only 呼叫 dials it, through the desktop's telephone handler
// (CustomerCallDialer), and only a call that was dialled is told to the action receiver (tag
// ZQCellActionTagCallPhone with the model), counted ("ZQBidMODetailPagePhoneBtn") and reported
// to the server (source 1), for the row that was tapped; 取消 leaves no trace. A number that is
// no phone number opens nothing, nor does a desktop that cannot place calls: the merchant is
// told (the latter with the number), and nothing is reported.
//
// Main thread only.
class ZQBiddingServiceTypeCell : public ZQDetailBaseComponent {
    Q_OBJECT
public:
    ZQBiddingServiceTypeCell();
    ~ZQBiddingServiceTypeCell() override;

    kit::Label *stateLabel() const { return stateLabel_; }
    kit::Label *customerNameLabel() const { return customerNameLabel_; }
    kit::Label *leftTimeLabel() const { return leftTimeLabel_; }
    kit::Label *clientPhoneLabel() const { return clientPhoneLabel_; }
    kit::Label *leftTimeFrontLabel() const { return leftTimeFrontLabel_; }
    kit::Label *clientPhoneFrontLabel() const { return clientPhoneFrontLabel_; }
    kit::Label *customerNameFrontLabel() const { return customerNameFrontLabel_; }
    kit::View *containerView() const { return containerView_; }
    kit::View *separateView() const { return separateView_; }
    kit::Button *phoneButton() const { return phoneButton_; }
    // Where the customer's rows start below the hairline: 15 without the time left, 45 with it.
    const kit::ConstraintRef &cellCustomerNameTopConstraints() const { return customerNameTop_; }

    void updateCell() override;
    void resetCell() override;
    // The phone button's action.
    void makePhoneCall();

    // The state text of an order state (ZQOrderState); null for another value.
    static QString stateText(qint64 orderState);

    static constexpr double kCustomerTopWithoutTime = 15;
    static constexpr double kCustomerTopWithTime = 45;
    static constexpr qint64 kCallSource = 1; // the call report's source: the order detail

private:
    kit::View *containerView_ = nullptr;
    kit::View *separateView_ = nullptr;
    kit::Label *stateLabel_ = nullptr;
    kit::Label *leftTimeFrontLabel_ = nullptr;
    kit::Label *leftTimeLabel_ = nullptr;
    kit::Label *customerNameFrontLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
    kit::Label *clientPhoneFrontLabel_ = nullptr;
    kit::Label *clientPhoneLabel_ = nullptr;
    kit::Button *phoneButton_ = nullptr;
    kit::ConstraintRef customerNameTop_;
};
