#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's service type: the order state ("name", a ZQOrderState number text), the
// time left ("leftTime"), the customer's phone ("clientPhone") and name ("customerName").
class ZQBiddingServiceTypeModel : public DetailFieldsModel {
public:
    ZQBiddingServiceTypeModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingServiceType"))) {}

    QString leftTime() const { return text(QStringLiteral("leftTime")); }
    QString phoneNum() const { return text(QStringLiteral("phoneNum")); }
    QString customerName() const { return text(QStringLiteral("customerName")); }
};
