/*
 * Gives the consumption-record list its server addresses: a page address from a page number, a
 * sync address from a timestamp, and that timestamp read from the current user in the setting
 * manager's history.
 */
#include "usercenter/wallet/ZQBidConsumeRecordDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/ZQBiddingURLProxy.h"

QString ZQBidConsumeRecordDataSource::pageUrl(qint64 page) const { return ZQBiddingURLProxy::consumeRecordWithPageNum(page); }

QString ZQBidConsumeRecordDataSource::syncUrl(const QDateTime &since) const
{
    return ZQBiddingURLProxy::costRecordsWithTimestamp(since);
}

QDateTime ZQBidConsumeRecordDataSource::syncMark() const
{
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    // With no history or no current user the mark is an empty QDateTime.
    return user ? user->userCostRecordListFreshTimestamp() : QDateTime();
}
