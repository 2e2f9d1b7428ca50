/*
 * Wraps each event in an immutable record and queues it in ZQLogPool for the log thread.
 */
#include "foundation/log/ZQLogEventManager.h"

#include "foundation/log/ZQLogPool.h"

void ZQLogEventManager::trackLogEventWithEventType(qint64 type, const QVariantMap &userInfo)
{
    ZQLogPool::sharedInstance().enQueue(std::make_shared<ZQLogBaseModel>(userInfo, type));
}
