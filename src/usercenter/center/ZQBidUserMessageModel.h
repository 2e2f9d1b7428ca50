#pragma once

#include "foundation/tools/ZQBaseModel.h"

// A user-center row; its content is its dictionary ("image" and "name", "count"; the images
// by name), read by its cell.
class ZQBidUserMessageModel : public ZQBaseModel {};
