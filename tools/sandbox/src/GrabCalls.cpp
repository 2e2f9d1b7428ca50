#include "BusinessApi.h"
#include "PushPayloads.h"

#include <QDateTime>

namespace sandbox {

namespace {
// "result"."data"."status" of a grab, as the app reads it.
enum GrabStatus { kGrabError = 0, kSoldOut = 1, kNoBalance = 2, kGrabbed = 3, kRepeated = 4, kGrabFailed = 5 };

ApiAnswer grabAnswer(GrabStatus status, const QString &msg, const QString &orderId = {})
{
    QJsonObject data{{"status", int(status)}, {"msg", msg}};
    if (!orderId.isEmpty()) data.insert("orderId", orderId);
    return ApiAnswer::ok(data);
}

bool readInt(const QString &text, std::initializer_list<int> allowed, int *out)
{
    bool ok = false;
    *out = text.toInt(&ok);
    return ok && std::find(allowed.begin(), allowed.end(), *out) != allowed.end();
}

ApiAnswer grab(ApiCall &c)
{
    Merchant &m = *c.merchant;
    int source = 0;
    int userState = 0;
    Bid *bid = c.state.bid(c.request.param(QStringLiteral("bidId")));
    if (!bid || !readInt(c.request.param(QStringLiteral("bidSource")), {1, 2, 4}, &source)
        || !readInt(c.request.param(QStringLiteral("userState")), {0, 1}, &userState))
        return grabAnswer(kGrabError, QStringLiteral("抢单失败，请稍后再试"));
    if (bid->takenBy == m.userId) return grabAnswer(kRepeated, QStringLiteral("您已抢过此单"));
    if (!bid->takenBy.isEmpty()) return grabAnswer(kSoldOut, QStringLiteral("订单已被抢走"));
    if (m.kstExpired) return grabAnswer(kGrabFailed, QString::fromUtf8(State::kKstExpiredMsg));
    if (m.balanceCents < bid->feeCents()) return grabAnswer(kNoBalance, QStringLiteral("余额不足"));

    m.balanceCents -= bid->feeCents();
    c.state.addOrder(*bid, m.userId);
    c.state.notify(m.userId, PushPayloads::grabResult(*bid, true, QDateTime::currentDateTimeUtc()));
    return grabAnswer(kGrabbed, QStringLiteral("抢单成功"), bid->orderId);
}
} // namespace

void addGrabCalls(BusinessApi &api)
{
    // The receipt of a notification. Both values arrive percent-encoded in the query; an id may
    // be empty (a system notice without one).
    api.addRoute(QStringLiteral("/app/receiveGetPush"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        if (!c.request.query.contains(QStringLiteral("bidId")) || !c.request.query.contains(QStringLiteral("bidType")))
            return ApiAnswer::failed(QStringLiteral("缺少bidId或bidType"));
        c.state.addReceipt({{"userId", c.merchant->userId},
                            {"bidId", c.request.query.value(QStringLiteral("bidId"))},
                            {"bidType", c.request.query.value(QStringLiteral("bidType"))}});
        return ApiAnswer::done();
    });

    // The grab. The status follows, in this order: an unknown bid or a bad form (0), the bid
    // already grabbed by this merchant (4) or by another (1), an expired Kesto membership (5),
    // a balance below the fee (2); otherwise the fee is charged, the bid becomes the merchant's
    // order (3) and a grab-result notification follows on the merchant's devices. A grab that
    // arrives again with the "requestId" of one already served gets that first answer and
    // changes nothing (BusinessApi::Effect).
    api.addRoute(QStringLiteral("/app/order/bidding"), "POST", BusinessApi::Access::SignedIn, grab, BusinessApi::Effect::Changes);
}

} // namespace sandbox
