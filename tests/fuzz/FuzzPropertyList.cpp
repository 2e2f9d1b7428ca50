#include "FuzzSupport.h"

#include "kit/core/Bundle.h"
#include "kit/core/PropertyList.h"

// XML property lists (bundle files and the response cache's stored answers): malformed text
// reads as absent; what reads and can be written again reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVariant value = kit::Bundle::parsePropertyList(fuzz::bytes(data, size));
    if (!value.isValid()) return 0;
    const auto xml = kit::PropertyList::write(value);
    if (!xml) return 0; // holds what a property list cannot carry back (a control character …)
    const QVariant reread = kit::Bundle::parsePropertyList(*xml);
    FUZZ_CHECK(reread.isValid());
    const auto again = kit::PropertyList::write(reread);
    FUZZ_CHECK(again && *again == *xml);
    return 0;
}
