/*
 * Builds the common usage-event record from the code, the current user id and the shared clock's
 * time, formatted as a timestamp string.
 */
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Clock.h"

QVariantMap UsageEventRecord::withUser(const QString &code)
{
    return {{ZQLogKey::co, code},
            {ZQLogKey::sa, currentUserId()},
            {ZQLogKey::cq, OVCommonTools::stringTimeStampFromNSDate(kit::Clock::shared()->now())}};
}

QString UsageEventRecord::currentUserId()
{
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    // Returns "-" for a missing history, a missing current user or an empty id.
    if (!user || user->userId().isEmpty()) return QStringLiteral("-");
    return user->userId();
}
