#pragma once
// Full-width and half-width forms of letters, digits, symbols and the space in
// Shift_JIS text. The two directions are not exact inverses: several full-width
// symbols narrow to the same ASCII byte, which widens back to only one of them.
#include <cstddef>

namespace velto {

// Writes src (NUL-terminated) to dst with full-width letters, digits, symbols and
// the ideographic space narrowed to ASCII. dst must hold NarrowedCapacity(length of
// src) bytes; it is always NUL-terminated. Returns the bytes written before the NUL.
std::ptrdiff_t NarrowAlnum(const unsigned char* src, unsigned char* dst);

// Writes src (NUL-terminated) to dst with every byte 0x20 to 0x7E widened to its
// full-width character. dst must hold WidenedCapacity(length of src) bytes; it is
// always NUL-terminated. Returns the bytes written before the NUL.
std::ptrdiff_t WidenAlnum(const unsigned char* src, unsigned char* dst);

} // namespace velto
