#pragma once
// Half-width katakana to full-width katakana in Shift_JIS text.
#include <cstddef>

namespace velto {

// Writes src (NUL-terminated) to dst with every half-width kana widened, a kana
// followed by a voiced or semi-voiced sound mark joined into one character where
// one exists, and everything else unchanged. dst must hold WidenedCapacity(length
// of src) bytes; it is always NUL-terminated. Returns the bytes written before the NUL.
std::ptrdiff_t WidenHalfKana(const unsigned char* src, unsigned char* dst);

} // namespace velto
