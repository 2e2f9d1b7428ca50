/*
 * Configures the request (tag, no cancel on release, server-state change, updatePhoneNumber
 * address) and only then starts it, so start() comes last.
 */
#include "foundation/network/ZQBidUpdatePhoneDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

void ZQBidUpdatePhoneDataSource::postWithNewPhone(const QString &newPhone, const QString &currentPhone, const QString &validateCode)
{
    setNetworkTag(EZQNetworkUpdatePhoneTag);
    request()->setAutoCancelWhenRelease(false);
    request()->setChangesServerState(true);
    request()->setRequestURL(ZQBiddingURLProxy::updatePhoneWithNewPhone(newPhone, currentPhone, validateCode));
    start();
}
