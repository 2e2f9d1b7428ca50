#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The bid detail's common information of individual business registration: the card of the component's table.
class ZQBiddingPCRCommonInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBiddingPCRCommonInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBiddingPCRCommonInfo"))) {}
};
