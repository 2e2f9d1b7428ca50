#pragma once

#include "myorders/list/ZQBidMyOrderViewSource.h"

// The orders in service (state 2); generic rows keep the waiting tab's stem.
class ZQBidServiceOrderViewSource : public ZQBidMyOrderViewSource {
public:
    using ZQBidMyOrderViewSource::ZQBidMyOrderViewSource;
    qint64 orderState() const override { return 2; }
    Components registerComponents() override
    {
        return {{"1", "ZQServiceOrder"},           {"2", "ZQServiceIndividualOrder"}, {"3", "ZQServiceIACOrder"},
                {"4", "ZQServiceJoinInvestOrder"}, {"5", "ZQServiceBabySitterOrder"}, {"6", "ZQServiceWashCleanOrder"},
                {"7", "ZQWaitCommonOrder"}};
    }
};
