#pragma once

#include "detail/components/generic/GenericAttributeCell.h"

// The generic category's attribute items on the order page: the card.
class ZQBidCommonOrderDetailCell : public GenericAttributeCell {
    Q_OBJECT
};
