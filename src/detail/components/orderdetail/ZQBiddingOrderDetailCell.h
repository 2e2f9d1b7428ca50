#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of decoration, plain form: the card of the component's table.
class ZQBiddingOrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBiddingOrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBiddingOrderDetail"))) {}
};
