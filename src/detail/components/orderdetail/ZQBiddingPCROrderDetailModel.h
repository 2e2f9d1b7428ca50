#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of individual business registration: the model (its key map is the component's table).
class ZQBiddingPCROrderDetailModel : public DetailFieldsModel {
public:
    ZQBiddingPCROrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingPCROrderDetail"))) {}
};
