/*
 * Configures the binding request (tag, no cancel on release, server-state change, validate
 * address), then starts it; every setting comes before start().
 */
#include "foundation/network/ZQBiddingPhoneBinddingDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

void ZQBiddingPhoneBinddingDataSource::postWithPhone(const QString &mobile, const QString &validateCode)
{
    setNetworkTag(EZQNetworkValidateTag);
    request()->setAutoCancelWhenRelease(false);
    request()->setChangesServerState(true);
    request()->setRequestURL(ZQBiddingURLProxy::postURLWithPhone(mobile, validateCode));
    start();
}
