#pragma once

#include "myorders/pages/OrderTabPage.h"

// The my-orders tab of the orders waiting for service (state 1). It also reloads whenever a
// return application or a supplementary evidence changed an order ("cancelOrderStatusChanged"),
// on screen or not.
class ZQBidWaitingOrderViewController : public OrderTabPage {
    Q_OBJECT
public:
    ZQBidWaitingOrderViewController();
    ~ZQBidWaitingOrderViewController() override;
};
