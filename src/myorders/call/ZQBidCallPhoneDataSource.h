#pragma once

#include "foundation/network/OVDataSource.h"

// The customer-call report: tells the business server that the merchant called the customer
// of an order, from a my-orders row (source 0) or from the order detail (source 1). Nobody
// waits for it: its request runs to its end after the caller lets it go, and the answer and
// any failure are not looked at.
//
//   kit::make<ZQBidCallPhoneDataSource>()->callPhone(orderId, 0);
//
// GET "/app/order/callPhone?orderId=…&source=…" (both values percent-encoded), tag 17.
// Main thread.
class ZQBidCallPhoneDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;

    void initSubObjects() override;
    void createRequest() override;

    void callPhone(const QString &orderId, qint64 source);
};
