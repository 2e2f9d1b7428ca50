#include "BusinessApi.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>

// The merchant's order lists: by state and page ("orderlist"), or every order that changed
// since a time ("orderList", the incremental mode). Rows carry what the my-orders rows show:
// the order's own keys and its category's keys, made from the bid it came from.
namespace sandbox {

namespace {

constexpr int kOrderPageSize = 10;
const QString kOrderTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString orderTimeText(const QDateTime &t) { return t.toUTC().toString(kOrderTimeFormat); }

// What the rows say about a return, by the order's return state.
QString orderRefundText(int refundState)
{
    switch (refundState) {
    case 2: return QStringLiteral("退单审核中，可补充凭证");
    case 3: return QStringLiteral("退单审核中");
    default: return QStringLiteral("未退单");
    }
}

// The category keys of a my-orders row, from the bid's fields.
QJsonObject orderCategoryKeys(const Bid &bid, const Order &order)
{
    const QJsonObject &f = bid.fields;
    const QString registered = order.orderTime.addDays(15).toUTC().toString(QStringLiteral("yyyy-MM-dd"));
    switch (bid.displayType) {
    case 1:
        return {{"budget", f.value("budget")},
                {"location", f.value("location")},
                {"space", f.value("space")},
                {"type", f.value("type")}};
    case 2: return {{"business", f.value("business")}, {"location", f.value("location")}, {"endTime", registered}};
    case 3:
        return {{"business", f.value("business")},
                {"location", f.value("registerLocation")},
                {"endTime", registered},
                {"agencyTime", f.value("proxyTally")},
                {"agencyLocation", f.value("isProxyLocation").toString() == QLatin1String("1")
                                       ? QStringLiteral("需要代理地址")
                                       : QStringLiteral("不需要代理地址")}};
    case 4:
        return {{"consultCategory", f.value("consultCategory")},
                {"budget", f.value("budget")},
                {"investKeywords", f.value("investKeywords")}};
    case 5:
        return {{"employTime", f.value("employTime")},
                {"age", f.value("age")},
                {"startTime", f.value("startTime")},
                {"location", f.value("location")}};
    case 6:
        return {{"cleanSpace", f.value("cleanSpace")},
                {"needTools", f.value("needTools")},
                {"serveTime", f.value("serveTime")},
                {"location", f.value("location")}};
    default: return {{"attriArray", f.value("attriArray")}, {"perLineNum", f.value("perLineNum")}};
    }
}

QJsonObject orderListRow(const Order &order, const Bid &bid)
{
    QJsonObject row = orderCategoryKeys(bid, order);
    row.insert("orderId", order.orderId);
    row.insert("displayType", QString::number(bid.displayType));
    row.insert("orderState", order.orderState);
    row.insert("orderTime", orderTimeText(order.orderTime));
    row.insert("time", orderTimeText(order.orderTime));
    row.insert("title", bid.title);
    row.insert("customerName", order.customerName);
    row.insert("phone", order.customerPhone);
    row.insert("refundText", orderRefundText(order.refundState));
    return row;
}

QJsonArray orderRowsOf(State &state, const QList<Order *> &orders)
{
    QJsonArray rows;
    for (const Order *o : orders)
        if (const Bid *b = state.bid(o->bidId)) rows.append(orderListRow(*o, *b));
    return rows;
}

// A positive whole number, as a query value.
int positiveQueryNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The time-stamp form of the incremental lists, exactly: "yyyy-MM-dd HH:mm:ss +0000" (UTC).
std::optional<QDateTime> orderListTimestamp(const QString &text)
{
    if (!text.endsWith(QLatin1String(" +0000"))) return std::nullopt;
    QDateTime t = QDateTime::fromString(text.chopped(6), kOrderTimeFormat);
    if (!t.isValid()) return std::nullopt;
    t.setTimeZone(QTimeZone::utc());
    return t;
}

} // namespace

void addOrderListCalls(BusinessApi &api)
{
    // One page of the orders of a state (1 waiting, 2 in service, 3 finished: 31 and 32),
    // newest first, with the number of pages in "other"."pageCount".
    api.addRoute(QStringLiteral("/app/order/orderlist"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        const int tab = positiveQueryNumber(c.request.param(QStringLiteral("orderState")));
        const int page = positiveQueryNumber(c.request.param(QStringLiteral("pageNum")));
        if (tab < 1 || tab > 3 || page < 1) return ApiAnswer::failed(QStringLiteral("orderState或pageNum参数错误"));
        QList<Order *> orders = c.state.ordersOf(c.merchant->userId);
        orders.removeIf([tab](const Order *o) { return o->tab() != tab; });
        const qsizetype first = qsizetype(page - 1) * kOrderPageSize;
        const QList<Order *> slice = first < orders.size() ? orders.mid(first, kOrderPageSize) : QList<Order *>();
        ApiAnswer answer = ApiAnswer::ok(orderRowsOf(c.state, slice));
        answer.other = {{"pageCount", int((orders.size() + kOrderPageSize - 1) / kOrderPageSize)}};
        return answer;
    });

    // Every order of the merchant, of any state, that changed at or after the time stamp.
    api.addRoute(QStringLiteral("/app/order/orderList"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        const auto since = orderListTimestamp(c.request.param(QStringLiteral("timestamp")));
        if (!since) return ApiAnswer::failed(QStringLiteral("timestamp参数错误"));
        QList<Order *> orders = c.state.ordersOf(c.merchant->userId);
        orders.removeIf([&since](const Order *o) { return o->updateTime < *since; });
        return ApiAnswer::ok(orderRowsOf(c.state, orders));
    });
}

} // namespace sandbox
