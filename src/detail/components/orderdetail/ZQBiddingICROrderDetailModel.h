#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of company registration with agency address and bookkeeping: the model (its key map is the component's table).
class ZQBiddingICROrderDetailModel : public DetailFieldsModel {
public:
    ZQBiddingICROrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingICROrderDetail"))) {}
};
