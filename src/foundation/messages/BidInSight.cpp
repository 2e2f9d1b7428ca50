#include "foundation/messages/BidInSight.h"

#include "kit/core/NotificationCenter.h"
#include "kit/system/ApplicationLifecycle.h"

const QString BidInSight::kNotification = QStringLiteral("bidInSight");
const QString BidInSight::kBidIdKey = QStringLiteral("bidId");

void BidInSight::report(const QString &bidId)
{
    if (bidId.isEmpty() || kit::ApplicationLifecycle::shared()->state() == kit::ApplicationState::Background) return;
    kit::NotificationCenter::defaultCenter().post(kNotification, nullptr, {}, {{kBidIdKey, bidId}});
}
