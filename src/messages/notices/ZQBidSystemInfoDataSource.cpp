/*
 * Supplies the notice list's request URLs and sync mark to SyncedListDataSource. A numbered page
 * uses the page URL, an incremental sync uses the timestamp URL, and the mark is the signed-in
 * user's notice-list refresh timestamp.
 */
#include "messages/notices/ZQBidSystemInfoDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/ZQBiddingURLProxy.h"

QString ZQBidSystemInfoDataSource::pageUrl(qint64 page) const { return ZQBiddingURLProxy::systemInfoWithPageNum(page); }

QString ZQBidSystemInfoDataSource::syncUrl(const QDateTime &since) const
{
    return ZQBiddingURLProxy::sysInfoWithTimestamp(since);
}

QDateTime ZQBidSystemInfoDataSource::syncMark() const
{
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    // With no user history or no current user, the mark is an invalid QDateTime.
    return user ? user->userSysInfoListFreshTimestamp() : QDateTime();
}
