#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of individual business registration: the model (its key map is the component's table).
class ZQBiddingPCRCommonInfoModel : public DetailFieldsModel {
public:
    ZQBiddingPCRCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingPCRCommonInfo"))) {}
};
