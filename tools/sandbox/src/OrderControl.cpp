#include "Sandbox.h"

#include <QJsonArray>

// The control calls of orders (see SandboxControl.cpp for the others):
//
//   GET  /orders?userId=           the merchant's orders, newest first: {"orderId", "bidId",
//                                  "displayType", "orderState", "refundState", "updateTime"}
//   POST /orders/move {"orderId", "orderState": 1, 2, 31 or 32}   moves the order to that
//                                  state (as the server does when service starts or ends); it
//                                  counts as changed now for the incremental lists -> the order
namespace sandbox {

namespace {

QJsonObject describeOrder(const Order &o, const Bid *bid)
{
    return {{"orderId", o.orderId},
            {"bidId", o.bidId},
            {"displayType", bid ? bid->displayType : 0},
            {"orderState", o.orderState},
            {"refundState", o.refundState},
            {"updateTime", o.updateTime.toString(Qt::ISODate)}};
}

bool isOrderStateValue(const QJsonValue &v)
{
    if (!v.isDouble()) return false;
    const qint64 s = v.toInteger();
    return s == Order::kWaiting || s == Order::kInService || s == Order::kFinishedServed ||
           s == Order::kFinishedNotServed;
}

} // namespace

std::optional<HttpOutcome> Sandbox::controlOrders(const HttpRequest &r, const QJsonObject &body)
{
    if (r.method == "GET" && r.path == QLatin1String("/orders")) {
        QJsonArray list;
        for (const Order *o : state_.ordersOf(r.query.value(QStringLiteral("userId"))))
            list.append(describeOrder(*o, state_.bid(o->bidId)));
        return HttpOutcome(HttpResponse::json({{"orders", list}}));
    }
    if (r.method == "POST" && r.path == QLatin1String("/orders/move")) {
        Order *o = state_.order(body.value("orderId").toString());
        if (!o) return HttpOutcome(HttpResponse::json({{"error", "no such order"}}, 404));
        if (!isOrderStateValue(body.value("orderState")))
            return HttpOutcome(HttpResponse::json({{"error", "\"orderState\" must be 1, 2, 31 or 32"}}, 400));
        o->orderState = int(body.value("orderState").toInteger());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        o->updateTime = now.addMSecs(-now.time().msec());
        return HttpOutcome(HttpResponse::json(describeOrder(*o, state_.bid(o->bidId))));
    }
    return std::nullopt;
}

} // namespace sandbox
