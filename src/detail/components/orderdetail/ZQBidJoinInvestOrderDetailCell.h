#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of franchise and investment consulting: the card of the component's table.
class ZQBidJoinInvestOrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidJoinInvestOrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidJoinInvestOrderDetail"))) {}
};
