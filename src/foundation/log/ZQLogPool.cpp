#include "foundation/log/ZQLogPool.h"

// One queue for the whole process, built on the first call.
ZQLogPool &ZQLogPool::sharedInstance()
{
    static ZQLogPool pool;
    return pool;
}
