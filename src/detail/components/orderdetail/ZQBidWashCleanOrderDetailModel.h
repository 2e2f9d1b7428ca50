#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of cleaning: the model (its key map is the component's table).
class ZQBidWashCleanOrderDetailModel : public DetailFieldsModel {
public:
    ZQBidWashCleanOrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidWashCleanOrderDetail"))) {}
};
