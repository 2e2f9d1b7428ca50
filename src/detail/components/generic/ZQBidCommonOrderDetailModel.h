#pragma once

#include "detail/components/generic/GenericAttributeModel.h"

// The generic category's attribute items on the order page: the model.
class ZQBidCommonOrderDetailModel : public GenericAttributeModel {};
