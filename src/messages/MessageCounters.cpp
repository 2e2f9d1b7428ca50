#include "messages/MessageCounters.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"

qint64 MessageCounters::unreadCount(qint64 kind)
{
    const auto settings = ZQBiddingSettingManager::sharedManager()->userSetting();
    if (!settings) return 0;
    switch (kind) {
    case ZQPushTypeDetain: return settings->userNewMessageDetainCount();
    case ZQPushTypeCountDown: return settings->userNewMessageCountDownCount();
    case ZQPushTypeSystem: return settings->userNewMessageSystemCount();
    default: return 0;
    }
}

void MessageCounters::markRead(qint64 kind)
{
    const QString notification = countNotification(kind);
    if (notification.isNull()) return;
    if (const auto settings = ZQBiddingSettingManager::sharedManager()->userSetting()) {
        switch (kind) {
        case ZQPushTypeDetain: settings->setUserNewMessageDetainCount(0); break;
        case ZQPushTypeCountDown: settings->setUserNewMessageCountDownCount(0); break;
        default: settings->setUserNewMessageSystemCount(0); break;
        }
    }
    OVCommonTools::postNotificationName(notification);
}

QString MessageCounters::countNotification(qint64 kind)
{
    switch (kind) {
    case ZQPushTypeDetain: return QStringLiteral("userNewDetainMessageCountChanged");
    case ZQPushTypeCountDown: return QStringLiteral("userNewCountDownMessageCountChanged");
    case ZQPushTypeSystem: return QStringLiteral("userNewSystemMessageCountChanged");
    default: return QString();
    }
}

bool MessageCounters::isRestMode()
{
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto settings = manager->userSetting();
    return manager->isLogin() && settings && settings->userServiceType() != ZQUserServiceTypeService;
}
