#include "app/BidNotifications.h"

#include "app/BackgroundPushNotice.h"

#include "foundation/messages/BidInSight.h"
#include "kit/core/Clock.h"
#include "kit/core/NotificationCenter.h"
#include "kit/system/DesktopNotifier.h"

BidNotifications::BidNotifications()
{
    auto &center = kit::NotificationCenter::defaultCenter();
    center.observe(this, BidInSight::kNotification, [this](const kit::Notification &n) {
        withdraw({n.userInfo.value(BidInSight::kBidIdKey).toString()});
    });
    center.observe(this, BidsGone::kNotification, [this](const kit::Notification &n) {
        withdraw(n.userInfo.value(BidsGone::kBidIdsKey).toStringList());
    });
    center.observe(this, BidsGone::kListTopNotification, [this](const kit::Notification &n) {
        withdraw(BidsGone::provenGone(BidsGone::ListTop::fromInfo(n.userInfo), told_));
    });
}

BidNotifications::~BidNotifications() = default;

void BidNotifications::notify(const QVariantMap &payload, std::function<void()> activated, std::function<void()> failed)
{
    const kit::DesktopNotification note = BackgroundPushNotice::notificationFor(payload);
    told_.append({note.tag, kit::Clock::shared()->monotonicSeconds()});
    if (told_.size() > kToldKept) told_.removeFirst();
    kit::DesktopNotifier::shared()->notify(note, std::move(activated), std::move(failed));
}

void BidNotifications::withdrawAll()
{
    told_.clear();
    kit::DesktopNotifier::shared()->withdrawAll();
}

void BidNotifications::withdraw(const QStringList &bidIds)
{
    // The bids stay in mind, by their pushes: they still tell where a list's rows reach.
    const auto notifier = kit::DesktopNotifier::shared();
    for (const QString &bidId : bidIds) notifier->withdraw(bidId);
}
