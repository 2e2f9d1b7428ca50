#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of decoration, part form: the model (its key map is the component's table).
class ZQBidDecoraPartOrderDetailModel : public DetailFieldsModel {
public:
    ZQBidDecoraPartOrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraPartOrderDetail"))) {}
};
