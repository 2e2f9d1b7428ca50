#include "foundation/storage/ZQMessageQueue.h"

ZQMessageQueue &ZQMessageQueue::sharedInstance()
{
    static ZQMessageQueue queue;
    return queue;
}
