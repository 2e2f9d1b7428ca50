#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

#include "kit/core/Values.h"

// The return state of an order: whether the price component shows the return entry and which
// return page it opens.
enum ZQCancelOrderState : qint64 {
    ZQCancelOrderStateNone = -1,         // no return entry
    ZQCancelOrderStateNotStarted = 0,    // the return window has not opened yet
    ZQCancelOrderStateApplicable = 1,    // a return may be applied for
    ZQCancelOrderStateAddEvidence = 2,   // applied; one more evidence upload allowed
    ZQCancelOrderStateApplied = 3,       // applied; the status only
};

// The order page's price: the order number ("orderNum"), the price paid ("orderFee"), the
// price before discount ("originalFee") and the return state ("refundState").
class ZQBiddingBidPriceModel : public DetailFieldsModel {
public:
    ZQBiddingBidPriceModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingBidPrice"))) {}

    QString orderNum() const { return text(QStringLiteral("orderNum")); }
    QString price() const { return text(QStringLiteral("price")); }
    QString originalPrice() const { return text(QStringLiteral("originalPrice")); }
    QString cancelOrderState() const { return text(QStringLiteral("cancelOrderState")); }
    // The return state's integer value: a missing state, or one the server sent as null, is 0.
    qint64 cancelOrderStateValue() const { return kit::integerValue(cancelOrderState()); }
};
