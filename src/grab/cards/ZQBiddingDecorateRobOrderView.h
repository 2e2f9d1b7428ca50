#pragma once

#include "grab/cards/CategoryRobOrderView.h"

// The pop-up card of a decoration bid (displayType 1): area, budget (red), way of decorating and
// district. Main thread only.
class ZQBiddingDecorateRobOrderView : public CategoryRobOrderView {
    Q_OBJECT
public:
    explicit ZQBiddingDecorateRobOrderView(QWidget *parent = nullptr) : CategoryRobOrderView(RobOrderCategory::decorate(), parent) {}
};
