#include "FuzzSupport.h"

#include "kit/core/Archive.h"

// Keyed archives as read back from disk: damaged data decodes to nothing, and whatever decodes
// encodes again and reads back the same (a saved archive stays readable).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto values = kit::Archive::decode(fuzz::bytes(data, size));
    if (!values) return 0;
    kit::ArchiveReader reader(*values);
    for (auto it = values->cbegin(); it != values->cend(); ++it) {
        (void)reader.string(it.key());
        (void)reader.integer(it.key());
        (void)reader.number(it.key());
        (void)reader.boolean(it.key());
        (void)reader.date(it.key());
        (void)reader.bytes(it.key());
        (void)reader.map(it.key());
        (void)reader.list(it.key());
    }
    const QByteArray again = kit::Archive::encode(*values);
    FUZZ_CHECK(!again.isEmpty());
    const auto reread = kit::Archive::decode(again);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(kit::Archive::encode(*reread) == again);
    return 0;
}
