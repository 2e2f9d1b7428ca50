#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of franchise and investment consulting: the model (its key map is the component's table).
class ZQBidJoinInvestOrderDetailModel : public DetailFieldsModel {
public:
    ZQBidJoinInvestOrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidJoinInvestOrderDetail"))) {}
};
