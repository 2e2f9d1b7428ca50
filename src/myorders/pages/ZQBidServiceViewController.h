#pragma once

#include "myorders/pages/OrderTabPage.h"

// The my-orders tab of the orders in service (state 2).
class ZQBidServiceViewController : public OrderTabPage {
    Q_OBJECT
public:
    ZQBidServiceViewController();
    ~ZQBidServiceViewController() override;
};
