#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of decoration, project form: the plain form with a house kind of its own: the card of the component's table.
class ZQBidDecoraProCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidDecoraProCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidDecoraProCommonInfo"))) {}
};
