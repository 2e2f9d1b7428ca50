#pragma once

#include "detail/components/generic/GenericAttributeModel.h"

// The generic category's attribute items on the bid detail: the model.
class ZQBidCommonOrderCommonInfoModel : public GenericAttributeModel {};
