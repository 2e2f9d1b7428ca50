/*
 * Requests a return's information with the order id in the URL, under the cancel-order tag. An
 * empty id sends nothing and returns false.
 */
#include "returns/requests/ZQBidCancelOrderDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"

void ZQBidCancelOrderDataSource::initSubObjects()
{
    OVDataSource::initSubObjects();
    setNetworkTag(EZQNetworkCancelOrderTag);
}

bool ZQBidCancelOrderDataSource::applyCancelWithOrderId(const QString &orderId)
{
    if (OVCommonTools::isEmptyString(orderId)) return false;
    request()->setRequestURL(ZQBiddingURLProxy::cancelOrderWithOrderId(orderId));
    request()->setRequestMethod(0);
    start();
    return true;
}
