#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of decoration, project form: the card of the component's table.
class ZQBidDecoraProOrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidDecoraProOrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraProOrderDetail"))) {}
};
