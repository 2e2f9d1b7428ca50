#pragma once

#include "foundation/log/ZQLogBaseModel.h"
#include "foundation/storage/ZQQueue.h"

#include <memory>

// The process-wide queue of usage-event records: any thread adds (normally the main thread),
// the log thread takes them out. Every add and take holds the queue's lock.
class ZQLogPool : public ZQQueue<std::shared_ptr<ZQLogBaseModel>> {
public:
    static ZQLogPool &sharedInstance();
};
