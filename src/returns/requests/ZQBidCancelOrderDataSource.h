#pragma once

#include "foundation/network/OVDataSource.h"

#include <QString>

// The return information of an order: GET "/app/cancelOrder?&orderId=…" (tag 13). Its
// result.data holds the reasons that may be chosen ("cancelReasons": [{"reasonId",
// "reasonName"}]), the state of a return already made ("cancelResult", "cancelReason",
// "detailDesc" percent-escaped, "evidence", and the return's own id as "orderId") and when the
// return window opens and closes ("openTime", "closeTime").
//
//   cancelOrderDataSource_ = kit::make<ZQBidCancelOrderDataSource>(asDelegate());
//   cancelOrderDataSource_->applyCancelWithOrderId(orderId);   // → dataSourceDidFinish
//
// Main thread only.
class ZQBidCancelOrderDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;

    void initSubObjects() override;
    // Sends the request; nothing is sent (false) without an order id.
    bool applyCancelWithOrderId(const QString &orderId);
};
