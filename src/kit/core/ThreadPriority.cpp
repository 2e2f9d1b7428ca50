#include "kit/core/ThreadPriority.h"

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace kit {

bool lowerCurrentThreadPriority()
{
    // On Linux a nice value belongs to a thread, named by its thread id.
    const auto self = id_t(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (nice == -1 && errno != 0) return false;
    return setpriority(PRIO_PROCESS, self, nice + kBackgroundNiceIncrement) == 0;
}

} // namespace kit
