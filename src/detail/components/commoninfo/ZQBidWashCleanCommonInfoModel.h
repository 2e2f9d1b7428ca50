#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of cleaning: the model (its key map is the component's table).
class ZQBidWashCleanCommonInfoModel : public DetailFieldsModel {
public:
    ZQBidWashCleanCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidWashCleanCommonInfo"))) {}
};
