#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of babysitting: the model (its key map is the component's table).
class ZQBidBabySitterCommonInfoModel : public DetailFieldsModel {
public:
    ZQBidBabySitterCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidBabySitterCommonInfo"))) {}
};
