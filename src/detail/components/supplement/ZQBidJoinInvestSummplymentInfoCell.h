#pragma once

#include "detail/components/fields/DetailFieldsCell.h"

// The supplement of a franchise and investment bid: the special request in a label that
// grows with the text ("未填写" when empty). A reused cell keeps its texts until the next
// update replaces them.
class ZQBidJoinInvestSummplymentInfoCell : public DetailFieldsCell {
    Q_OBJECT
public:
    ZQBidJoinInvestSummplymentInfoCell() : DetailFieldsCell(DetailComponentSpec::named(QStringLiteral("ZQBidJoinInvestSummplymentInfo"))) {}
};
