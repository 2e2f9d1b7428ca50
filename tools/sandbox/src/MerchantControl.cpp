#include "Sandbox.h"

// The control calls that change a merchant's account or its orders as the servers' staff would
// (see SandboxControl.cpp for the others):
//
//   POST /merchants/unbind {"userId"}   forgets the merchant's bound phone, so that its next
//                                       sign-in asks for one -> the merchant
//   POST /orders/refund {"orderId", "refundState": -1 … 3}   sets the order's return state
//                                       (1: a return may be applied for) -> {"orderId", "refundState"}
//   POST /bids/withdraw {"bidId"}       forgets a bid not grabbed yet, as when its customer
//                                       withdraws it: a grab of it then fails (status 0) -> {}
namespace sandbox {

namespace {
HttpResponse merchantControlError(int status, const QString &why)
{
    return HttpResponse::json({{"error", why}}, status);
}
} // namespace

std::optional<HttpOutcome> Sandbox::controlMerchants(const HttpRequest &r, const QJsonObject &body)
{
    if (r.method != "POST") return std::nullopt;
    if (r.path == QLatin1String("/merchants/unbind")) {
        Merchant *m = state_.merchant(body.value("userId").toString());
        if (!m) return HttpOutcome(merchantControlError(404, QStringLiteral("no such merchant")));
        m->phone.clear();
        return HttpOutcome(HttpResponse::json(m->toJson()));
    }
    if (r.path == QLatin1String("/orders/refund")) {
        Order *o = state_.order(body.value("orderId").toString());
        if (!o) return HttpOutcome(merchantControlError(404, QStringLiteral("no such order")));
        const QJsonValue state = body.value("refundState");
        if (!state.isDouble() || state.toInteger() < -1 || state.toInteger() > 3)
            return HttpOutcome(merchantControlError(400, QStringLiteral("\"refundState\" must be -1 … 3")));
        o->refundState = int(state.toInteger());
        return HttpOutcome(HttpResponse::json({{"orderId", o->orderId}, {"refundState", o->refundState}}));
    }
    if (r.path == QLatin1String("/bids/withdraw")) {
        const Bid *b = state_.bid(body.value("bidId").toString());
        if (!b) return HttpOutcome(merchantControlError(404, QStringLiteral("no such bid")));
        if (!b->orderId.isEmpty()) return HttpOutcome(merchantControlError(409, QStringLiteral("the bid is an order already")));
        const QString bidId = b->bidId; // the record goes with the call
        state_.dropBid(bidId);
        return HttpOutcome(HttpResponse::json(QJsonObject()));
    }
    return std::nullopt;
}

} // namespace sandbox
