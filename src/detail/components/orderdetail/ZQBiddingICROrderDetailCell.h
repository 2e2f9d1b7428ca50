#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of company registration with agency address and bookkeeping: the card of the component's table.
class ZQBiddingICROrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBiddingICROrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBiddingICROrderDetail"))) {}
};
