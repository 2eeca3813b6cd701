#pragma once
// One letter case for the ASCII letters inside <...> tags of Shift_JIS text.
#include <cstddef>

namespace velto {

// Writes src (NUL-terminated) to dst with the ASCII letters inside tags and outside
// double quotes brought to upper case (upper) or lower case. Text outside tags,
// quoted stretches and double-byte characters are unchanged; the state starts
// afresh at every call, outside any tag and quote. dst must hold
// TagCaseCapacity(length of src) bytes; it is always NUL-terminated. Returns the
// bytes written before the NUL, which is always the length of src.
std::ptrdiff_t NormalizeTagCase(const unsigned char* src, unsigned char* dst, bool upper);

} // namespace velto
