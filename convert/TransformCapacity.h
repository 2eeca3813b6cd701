#pragma once
// Output sizes of the text transforms, for callers that allocate their buffer.
// n is the source length in bytes, without its NUL; each size includes the NUL.
#include <cstddef>

namespace velto {

// WidenHalfKana and WidenAlnum: at most two bytes for every source byte.
constexpr std::ptrdiff_t WidenedCapacity(std::ptrdiff_t n) { return 2 * n + 1; }

// NarrowAlnum: never more bytes than the source.
constexpr std::ptrdiff_t NarrowedCapacity(std::ptrdiff_t n) { return n + 1; }

// NormalizeTagCase: exactly the source length.
constexpr std::ptrdiff_t TagCaseCapacity(std::ptrdiff_t n) { return n + 1; }

// Enough for any of the transforms, for a caller that picks one at run time.
constexpr std::ptrdiff_t TransformCapacity(std::ptrdiff_t n) { return WidenedCapacity(n); }

} // namespace velto
