#pragma once

#include "grab/cards/CategoryRobOrderView.h"

// The pop-up card of a franchise and investment bid (displayType 4): category, budget, wishes
// and trade. Main thread only.
class ZQBidJoinInvestRobOrderView : public CategoryRobOrderView {
    Q_OBJECT
public:
    explicit ZQBidJoinInvestRobOrderView(QWidget *parent = nullptr) : CategoryRobOrderView(RobOrderCategory::joinInvest(), parent) {}
};
