#include "foundation/account/ZQSavePushTokenDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/tools/OVCommonTools.h"

void ZQSavePushTokenDataSource::savePushToken()
{
    request()->setRequestMethod(1);
    request()->setAutoCancelWhenRelease(false);
    request()->setRequestURL(ZQBiddingURLProxy::initAppConfig());
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto global = manager->globalSetting();
    if (!manager->isLogin() || !global || OVCommonTools::isEmptyString(global->pushToken())) return;
    request()->setRequestArgument({{QStringLiteral("deviceId"), global->pushToken()}});
    start();
}
