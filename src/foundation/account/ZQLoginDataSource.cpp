/*
 * Builds the business server's sign-in from shared state and sends it: the current record's user
 * id from the setting manager's history and the stored push token as "deviceId", with request
 * method 1 and the login URL.
 */
#include "foundation/account/ZQLoginDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"

void ZQLoginDataSource::startLogin()
{
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto history = manager->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    const auto global = manager->globalSetting();
    QVariantMap form;
    // isNull rather than isEmpty: an empty but non-null id is still sent, and only a missing one
    // is left out of the form.
    if (user && !user->userId().isNull()) form.insert(QStringLiteral("userId"), user->userId());
    if (global && !global->pushToken().isNull()) form.insert(QStringLiteral("deviceId"), global->pushToken());
    setNetworkTag(EZQNetworkLoginTag);
    request()->setRequestMethod(1);
    request()->setRequestArgument(form);
    request()->setRequestURL(ZQBiddingURLProxy::loginUrl());
    start();
}
