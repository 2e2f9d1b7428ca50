#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of individual business registration: the card of the component's table.
class ZQBiddingPCROrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBiddingPCROrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBiddingPCROrderDetail"))) {}
};
