#pragma once
// Facts about the machine that the about box shows.
#include <cstdint>

namespace velto {

// The machine's total physical memory in bytes, as the operating system reports it;
// 0 when it cannot tell.
std::uint64_t PhysicalMemoryBytes();

} // namespace velto
