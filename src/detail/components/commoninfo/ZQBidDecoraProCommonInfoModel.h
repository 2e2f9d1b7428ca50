#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of decoration, project form: the plain form with a house kind of its own: the model (its key map is the component's table).
class ZQBidDecoraProCommonInfoModel : public DetailFieldsModel {
public:
    ZQBidDecoraProCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraProCommonInfo"))) {}
};
