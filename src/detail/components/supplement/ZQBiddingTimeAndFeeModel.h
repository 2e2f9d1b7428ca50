#pragma once

#include "detail/components/fields/DetailFieldsModel.h"

// The bid detail's row of the bid's publishing time and fee: the model (its key map is the component's table).
class ZQBiddingTimeAndFeeModel : public DetailFieldsModel {
public:
    ZQBiddingTimeAndFeeModel() : DetailFieldsModel(DetailComponentSpec::named(QStringLiteral("ZQBiddingTimeAndFee"))) {}
};
