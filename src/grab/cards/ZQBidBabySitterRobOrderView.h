#pragma once

#include "grab/cards/CategoryRobOrderView.h"

// The pop-up card of a babysitter bid (displayType 5): service, term (red), age, experience,
// start and address. Main thread only.
class ZQBidBabySitterRobOrderView : public CategoryRobOrderView {
    Q_OBJECT
public:
    explicit ZQBidBabySitterRobOrderView(QWidget *parent = nullptr) : CategoryRobOrderView(RobOrderCategory::babySitter(), parent) {}
};
