#include "kit/system/HeapWarmUp.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; an older kernel refuses it and nothing is warmed
#endif

namespace kit {

void warmUpHeap(std::size_t bytes)
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    if (bytes < 4 * page || bytes > std::size_t(1) << 30) return;
    mallopt(M_MMAP_THRESHOLD, int(bytes));
    mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
    // Just under the threshold, so that the block comes from the heap's end and goes back to it.
    const std::size_t size = bytes - 2 * page;
    void *block = std::malloc(size);
    if (!block) return;
    const auto first = (std::uintptr_t(block) + page - 1) & ~std::uintptr_t(page - 1);
    const auto last = (std::uintptr_t(block) + size) & ~std::uintptr_t(page - 1);
    madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
    std::free(block);
}

} // namespace kit
