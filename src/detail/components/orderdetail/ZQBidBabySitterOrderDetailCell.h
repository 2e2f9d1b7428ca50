#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of babysitting: the card of the component's table.
class ZQBidBabySitterOrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidBabySitterOrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidBabySitterOrderDetail"))) {}
};
