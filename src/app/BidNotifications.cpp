/*
 * Keeps the desktop notifications of new bids in step with what the app learns of those bids.
 * notify() shows a notification tagged with the bid's id and records the id, with the monotonic
 * time of its first push, in told_. The three observers set up in the constructor take
 * notifications back by id: when a bid comes into sight, when it is reported gone, or when a list
 * top and told_ together prove it gone. withdrawAll() clears the notifier and told_ alike.
 */
#include "app/BidNotifications.h"

#include "app/BackgroundPushNotice.h"

#include "foundation/messages/BidInSight.h"
#include "kit/core/Clock.h"
#include "kit/core/NotificationCenter.h"
#include "kit/system/DesktopNotifier.h"

#include <algorithm>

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
        // The ids withdrawn are those that provenGone() derives from the list top and the ids
        // recorded in told_ with their first-push times.
        withdraw(BidsGone::provenGone(BidsGone::ListTop::fromInfo(n.userInfo), told_));
    });
}

BidNotifications::~BidNotifications() = default;

void BidNotifications::notify(const QVariantMap &payload, std::function<void()> activated, std::function<void()> failed)
{
    const QString bidId = BackgroundPushNotice::bidIdOf(payload);
    // A bid pushed again keeps its first entry, so its recorded time stays that of its first push.
    const bool known = std::any_of(told_.cbegin(), told_.cend(), [&](const BidsGone::Told &t) { return t.bidId == bidId; });
    if (!bidId.isEmpty() && !known) {
        told_.append({bidId, kit::Clock::shared()->monotonicSeconds()});
        // This bounds told_ to kToldKept entries: the 257th distinct id drops the oldest one,
        // whose notification stays up.
        if (told_.size() > kToldKept) told_.removeFirst();
    }
    // The notification is shown even when nothing was recorded, for example for a payload without
    // a bid id.
    kit::DesktopNotifier::shared()->notify(BackgroundPushNotice::notificationFor(payload), std::move(activated),
                                           std::move(failed));
}

void BidNotifications::withdrawAll()
{
    told_.clear();
    kit::DesktopNotifier::shared()->withdrawAll();
}

void BidNotifications::withdraw(const QStringList &bidIds)
{
    const auto notifier = kit::DesktopNotifier::shared();
    for (const QString &bidId : bidIds) {
        // A BidInSight without the id key yields {""} through toString(), and that entry is
        // skipped here.
        if (bidId.isEmpty()) continue;
        notifier->withdraw(bidId);
        // Dropping the entry keeps a later list top from withdrawing the same bid again.
        told_.removeIf([&](const BidsGone::Told &t) { return t.bidId == bidId; });
    }
}
