#pragma once

#include "grab/cards/CategoryRobOrderView.h"

// The pop-up card of a cleaning bid (displayType 6): service, area (red), age, tools, time and
// address; its struck price shows even when it equals the price. Main thread only.
class ZQBidWashCleanRobOrderView : public CategoryRobOrderView {
    Q_OBJECT
public:
    explicit ZQBidWashCleanRobOrderView(QWidget *parent = nullptr) : CategoryRobOrderView(RobOrderCategory::washClean(), parent) {}
};
