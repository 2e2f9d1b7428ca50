#include "ui/table/SyncedListDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/core/Clock.h"

bool SyncedListDataSource::incrementalMode()
{
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto global = manager ? manager->globalSetting() : nullptr;
    return global && global->supportAutoIncr();
}

void SyncedListDataSource::getPageWithNumber(qint64 number)
{
    // A call still under way answers for this one (OVListDataSource), in the mode and with the
    // time it was sent with.
    if (request()->isExecuting()) return;
    sentIncremental_ = incrementalMode();
    if (sentIncremental_) {
        request()->setRequestURL(syncUrl(syncMark()));
        syncSentAt_ = kit::Clock::shared()->now();
    } else {
        request()->setRequestURL(pageUrl(number));
        syncSentAt_ = QDateTime();
    }
    start();
}
