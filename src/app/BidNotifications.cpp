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
        const BidsGone::ListTop top = BidsGone::ListTop::fromInfo(n.userInfo);
        const QStringList gone = BidsGone::provenGone(top, heard_);
        // A row's bid was on offer before now: it was offered before any bid pushed from now on.
        for (const QString &bidId : top.rows) hear(bidId, false);
        withdraw(gone);
    });
}

BidNotifications::~BidNotifications() = default;

void BidNotifications::bidPushed(const QVariantMap &payload) { hear(BackgroundPushNotice::bidIdOf(payload), true); }

void BidNotifications::notify(const QVariantMap &payload, std::function<void()> activated, std::function<void()> failed)
{
    kit::DesktopNotifier::shared()->notify(BackgroundPushNotice::notificationFor(payload), std::move(activated),
                                           std::move(failed));
}

void BidNotifications::withdrawAll()
{
    heard_.clear();
    heardIds_.clear();
    kit::DesktopNotifier::shared()->withdrawAll();
}

void BidNotifications::hear(const QString &bidId, bool byPush)
{
    if (bidId.isEmpty() || heardIds_.contains(bidId)) return;
    heard_.append({bidId, kit::Clock::shared()->monotonicSeconds(), byPush});
    heardIds_.insert(bidId);
    if (heard_.size() > kHeardKept) heardIds_.remove(heard_.takeFirst().bidId);
}

void BidNotifications::withdraw(const QStringList &bidIds)
{
    // The bids stay in mind: they still tell where a list's rows reach.
    const auto notifier = kit::DesktopNotifier::shared();
    for (const QString &bidId : bidIds) notifier->withdraw(bidId);
}
