#pragma once

#include "foundation/messages/BidInSight.h"
#include "kit/core/NotificationCenter.h"
#include "support/ManualLifecycle.h"

#include <QStringList>

namespace testhooks {

// The bids told in sight (BidInSight) while it lives, in order, under a life cycle that the
// test moves by hand (Active at first). Make it before the pages it watches.
//
//   testhooks::BidsInSight inSight;
//   … open a page …
//   EXPECT_EQ(inSight.ids, QStringList{"8801"});
//   inSight.life.moveTo(kit::ApplicationState::Background);
class BidsInSight {
public:
    BidsInSight() = default;
    BidsInSight(const BidsInSight &) = delete;
    BidsInSight &operator=(const BidsInSight &) = delete;

    kit::test::ManualLifecycle life;
    QStringList ids;

private:
    kit::Observation observation_ =
        kit::NotificationCenter::defaultCenter().observe(BidInSight::kNotification, [this](const kit::Notification &n) {
            ids << n.userInfo.value(BidInSight::kBidIdKey).toString();
        });
};

} // namespace testhooks
