#pragma once

#include "foundation/storage/ZQQueue.h"
#include "foundation/tools/ZQBaseModel.h"

#include <memory>

// The process-wide queue of new-bid models waiting for the pop-up.
class ZQMessageQueue : public ZQQueue<std::shared_ptr<ZQBaseModel>> {
public:
    static ZQMessageQueue &sharedInstance();
};
