#include "myorders/list/ZQBidMyOrderDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"

bool ZQBidMyOrderDataSource::incrementalMode()
{
    const auto global = ZQBiddingSettingManager::sharedManager()->globalSetting();
    return global && global->supportAutoIncr();
}

void ZQBidMyOrderDataSource::createRequest()
{
    OVListDataSource::createRequest();
    request()->setRequestMethod(0);
    setNumber(1);
}

void ZQBidMyOrderDataSource::getPageWithNumber(qint64 number)
{
    // A call already under way answers instead of this one, in the mode it was sent in.
    if (!request()->isExecuting()) sentIncremental_ = incrementalMode();
    if (incrementalMode()) {
        const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
        const auto user = history ? history->currentUser() : nullptr;
        // Without a user (or before the first sync) the earliest date: everything.
        const QDateTime since = user ? user->userOrderListFreshTimestamp() : QDateTime();
        request()->setRequestURL(ZQBiddingURLProxy::orderlistNUrlWithTimestamp(since));
    } else {
        request()->setRequestURL(ZQBiddingURLProxy::orderListUrlWithOrderState(state_, number));
    }
    start();
}
