#pragma once

#include <QDateTime>
#include <QString>

namespace sandbox {

// A merchant's order: a grabbed bid being served. The category, title, fee and fields are the
// bid's (State::bid(order.bidId)); what the order adds is its owner, its customer, where it is
// in its life and in a return.
//
//   Order &o = state.addOrder(state.bid("880001"), "10001");
//   o.orderState = Order::kInService;
struct Order {
    // "orderState": waiting for service, in service, finished and served, finished and not served.
    static constexpr int kWaiting = 1;
    static constexpr int kInService = 2;
    static constexpr int kFinishedServed = 31;
    static constexpr int kFinishedNotServed = 32;

    QString orderId;
    QString userId; // the merchant who owns it; every call about it checks this
    QString bidId;  // the bid it was made from
    int orderState = kWaiting;
    int refundState = -1; // the return state, -1 … 3, as the order detail sends it
    QString customerName;
    QString customerPhone;
    QDateTime orderTime;  // when the bid was grabbed (UTC, whole seconds)
    QDateTime updateTime; // the last change of anything above (UTC); incremental lists send what changed since

    // The tab an order is listed under: 1, 2, or 3 for both finished states.
    int tab() const { return orderState == kFinishedServed || orderState == kFinishedNotServed ? 3 : orderState; }
};

} // namespace sandbox
