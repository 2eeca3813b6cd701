#pragma once
// Gives the system back the memory under bytes a program has read for the last time,
// while the buffer that holds them stays allocated: a large load hands its text to
// the control block by block, and the part handed over need not stay resident beside
// the control's own copy.
#include <cstddef>

namespace velto {

// The whole pages (2 MiB ones on POSIX) inside [data, data + size) no longer hold their bytes (they read
// as zeros if touched again); the rest of the buffer is as it was. Where the system
// offers no such call, nothing changes.
void ReleaseWholePages(unsigned char* data, std::size_t size);

} // namespace velto
