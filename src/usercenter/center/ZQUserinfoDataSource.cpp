/*
 * Starts the user-info request: tags it, turns off auto-cancel on release, sets its URL and starts
 * it.
 */
#include "usercenter/center/ZQUserinfoDataSource.h"

#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/ZQBiddingURLProxy.h"

void ZQUserinfoDataSource::currentUserinfo()
{
    setNetworkTag(kTag);
    request()->setAutoCancelWhenRelease(false);
    request()->setRequestURL(ZQBiddingURLProxy::userinfo());
    start();
}
