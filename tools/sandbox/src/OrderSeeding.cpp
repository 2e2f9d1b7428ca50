#include "State.h"

namespace sandbox {

void State::seedOrderPages(const QString &userId, const QDateTime &now)
{
    // Enough orders for three pages of ten in every tab of the order lists (28 waiting, 23 in
    // service, 25 finished with the orders seedOrders made), older than those, of every kind in
    // turn, from a generator of their own. Waiting orders go through the return states in turn.
    BidMaker maker(0x0dde5eedULL ^ quint64(userId.toULongLong()));
    const QDateTime base = now.addMSecs(-now.time().msec()).addSecs(-3600 * 30);
    const struct {
        int state;
        int count;
    } batches[] = {
        {Order::kWaiting, 21}, {Order::kInService, 16}, {Order::kFinishedServed, 6}, {Order::kFinishedNotServed, 5}};
    int n = 0;
    for (const auto &batch : batches) {
        for (int i = 0; i < batch.count; ++i, ++n) {
            const QString id = QString::number(nextBidId_++);
            Bid &bid = *bids_.insert(id, maker.make(1 + n % BidMaker::kKinds, id));
            Order &o = addOrder(bid, userId, base.addSecs(-3600 * n));
            o.orderState = batch.state;
            if (batch.state == Order::kWaiting) o.refundState = (n % 5) - 1;
        }
    }
}

} // namespace sandbox
