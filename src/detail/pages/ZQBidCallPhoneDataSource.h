#pragma once

#include "foundation/network/OVDataSource.h"

#include <QString>

// The report of a call to an order's customer: GET "/app/order/callPhone?orderId=…&source=…",
// source 0 for a call from a row of my orders, 1 for one from the order detail page. Nobody
// hears the answer: the caller makes it without a delegate, starts it once and lets it go; the
// request runs to its end on its own, and a failure is silent. Each report carries a request id
// of its own (OVBaseRequest::changesServerState), so a repeat of it counts once.
//
//   kit::make<ZQBidCallPhoneDataSource>()->callPhone(orderId, 1);
//
// Main thread only.
class ZQBidCallPhoneDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;

    // Tag 17.
    void initSubObjects() override;
    // The base's request, GET, not cancelled when this object goes.
    void createRequest() override;
    void callPhone(const QString &orderId, qint64 source);
};
