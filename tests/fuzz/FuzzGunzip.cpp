#include "FuzzSupport.h"

#include "kit/core/Compress.h"

// gzip and zlib streams from outside (log uploads at the sandbox, compressed answers): damaged
// or oversized data inflates to nothing, never past the cap; what inflates compresses and
// inflates back to itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr qsizetype kCap = 1 << 20;
    const auto out = kit::gunzip(fuzz::bytes(data, size), kCap);
    if (!out) return 0;
    FUZZ_CHECK(out->size() <= kCap);
    const auto back = kit::gunzip(kit::gzip(*out), kCap);
    FUZZ_CHECK(back && *back == *out);
    return 0;
}
