/*
 * Provides the single process-wide bid queue, capped at kMaxPendingBids, and logs each bid the cap
 * pushes out.
 */
#include "foundation/storage/ZQMessageQueue.h"

#include "kit/core/Debug.h"

ZQMessageQueue &ZQMessageQueue::sharedInstance()
{
    static ZQMessageQueue queue;
    return queue;
}

void ZQMessageQueue::dropped(const std::shared_ptr<ZQBaseModel> &)
{
    // The dropped model itself is ignored. ZQQueue::enQueue() calls this outside its lock.
    kit::debugLine(QStringLiteral("pop-up: %1 bids wait already; the oldest waiting one was dropped").arg(kMaxPendingBids));
}
