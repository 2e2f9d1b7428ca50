#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of franchise and investment consulting: the card of the component's table.
class ZQBidJoinInvestCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidJoinInvestCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidJoinInvestCommonInfo"))) {}
};
