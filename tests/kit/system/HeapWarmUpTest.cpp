#include "kit/system/HeapWarmUp.h"

#include "kit/core/Sanitizers.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

} // namespace

// What a launch allocates after the warm-up (the window's picture, a font's tables) comes from
// the heap and is already resident: filling it costs no page faults, where each of those blocks
// would otherwise be mapped on its own and faulted in page by page (over 400 faults here).
TEST(HeapWarmUp, BlocksAllocatedAfterwardsAreInTheHeapAndResident)
{
#if KIT_ADDRESS_SANITIZER || KIT_THREAD_SANITIZER
    // The sanitizers replace glibc's allocator with their own, which the warm-up does not
    // prepare and mallinfo2() does not describe: there is nothing of this to measure.
    GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#endif
    kit::warmUpHeap(std::size_t(4) << 20);
    const size_t mappedBefore = mallinfo2().hblkhd;
    const long faultsBefore = threadPageFaults();
    std::vector<void *> blocks;
    for (const size_t size : {size_t(1000500), size_t(228312), size_t(118472), size_t(131070), size_t(167140)}) {
        void *block = std::malloc(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5a, size);
        blocks.push_back(block);
    }
    const long faults = threadPageFaults() - faultsBefore;
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    for (void *block : blocks) std::free(block);
    EXPECT_LT(faults, 16);
}
