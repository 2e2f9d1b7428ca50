#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The order page's order details of decoration, part form: the card of the component's table.
class ZQBidDecoraPartOrderDetailCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidDecoraPartOrderDetailCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraPartOrderDetail"))) {}
};
