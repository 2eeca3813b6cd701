#include "platform/MemoryRelease.h"

namespace velto {

// The heap's blocks on Windows cannot give single pages back: the buffer keeps them
// until it is freed, right after the load.
void ReleaseWholePages(unsigned char*, std::size_t) {}

} // namespace velto
