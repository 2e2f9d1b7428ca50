#pragma once

#include "detail/components/generic/GenericAttributeCell.h"

// The generic category's attribute items on the bid detail: the card.
class ZQBidCommonOrderCommonInfoCell : public GenericAttributeCell {
    Q_OBJECT
};
