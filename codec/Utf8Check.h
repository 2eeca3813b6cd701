#pragma once
// Whether a file's bytes are UTF-8 text, which the format rules would read as
// Shift_JIS or EUC-JP and show as mojibake.
#include <cstddef>

namespace velto {

// One UTF-8 sequence as the rule of this file takes it: no overlong form, no
// surrogate, nothing beyond U+10FFFF, nothing cut short.
struct Utf8Sequence {
    char32_t codePoint;
    int length; // 0: the bytes there begin no valid sequence
};

// The sequence at p, of at most `left` (> 0) bytes there. Inline: the bridge between
// the working text and the edit control's UTF-8 reads every character through it.
inline Utf8Sequence ReadUtf8Sequence(const unsigned char* p, std::ptrdiff_t left) {
    const unsigned b = p[0];
    if (b < 0x80)
        return {b, 1};
    int need;
    char32_t cp;
    unsigned low = 0x80, high = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2, cp = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (b == 0xED)
            high = 0x9F; // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3, cp = b & 0x07;
        if (b == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (b == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return {0, 0};
    }
    if (left < need + 1 || p[1] < low || p[1] > high)
        return {0, 0};
    cp = cp << 6 | (p[1] & 0x3F);
    for (int k = 2; k <= need; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return {0, 0};
        cp = cp << 6 | (p[k] & 0x3F);
    }
    return {cp, need + 1};
}

// True when the n bytes are valid UTF-8 (no overlong form, surrogate or code point
// beyond U+10FFFF, no sequence cut short) and hold at least one multi-byte sequence:
// plain ASCII is every format's text and says nothing.
bool LooksLikeUtf8(const unsigned char* data, std::ptrdiff_t n);

// The length of the longest start of the n bytes that is whole, valid UTF-8
// characters (valid as LooksLikeUtf8 takes it): it ends before the first byte that
// does not begin one, or before a character that the n bytes cut short.
std::ptrdiff_t ValidUtf8Prefix(const unsigned char* data, std::ptrdiff_t n);

} // namespace velto
