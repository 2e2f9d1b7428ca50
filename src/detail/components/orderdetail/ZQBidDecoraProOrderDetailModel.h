#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The order page's order details of decoration, project form: the model (its key map is the component's table).
class ZQBidDecoraProOrderDetailModel : public DetailFieldsModel {
public:
    ZQBidDecoraProOrderDetailModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraProOrderDetail"))) {}
};
