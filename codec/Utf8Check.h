#pragma once
// Whether a file's bytes are UTF-8 text, which the format rules would read as
// Shift_JIS or EUC-JP and show as mojibake.
#include <cstddef>

namespace velto {

// True when the n bytes are valid UTF-8 (no overlong form, surrogate or code point
// beyond U+10FFFF, no sequence cut short) and hold at least one multi-byte sequence:
// plain ASCII is every format's text and says nothing.
bool LooksLikeUtf8(const unsigned char* data, std::ptrdiff_t n);

// The length of the longest start of the n bytes that is whole, valid UTF-8
// characters (valid as LooksLikeUtf8 takes it): it ends before the first byte that
// does not begin one, or before a character that the n bytes cut short.
std::ptrdiff_t ValidUtf8Prefix(const unsigned char* data, std::ptrdiff_t n);

} // namespace velto
