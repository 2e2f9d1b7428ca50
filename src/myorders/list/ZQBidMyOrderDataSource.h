#pragma once

#include "foundation/network/OVListDataSource.h"

#include <QDateTime>

// The order-list call of one my-orders tab, in the mode the app-wide switch supportAutoIncr
// (the server's initial configuration) has at each call:
//   plain mode        GET "/app/order/orderlist?orderState=<state>&pageNum=<page>"
//   incremental mode  GET "/app/order/orderList?timestamp=<the user's last order-list sync>"
//                     (every state at once; the page is not sent)
// The two paths differ in the case of one letter, as the server has them. A refresh runs under
// tag 2 and a load more under tag 3 (OVListDataSource); the answer's "result" is in data().
//
//   auto call = kit::make<ZQBidMyOrderDataSource>(source);   // source: the tab's list source
//   call->setState(2);
//   call->refresh();
//
// Main thread.
class ZQBidMyOrderDataSource : public OVListDataSource {
public:
    using OVListDataSource::OVListDataSource;

    // The base's request, then number() 1.
    void createRequest() override;
    void getPageWithNumber(qint64 number) override;

    // The order state of the tab: 1 waiting, 2 in service, 3 finished.
    qint64 state() const { return state_; }
    void setState(qint64 state) { state_ = state; }

    // When the last request reached the server, by the server's clock at the latest
    // (OVBaseRequest::serverTimeAtSend()), if it was an incremental one: the time the next one
    // asks from, once its rows are stored. Invalid otherwise.
    QDateTime incrementalSentAt() const
    {
        return sentIncremental_ ? request()->serverTimeAtSend() : QDateTime();
    }

    // The incremental-pull switch, as it is now.
    static bool incrementalMode();

private:
    qint64 state_ = 0;
    bool sentIncremental_ = false;
};
