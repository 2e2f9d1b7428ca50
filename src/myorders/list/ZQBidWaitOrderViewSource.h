/*
 * Gives the waiting tab's list source its order state 1 and maps displayType 1 to 7 to the
 * waiting-order cell stems; the shared base does the loading and paging.
 */
#pragma once

#include "myorders/list/ZQBidMyOrderViewSource.h"

// The orders waiting for service (state 1).
class ZQBidWaitOrderViewSource : public ZQBidMyOrderViewSource {
public:
    using ZQBidMyOrderViewSource::ZQBidMyOrderViewSource;
    qint64 orderState() const override { return 1; }
    Components registerComponents() override
    {
        return {{"1", "ZQWaitOrder"},           {"2", "ZQWaitIndividualOrder"}, {"3", "ZQWaitIACOrder"},
                {"4", "ZQWaitJoinInvestOrder"}, {"5", "ZQWaitBabySitterOrder"}, {"6", "ZQWaitWashCleanOrder"},
                {"7", "ZQWaitCommonOrder"}};
    }
};
