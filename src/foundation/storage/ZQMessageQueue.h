#pragma once

#include "foundation/storage/ZQQueue.h"
#include "foundation/tools/ZQBaseModel.h"

#include <memory>

// The process-wide queue of new-bid models waiting for the pop-up. It keeps the newest
// kMaxPendingBids: a merchant works through one card in about 15 seconds, and a bid that waited
// longer than a few minutes is gone anyway, while a flood of pushes must not fill the memory.
// An older bid pushed out is dropped with a debug line.
class ZQMessageQueue : public ZQQueue<std::shared_ptr<ZQBaseModel>> {
public:
    static constexpr qsizetype kMaxPendingBids = 10;

    ZQMessageQueue() { setCapacity(kMaxPendingBids); }

    static ZQMessageQueue &sharedInstance();

protected:
    void dropped(const std::shared_ptr<ZQBaseModel> &object) override;
};
