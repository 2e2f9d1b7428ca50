#pragma once

#include "myorders/pages/OrderTabPage.h"

// The my-orders tab of the orders finished (state 3; its rows may be 31 or 32, the detail gets 3).
class ZQBidFinishViewController : public OrderTabPage {
    Q_OBJECT
public:
    ZQBidFinishViewController();
    ~ZQBidFinishViewController() override;
};
