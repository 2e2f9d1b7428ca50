/*
 * Uploads the stored push token for the signed-in session, reading it from the global setting
 * handed in at construction.
 */
#include "foundation/account/ZQSavePushTokenDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/tools/OVCommonTools.h"

ZQSavePushTokenDataSource::ZQSavePushTokenDataSource(std::shared_ptr<ZQBiddingGlobalSetting> globalSetting)
    : globalSetting_(std::move(globalSetting))
{
}

void ZQSavePushTokenDataSource::savePushToken()
{
    request()->setRequestMethod(1);
    request()->setAutoCancelWhenRelease(false);
    request()->setRequestURL(ZQBiddingURLProxy::initAppConfig());
    // The request is set up before this check, so a call that stops here leaves it prepared but
    // not started; nothing is sent without a session, a setting or a non-empty token.
    if (!SessionBoard::current().isSignedIn() || !globalSetting_ || OVCommonTools::isEmptyString(globalSetting_->pushToken())) return;
    request()->setRequestArgument({{QStringLiteral("deviceId"), globalSetting_->pushToken()}});
    start();
}
