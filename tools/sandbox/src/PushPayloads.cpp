/*
 * Builds push notification JSON, one builder per kind. Each builder hands an alert, a type number
 * and its own "detail" object to payload(), which wraps them in the "aps" and "extMap" envelope.
 */
#include "PushPayloads.h"

namespace sandbox::PushPayloads {

namespace {
QJsonObject payload(const QString &alert, int type, const QDateTime &at, const QJsonObject &detail)
{
    // Badge is always 1 and sound "default"; pushTime is the UTC time to whole seconds.
    return {{"aps", QJsonObject{{"alert", alert}, {"sound", "default"}, {"badge", 1}}},
            {"extMap", QJsonObject{{"type", type},
                                   {"pushTime", at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                   {"detail", detail}}}};
}
} // namespace

QJsonObject newBid(const Bid &bid, const QDateTime &at)
{
    return payload(QStringLiteral("新订单！%1").arg(bid.title), 100, at, {{"voice", bid.voice}, {"info", bid.info()}});
}

QJsonObject grabResult(const Bid &bid, bool success, const QDateTime &at)
{
    QJsonObject info = bid.info();
    // The bid's info is copied and "orderId" is added, so grab results carry the order that was
    // made.
    info.insert("orderId", bid.orderId);
    return payload(success ? QStringLiteral("抢单成功！%1").arg(bid.title) : QStringLiteral("抢单失败！%1").arg(bid.title), 101, at,
                   {{"status", success ? 1 : 0}, {"info", info}});
}

QJsonObject contactReminder(const Bid &bid, const QDateTime &at)
{
    return payload(QStringLiteral("您有一笔抢单尚未联系客户"), 102, at,
                   {{"info", QJsonObject{{"orderId", bid.orderId}, {"bidId", bid.bidId}}}});
}

QJsonObject systemNotice(const QString &id, int noticeType, const QString &value, const QDateTime &at)
{
    QJsonObject o = payload(QStringLiteral("系统通知"), 103, at, {{"info", QJsonObject{{"type", noticeType}, {"value", value}}}});
    // The notice id goes at the top level, beside "aps" and "extMap", not inside the detail.
    o.insert("id", id);
    return o;
}

QJsonObject networkLost(const QDateTime &at)
{
    // An empty detail object.
    return payload(QStringLiteral("网络异常"), 104, at, {});
}

} // namespace sandbox::PushPayloads
