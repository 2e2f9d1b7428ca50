#pragma once

#include "foundation/network/OVDataSource.h"

#include <QVariant>

// The receipt of a remote notification (tag 18): GET "/app/receiveGetPush?bidId=…&bidType=…"
// with both values percent-encoded. Nobody hears the answer; the call runs to its end even
// when its maker lets go of it.
//
//   kit::make<ZQBidGetPushCountDataSource>()->pushStatForMessage("77", 103);
//
// Main thread only.
class ZQBidGetPushCountDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkPushCountTag); }

    void pushStatForMessage(const QVariant &messageId, const QVariant &messageType);
};
