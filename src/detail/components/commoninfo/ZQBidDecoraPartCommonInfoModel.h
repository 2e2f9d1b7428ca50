#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's common information of decoration, part form: the renovated parts in place of the house kind: the model (its key map is the component's table).
class ZQBidDecoraPartCommonInfoModel : public DetailFieldsModel {
public:
    ZQBidDecoraPartCommonInfoModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraPartCommonInfo"))) {}
};
