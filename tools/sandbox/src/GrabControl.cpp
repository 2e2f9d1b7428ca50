/*
 * Serves the control calls for bids, grabs, notifications, merchants and receipts against state_
 * and push_. Each branch validates its body before changing anything, answering 400 for a bad
 * value and 404 for an unknown bid or merchant. Every success answers with JSON that describes the
 * result. A method and path this code does not own yields nullopt, which leaves the request to the
 * other control handlers.
 */
#include "PushGateway.h"
#include "PushPayloads.h"
#include "Sandbox.h"

#include <QDateTime>
#include <QJsonArray>

// The control calls of bids, grabs and notifications (see SandboxControl.cpp for the others):
//
//   GET  /bids                     bids with "takenBy" and "orderId"
//   POST /bids {"displayType"}     a new bid (not pushed) -> its "info"
//   POST /bids/take {"bidId", "userId"}   marks it grabbed by that merchant (default "0",
//                                  someone else): the next grab of it is sold out
//   POST /push/notification {"type": 100…104, "displayType" (100, 101, 102: the kind of a new
//        bid), "bidId" (an existing bid instead), "status" (101: 1 success, 0 failure),
//        "noticeType" (103: 1 or 2), "value" (103: the text), "deviceToken" | "userId"}
//        builds the payload of that type and sends it -> {"payload", "delivered", "bidId",
//        "sentAt" (PushGateway::lastSentAt() when delivered)}
//   POST /merchants/update {"userId", "balanceCents", "kstExpired"} -> the merchant
//   GET  /receipts                 notification receipts: {"userId", "bidId", "bidType"}
namespace sandbox {

namespace {
// Control errors share the body shape {"error": why} with the given HTTP status.
HttpResponse grabControlError(int status, const QString &why)
{
    return HttpResponse::json({{"error", why}}, status);
}

// Extends info() with takenBy, orderId and voice, so a control client can see the grab state of a
// bid.
QJsonObject describe(const Bid &b)
{
    QJsonObject o = b.info();
    o.insert("takenBy", b.takenBy);
    o.insert("orderId", b.orderId);
    o.insert("voice", b.voice);
    return o;
}

// Only a JSON number from 1 to BidMaker::kKinds passes; a string such as "3" or a missing value
// fails.
bool isKind(const QJsonValue &v)
{
    return v.isDouble() && v.toInteger() >= 1 && v.toInteger() <= BidMaker::kKinds;
}
} // namespace

std::optional<HttpOutcome> Sandbox::controlGrab(const HttpRequest &r, const QJsonObject &body)
{
    // Methods are compared exactly, so HEAD or PUT on these paths falls through to nullopt.
    const bool get = r.method == "GET";
    const bool post = r.method == "POST";
    const QString &p = r.path;

    if (get && p == QLatin1String("/bids")) {
        QJsonArray list;
        for (const Bid *b : state_.bids()) list.append(describe(*b));
        return HttpOutcome(HttpResponse::json({{"bids", list}}));
    }
    if (post && p == QLatin1String("/bids")) {
        // Here displayType is required, unlike /push/notification, where a missing one defaults to
        // kind 1.
        if (!isKind(body.value("displayType"))) return HttpOutcome(grabControlError(400, QStringLiteral("\"displayType\" must be 1 to 7")));
        return HttpOutcome(HttpResponse::json(describe(state_.addBid(int(body.value("displayType").toInteger())))));
    }
    if (post && p == QLatin1String("/bids/take")) {
        Bid *b = state_.bid(body.value("bidId").toString());
        if (!b) return HttpOutcome(grabControlError(404, QStringLiteral("no such bid")));
        // A bid without an order becomes one through addOrder; one that already has an order only
        // changes hands through takeBid. A missing userId gives "0".
        if (b->orderId.isEmpty()) state_.addOrder(*b, body.value("userId").toString(QStringLiteral("0")));
        else state_.takeBid(*b, body.value("userId").toString(QStringLiteral("0")));
        return HttpOutcome(HttpResponse::json(describe(*b)));
    }

    if (post && p == QLatin1String("/push/notification")) {
        // A missing or non-numeric type becomes -1 and is rejected.
        const int type = int(body.value("type").toInteger(-1));
        if (type < 100 || type > 104) return HttpOutcome(grabControlError(400, QStringLiteral("\"type\" must be 100 to 104")));
        Bid *bid = nullptr;
        // Only types 100 to 102 need a bid. For 103 and 104 bid stays null, and the answer then
        // carries no bidId.
        if (type <= 102) {
            if (body.contains("bidId")) {
                bid = state_.bid(body.value("bidId").toString());
                if (!bid) return HttpOutcome(grabControlError(404, QStringLiteral("no such bid")));
            } else {
                const QJsonValue kind = body.value("displayType");
                if (!kind.isUndefined() && !isKind(kind)) return HttpOutcome(grabControlError(400, QStringLiteral("\"displayType\" must be 1 to 7")));
                bid = &state_.addBid(kind.isUndefined() ? 1 : int(kind.toInteger()));
            }
            // Grab results and contact reminders refer to an order, so the bid gets a fresh order
            // id if it has none. A new-bid notice (100) leaves the order id empty.
            if (type != 100 && bid->orderId.isEmpty()) bid->orderId = state_.newOrderId();
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QJsonObject payload;
        switch (type) {
        case 100: payload = PushPayloads::newBid(*bid, now); break;
        // A missing status counts as 1, a success; any other number sends a failure.
        case 101: payload = PushPayloads::grabResult(*bid, body.value("status").toInteger(1) == 1, now); break;
        case 102: payload = PushPayloads::contactReminder(*bid, now); break;
        case 103:
            // The counter gives each system notice a distinct id and default text, numbered from 1
            // for the life of this Sandbox.
            ++noticeCount_;
            payload = PushPayloads::systemNotice(QString::number(noticeCount_), int(body.value("noticeType").toInteger(1)),
                                                 body.value("value").toString(QStringLiteral("系统通知%1").arg(noticeCount_)), now);
            break;
        default: payload = PushPayloads::networkLost(now); break;
        }
        int delivered = 0;
        // A deviceToken takes precedence over a userId. With neither, deliver() is called with the
        // payload alone.
        if (body.contains("deviceToken")) {
            delivered = push_->deliver(payload, {body.value("deviceToken").toString()});
        } else if (body.contains("userId")) {
            // This check runs after the payload is built, so a 404 here still leaves behind a bid
            // created above or a counted notice.
            if (!state_.merchant(body.value("userId").toString())) return HttpOutcome(grabControlError(404, QStringLiteral("no such merchant")));
            delivered = push_->deliverToMerchant(body.value("userId").toString(), payload);
        } else {
            delivered = push_->deliver(payload);
        }
        QJsonObject answer{{"payload", payload}, {"delivered", delivered}};
        if (bid) answer.insert("bidId", bid->bidId);
        // sentAt appears only when at least one device received the payload.
        if (delivered > 0) answer.insert("sentAt", QString::number(push_->lastSentAt()));
        return HttpOutcome(HttpResponse::json(answer));
    }

    if (post && p == QLatin1String("/merchants/update")) {
        Merchant *m = state_.merchant(body.value("userId").toString());
        if (!m) return HttpOutcome(grabControlError(404, QStringLiteral("no such merchant")));
        const QJsonValue balance = body.value("balanceCents");
        const QJsonValue expired = body.value("kstExpired");
        // Both fields are optional but are checked together before either is applied, so
        // {"balanceCents": -1, "kstExpired": true} changes nothing and answers 400.
        if ((!balance.isUndefined() && (!balance.isDouble() || balance.toInteger() < 0)) || (!expired.isUndefined() && !expired.isBool()))
            return HttpOutcome(grabControlError(400, QStringLiteral("\"balanceCents\" must be a count, \"kstExpired\" a boolean")));
        if (!balance.isUndefined()) m->balanceCents = balance.toInteger();
        if (!expired.isUndefined()) m->kstExpired = expired.toBool();
        return HttpOutcome(HttpResponse::json(m->toJson()));
    }

    if (get && p == QLatin1String("/receipts")) return HttpOutcome(HttpResponse::json({{"receipts", state_.receipts()}}));

    return std::nullopt;
}

} // namespace sandbox
