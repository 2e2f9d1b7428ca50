#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of babysitting: the model (its key map is the component's table).
class ZQBidBabySitterOrderDetailModel : public DetailFieldsModel {
public:
    ZQBidBabySitterOrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidBabySitterOrderDetail"))) {}
};
