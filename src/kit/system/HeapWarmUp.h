#pragma once

#include <cstddef>

namespace kit {

// Makes about `bytes` of the heap's fresh end resident in one call, before a launch that fills
// them. The kernel maps a whole range at once for a fraction of what a page fault costs per
// page (a tenth of it in a virtual machine), and a launch touches a few megabytes of fresh
// memory page by page: the fonts' tables, the window's picture, the widgets.
//
// For that memory to be used, blocks under `bytes` stay in the heap (the C library would map
// each block over 128 KiB apart, fresh every time), and up to twice `bytes` of free heap at its
// end is kept rather than handed back. Call once, early in main(), before any thread starts.
void warmUpHeap(std::size_t bytes);

} // namespace kit
