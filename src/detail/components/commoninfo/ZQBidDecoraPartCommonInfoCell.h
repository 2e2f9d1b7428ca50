#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of decoration, part form: the renovated parts in place of the house kind: the card of the component's table.
class ZQBidDecoraPartCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidDecoraPartCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraPartCommonInfo"))) {}
};
