#pragma once
// Facts about the machine that the about box shows.
#include <cstdint>
#include <optional>

namespace velto {

// The machine's total physical memory in bytes, as the operating system reports it;
// 0 when it cannot tell.
std::uint64_t PhysicalMemoryBytes();

// The free system resources of the old resource library, where it exists: loaded
// says whether the library is there at all, percent whether it gave a figure.
struct SystemResources {
    bool loaded = false;
    std::optional<int> percent;
};
SystemResources QueryFreeSystemResources();

} // namespace velto
