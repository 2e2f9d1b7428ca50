#include "ui/table/SyncedListDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"

bool SyncedListDataSource::incrementalMode()
{
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto global = manager ? manager->globalSetting() : nullptr;
    return global && global->supportAutoIncr();
}

void SyncedListDataSource::getPageWithNumber(qint64 number)
{
    // A call still under way answers for this one (OVListDataSource), in the mode it was sent in.
    if (request()->isExecuting()) return;
    sentIncremental_ = incrementalMode();
    request()->setRequestURL(sentIncremental_ ? syncUrl(syncMark()) : pageUrl(number));
    start();
}
