#pragma once
// Whether a file's bytes are UTF-8 text, which the format rules would read as
// Shift_JIS or EUC-JP and show as mojibake.
#include <cstddef>

namespace velto {

// One UTF-8 sequence as the rule of this file takes it: no overlong form, no
// surrogate, nothing beyond U+10FFFF, nothing cut short.
struct Utf8Sequence {
    char32_t codePoint; // kNotUtf8 when the bytes there begin no valid sequence
    int length; // 0 when they begin none
};

inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The sequence at p, of at most `left` (> 0) bytes there. Inline: the bridge between
// the working text and the edit control's UTF-8 reads every character through it.
inline Utf8Sequence ReadUtf8Sequence(const unsigned char* p, std::ptrdiff_t left) {
    const unsigned b = p[0];
    if (b < 0x80)
        return {b, 1};
    int need;
    char32_t cp;
    char32_t minimum; // below it the form is overlong
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1, cp = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2, cp = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3, cp = b & 0x07, minimum = 0x10000;
    } else {
        return {kNotUtf8, 0};
    }
    if (left < need + 1)
        return {kNotUtf8, 0};
    for (int k = 1; k <= need; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return {kNotUtf8, 0};
        cp = cp << 6 | (p[k] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kNotUtf8, 0};
    return {cp, need + 1};
}

// True when the n bytes are valid UTF-8 (no overlong form, surrogate or code point
// beyond U+10FFFF, no sequence cut short) and hold at least one multi-byte sequence:
// plain ASCII is every format's text and says nothing.
bool LooksLikeUtf8(const unsigned char* data, std::ptrdiff_t n);

// Both facts behind LooksLikeUtf8 from one walk: whether the n bytes are valid UTF-8,
// and (when they are) whether they hold a multi-byte sequence.
struct Utf8Verdict {
    bool valid;
    bool multiByte;
};
Utf8Verdict CheckUtf8(const unsigned char* data, std::ptrdiff_t n);

// The length of the longest start of the n bytes that is whole, valid UTF-8
// characters (valid as LooksLikeUtf8 takes it): it ends before the first byte that
// does not begin one, or before a character that the n bytes cut short.
std::ptrdiff_t ValidUtf8Prefix(const unsigned char* data, std::ptrdiff_t n);

} // namespace velto
