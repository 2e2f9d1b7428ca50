#pragma once

#include "detail/components/supplement/ZQBiddingSummplymentInfoModel.h"

// The supplement of a franchise and investment bid: the same heading and special request.
class ZQBidJoinInvestSummplymentInfoModel : public ZQBiddingSummplymentInfoModel {};
