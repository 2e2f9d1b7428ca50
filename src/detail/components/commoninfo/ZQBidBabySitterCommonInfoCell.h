#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of babysitting: the card of the component's table.
class ZQBidBabySitterCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidBabySitterCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidBabySitterCommonInfo"))) {}
};
