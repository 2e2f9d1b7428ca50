#pragma once

#include "myorders/list/ZQBidMyOrderViewSource.h"

// The finished orders (state 3: served 31 and not served 32); generic rows keep the waiting
// tab's stem.
class ZQBidFinishOrderViewSource : public ZQBidMyOrderViewSource {
public:
    using ZQBidMyOrderViewSource::ZQBidMyOrderViewSource;
    qint64 orderState() const override { return 3; }
    Components registerComponents() override
    {
        return {{"1", "ZQFinishOrder"},           {"2", "ZQFinishIndividualOrder"}, {"3", "ZQFinishIACOrder"},
                {"4", "ZQFinishJoinInvestOrder"}, {"5", "ZQFinishBabySitterOrder"}, {"6", "ZQFinishWashCleanOrder"},
                {"7", "ZQWaitCommonOrder"}};
    }
};
