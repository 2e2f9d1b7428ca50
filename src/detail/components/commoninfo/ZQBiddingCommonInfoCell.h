#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of decoration, plain form: house type, area, budget, way, measuring and decoration times, location: the card of the component's table.
class ZQBiddingCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBiddingCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBiddingCommonInfo"))) {}
};
