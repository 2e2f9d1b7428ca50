#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of cleaning: the card of the component's table.
class ZQBidWashCleanOrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidWashCleanOrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidWashCleanOrderDetail"))) {}
};
