#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of company registration with agency address and bookkeeping: the card of the component's table.
class ZQBiddingICRCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBiddingICRCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBiddingICRCommonInfo"))) {}
};
