#pragma once
// The Shift_JIS byte classes every text walk in this layer uses (the lead byte is the
// codec's), and the writing of a double-byte code. A walk tests the byte at the start
// of a character only, so a trail byte is never classified alone.
#include <cstdint>

#include "codec/SjisLead.h"

namespace velto {

// One-byte katakana, with the half-width punctuation and both sound marks.
constexpr bool IsHalfWidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// Writes a double-byte code high byte first; returns the position after it.
inline unsigned char* PutSjisCode(unsigned char* out, std::uint16_t code) {
    *out++ = static_cast<unsigned char>(code >> 8);
    *out++ = static_cast<unsigned char>(code & 0xFF);
    return out;
}

// Copies the character at src unchanged, a lead byte with the byte after it, and
// moves both positions past it. Returns false when a lead byte stands just before
// the terminator: it is copied alone and the walk ends there.
inline bool CopyCharacter(const unsigned char*& src, unsigned char*& out) {
    const unsigned char b = *src;
    *out++ = b;
    if (!IsSjisLeadByte(b)) {
        src += 1;
        return true;
    }
    if (src[1] == 0)
        return false;
    *out++ = src[1];
    src += 2;
    return true;
}

} // namespace velto
