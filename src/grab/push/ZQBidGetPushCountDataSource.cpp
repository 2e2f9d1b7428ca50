/*
 * Fills in one receipt request from a message id and type, lets it run on after its maker lets go
 * of it, and starts it.
 */
#include "grab/push/ZQBidGetPushCountDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

void ZQBidGetPushCountDataSource::pushStatForMessage(const QVariant &messageId, const QVariant &messageType)
{
    request()->setRequestMethod(0);
    request()->setAutoCancelWhenRelease(false);
    request()->setRequestURL(ZQBiddingURLProxy::receiveGetPush(messageId, messageType));
    start();
}
