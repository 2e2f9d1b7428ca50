/*
 * Builds the bid-list address in the mode the incremental switch names at send time, and then
 * starts the request. It records that mode, so incrementalRequestTime() answers only for an
 * incremental request.
 */
#include "bidlist/list/ZQBidServiceListDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"

bool ZQBidServiceListDataSource::isIncremental()
{
    const auto global = ZQBiddingSettingManager::sharedManager()->globalSetting();
    return global && global->supportAutoIncr();
}

void ZQBidServiceListDataSource::getPageWithNumber(qint64 number)
{
    Q_UNUSED(number);
    // This is recorded before the request starts, so a later switch change cannot mismatch the
    // time stamp with the mode sent.
    sentIncremental_ = isIncremental();
    if (sentIncremental_) {
        const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
        const auto user = history ? history->currentUser() : nullptr;
        // No user: the earliest date, as for a new one.
        const QDateTime since = user ? user->userBidListFreshTimestamp() : QDateTime();
        request()->setRequestURL(ZQBiddingURLProxy::bidlistNUrlWithTimestamp(since));
    } else {
        // Keyset mode uses the three keys as last set: "-1" each until a caller names a row.
        request()->setRequestURL(ZQBiddingURLProxy::getNewBidWithBidId(bidId_, pushId_, bidState_));
    }
    request()->setRequestMethod(0);
    start();
}
