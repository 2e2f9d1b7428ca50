#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of franchise and investment consulting: the model (its key map is the component's table).
class ZQBidJoinInvestCommonInfoModel : public DetailFieldsModel {
public:
    ZQBidJoinInvestCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidJoinInvestCommonInfo"))) {}
};
