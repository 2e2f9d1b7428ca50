#pragma once

#include "foundation/tools/ZQBaseModel.h"

// A user-center row; its content is its dictionary ("image" and "name"; the images
// by name), read by its cell.
class ZQBidUserHelpAboutModel : public ZQBaseModel {};
