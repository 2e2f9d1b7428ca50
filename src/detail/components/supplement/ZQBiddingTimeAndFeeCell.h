#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's row of the bid's publishing time and fee: the card of the component's table.
class ZQBiddingTimeAndFeeCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBiddingTimeAndFeeCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBiddingTimeAndFee"))) {}
};
