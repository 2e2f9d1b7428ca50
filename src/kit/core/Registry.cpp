/*
 * requireMade() walks the blocks that kit::make's allocator noted on this thread, and passes only
 * when the object's address lies inside one of them. Otherwise it stops the program, naming the
 * class.
 */
#include "kit/core/Registry.h"

#include <QtGlobal>

#include <cstdint>

namespace kit {

void requireMade(const void *object, const char *className)
{
    const auto at = reinterpret_cast<std::uintptr_t>(object);
    for (const detail::MakeBlock &block : detail::makeBlocks()) {
        const auto begin = reinterpret_cast<std::uintptr_t>(block.begin);
        if (at >= begin && at - begin < block.size) return;
    }
    qFatal("%s: made without kit::make<T>(...), so its construction hooks would never run", className);
}

} // namespace kit
