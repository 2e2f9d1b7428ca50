#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of company registration with agency address and bookkeeping: the model (its key map is the component's table).
class ZQBiddingICRCommonInfoModel : public DetailFieldsModel {
public:
    ZQBiddingICRCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingICRCommonInfo"))) {}
};
