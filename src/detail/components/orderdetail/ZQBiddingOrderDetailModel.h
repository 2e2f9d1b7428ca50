#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of decoration, plain form: the model (its key map is the component's table).
class ZQBiddingOrderDetailModel : public DetailFieldsModel {
public:
    ZQBiddingOrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingOrderDetail"))) {}
};
