#include "platform/MemoryRelease.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace velto {

void ReleaseWholePages(unsigned char* data, std::size_t size) {
    // Whole huge pages where the system gives them (a large buffer is made of them):
    // releasing part of one would only make the system split it.
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const auto page = std::max(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), kHugePage);
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace velto
