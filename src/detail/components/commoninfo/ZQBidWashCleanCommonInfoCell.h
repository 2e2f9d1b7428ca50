#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of cleaning: the card of the component's table.
class ZQBidWashCleanCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidWashCleanCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidWashCleanCommonInfo"))) {}
};
