/*
 * Sends the call report: the tag and the GET method are fixed at setup, and callPhone() builds the
 * address from the order id and the numeric source, then starts it.
 */
#include "detail/pages/ZQBidCallPhoneDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

void ZQBidCallPhoneDataSource::initSubObjects()
{
    OVDataSource::initSubObjects();
    setNetworkTag(EZQNetworkCallPhoneTag);
}

void ZQBidCallPhoneDataSource::createRequest()
{
    OVDataSource::createRequest();
    request()->setRequestMethod(0);
    request()->setAutoCancelWhenRelease(false);
    request()->setChangesServerState(true);
}

void ZQBidCallPhoneDataSource::callPhone(const QString &orderId, qint64 source)
{
    request()->setRequestURL(ZQBiddingURLProxy::callPhoneWithOrderId(orderId, QString::number(source)));
    start();
}
