#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of decoration, plain form: house type, area, budget, way, measuring and decoration times, location: the model (its key map is the component's table).
class ZQBiddingCommonInfoModel : public DetailFieldsModel {
public:
    ZQBiddingCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingCommonInfo"))) {}
};
